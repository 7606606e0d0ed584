// The one notice that the row colours changed: the options dialog sends it
// after it has written new colours into TheColours() (whose setters have
// already derived the darker colours), and every comparison window repaints
// on it.  Brushes and pens are made at paint time, so a repaint is all a
// window needs.
//
// One long-lived object for the whole run; user-interface thread only.
#pragma once

#include <QObject>

namespace lmx {

class ColourEvents : public QObject
{
    Q_OBJECT
public:
    static ColourEvents &Instance();

    void NotifyColoursChanged() { emit ColoursChanged(); }

signals:
    void ColoursChanged();

private:
    ColourEvents() = default;
};

} // namespace lmx

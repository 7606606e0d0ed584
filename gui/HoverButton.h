// A flat image button that looks raised only while the mouse is over it (and
// pressed while pressed): the browse buttons of the selection panes.  Qt's
// auto-raise tool button does the hover; the button may show a second image
// while hot.
#pragma once

#include <QToolButton>

namespace lmx {

class HoverButton : public QToolButton
{
    Q_OBJECT
public:
    explicit HoverButton(QWidget *parent = nullptr);

    // The image, and the one shown while the mouse is over the button (the
    // first again when null).
    void SetImages(const QPixmap &image, const QPixmap &hotImage = QPixmap());
};

} // namespace lmx

// A label that is a link: its text underlined in the link colour, the
// pointing hand over it; a click opens its target with the desktop's
// default program (a web page, a "mailto:" address, a file), and from then
// on the label shows the visited colour for as long as it lives.
//
// The text is plain text always: an address from the bundle or a setting
// never becomes markup.  User-interface thread only.
#pragma once

#include "src/engine/settings/Colours.h"

#include <QLabel>

namespace lmx {

class HyperlinkLabel : public QLabel
{
    Q_OBJECT
public:
    // The link colours (0x00BBGGRR): red 13, green 69, blue 172 until the
    // first click, then red 153, green 51, blue 102.
    static constexpr Colour LinkColour = 0xAC450D;
    static constexpr Colour VisitedColour = 0x663399;

    explicit HyperlinkLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // What a click opens; the text shown stays as it is.
    void SetTarget(const QString &target);
    QString Target() const { return target_; }
    bool Visited() const { return visited_; }

signals:
    // A click has asked the desktop to open the target (`opened`: whether
    // it could).
    void Clicked(bool opened);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ShowColour(Colour colour);

    QString target_;
    bool visited_ = false;
    bool pressed_ = false; // the left button went down on the label
};

} // namespace lmx

#include "gui/HyperlinkLabel.h"

#include "gui/QtColour.h"
#include "rare/DesktopServices.h"
#include "src/platform/QtString.h"

#include <QMouseEvent>

namespace lmx {

HyperlinkLabel::HyperlinkLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setText(text);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    // As wide and high as its text: the link answers clicks on its words,
    // not on the empty space a layout might give it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ShowColour(LinkColour);
}

void HyperlinkLabel::SetTarget(const QString &target)
{
    target_ = target;
}

void HyperlinkLabel::ShowColour(Colour colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    setPalette(palette);
}

void HyperlinkLabel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

// A click is a press and a release of the left button on the label, so that
// a press that leaves the label before its release opens nothing.
void HyperlinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (!click)
        return;
    const bool opened = !target_.isEmpty() && rare::OpenDocument(FromQString(target_));
    visited_ = true;
    ShowColour(VisitedColour);
    emit Clicked(opened);
}

} // namespace lmx

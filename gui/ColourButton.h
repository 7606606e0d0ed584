// A push button that shows a colour (the row colours of the options): the
// whole face is filled with it, a raised edge around it, sunken while it is
// pressed, and the focus rectangle 4 pixels inside when it has the focus.
// A click is the owner's business (it opens the colour chooser).
#pragma once

#include "src/engine/settings/Colours.h"

#include <QPushButton>

namespace lmx {

class ColourButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourButton(QWidget *parent = nullptr);

    // Stores `colour` (0x00BBGGRR) and repaints at once.
    void SetColour(lmx::Colour colour);
    lmx::Colour Colour() const { return colour_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    lmx::Colour colour_ = WhiteColour;
};

} // namespace lmx

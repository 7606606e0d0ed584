// A small image control: up to four images with transparency, one of them
// shown centred on the button-face colour, or none.  The side indicators of
// the selection panes.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>

namespace lmx {

class StaticImage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SlotCount = 4;

    explicit StaticImage(QWidget *parent = nullptr);

    // Stores `image` in `slot` (0..3) and shows that slot.
    void SetImage(int slot, const QPixmap &image);
    // Shows another slot; -1 (or a slot out of range) shows no image.
    void Show(int slot);
    int ShownSlot() const { return shown_; }
    const QPixmap &Image(int slot) const { return images_[slot]; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<QPixmap, SlotCount> images_;
    int shown_ = -1;
};

} // namespace lmx

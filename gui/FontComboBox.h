// The font picker of the options: a drop-down list of every installed font
// family, each entry drawn in its own face, fixed-pitch faces marked.
//
// Selection is by exact name: a face that is not installed selects no entry
// (never a substitute that the font system would pick for it), and then the
// box answers an empty face.  The list opens as wide as its widest name
// needs, but never beyond the screen's right edge.
#pragma once

#include <QFontComboBox>

namespace lmx {

class FontComboBox : public QFontComboBox
{
    Q_OBJECT
public:
    explicit FontComboBox(QWidget *parent = nullptr);

    // Selects the entry whose name equals `face` exactly (case too); none
    // when there is no such entry.
    void SelectFace(const QString &face);
    // The selected entry's name; empty when none is selected.
    QString SelectedFace() const;

    void showPopup() override;
};

// Item measures of the list: a name starts NameLeft pixels into its entry,
// the marker MarkerLeft / MarkerTop; entries are SampleHeight + 4 tall, the
// sample font SampleHeight pixels.
struct FontItemGeometry
{
    static constexpr int NameLeft = 25;
    static constexpr int MarkerLeft = 5;
    static constexpr int MarkerTop = 4;
    static constexpr int SampleHeight = 16;
    static constexpr int ItemHeight = SampleHeight + 4;
};

// The width of the open list: the widest entry (its name's width + NameLeft),
// a vertical scroll bar, two edges and NameLeft again; never narrower than
// the box, and cut so that the list ends at `screenRight` (the screen's last
// pixel column; `listLeft` in the same coordinates).
struct FontListMeasures
{
    int widestName = 0;
    int scrollBarWidth = 0;
    int edgeWidth = 0;
    int boxWidth = 0;
    int listLeft = 0;
    int screenRight = 0;
};
int FontListWidth(const FontListMeasures &measures);

} // namespace lmx

#include "gui/FontComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

#include <algorithm>
#include <unordered_map>

namespace lmx {

namespace {

using Geometry = FontItemGeometry;

// The marker of fixed-pitch faces, from the bundle; white is transparent.
QPixmap FixedPitchMarker()
{
    QPixmap marker(QStringLiteral(":/images/marker150.png"));
    if (!marker.isNull())
        marker.setMask(marker.createMaskFromColor(Qt::white));
    return marker;
}

// Draws each entry's name in its own face (16 pixels, normal weight,
// anti-aliased) behind the marker column.  Whether a family is fixed-pitch
// is asked once per family, when it is first drawn: the list draws only the
// entries it shows, so opening it costs nothing per installed font.
class FontItemDelegate : public QStyledItemDelegate
{
public:
    explicit FontItemDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
        , marker_(FixedPitchMarker())
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QString name = index.data(Qt::DisplayRole).toString();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        if (IsFixedPitch(name) && !marker_.isNull())
            painter->drawPixmap(option.rect.left() + Geometry::MarkerLeft,
                                option.rect.top() + Geometry::MarkerTop, marker_);
        painter->setFont(SampleFont(name));
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        const QRect text = option.rect.adjusted(Geometry::NameLeft, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        painter->restore();
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = selected ? palette.highlight().color() : palette.base().color();
            const QWidget *widget = option.widget;
            QStyle *style = widget ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Measured in the list's own font: measuring every name in its own
        // face would load every installed font.
        const QString name = index.data(Qt::DisplayRole).toString();
        return QSize(option.fontMetrics.horizontalAdvance(name) + Geometry::NameLeft,
                     Geometry::ItemHeight);
    }

private:
    static QFont SampleFont(const QString &family)
    {
        QFont font(family);
        font.setPixelSize(Geometry::SampleHeight);
        font.setWeight(QFont::Normal);
        font.setStyleStrategy(QFont::PreferAntialias);
        return font;
    }

    bool IsFixedPitch(const QString &family) const
    {
        const auto known = fixedPitch_.find(family);
        if (known != fixedPitch_.end())
            return known->second;
        const bool fixed = QFontDatabase::isFixedPitch(family);
        fixedPitch_.emplace(family, fixed);
        return fixed;
    }

    QPixmap marker_;
    mutable std::unordered_map<QString, bool> fixedPitch_;
};

} // namespace

FontComboBox::FontComboBox(QWidget *parent)
    : QFontComboBox(parent)
{
    // A list to choose from: a typed name could name a font that is not
    // installed.
    setEditable(false);
    setItemDelegate(new FontItemDelegate(this));
}

void FontComboBox::SelectFace(const QString &face)
{
    setCurrentIndex(face.isEmpty() ? -1
                                   : findText(face, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString FontComboBox::SelectedFace() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void FontComboBox::showPopup()
{
    QFontComboBox::showPopup();
    QAbstractItemView *list = view();
    QWidget *popup = list ? list->window() : nullptr;
    if (!popup || popup == window())
        return;
    const QFontMetrics metrics(list->font());
    FontListMeasures measures;
    for (int i = 0; i < count(); ++i)
        measures.widestName = std::max(measures.widestName, metrics.horizontalAdvance(itemText(i)));
    measures.scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    measures.edgeWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    measures.boxWidth = width();
    measures.listLeft = popup->x();
    const QScreen *shown = screen();
    measures.screenRight = shown ? shown->geometry().right() : popup->geometry().right();
    // Fixed: QFontComboBox fixes the list at 5/3 of the box on every resize.
    popup->setFixedWidth(FontListWidth(measures));
}

int FontListWidth(const FontListMeasures &m)
{
    const int wanted =
        m.widestName + Geometry::NameLeft + m.scrollBarWidth + 2 * m.edgeWidth + Geometry::NameLeft;
    const int room = m.screenRight - m.listLeft + 1;
    return std::max(0, std::min(std::max(wanted, m.boxWidth), room));
}

} // namespace lmx

// Printed rows for the print tests: each row a stripe of its own colour
// across the band, so that a probe tells which row lies where.  It records
// what it was asked to draw and can run a hook at each page.
#pragma once

#include "src/ui/print/PageContent.h"
#include "src/ui/print/Pagination.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include <functional>
#include <vector>

namespace lmx {

// What a content was asked for; it may outlive the content.
struct StripeRecord
{
    std::vector<RowSpan> drawn; // per page drawn
    std::vector<int> widths;
    std::pair<int, int> resolution;
};

class StripeContent : public PageContent
{
public:
    // Records into `record` when given, else into its own.
    explicit StripeContent(int rows, int rowHeight = 0, StripeRecord *record = nullptr)
        : record_(record ? *record : own_)
        , rows_(rows)
        , fixedRowHeight_(rowHeight)
    {}

    // The colour of row `row`'s stripe (distinct for the first 256 rows).
    static QColor StripeColour(int row) { return QColor(40, row % 256, 200); }

    int RowCount() const override { return rows_; }
    int PrepareRows(const PrintFonts &fonts, int dpiX, int dpiY) override
    {
        record_.resolution = {dpiX, dpiY};
        rowHeight_ = fixedRowHeight_ > 0 ? fixedRowHeight_ : QFontMetrics(fonts.text).height();
        return rowHeight_;
    }
    void DrawRows(QPainter &painter, int width, int first, int end) const override
    {
        record_.drawn.push_back({first, end});
        record_.widths.push_back(width);
        for (int row = first; row < end; ++row)
            painter.fillRect(0, (row - first) * rowHeight_, width, rowHeight_, StripeColour(row));
        if (onDraw)
            onDraw(first);
    }
    bool IsCurrent() const override { return current; }

    const StripeRecord &Record() const { return record_; }
    StripeRecord &Record() { return record_; }

    // Called after each page's rows, with the page's first row.
    std::function<void(int)> onDraw;
    bool current = true;

private:
    StripeRecord own_;
    StripeRecord &record_;
    int rows_;
    int fixedRowHeight_;
    int rowHeight_ = 1;
};

} // namespace lmx

/*
 * Draws a whole comparison into a narrow strip in two stages. The first maps each row to a span of
 * pixel rows and keeps one kind per pixel row; the second paints the bars, their edges and the
 * current row's frame from those kinds, so a change of the current row needs no new pass over the
 * rows. Both stages use the same span arithmetic, which keeps the frame over the row's own bar.
 * The drawing order matters, since later lines overwrite earlier ones.
 */
#include "src/ui/shell/SummaryStrip.h"

#include "gui/QtColour.h"

#include <algorithm>
#include <cstdint>

namespace lmx {

// Neighbouring rows share the same rounded edge, so spans leave no gaps: 3 rows in 10 pixels give
// [0, 3), [3, 7) and [7, 10). With more rows than pixels each row still gets one pixel row, shared
// with others. Needs rows and height of at least 1.
PixelSpan SummaryRowSpan(int row, int rows, int height)
{
    auto edge = [rows, height](int i) {
        return static_cast<int>(static_cast<double>(height) * i / rows + 0.5);
    };
    PixelSpan span;
    span.first = std::min(edge(row), height - 1);
    if (row < rows - 1)
        span.end = std::min(std::max(edge(row + 1), span.first + 1), height);
    else
        span.end = height;
    return span;
}

PixelSpan SummaryFrameSpan(PixelSpan span, int height)
{
    constexpr int Least = 5;
    // [10, 11) grows to [9, 11), [9, 12), [8, 12) and then [8, 13).
    for (bool above = true; span.end - span.first < Least; above = !above) {
        if (above)
            --span.first;
        else
            ++span.end;
    }
    // Shifting keeps the size: [-2, 3) becomes [0, 5). Only a strip shorter than the frame cuts
    // it, as the first row cannot go below 0.
    if (span.first < 0) {
        span.end -= span.first;
        span.first = 0;
    }
    if (span.end > height) {
        span.first = std::max(span.first - (span.end - height), 0);
        span.end = height;
    }
    return span;
}

int SummaryRowAt(int y, int rows, int clientHeight)
{
    if (rows <= 0 || clientHeight <= 0)
        return 0;
    // The product is formed in 64 bits because rows times y can exceed an int. Row 40 is found for
    // y = 10 with 200 rows in 50 pixels; a y outside the strip gives the first or last row.
    const auto row = static_cast<std::int64_t>(rows) * y / clientHeight;
    return static_cast<int>(std::clamp<std::int64_t>(row, 0, rows - 1));
}

void SummaryStrip::Build(const std::vector<std::unique_ptr<ResultItem>> &items, int height)
{
    kinds_.assign(static_cast<std::size_t>(std::max(height, 0)), RowKind::Same);
    const int rows = static_cast<int>(items.size());
    if (height <= 0 || rows == 0)
        return;
    for (int i = 0; i < rows; ++i) {
        const RowKind kind = items[i]->kind;
        // Skipped rather than written, so an equal row cannot hide a difference that shares its
        // pixel row.
        if (kind == RowKind::Same || kind == RowKind::Removed)
            continue;
        const PixelSpan span = SummaryRowSpan(i, rows, height);
        std::fill(kinds_.begin() + span.first, kinds_.begin() + span.end, kind);
    }
}

namespace {

QRgb Mean(const QColor &a, const QColor &b)
{
    return qRgb((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// Pixel access by rows and columns, ignoring what falls outside.
class Pixels
{
public:
    explicit Pixels(QImage &image)
        : image_(image)
    {}
    void Line(int y, int x0, int x1, QRgb colour)
    {
        if (y < 0 || y >= image_.height())
            return;
        // The cast needs four bytes per pixel, so images passed here must keep a 32-bit format
        // such as RGB32.
        auto *row = reinterpret_cast<QRgb *>(image_.scanLine(y));
        for (int x = std::max(x0, 0); x <= std::min(x1, image_.width() - 1); ++x)
            row[x] = colour;
    }
    void Column(int x, int y0, int y1, QRgb colour)
    {
        for (int y = y0; y <= y1; ++y)
            Line(y, x, x, colour);
    }
    // The outline of the rectangle x0..x1, y0..y1.
    void Frame(int x0, int y0, int x1, int y1, QRgb colour)
    {
        Line(y0, x0, x1, colour);
        Line(y1, x0, x1, colour);
        Column(x0, y0, y1, colour);
        Column(x1, y0, y1, colour);
    }

private:
    QImage &image_;
};

struct KindColours
{
    QRgb full;
    QRgb light;
};

KindColours ColoursOf(RowKind kind, const SummaryColours &colours)
{
    Colour full = WhiteColour;
    if (kind == RowKind::RightOnly)
        full = colours.right;
    else if (kind == RowKind::LeftOnly)
        full = colours.left;
    else if (kind == RowKind::Different)
        full = colours.change;
    return {ToQColor(full).rgb(), ToQColor(LighterColour(full)).rgb()};
}

} // namespace

QImage SummaryStrip::RenderEmpty(int width, int height, const SummaryColours &colours)
{
    // At least one pixel each way, since a QImage of zero size is null and could not be filled.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Mean(colours.shadow, colours.face));
    Pixels pixels(image);
    pixels.Column(0, 0, height - 1, colours.face.rgb());
    pixels.Column(width - 1, 0, height - 1, colours.face.rgb());
    return image;
}

QImage SummaryStrip::Render(int width, int rows, int currentRow,
                            const SummaryColours &colours) const
{
    const int h = static_cast<int>(kinds_.size());
    if (h <= 0 || rows <= 0 || width <= 0)
        return RenderEmpty(width, h + 2, colours);
    const int w = width;
    const QRgb face = colours.face.rgb();
    const QRgb shadow = colours.shadow.rgb();
    const QRgb dark = colours.dark.rgb();
    const QRgb mid = Mean(colours.shadow, colours.face);
    const QRgb white = qRgb(255, 255, 255);
    QImage image(w, h + 2, QImage::Format_RGB32);
    Pixels pixels(image);
    // Pixel row y of the kinds is image row y + 1.
    for (int y = 0; y < h; ++y) {
        const RowKind kind = kinds_[y];
        if (kind == RowKind::Same) {
            pixels.Line(y + 1, 0, w - 1, face);
            continue;
        }
        const KindColours bar = ColoursOf(kind, colours);
        pixels.Line(y + 1, 0, w - 1, bar.full);
        pixels.Line(y + 1, 0, 0, mid);
        pixels.Line(y + 1, 1, 1, bar.light);
        pixels.Line(y + 1, w - 2, w - 2, shadow);
        pixels.Line(y + 1, w - 1, w - 1, mid);
    }
    // The runs of difference pixel rows, whatever their kinds: a soft line
    // above, a shadow below, a highlight on the first rows.
    std::vector<PixelSpan> runs;
    // Each run ends at the first Same pixel row or at h, so runs never touch: at least one Same
    // row lies between two of them.
    for (int y = 0; y < h;) {
        if (kinds_[y] == RowKind::Same) {
            ++y;
            continue;
        }
        PixelSpan run{y, y};
        while (run.end < h && kinds_[run.end] != RowKind::Same)
            ++run.end;
        runs.push_back(run);
        y = run.end;
    }
    for (const PixelSpan &run : runs)
        pixels.Line(run.first, 1, w - 2, mid); // image row of pixel row first - 1
    // Drawn after the soft lines of all runs: when a single Same pixel row separates [2, 5) from
    // [6, 8), both lines fall on image row 6 and the shadow wins.
    for (const PixelSpan &run : runs) {
        pixels.Line(run.end + 1, 1, w - 2, dark);
        pixels.Line(run.end + 1, 0, 0, face);
        pixels.Line(run.end + 1, w - 1, w - 1, face);
    }
    for (const PixelSpan &run : runs) {
        const int tall = run.end - run.first;
        // A run of one pixel row gets only the white spot; the light line below needs two rows so
        // that the bar's own colour stays visible.
        for (int y = run.first; y < run.first + std::min(tall, 2); ++y)
            pixels.Line(y + 1, 1, 2, white);
        if (tall >= 2)
            pixels.Line(run.first + 1, 3, w - 3, ColoursOf(kinds_[run.first], colours).light);
    }
    const PixelSpan frame =
        SummaryFrameSpan(SummaryRowSpan(std::clamp(currentRow, 0, rows - 1), rows, h), h);
    const QRgb black = qRgb(0, 0, 0);
    // The span [8, 13) covers image rows 9 to 13; the second outline, one pixel further in, makes
    // the border two pixels thick.
    pixels.Frame(0, frame.first + 1, w - 1, frame.end, black);
    pixels.Frame(1, frame.first + 2, w - 2, frame.end - 1, black);
    // The outer image rows have no kind of their own and continue the edge of a run that touches
    // the strip's end, replacing what the run lines put there.
    pixels.Line(0, 0, w - 1, kinds_.front() == RowKind::Same ? face : mid);
    pixels.Line(h + 1, 0, w - 1, kinds_.back() == RowKind::Same ? face : dark);
    for (const int y : {0, h + 1}) {
        pixels.Line(y, 0, 0, face);
        pixels.Line(y, w - 1, w - 1, face);
    }
    return image;
}

} // namespace lmx

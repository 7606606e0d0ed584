// What the pane tests share: the display settings they draw with, models
// from a real comparison of a fixture pair or built by hand, and pixel
// probes on a grabbed view.
#pragma once

#include "../engine/SessionFixture.h"
#include "../engine/TextModelBuilder.h"
#include "gui/QtColour.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/QtString.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/text/TextDiffView.h"
#include "src/ui/text/TextRowPainter.h"

#include <QImage>
#include <QTest>

#include <functional>

namespace lmx::test {

// The bundle (the pane images) and the settings every pane test starts
// from: DejaVu Sans Mono at 9 points, two panes, no numbers, no marks.
inline bool PreparePaneTests()
{
    AppSettings &settings = LiveSettings();
    settings.SetFontFace(u"DejaVu Sans Mono");
    settings.SetFontSize(9);
    settings.SetTabStop(4);
    settings.SetShowMergePane(false);
    settings.SetShowLineNumbers(2);
    settings.SetShowWhiteSpace(false);
    settings.SetHighlightChanges(true);
    TheColours() = Colours();
    return LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")) == 0;
}

inline QString PaneData(const char *name)
{
    return QStringLiteral(LMX_TEST_DATA "/panes/") + QLatin1String(name);
}

// The session's model: the fixture pair compared as the window would.
inline TextComparisonJob *CompareFixture(ComparisonSession &session, const char *left,
                                         const char *right)
{
    auto job = std::make_unique<TextComparisonJob>(FromQString(PaneData(left)),
                                                   FromQString(PaneData(right)),
                                                   ComparisonSettingsFrom(LiveSettings()));
    if (job->Run() != ResultCode::Done)
        return nullptr;
    return Adopt(session, std::move(job));
}

// A view over the session, laid out at width x height as its container
// would.
struct ViewUnderTest
{
    explicit ViewUnderTest(int width = 1000, int height = 300)
        : view(session)
    {
        view.resize(width, height);
        view.LayoutRows(height);
    }
    void Relayout() { view.LayoutRows(view.height()); }
    QImage Grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    int RowTop(int row) const { return (row - view.Scroll().top) * view.RowHeight(); }
    int RowMiddle(int row) const { return RowTop(row) + view.RowHeight() / 2; }
    // The left edge of a side's text area, with the options of the
    // settings.
    int TextLeft(int side) const
    {
        const TextRowPainter painter(view.Metrics(), TextPaintOptions::FromSettings(LiveSettings()),
                                     TheColours(), view.RowCount());
        const int paneStart = side == LeftSide ? view.PaneLeft(LeftSide)
                                               : view.PaneLeft(RightSide) + ConnectorHalfWidth();
        return paneStart + painter.TextIndent(side);
    }
    int ConnectorHalfWidth() const { return 9; }

    ComparisonSession session;
    TextDiffView view;
};

inline QColor Engine(Colour colour)
{
    return ToQColor(colour);
}

// The pixels of `area` for which `test` holds.
inline int CountPixels(const QImage &image, const QRect &area,
                       const std::function<bool(const QColor &)> &test)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

inline int CountColour(const QImage &image, const QRect &area, const QColor &colour)
{
    return CountPixels(image, area, [&colour](const QColor &c) { return c == colour; });
}

// Ink: a pixel clearly darker than the background it sits on.
inline bool IsDark(const QColor &c)
{
    return c.red() + c.green() + c.blue() < 3 * 160;
}

inline bool IsNearWhite(const QColor &c)
{
    return c.red() >= 230 && c.green() >= 230 && c.blue() >= 230;
}

} // namespace lmx::test

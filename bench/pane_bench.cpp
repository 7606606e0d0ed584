// The text panes on the 1,000,000-line bench pair, offscreen.
//
// repaint: the pair compared, a 1000 x 700 view painted whole at 1,000
// random top rows (with line numbers and white-space marks); the median and
// the worst paint must stay within 5 ms.  Baseline: diff -a -H on the pair,
// for the table only.
//
// scroll: scrolling the shown view by one row must leave one row strip to
// paint (the pixels of the others move); the paint that follows is timed.
#include "bench/corpus/BenchRunner.h"
#include "bench/corpus/Corpus.h"
#include "bench/corpus/Spawn.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/QtString.h"
#include "src/ui/text/TextDiffView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

const bench::CorpusSpec Million{"scattered-1m", 1000000, 20, 80, 0.01, 1};
constexpr double RepaintLimitMs = 5.0;
constexpr int Positions = 1000;

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "pane_bench: %s\n", what);
    std::exit(2);
}

void UsePaneSettings()
{
    lmx::AppSettings &settings = lmx::LiveSettings();
    settings.SetFontFace(u"DejaVu Sans Mono");
    settings.SetFontSize(9);
    settings.SetShowLineNumbers(1);
    settings.SetShowWhiteSpace(true);
    settings.SetShowMergePane(false);
}

// A session holding the compared pair.
std::unique_ptr<lmx::ComparisonSession> ComparePair(const bench::CorpusPair &pair)
{
    auto session = std::make_unique<lmx::ComparisonSession>();
    auto job = std::make_unique<lmx::TextComparisonJob>(
        rare::String(pair.left.c_str()), rare::String(pair.right.c_str()),
        lmx::ComparisonSettingsFrom(lmx::LiveSettings()));
    if (job->Run() != lmx::ResultCode::Done)
        Fail("the bench pair does not compare");
    session->Complete(session->Begin(), std::move(job), lmx::ResultCode::Done, false);
    return session;
}

std::function<void()> DiffBaseline(const bench::CorpusPair &pair)
{
    const std::string diff = bench::FindOnPath("diff");
    if (diff.empty())
        Fail("no diff on PATH");
    return [diff, pair] { bench::Spawn({diff, "-a", "-H", "--", pair.left, pair.right}); };
}

// One full paint of the view, best of three: the machine's other work
// must not count as the view's.
double PaintMs(lmx::TextDiffView &view, QImage &target)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        view.render(&target);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bench::CaseResult Repaint(int runs)
{
    const bench::CorpusPair pair = bench::MakeCorpus(Million);
    UsePaneSettings();
    const auto session = ComparePair(pair);
    lmx::TextDiffView view(*session);
    view.resize(1000, 700);
    view.LayoutRows(700);
    QImage target(view.size(), QImage::Format_RGB32);
    std::mt19937 random(17);
    const int maxTop = view.Scroll().MaxTop();
    std::vector<double> ms;
    ms.reserve(Positions);
    view.render(&target); // the glyph caches filled once
    for (int i = 0; i < Positions; ++i) {
        view.ScrollRows(static_cast<int>(random() % (maxTop + 1)) - view.Scroll().top, false);
        ms.push_back(PaintMs(view, target));
    }
    const double median = Median(ms);
    const double worst = *std::max_element(ms.begin(), ms.end());
    bench::CaseResult result;
    result.timing = bench::BestOf(runs, DiffBaseline(pair), [&] { view.render(&target); });
    result.missed = median > RepaintLimitMs || worst > RepaintLimitMs;
    char note[160];
    std::snprintf(note, sizeof note, "%d positions: median %.2f ms, worst %.2f ms (<= %.1f %s)",
                  Positions, median, worst, RepaintLimitMs, result.missed ? "MISSED" : "met");
    result.note = note;
    return result;
}

// Records the region of every paint of the view.
class PaintRecorder : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
    std::vector<QRegion> regions;
};

bench::CaseResult Scroll(int runs)
{
    const bench::CorpusPair pair = bench::MakeCorpus(Million);
    UsePaneSettings();
    const auto session = ComparePair(pair);
    lmx::TextDiffView view(*session);
    view.resize(1000, 700);
    view.LayoutRows(700);
    view.ScrollRows(500000, false);
    view.show();
    QApplication::processEvents();
    PaintRecorder recorder;
    view.installEventFilter(&recorder);
    view.ScrollRows(1);
    QApplication::processEvents();
    int painted = 0;
    for (const QRegion &region : recorder.regions)
        painted += region.boundingRect().height();
    bench::CaseResult result;
    result.missed = painted > view.RowHeight();
    int step = 1;
    result.timing = bench::BestOf(runs, DiffBaseline(pair), [&] {
        step = -step;
        view.ScrollRows(step);
        QApplication::processEvents();
    });
    char note[160];
    std::snprintf(note, sizeof note, "one row scrolled: %d pixel rows painted, a row is %d (%s)",
                  painted, view.RowHeight(), result.missed ? "MISSED" : "met");
    result.note = note;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return bench::RunBenchCases(
        argc, argv,
        {{"repaint", "a full repaint at 1,000 random rows of 1,000,000 (<= 5 ms each)", Repaint},
         {"scroll", "one row scrolled repaints one row strip", Scroll}});
}

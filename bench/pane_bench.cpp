// The text panes on the 1,000,000-line bench pair, offscreen.
//
// repaint: the pair compared, a 1000 x 700 view painted whole at 1,000
// random top rows (with line numbers and white-space marks); the median and
// the worst paint must stay within 5 ms.  Baseline: diff -a -H on the pair,
// for the table only.
//
// scroll: scrolling the shown view by one row must leave one row strip to
// paint (the pixels of the others move); the paint that follows is timed.
//
// action: one merge action (a difference copied into the left, through the
// session's undo stack) on the 1,000,000-row model and the full repaint of
// the view after it, for 50 differences across the file; the worst must
// stay within 100 ms.  The timed run alternates undo and redo.
//
// save: the left side, merged at one difference, written out (1,000,000
// lines through the atomic replacement, fsync included) within 2 s.
//
// open: a file window (offscreen, 1000 x 700, ScrollToFirst) compares the
// pair and paints its first changed row; from Compare to the end of that
// paint must take at most twice diff -a -H on the pair.  Each run is a
// fresh process (this program started again with --open LEFT RIGHT), whose
// peak resident size (VmHWM) must stay under three times the two files.
#include "bench/corpus/BenchRunner.h"
#include "bench/corpus/Corpus.h"
#include "bench/corpus/Memory.h"
#include "bench/corpus/Spawn.h"
#include "src/engine/edit/SaveSide.h"
#include "src/engine/edit/TextActions.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/QtString.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/shell/ChildView.h"
#include "src/ui/shell/CompletionRelay.h"
#include "src/ui/shell/ResultsView.h"
#include "src/ui/text/FileFrame.h"
#include "src/ui/text/FileView.h"
#include "src/ui/text/TextDiffView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const bench::CorpusSpec Million{"scattered-1m", 1000000, 20, 80, 0.01, 1};
constexpr double RepaintLimitMs = 5.0;
constexpr double OpenTarget = 2.0;   // highest open / diff -a -H
constexpr double MemoryTarget = 3.0; // highest peak / the two files
constexpr int Positions = 1000;
constexpr double ActionLimitMs = 100.0;
constexpr double SaveLimitMs = 2000.0;
constexpr int Actions = 50;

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

// Copies the difference at `row` into the left through the undo stack.
void CopyIntoLeft(lmx::ComparisonSession &session, int row)
{
    auto &job = static_cast<lmx::TextComparisonJob &>(*session.Job());
    if (!session.Perform(
            lmx::ItemAction::Create<lmx::TextCopyAction>(session, job, lmx::LeftSide, row, true)))
        Fail("a merge action failed");
}

bench::CaseResult Action(int runs)
{
    const bench::CorpusPair pair = bench::MakeCorpus(Million);
    UsePaneSettings();
    const auto session = ComparePair(pair);
    lmx::TextDiffView view(*session);
    view.resize(1000, 700);
    view.LayoutRows(700);
    QImage target(view.size(), QImage::Format_RGB32);
    view.render(&target);
    const lmx::ComparisonJob &job = *session->Job();
    const int step = job.ItemCount() / Actions;
    std::vector<double> ms;
    for (int i = 0; i < Actions; ++i) {
        const std::optional<lmx::BlockExtent> next = job.NextDifference(i * step, false);
        if (!next)
            break;
        QElapsedTimer timer;
        timer.start();
        CopyIntoLeft(*session, static_cast<int>(next->first));
        view.EnsureRangeVisible(static_cast<int>(next->first), static_cast<int>(next->last));
        view.render(&target);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (ms.empty())
        Fail("the bench pair has no difference");
    const double median = Median(ms);
    const double worst = *std::max_element(ms.begin(), ms.end());
    bool undo = true;
    bench::CaseResult result;
    result.timing = bench::BestOf(runs, DiffBaseline(pair), [&] {
        if (undo ? !session->Undo() : !session->Redo())
            Fail("undo or redo failed");
        undo = !undo;
        view.render(&target);
    });
    result.missed = worst > ActionLimitMs;
    char note[160];
    std::snprintf(note, sizeof note, "%zu actions: median %.1f ms, worst %.1f ms (<= %.0f %s)",
                  ms.size(), median, worst, ActionLimitMs, result.missed ? "MISSED" : "met");
    result.note = note;
    return result;
}

bench::CaseResult Save(int runs)
{
    const bench::CorpusPair pair = bench::MakeCorpus(Million);
    UsePaneSettings();
    const auto session = ComparePair(pair);
    const std::optional<lmx::BlockExtent> first = session->Job()->NextDifference(0, false);
    if (!first)
        Fail("the bench pair has no difference");
    CopyIntoLeft(*session, static_cast<int>(first->first));
    const auto &job = static_cast<const lmx::TextComparisonJob &>(*session->Job());
    const std::string saved = bench::CorpusFolder() + "/pane_bench-saved.txt";
    double best = 1e9;
    bench::CaseResult result;
    result.timing = bench::BestOf(runs, DiffBaseline(pair), [&] {
        QElapsedTimer timer;
        timer.start();
        if (lmx::SaveSide(job, lmx::LeftSide, rare::String(saved.c_str())) != lmx::ResultCode::Done)
            Fail("the save failed");
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    });
    std::remove(saved.c_str());
    result.missed = best > SaveLimitMs;
    char note[160];
    std::snprintf(note, sizeof note, "1,000,000 lines saved in %.0f ms (<= %.0f %s)", best,
                  SaveLimitMs, result.missed ? "MISSED" : "met");
    result.note = note;
    return result;
}

// The first changed row in the view, painted: the state is Compared and a
// paint of the view has covered the current row (ScrollToFirst made it the
// first difference's).
class FirstChangePainted : public QObject
{
public:
    FirstChangePainted(lmx::FileFrame &frame, QEventLoop &loop)
        : frame_(frame)
        , loop_(loop)
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !frame_.Session().Job())
            return false;
        auto *view = static_cast<lmx::DiffView *>(watched);
        const int y = (frame_.Session().CurrentRow() - view->Scroll().top) * view->RowHeight();
        if (static_cast<QPaintEvent *>(event)->rect().intersects(
                QRect(0, y, view->width(), view->RowHeight()))) {
            // The paint itself counts: the loop ends once it has run.
            QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    lmx::FileFrame &frame_;
    QEventLoop &loop_;
};

// --open LEFT RIGHT: a window opens the pair; prints "open", the
// milliseconds from Compare to the first changed row painted, and the peak
// resident size.
int OpenMain(const char *left, const char *right)
{
    if (lmx::LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")) != 0)
        Fail("the resource bundle is missing");
    UsePaneSettings();
    lmx::LiveSettings().SetScrollToFirst(true);
    lmx::CompletionRelay relay;
    lmx::FileFrame frame;
    frame.SetCompletionRelay(&relay);
    frame.resize(1000, 700);
    frame.show();
    QApplication::processEvents();
    frame.FilePane().SetPath(lmx::LeftSide, QString::fromUtf8(left));
    frame.FilePane().SetPath(lmx::RightSide, QString::fromUtf8(right));
    QEventLoop loop;
    FirstChangePainted watch(frame, loop);
    frame.FilePane().Results().View()->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    frame.Compare();
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (frame.Session().State() != lmx::ComparisonState::Compared)
        Fail("the window did not compare the pair");
    std::printf("open %.3f %lld\n", ms, bench::PeakResident());
    std::fflush(stdout);
    // The model goes with the process.
    std::_Exit(0);
}

bench::CaseResult Open(int runs)
{
    const bench::CorpusPair pair = bench::MakeCorpus(Million);
    const std::string self = bench::SelfPath();
    if (self.empty())
        Fail("cannot find this program");
    const std::string output = bench::CorpusFolder() + "/pane_bench-open.txt";
    double bestOpen = 1e9;
    long long peak = -1;
    const auto open = [&] {
        if (bench::Spawn({self, "--open", pair.left, pair.right}, output) != 0)
            Fail("the window run failed");
        // The child's line among what Qt may write there.
        std::ifstream lines(output);
        std::string word;
        double ms = 0;
        long long bytes = -1;
        while (lines >> word) {
            if (word == "open" && lines >> ms >> bytes)
                break;
        }
        if (bytes < 0)
            Fail("the window run told nothing");
        bestOpen = std::min(bestOpen, ms);
        peak = std::max(peak, bytes);
    };
    bench::CaseResult result;
    result.timing = bench::BestOf(runs, DiffBaseline(pair), open);
    std::remove(output.c_str());
    // The window's own time, not the process start around it.
    result.timing.ours = bestOpen / 1e3;
    result.target = OpenTarget;
    std::ifstream leftFile(pair.left, std::ios::ate | std::ios::binary);
    std::ifstream rightFile(pair.right, std::ios::ate | std::ios::binary);
    const double combined =
        static_cast<double>(leftFile.tellg()) + static_cast<double>(rightFile.tellg());
    const double ratio = peak / combined;
    result.missed = peak < 0 || ratio > MemoryTarget;
    char note[160];
    std::snprintf(note, sizeof note, "peak memory %.0f MB = %.2f x files (<= %.1f %s)", peak / 1e6,
                  ratio, MemoryTarget, result.missed ? "MISSED" : "met");
    result.note = note;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--open") == 0)
        return OpenMain(argv[2], argv[3]);
    return bench::RunBenchCases(
        argc, argv,
        {{"repaint", "a full repaint at 1,000 random rows of 1,000,000 (<= 5 ms each)", Repaint},
         {"scroll", "one row scrolled repaints one row strip", Scroll},
         {"action", "one merge action on 1,000,000 rows and its repaint (<= 100 ms)", Action},
         {"save", "1,000,000 merged lines saved (<= 2 s)", Save},
         {"open", "a window opens 1,000,000 lines to the first change (<= 2 x diff -a -H)", Open}});
}

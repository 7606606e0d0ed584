// The folder window on two folders of 100,000 files each, offscreen.
//
// repaint: the pair compared, a 1000 x 700 list painted whole at 1,000
// random top rows, icons included; the median and the worst paint must stay
// within 5 ms, and the icon cache must hold no more icons than the rows have
// type keys (one here) plus the stock icons.  Baseline: diff -qr on the
// pair, for the table only.
//
// open: a folder window (1000 x 700) compares the pair and paints its rows;
// from Compare to the end of that paint must take at most 1.2 times the
// headless folder report of the same folders (lorrimax --folder-report, the
// whole run).  Each window run is a fresh process (this program started
// again with --open LEFT RIGHT), so that no run finds the last one's icons
// or memory.
#include "bench/corpus/BenchRunner.h"
#include "bench/corpus/Corpus.h"
#include "bench/corpus/FolderCorpus.h"
#include "bench/corpus/Spawn.h"
#include "gui/IconCache.h"
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/folder/FolderFrame.h"
#include "src/ui/folder/FolderListView.h"
#include "src/ui/shell/ChildView.h"
#include "src/ui/shell/CommandTarget.h"
#include "src/ui/shell/CompletionRelay.h"
#include "src/ui/shell/ResultsView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPaintEvent>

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

const bench::FolderTreeSpec Flat{"flat-100k", 0, 0, 0, 100000, 50, 500, 0.005, 1};
constexpr double RepaintLimitMs = 5.0;
constexpr double OpenTarget = 1.2; // highest window / folder report
constexpr int Positions = 1000;

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "folder_window_bench: %s\n", what);
    std::exit(2);
}

void UseListSettings()
{
    lmx::AppSettings &settings = lmx::LiveSettings();
    settings.SetFontFace(u"DejaVu Sans Mono");
    settings.SetFontSize(9);
    settings.SetShowMergePane(false);
    settings.SetShowSame(true);
    settings.SetScrollToFirst(false);
}

std::function<void()> DiffBaseline(const bench::FolderTreePair &pair)
{
    const std::string diff = bench::FindOnPath("diff");
    if (diff.empty())
        Fail("no diff on PATH");
    return [diff, pair] { bench::Spawn({diff, "-qr", "--", pair.left, pair.right}); };
}

// Takes no command: the list's double click has nowhere to go.
class NoCommands : public lmx::CommandTarget
{
public:
    bool Update(int, lmx::CommandState &) override { return false; }
    void Handle(int) override {}
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One full paint of the view, best of three: the machine's other work
// must not count as the view's.
double PaintMs(lmx::FolderListView &view, QImage &target)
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

bench::CaseResult Repaint(int runs)
{
    const bench::FolderTreePair pair = bench::MakeFolderTrees(Flat);
    UseListSettings();
    lmx::ComparisonSession session;
    auto job = std::make_unique<lmx::FolderComparisonJob>(
        rare::String(pair.left.c_str()), rare::String(pair.right.c_str()),
        lmx::ComparisonSettingsFrom(lmx::LiveSettings()),
        lmx::FolderSettingsFrom(lmx::LiveSettings()));
    if (job->Run() != lmx::ResultCode::Done)
        Fail("the bench folders do not compare");
    session.Complete(session.Begin(), std::move(job), lmx::ResultCode::Done, false);
    NoCommands commands;
    lmx::IconCache icons;
    lmx::FolderListView view(session, commands);
    view.SetIcons(&icons);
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
    // One type key (".txt"); the stock document icon stands in should the
    // type have none, the folder icon is never asked.
    const int iconLimit = 2;
    bench::CaseResult result;
    result.timing = bench::BestOf(runs, DiffBaseline(pair), [&] { view.render(&target); });
    result.missed = median > RepaintLimitMs || worst > RepaintLimitMs || icons.Count() > iconLimit;
    char note[200];
    std::snprintf(note, sizeof note,
                  "%d positions: median %.2f ms, worst %.2f ms (<= %.1f); %d icons (<= %d) %s",
                  Positions, median, worst, RepaintLimitMs, icons.Count(), iconLimit,
                  result.missed ? "MISSED" : "met");
    result.note = note;
    return result;
}

// The rows painted: the state is Compared and a paint of the list has
// covered its first row.
class RowsPainted : public QObject
{
public:
    RowsPainted(lmx::FolderFrame &frame, QEventLoop &loop)
        : frame_(frame)
        , loop_(loop)
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !frame_.Session().Job())
            return false;
        auto *view = static_cast<lmx::DiffView *>(watched);
        if (static_cast<QPaintEvent *>(event)->rect().intersects(
                QRect(0, 0, view->width(), view->RowHeight()))) {
            // The paint itself counts: the loop ends once it has run.
            QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    lmx::FolderFrame &frame_;
    QEventLoop &loop_;
};

// --open LEFT RIGHT: a folder window compares the folders; prints "open"
// and the milliseconds from Compare to its rows painted.
int OpenMain(const char *left, const char *right)
{
    if (lmx::LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")) != 0)
        Fail("the resource bundle is missing");
    UseListSettings();
    lmx::CompletionRelay relay;
    lmx::IconCache icons;
    lmx::FolderFrame frame;
    frame.SetCompletionRelay(&relay);
    static_cast<lmx::FolderListView *>(frame.Pane()->View())->SetIcons(&icons);
    frame.resize(1000, 700);
    frame.show();
    QApplication::processEvents();
    frame.Pane()->SetPath(lmx::LeftSide, QString::fromUtf8(left));
    frame.Pane()->SetPath(lmx::RightSide, QString::fromUtf8(right));
    QEventLoop loop;
    RowsPainted watch(frame, loop);
    frame.Pane()->View()->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    frame.Compare();
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (frame.Session().State() != lmx::ComparisonState::Compared)
        Fail("the window did not compare the folders");
    std::printf("open %.3f\n", ms);
    std::fflush(stdout);
    // The model goes with the process.
    std::_Exit(0);
}

std::string SelfPath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        Fail("cannot find this program");
    return std::string(path, static_cast<std::size_t>(n));
}

bench::CaseResult Open(int runs)
{
    const bench::FolderTreePair pair = bench::MakeFolderTrees(Flat);
    const std::string self = SelfPath();
    const std::string output = bench::CorpusFolder() + "/folder_window_bench-open.txt";
    const std::string report = bench::CorpusFolder() + "/folder_window_bench-report.html";
    double bestOpen = 1e9;
    const auto open = [&] {
        if (bench::Spawn({self, "--open", pair.left, pair.right}, output) != 0)
            Fail("the window run failed");
        // The child's line among what Qt may write there.
        std::ifstream lines(output);
        std::string word;
        double ms = -1;
        while (lines >> word) {
            if (word == "open" && lines >> ms)
                break;
        }
        if (ms < 0)
            Fail("the window run told nothing");
        bestOpen = std::min(bestOpen, ms);
    };
    const auto folderReport = [&] {
        // 0: the folders are the same, 1: they differ.
        if (bench::Spawn({LMX_LORRIMAX, "--folder-report", "--output", report, "--", pair.left,
                          pair.right}) > 1)
            Fail("the folder report failed");
    };
    bench::CaseResult result;
    result.timing = bench::BestOf(runs, folderReport, open);
    // The window's own time, not the process start around it.
    result.timing.ours = bestOpen / 1e3;
    result.target = OpenTarget;
    const double diff = bench::Seconds(DiffBaseline(pair));
    char note[160];
    std::snprintf(note, sizeof note, "baseline: the folder report; diff -qr %.3f s", diff);
    result.note = note;
    std::remove(output.c_str());
    std::remove(report.c_str());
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
        {{"repaint", "a full repaint at 1,000 random rows of 100,000 (<= 5 ms each)", Repaint},
         {"open",
          "a window shows two folders of 100,000 files (<= 1.2 x the headless folder report)",
          Open}});
}

// The print preview of a 200,000-line comparison, thousands of pages,
// offscreen.
//
// preview: a file window compares the 200,000-line bench pair; from the
// preview's making to its first page painted (1000 x 700) must take at
// most 500 ms, and the resident memory it adds at most 50 MB: the preview
// draws one page when it is shown and keeps none.
//
// qt: the first 200 of those pages in Qt's QPrintPreviewDialog, which
// records every page it is given before it shows: its time to show and the
// memory it adds, and both in proportion for every page, printed for
// comparison, no target (its figures are why the preview draws its own
// pages; all of them took 184 s and 11 GB here once, too much to run
// every time).
//
// Each figure comes from a fresh process (this program started again with
// --preview ours|qt LEFT RIGHT), the best time and the largest memory of
// --runs runs (Qt's once); the exit status is 1 when a target is missed.  The targets
// are absolute: GNU diff has nothing to measure here.
#include "bench/corpus/Corpus.h"
#include "bench/corpus/Memory.h"
#include "bench/corpus/Spawn.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/print/PrintPreview.h"
#include "src/ui/print/PrintedPages.h"
#include "src/ui/print/ViewPageContent.h"
#include "src/ui/shell/CompletionRelay.h"
#include "src/ui/text/FileFrame.h"
#include "src/ui/text/FileView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr double PreviewLimitMs = 500;
constexpr double PreviewLimitMB = 50;
constexpr int QtSamplePages = 200;

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "print_bench: %s\n", what);
    std::exit(2);
}

// Forgets the peak so far: from here VmHWM counts what comes next.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The document of a window that has compared the pair.
lmx::PrintDocument Document(lmx::FileFrame &frame)
{
    return {frame.Title(), frame.Session().Paths()[lmx::LeftSide],
            frame.Session().Paths()[lmx::RightSide],
            std::make_unique<lmx::ViewPageContent>(*frame.View())};
}

// Our preview: made, shown and its first page painted.
int OursShown(lmx::FileFrame &frame)
{
    lmx::PrintPreview preview(Document(frame));
    preview.resize(1000, 700);
    preview.show();
    preview.grab();
    return preview.PageCount();
}

// Qt's dialog on the first QtSamplePages pages, shown (it records them all
// first); answers the pages given.
int QtShown(lmx::FileFrame &frame)
{
    lmx::PrintDocument document = Document(frame);
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<lmx::PrintedPages> pages = lmx::LayOutDocument(document, printer);
    QPrintPreviewDialog dialog(&printer);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter *device) {
        QPainter painter(device);
        for (int page = 1; page <= std::min(pages->PageCount(), QtSamplePages); ++page) {
            if (page > 1)
                device->newPage();
            pages->Draw(painter, page);
        }
    });
    dialog.resize(1000, 700);
    dialog.show();
    QApplication::processEvents();
    dialog.grab();
    return std::min(pages->PageCount(), QtSamplePages);
}

// --preview ours|qt LEFT RIGHT: prints "preview <pages> <ms> <bytes added>".
int PreviewMain(const char *which, const char *left, const char *right)
{
    if (lmx::LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")) != 0)
        Fail("the resource bundle is missing");
    lmx::LiveSettings().SetFontFace(u"DejaVu Sans Mono");
    lmx::CompletionRelay relay;
    lmx::FileFrame frame;
    frame.SetCompletionRelay(&relay);
    frame.resize(1000, 700);
    frame.show();
    frame.FilePane().SetPath(lmx::LeftSide, QString::fromUtf8(left));
    frame.FilePane().SetPath(lmx::RightSide, QString::fromUtf8(right));
    frame.Compare();
    while (frame.Session().State() == lmx::ComparisonState::Comparing ||
           frame.Session().State() == lmx::ComparisonState::NothingCompared)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (frame.Session().State() != lmx::ComparisonState::Compared)
        Fail("the window did not compare the pair");
    QApplication::processEvents();
    const long long before = bench::CurrentResident();
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    const int pages = std::strcmp(which, "qt") == 0 ? QtShown(frame) : OursShown(frame);
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("preview %d %.3f %lld\n", pages, ms, bench::PeakResident() - before);
    std::fflush(stdout);
    // The model goes with the process.
    std::_Exit(0);
}

struct Figures
{
    int pages = 0;
    double ms = 1e12;
    long long bytes = -1;
};

Figures Measure(const char *which, const bench::CorpusPair &pair, int runs)
{
    const std::string self = bench::SelfPath();
    if (self.empty())
        Fail("cannot find this program");
    const std::string output = bench::CorpusFolder() + "/print_bench-preview.txt";
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        if (bench::Spawn({self, "--preview", which, pair.left, pair.right}, output) != 0)
            Fail("the preview run failed");
        // The child's line among what Qt may write there.
        std::ifstream lines(output);
        std::string word;
        Figures one;
        while (lines >> word) {
            if (word == "preview" && lines >> one.pages >> one.ms >> one.bytes)
                break;
        }
        if (one.bytes < 0)
            Fail("the preview run told nothing");
        figures.pages = one.pages;
        figures.ms = std::min(figures.ms, one.ms);
        figures.bytes = std::max(figures.bytes, one.bytes);
    }
    std::remove(output.c_str());
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--preview") == 0)
        return PreviewMain(argv[2], argv[3], argv[4]);
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    bench::CorpusSpec spec;
    spec.name = "window";
    spec.lines = 200000;
    spec.changedShare = 0.05;
    const bench::CorpusPair pair = bench::MakeCorpus(spec);

    const Figures ours = Measure("ours", pair, runs);
    // Once: the dialog is slow, and its figure is no target.
    const Figures qtDialog = Measure("qt", pair, 1);
    const double oursMB = ours.bytes / 1e6;
    const bool met = ours.ms <= PreviewLimitMs && oursMB <= PreviewLimitMB;
    std::printf("200,000-line pair: %d pages (best of %d)\n", ours.pages, runs);
    std::printf("%-32s %9.1f ms %8.1f MB   target <= %.0f ms, <= %.0f MB   %s\n",
                "preview, first page painted", ours.ms, oursMB, PreviewLimitMs, PreviewLimitMB,
                met ? "met" : "MISSED");
    const double share = static_cast<double>(ours.pages) / std::max(1, qtDialog.pages);
    std::printf("%-32s %9.1f ms %8.1f MB   for comparison (%d pages)\n",
                "QPrintPreviewDialog shown", qtDialog.ms, qtDialog.bytes / 1e6, qtDialog.pages);
    std::printf("%-32s %9.1f ms %8.1f MB   in proportion\n", "  ... for every page",
                qtDialog.ms * share, qtDialog.bytes / 1e6 * share);
    return met ? 0 : 1;
}

// The comparison window never waits for its comparison, measured on a real
// file window (offscreen):
//
// - heartbeat: while a 200,000-line pair is compared, a 10 ms timer of the
//   user-interface thread never sees a gap above 50 ms;
// - adoption: handing the window a finished job of 1,000,000 rows (count,
//   placement, layout, title) takes under 50 ms;
// - close: closing the window while it compares returns at once (under
//   50 ms) and the cancelled worker ends soon after (under 1 s).
//
// Each figure is the worst (heartbeat) or best (adoption, close) of --runs
// runs, printed with its target; the exit status is 1 when one is missed.
// The targets are absolute: the user-interface thread has no GNU diff to be
// measured against.
#include "bench/corpus/Corpus.h"
#include "src/engine/job/ComparisonJob.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/shell/CompletionRelay.h"
#include "src/ui/text/FileFrame.h"
#include "src/ui/text/FileView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A finished model of `rows` rows: runs of 9 same rows and one different.
class ReadyJob : public lmx::ComparisonJob
{
public:
    explicit ReadyJob(int rows)
        : ComparisonJob(lmx::ComparisonSettings())
    {
        items.reserve(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i)
            items.push_back(std::make_unique<lmx::ResultItem>(i % 10 == 9 ? lmx::RowKind::Different
                                                                          : lmx::RowKind::Same));
        paths[lmx::LeftSide] = u"/bench/left";
        paths[lmx::RightSide] = u"/bench/right";
    }
    lmx::ResultCode Run() override { return lmx::ResultCode::Done; }
};

struct Window
{
    explicit Window(lmx::CompletionRelay &relay)
        : frame(std::make_unique<lmx::FileFrame>())
    {
        frame->SetCompletionRelay(&relay);
        frame->resize(1000, 700);
        frame->show();
    }
    bool Done() const
    {
        const lmx::ComparisonState state = frame->Session().State();
        return state == lmx::ComparisonState::Compared || state == lmx::ComparisonState::Failed;
    }
    std::unique_ptr<lmx::FileFrame> frame;
};

// The worst gap between the ticks of a 10 ms timer while the pair is
// compared, and the comparison's time.
void Heartbeat(lmx::CompletionRelay &relay, const bench::CorpusPair &pair, double &worstGap,
               double &compareMs)
{
    Window window(relay);
    window.frame->FilePane().SetPath(lmx::LeftSide, QString::fromStdString(pair.left));
    window.frame->FilePane().SetPath(lmx::RightSide, QString::fromStdString(pair.right));
    QTimer heartbeat;
    heartbeat.setInterval(10);
    Clock::time_point last = Clock::now();
    double worst = 0;
    QEventLoop loop;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        worst = std::max(worst, Milliseconds(now - last));
        last = now;
        if (window.Done())
            loop.quit();
    });
    const Clock::time_point start = Clock::now();
    heartbeat.start();
    last = Clock::now();
    window.frame->Compare();
    loop.exec();
    compareMs = Milliseconds(Clock::now() - start);
    worstGap = std::max(worstGap, worst);
    if (window.frame->Session().State() != lmx::ComparisonState::Compared) {
        std::fprintf(stderr, "window_bench: the comparison failed\n");
        std::exit(2);
    }
}

// The time the window takes to adopt a finished job of `rows` rows.
double Adoption(int rows)
{
    lmx::CompletionRelay relay;
    Window window(relay);
    auto job = std::make_unique<ReadyJob>(rows);
    const lmx::StartToken token = window.frame->Session().Begin();
    // Past the window's shortest comparing time, so that nothing is held.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(lmx::ChildFrame::MinimumComparingMs + 10));
    const Clock::time_point start = Clock::now();
    window.frame->ComparisonDone(token, std::move(job), lmx::ResultCode::Done);
    const double ms = Milliseconds(Clock::now() - start);
    if (window.frame->Session().Job() == nullptr) {
        std::fprintf(stderr, "window_bench: the job was not adopted\n");
        std::exit(2);
    }
    return ms;
}

// How long closing a comparing window takes, and how long its cancelled
// worker runs on after.
void Close(const bench::CorpusPair &pair, double &closeMs, double &workerMs)
{
    lmx::CompletionRelay relay;
    Window window(relay);
    window.frame->FilePane().SetPath(lmx::LeftSide, QString::fromStdString(pair.left));
    window.frame->FilePane().SetPath(lmx::RightSide, QString::fromStdString(pair.right));
    window.frame->Compare();
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // diff is running
    const Clock::time_point start = Clock::now();
    window.frame.reset();
    const Clock::time_point closed = Clock::now();
    relay.WaitForWorkers(10000);
    const Clock::time_point ended = Clock::now();
    QCoreApplication::processEvents(); // the cancelled job is destroyed
    closeMs = std::min(closeMs, Milliseconds(closed - start));
    workerMs = std::min(workerMs, Milliseconds(ended - closed));
}

bool Report(const char *what, double value, double target)
{
    const bool met = value <= target;
    std::printf("%-40s %9.1f ms   target <= %5.0f ms   %s\n", what, value, target,
                met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    if (lmx::LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")) != 0) {
        std::fprintf(stderr, "window_bench: the resource bundle is missing\n");
        return 2;
    }

    bench::CorpusSpec spec;
    spec.name = "window";
    spec.lines = 200000;
    spec.changedShare = 0.05;
    const bench::CorpusPair pair = bench::MakeCorpus(spec);

    lmx::CompletionRelay relay;
    double worstGap = 0;
    double compareMs = 1e9;
    double adoptMs = 1e9;
    double closeMs = 1e9;
    double workerMs = 1e9;
    for (int run = 0; run < runs; ++run) {
        double ms = 0;
        Heartbeat(relay, pair, worstGap, ms);
        compareMs = std::min(compareMs, ms);
        adoptMs = std::min(adoptMs, Adoption(1000000));
        Close(pair, closeMs, workerMs);
    }
    relay.WaitForWorkers(10000);
    std::printf("200,000-line pair compared in a window in %.0f ms (best of %d)\n", compareMs,
                runs);
    bool met = Report("heartbeat: worst gap while comparing", worstGap, 50);
    met = Report("adopting a 1,000,000-row job", adoptMs, 50) && met;
    met = Report("closing a comparing window", closeMs, 50) && met;
    met = Report("its cancelled worker ends", workerMs, 1000) && met;
    return met ? 0 : 1;
}

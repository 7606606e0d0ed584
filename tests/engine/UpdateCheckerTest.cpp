/*
 * Runs the update checker against a local server and follows one check from request to report.
 * Start takes the server from the arguments, CheckNow asks for a check, the sink hears of its end,
 * and OnCheckDone turns the outcome into what the user is to be shown. CountingSink lets the test
 * thread wait for a completion, and the server's connection count shows whether a check really
 * took place. Other tests measure how long Stop takes, both with an idle worker and during a
 * check.
 */
#include "src/engine/update/UpdateChecker.h"

#include "Elapsed.h"
#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using lmx::UpdateCheckReport;
using lmxtest::LoopbackServer;
using rare::String;
using namespace std::chrono_literals;
using lmxtest::Clock;
using lmxtest::ElapsedMs;

namespace {

// The offer travels under status 404, as the checker expects; the same body under status 200
// counts as no update in the table below.
const std::string Offer = "HTTP/1.0 404 Not Found\r\n\r\n"
                          "InternalVersion=7\r\nDisplayVersion=3.1\r\nReleaseDate=250101\r\n"
                          "DownloadSize=999\r\nDownloadUrl=http://example.invalid/x\r\n"
                          "Description=New\r\n";
const std::string NoOffer = "HTTP/1.0 404 Not Found\r\n\r\nNo update\r\n";

// Stands in for the windows: counts completions, as a posted event would.
class CountingSink : public lmx::UpdateCheckSink
{
public:
    void CheckDone() override
    {
        {
            // The completion can arrive on a thread other than the one that waits or reads the
            // count, so the counter is touched only under the lock.
            std::lock_guard<std::mutex> lock(mutex_);
            ++done_;
        }
        changed_.notify_all();
    }

    // Waits until at least `count` completions have been seen in total, and answers false after
    // the limit. Because the predicate looks at the counter, a completion that came before the
    // call is not missed.
    bool WaitFor(int count, std::chrono::milliseconds limit = 10s)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return done_ >= count; });
    }

    int Count()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return done_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int done_ = 0;
};

std::vector<String> Arguments(const std::string &server)
{
    // The server argument stands at index 1, behind the program name and before the two paths. The
    // first test relies on that place.
    return {u"lorrimax", String(("srv=" + server).c_str()), u"/left", u"/right"};
}

// Short waits so that the worker wakes often and a wrong check would show.
const lmx::UpdateCheckerTimings Quick{500, 5};

} // namespace

TEST(UpdateChecker, ChecksOnlyOnRequest)
{
    LoopbackServer server(LoopbackServer::Behaviour::Answer, Offer);
    CountingSink sink;
    lmx::UpdateChecker checker(sink, Quick);
    std::vector<String> arguments = Arguments(server.Address());
    ASSERT_TRUE(checker.Start(arguments, u"default.invalid"));
    EXPECT_EQ(checker.Server(), String(server.Address().c_str()));
    // The argument is blanked and not erased, so the paths behind it keep their index.
    EXPECT_TRUE(arguments[1].IsEmpty()) << "the server argument reached the path handling";

    // With a wake-up every 5 ms, 300 ms give about 300 / 5 = 60 chances for an unrequested check.
    std::this_thread::sleep_for(300ms); // some sixty wake-ups
    EXPECT_EQ(server.Connections(), 0) << "connected without a request";
    EXPECT_EQ(sink.Count(), 0);

    checker.CheckNow();
    ASSERT_TRUE(sink.WaitFor(1));
    // The worker keeps waking before the completion is handled: no second check.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(sink.Count(), 1);

    // The argument tells whether the progress dialog is still open. With true the outcome is
    // reported, and the call also clears the request.
    const UpdateCheckReport report = checker.OnCheckDone(true);
    ASSERT_EQ(report.kind, UpdateCheckReport::ShowUpdate);
    EXPECT_EQ(report.info.internalVersion, 7u);
    EXPECT_EQ(report.info.downloadSize, 999u);
    EXPECT_EQ(report.info.downloadUrl, String(u"http://example.invalid/x"));
    EXPECT_EQ(checker.OnCheckDone(true).kind, UpdateCheckReport::ShowNothing)
        << "the request is cleared by the first completion";
    checker.Stop();
}

TEST(UpdateChecker, EveryOutcomeHasItsReport)
{
    struct Case
    {
        const char *name;
        LoopbackServer::Behaviour behaviour;
        std::string answer;
        lmx::UpdateResult result;
        UpdateCheckReport::Kind kind;
        // Expected text id of the report, 0 for an offer, which is shown through its info instead.
        int messageId;
    };
    // A body without an offer and a wrong status both end as NoUpdate, while a silent or endless
    // peer ends as CheckFailed. The user thus gets a different message for "nothing new" than for
    // "could not ask".
    const Case cases[] = {
        {"offer", LoopbackServer::Behaviour::Answer, Offer, lmx::UpdateAvailable,
         UpdateCheckReport::ShowUpdate, 0},
        {"no offer", LoopbackServer::Behaviour::Answer, NoOffer, lmx::NoUpdate,
         UpdateCheckReport::ShowNoUpdate, 2201},
        {"status 200", LoopbackServer::Behaviour::Answer, "HTTP/1.0 200 OK\r\n\r\n" + Offer,
         lmx::NoUpdate, UpdateCheckReport::ShowNoUpdate, 2201},
        {"silent service", LoopbackServer::Behaviour::Silent, "", lmx::CheckFailed,
         UpdateCheckReport::ShowCheckFailed, 2200},
        {"endless answer", LoopbackServer::Behaviour::Endless, "", lmx::CheckFailed,
         UpdateCheckReport::ShowCheckFailed, 2200},
    };
    for (const Case &c : cases) {
        LoopbackServer server(c.behaviour, c.answer);
        CountingSink sink;
        // The request may take 200 ms, but the worker wakes by itself only every two minutes. As
        // the sink waits just 10 seconds, the case passes only if CheckNow wakes the worker.
        lmx::UpdateChecker checker(sink, {200, 120000});
        std::vector<String> arguments = Arguments(server.Address());
        testing::internal::CaptureStderr();
        ASSERT_TRUE(checker.Start(arguments, u"default.invalid")) << c.name;
        checker.CheckNow();
        ASSERT_TRUE(sink.WaitFor(1)) << c.name;
        // Read as soon as the sink has been told, so the checker has to store its result before it
        // calls CheckDone.
        EXPECT_EQ(checker.LastResult(), c.result) << c.name;
        const UpdateCheckReport report = checker.OnCheckDone(true);
        EXPECT_EQ(report.kind, c.kind) << c.name;
        EXPECT_EQ(report.messageId, c.messageId) << c.name;
        // The worker is stopped before the capture ends, so its warnings cannot leak into the test
        // output.
        checker.Stop();
        testing::internal::GetCapturedStderr();
    }
}

TEST(UpdateChecker, DefaultServerIsAPlaceholderThatFailsAtOnce)
{
    CountingSink sink;
    lmx::UpdateChecker checker(sink);
    std::vector<String> arguments = {u"lorrimax"};
    // Names under .invalid are reserved and never resolve, so the check fails without a real
    // server being contacted.
    ASSERT_TRUE(checker.Start(arguments, u"updates.lorrimax.invalid"));
    testing::internal::CaptureStderr();
    const auto start = Clock::now();
    checker.CheckNow();
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_LT(ElapsedMs(start), 2000);
    // Stopping first makes sure that the worker has written its last warning before the captured
    // text is read. The outcome outlives the stop and can still be fetched.
    checker.Stop();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("(code 5)"), std::string::npos);
    EXPECT_EQ(checker.OnCheckDone(true).kind, UpdateCheckReport::ShowCheckFailed);
}

TEST(UpdateChecker, ClosedProgressDialogDropsTheOutcomeAndANewRequestChecksAgain)
{
    LoopbackServer server(LoopbackServer::Behaviour::Answer, NoOffer);
    CountingSink sink;
    lmx::UpdateChecker checker(sink, Quick);
    std::vector<String> arguments = Arguments(server.Address());
    ASSERT_TRUE(checker.Start(arguments, u"default.invalid"));
    checker.CheckNow();
    ASSERT_TRUE(sink.WaitFor(1));
    // False stands for a closed dialog: the outcome is dropped but the request is cleared all the
    // same, so the next CheckNow leads to a second connection.
    EXPECT_EQ(checker.OnCheckDone(false).kind, UpdateCheckReport::ShowNothing);
    checker.CheckNow();
    ASSERT_TRUE(sink.WaitFor(2));
    EXPECT_EQ(checker.OnCheckDone(true).kind, UpdateCheckReport::ShowNoUpdate);
    EXPECT_EQ(server.Connections(), 2);
}

TEST(UpdateChecker, StopsPromptlyWhenIdle)
{
    CountingSink sink;
    lmx::UpdateChecker checker(sink); // the real two-minute wake interval
    std::vector<String> arguments = {u"lorrimax"};
    ASSERT_TRUE(checker.Start(arguments, u"updates.lorrimax.invalid"));
    std::this_thread::sleep_for(20ms);
    const auto start = Clock::now();
    // The worker is asleep for two minutes, so returning within a second shows that Stop wakes it
    // and does not wait for the interval to pass.
    checker.Stop();
    EXPECT_LT(ElapsedMs(start), 1000);
    checker.Stop(); // a second stop is harmless
    EXPECT_EQ(sink.Count(), 0);
}

TEST(UpdateChecker, StopWaitsForTheRunningCheck)
{
    LoopbackServer server(LoopbackServer::Behaviour::Silent);
    CountingSink sink;
    lmx::UpdateChecker checker(sink, {300, 120000});
    std::vector<String> arguments = Arguments(server.Address());
    ASSERT_TRUE(checker.Start(arguments, u"default.invalid"));
    testing::internal::CaptureStderr();
    checker.CheckNow();
    // Stop must be called while the check is running. The connection count proves that the request
    // has reached the server.
    while (server.Connections() == 0)
        std::this_thread::sleep_for(1ms);
    const auto start = Clock::now();
    checker.Stop();
    testing::internal::GetCapturedStderr();
    // The silent peer holds the request until its 300 ms time-out. Some of that may have passed
    // before the clock starts, so the bound is only 200 ms.
    EXPECT_GE(ElapsedMs(start), 200) << "stopped before the check had ended";
    EXPECT_LT(ElapsedMs(start), 5000);
    // A check that ends during Stop is still reported to the sink, exactly once.
    EXPECT_EQ(sink.Count(), 1);
    EXPECT_EQ(checker.LastResult(), lmx::CheckFailed);
}

TEST(UpdateChecker, StopWithoutStartIsHarmless)
{
    CountingSink sink;
    lmx::UpdateChecker checker(sink);
    checker.Stop();
    EXPECT_EQ(checker.OnCheckDone(true).kind, UpdateCheckReport::ShowNothing);
}

/*
 * Checks the contract of the thread, mutex and event primitives through their timing, return
 * values and ownership state. Threads start suspended, so a test passes from StartThread through
 * ResumeThread to WaitThread, or lets the handle go early to see what happens to the body. Events
 * stay signalled until reset, whereas WaitSignal consumes the signal and gives up the mutex for
 * the length of its wait. The last test joins these rules into a producer and consumer handshake.
 * Lower time bounds show that a wait really waited, and upper bounds that it was woken and did not
 * time out.
 */
#include "rare/Thread.h"

#include "Elapsed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using lmxtest::Clock;
using lmxtest::ElapsedMs;

namespace {

// The argument must point to a std::atomic<bool> that outlives the thread. The flag is atomic
// because the test thread reads it while the body may be running.
int SetFlag(void *argument)
{
    static_cast<std::atomic<bool> *>(argument)->store(true);
    return 0;
}

} // namespace

TEST(Thread, BodyRunsOnlyAfterResume)
{
    std::atomic<bool> ran{false};
    rare::ThreadHandle handle;
    ASSERT_TRUE(rare::StartThread(handle, SetFlag, &ran));
    ASSERT_TRUE(handle.IsValid());
    // Gives a body that was wrongly started at once 50 ms to set the flag, so that the next check
    // can catch it.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ran.load()) << "the body ran before ResumeThread";
    ASSERT_TRUE(rare::ResumeThread(handle));
    ASSERT_TRUE(rare::WaitThread(handle));
    EXPECT_TRUE(ran.load());
    // A successful wait also empties the handle, so it cannot be waited on or resumed a second
    // time.
    EXPECT_FALSE(handle.IsValid());
}

TEST(Thread, ReleasedBeforeResumeNeverRuns)
{
    std::atomic<bool> ran{false};
    {
        rare::ThreadHandle handle;
        ASSERT_TRUE(rare::StartThread(handle, SetFlag, &ran));
    }
    // The handle is already gone here. Without the pause, a body started by its release might set
    // the flag only after the check.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(ran.load());
}

TEST(Thread, ReleasedAfterResumeRunsOn)
{
    rare::Event done;
    {
        rare::ThreadHandle handle;
        // The body sleeps 20 ms so that the handle is normally released while the thread is still
        // running. The event is declared outside the block because the thread uses it after the
        // handle has gone.
        ASSERT_TRUE(rare::StartThread(handle, [&done] {
            std::this_thread::sleep_for(20ms);
            rare::SetEvent(done);
            return 0;
        }));
        ASSERT_TRUE(rare::ResumeThread(handle));
    }
    EXPECT_TRUE(done.Wait(5000));
}

TEST(Thread, EmptyHandleIsRefused)
{
    rare::ThreadHandle handle;
    testing::internal::CaptureStderr();
    // Resume and wait need a started thread, and StartThread needs a body. All three answer false,
    // and the stderr capture keeps their messages out of the test output.
    EXPECT_FALSE(rare::ResumeThread(handle));
    EXPECT_FALSE(rare::WaitThread(handle));
    EXPECT_FALSE(rare::StartThread(handle, nullptr, nullptr));
    testing::internal::GetCapturedStderr();
}

TEST(Mutex, OwnershipIsChecked)
{
    rare::Mutex mutex;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rare::UnlockMutex(mutex)) << "unlocked a mutex nobody owns";
    ASSERT_TRUE(rare::LockMutex(mutex));
    // The mutex is not recursive: a second lock by the owner returns false instead of blocking,
    // and one unlock is then enough to free it.
    EXPECT_FALSE(rare::LockMutex(mutex)) << "locked twice by its owner";
    bool otherUnlocked = true;
    // The join comes before the result is read, so the plain bool needs no lock of its own.
    std::thread([&] { otherUnlocked = rare::UnlockMutex(mutex); }).join();
    EXPECT_FALSE(otherUnlocked) << "unlocked by a thread that does not own it";
    EXPECT_TRUE(rare::UnlockMutex(mutex));
    testing::internal::GetCapturedStderr();
}

TEST(Event, ManualResetTimedWait)
{
    rare::Event event;
    // A time-out of 0 only polls: it answers the present state without blocking.
    EXPECT_FALSE(event.Wait(0));
    const auto start = Clock::now();
    EXPECT_FALSE(event.Wait(30));
    EXPECT_GE(ElapsedMs(start), 30);
    rare::SetEvent(event);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(rare::InfiniteWait)) << "a manual-reset event stays signalled";
    rare::ResetEvent(event);
    EXPECT_FALSE(event.IsSignalled());
}

// A waiter may destroy the event as soon as its wait ends (a "done" event):
// the signalling thread must be finished with it by then.  A fault here shows
// as a use after destruction under ThreadSanitizer.
TEST(Event, MayGoAsSoonAsItsWaiterWakes)
{
    for (int i = 0; i < 200; ++i) {
        auto event = std::make_unique<rare::Event>();
        std::thread signaller([&event] { rare::SetEvent(*event); });
        EXPECT_TRUE(event->Wait(5000));
        // The signaller may still be inside SetEvent here, since the join comes only afterwards.
        // Repeating this 200 times gives that narrow overlap many chances to occur.
        event.reset();
        signaller.join();
    }
}

TEST(WaitSignal, AlreadySignalledReturnsAtOnceAndResets)
{
    rare::Mutex mutex;
    rare::Event event;
    rare::SetEvent(event);
    ASSERT_TRUE(rare::LockMutex(mutex));
    const auto start = Clock::now();
    // A signal set before the wait counts. The 10000 ms limit against the 1000 ms bound below
    // tells an immediate return from a time-out.
    EXPECT_TRUE(rare::WaitSignal(event, mutex, 10000));
    EXPECT_LT(ElapsedMs(start), 1000);
    EXPECT_TRUE(mutex.IsOwnedByCaller());
    EXPECT_FALSE(event.IsSignalled());
    EXPECT_TRUE(rare::UnlockMutex(mutex));
}

TEST(WaitSignal, TimeOutReturnsFalseWithMutexOwnedAgain)
{
    rare::Mutex mutex;
    rare::Event event;
    ASSERT_TRUE(rare::LockMutex(mutex));
    const auto start = Clock::now();
    EXPECT_FALSE(rare::WaitSignal(event, mutex, 40));
    EXPECT_GE(ElapsedMs(start), 40);
    EXPECT_TRUE(mutex.IsOwnedByCaller());
    bool otherGotIt = true;
    // The attempt runs on another thread because ownership belongs to a thread. It must fail,
    // which proves the mutex is really locked again and not merely marked as owned.
    std::thread([&] { otherGotIt = mutex.try_lock(); }).join();
    EXPECT_FALSE(otherGotIt);
    EXPECT_TRUE(rare::UnlockMutex(mutex));
}

TEST(WaitSignal, ReleasesTheMutexWhileWaiting)
{
    rare::Mutex mutex;
    rare::Event event;
    int state = 0;
    ASSERT_TRUE(rare::LockMutex(mutex));
    std::thread signaller([&] {
        rare::LockMutex(mutex); // only possible while the waiter waits
        state = 1;
        rare::UnlockMutex(mutex);
        rare::SetEvent(event);
    });
    // The signaller can change the state only once this call has given up the mutex, and the call
    // returns with the mutex held, so the plain int is read under its lock.
    EXPECT_TRUE(rare::WaitSignal(event, mutex, 10000));
    EXPECT_EQ(state, 1);
    rare::UnlockMutex(mutex);
    signaller.join();
}

TEST(WaitSignal, RefusedWithoutOwningTheMutex)
{
    rare::Mutex mutex;
    rare::Event event;
    rare::SetEvent(event);
    testing::internal::CaptureStderr();
    // With a signalled event and time-out 0 the wait would succeed at once, so only the missing
    // ownership can make it return false.
    EXPECT_FALSE(rare::WaitSignal(event, mutex, 0));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(event.IsSignalled()) << "a refused wait consumed the signal";
    EXPECT_FALSE(mutex.IsOwnedByCaller());
}

// The condition-variable pattern of the update checker: every change made
// under the mutex and signalled afterwards is seen, none is lost, even when
// the signal lands between the waiter's unlock and its wait.
TEST(WaitSignal, NoSignalIsLostUnderContention)
{
    constexpr int Rounds = 2000;
    rare::Mutex mutex;
    rare::Event event;
    int requested = 0;
    int seen = 0;
    std::thread producer([&] {
        for (int i = 1; i <= Rounds; ++i) {
            // Wait until the consumer has taken the previous request.
            for (;;) {
                rare::LockMutex(mutex);
                // A new request is made only when the last was taken, so the numbers go up one at
                // a time and none is overwritten unseen.
                const bool taken = seen == requested;
                if (taken)
                    requested = i;
                rare::UnlockMutex(mutex);
                if (taken)
                    break;
                std::this_thread::yield();
            }
            rare::SetEvent(event);
        }
    });
    rare::LockMutex(mutex);
    const auto start = Clock::now();
    while (seen < Rounds && ElapsedMs(start) < 20000) {
        // The condition is tested again under the mutex before each wait. If the consumer takes
        // request 1 before its SetEvent, the late signal merely ends the next wait early, with
        // requested and seen both still 1, and the loop waits again.
        if (requested == seen)
            rare::WaitSignal(event, mutex, 5000);
        seen = requested;
    }
    rare::UnlockMutex(mutex);
    producer.join();
    EXPECT_EQ(seen, Rounds);
    // One lost signal would cost a full 5000 ms wait, which alone breaks this limit.
    EXPECT_LT(ElapsedMs(start), 5000) << "a lost signal stalled the waiter";
}

// Threads and synchronisation: a thin layer over std::thread and std::mutex
// that keeps the system's model of background work.
//
// - A thread is created suspended behind a start gate; its body runs only
//   after ResumeThread.  Every worker is started that way and resumed at once.
// - A Mutex is owned by at most one thread; unlocking by a thread that does
//   not own it, or locking it again from its owner, is refused (false and a
//   warning) instead of being undefined behaviour.
// - An Event is manual-reset: once set it stays signalled, waking every
//   waiter, until someone resets it.
// - WaitSignal combines the two into a condition wait with a time-out that
//   cannot lose a signal (see there).
//
// Every operation reports success as a boolean and never throws.  All of them
// may be called from any thread; the layer keeps no state of its own.
// Creating a mutex or an event is constructing it and releasing it is
// destroying it, so there is nothing to create or close by hand.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace rare {

// A wait time-out that never expires.
constexpr int InfiniteWait = -1;

// The body of a thread: answers the thread's exit code (0 in this system).
using ThreadFunction = int (*)(void *argument);

// The handle of a started thread.  Movable, not copyable.
//
// Destroying a handle releases it without stopping the thread: a resumed
// thread runs on by itself (comparison workers are never joined).  A thread
// that was never resumed is cancelled on release: its body never runs.
class ThreadHandle
{
public:
    ThreadHandle() = default;
    ThreadHandle(ThreadHandle &&other) noexcept = default;
    ThreadHandle &operator=(ThreadHandle &&other) noexcept;
    ~ThreadHandle();

    // True while the handle holds a thread.
    bool IsValid() const { return thread_.joinable(); }

private:
    friend bool StartThread(ThreadHandle &handle, std::function<int()> body);
    friend bool ResumeThread(ThreadHandle &handle);
    friend bool WaitThread(ThreadHandle &handle);

    struct Gate;
    void Release();

    std::shared_ptr<Gate> gate_;
    std::thread thread_;
};

// Creates a thread with the default stack size in the suspended state and
// stores it in `handle` (any thread held there before is released first).
// The body receives `argument`.  True when the thread was created.
bool StartThread(ThreadHandle &handle, ThreadFunction function, void *argument);
bool StartThread(ThreadHandle &handle, std::function<int()> body);

// Lets a suspended thread run.  True when the thread has been let run (also
// when it was already); false for an empty handle.
bool ResumeThread(ThreadHandle &handle);

// Waits without time limit for the thread to end, then releases the handle.
// A thread that was never resumed is cancelled rather than waited for ever.
// True when a thread was held and has ended.
bool WaitThread(ThreadHandle &handle);

// An unnamed mutex, owned by no one when created.  Also a standard Lockable,
// so std::lock_guard and std::unique_lock work on it; there a lock by the
// owner or an unlock by a non-owner is a programming error that ends the
// process (a guard cannot be told that its lock was refused).
class Mutex
{
public:
    Mutex() = default;
    Mutex(const Mutex &) = delete;
    Mutex &operator=(const Mutex &) = delete;

    void lock();
    bool try_lock();
    void unlock();

    // Whether the calling thread owns the mutex.
    bool IsOwnedByCaller() const { return owner_.load() == std::this_thread::get_id(); }

private:
    friend bool LockMutex(Mutex &mutex);
    friend bool UnlockMutex(Mutex &mutex);
    bool LockMutexChecked();
    bool UnlockMutexChecked();

    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
};

// Waits without time limit until the caller owns the mutex.  False (and a
// warning) when the caller owns it already: it is not recursive.
bool LockMutex(Mutex &mutex);
// Releases it.  False (and a warning) when the caller does not own it.
bool UnlockMutex(Mutex &mutex);

// An unnamed manual-reset event, not signalled when created.
class Event
{
public:
    Event() = default;
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    void Set();
    void Reset();
    bool IsSignalled() const;
    // Waits until the event is signalled or `timeoutMs` have passed
    // (InfiniteWait: no limit; 0: just look).  True when signalled.  Leaves
    // the event as it is.
    bool Wait(int timeoutMs);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

// Signals the event, waking every waiter; it stays signalled.
bool SetEvent(Event &event);
bool ResetEvent(Event &event);

// A condition wait with a time-out; the caller owns `mutex`.
//  1. releases the mutex;
//  2. waits at most `timeoutMs` for the event;
//  3. takes the mutex again, without time limit, whatever the wait gave;
//  4. when the event was signalled, resets it while owning the mutex;
//  5. answers whether it was signalled.
// Because the event is manual-reset, a SetEvent between steps 1 and 2 is not
// lost: the wait then returns at once.  The signalling side is LockMutex,
// change the shared state, UnlockMutex, SetEvent.  False (with a warning and
// without waiting) when the caller does not own the mutex.
bool WaitSignal(Event &event, Mutex &mutex, int timeoutMs);

} // namespace rare

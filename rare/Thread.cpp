/*
 * Runs background threads behind a start gate and supplies a mutex that knows its owner and a
 * manual-reset event. StartThread leaves the new thread blocked in Pass; resuming, waiting for or
 * releasing its handle then opens the gate, and the first of these decides whether the body runs.
 * WaitSignal joins the other two types: it gives up the mutex, waits for the event and takes the
 * mutex back before it resets the event.
 */
#include "rare/Thread.h"

#include "rare/Report.h"

#include <chrono>
#include <exception>
#include <new>
#include <system_error>

namespace rare {

// The start gate shared by a handle and its thread.  The thread may outlive
// the handle (a released, resumed worker), so both hold it.
struct ThreadHandle::Gate
{
    // Suspended is left once and never entered again; Running and Cancelled are both final.
    enum class State { Suspended, Running, Cancelled };

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Suspended;

    // The first call wins and later ones change nothing. WaitThread relies on this: its Cancelled
    // has no effect on a gate that is already Running.
    void Open(State to)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (state != State::Suspended)
                return;
            state = to;
        }
        changed.notify_all();
    }

    // Blocks until the gate opens; true when the body may run.
    bool Pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before sleeping, so a gate opened before the thread got here is
        // not missed.
        changed.wait(lock, [this] { return state != State::Suspended; });
        return state == State::Running;
    }

    bool IsSuspended()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return state == State::Suspended;
    }
};

ThreadHandle &ThreadHandle::operator=(ThreadHandle &&other) noexcept
{
    if (this != &other) {
        // Assigning to a std::thread that is still joinable would end the process, so the old
        // thread is let go first.
        Release();
        gate_ = std::move(other.gate_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

ThreadHandle::~ThreadHandle()
{
    Release();
}

void ThreadHandle::Release()
{
    if (!thread_.joinable())
        return;
    if (gate_->IsSuspended()) {
        // Never resumed: nothing may run, and nobody would ever resume it.
        gate_->Open(Gate::State::Cancelled);
        // The body is skipped, so this join waits only for the thread to leave the gate.
        thread_.join();
    } else {
        thread_.detach();
    }
    gate_.reset();
}

bool StartThread(ThreadHandle &handle, ThreadFunction function, void *argument)
{
    if (function == nullptr) {
        LMX_WARNING("no thread function");
        return false;
    }
    // The null test above must come first: this lambda is never empty, so the other overload could
    // not notice a null pointer inside it.
    return StartThread(handle, [function, argument] { return function(argument); });
}

bool StartThread(ThreadHandle &handle, std::function<int()> body)
{
    // Done before the body is checked, so a refused start also leaves the handle empty.
    handle.Release();
    if (!body) {
        LMX_WARNING("no thread function");
        return false;
    }
    try {
        auto gate = std::make_shared<ThreadHandle::Gate>();
        // The thread takes its own share of the gate, which keeps it alive after the handle has
        // dropped its share.
        handle.thread_ = std::thread([gate, body = std::move(body)] {
            if (gate->Pass())
                body();
        });
        // Stored only once the thread exists, so a joinable thread_ always comes with a gate; the
        // other functions dereference gate_ on that ground.
        handle.gate_ = std::move(gate);
        return true;
    } catch (const std::bad_alloc &) {
        LMX_OUT_OF_MEMORY();
    } catch (const std::system_error &e) {
        LMX_WARNING("cannot create thread: %s", e.what());
    }
    return false;
}

bool ResumeThread(ThreadHandle &handle)
{
    if (!handle.IsValid()) {
        LMX_WARNING("no thread to resume");
        return false;
    }
    handle.gate_->Open(ThreadHandle::Gate::State::Running);
    return true;
}

bool WaitThread(ThreadHandle &handle)
{
    if (!handle.IsValid()) {
        LMX_WARNING("no thread to wait for");
        return false;
    }
    if (handle.gate_->IsSuspended())
        LMX_WARNING("waiting for a thread that was never resumed: cancelled");
    handle.gate_->Open(ThreadHandle::Gate::State::Cancelled);
    handle.thread_.join();
    handle.gate_.reset();
    return true;
}

void Mutex::lock()
{
    if (!LockMutexChecked())
        LMX_FATAL("mutex locked twice by one thread");
}

void Mutex::unlock()
{
    if (!UnlockMutexChecked())
        LMX_FATAL("mutex unlocked by a thread that does not own it");
}

bool Mutex::try_lock()
{
    // Ownership is tested first because try_lock on a std::mutex that the caller already holds is
    // undefined.
    if (IsOwnedByCaller() || !mutex_.try_lock())
        return false;
    owner_.store(std::this_thread::get_id());
    return true;
}

bool Mutex::LockMutexChecked()
{
    if (IsOwnedByCaller()) {
        LMX_WARNING("mutex already owned by this thread");
        return false;
    }
    mutex_.lock();
    owner_.store(std::this_thread::get_id());
    return true;
}

bool Mutex::UnlockMutexChecked()
{
    if (!IsOwnedByCaller()) {
        LMX_WARNING("mutex not owned by this thread");
        return false;
    }
    // Cleared while still locked. After the unlock another thread may have stored its id, and this
    // store would wipe it out.
    owner_.store(std::thread::id());
    mutex_.unlock();
    return true;
}

bool LockMutex(Mutex &mutex)
{
    return mutex.LockMutexChecked();
}

bool UnlockMutex(Mutex &mutex)
{
    return mutex.UnlockMutexChecked();
}

void Event::Set()
{
    // Notified under the lock: a waiter that wakes may destroy the event at
    // once, and it cannot return from its wait before the lock is released.
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = true;
    changed_.notify_all();
}

void Event::Reset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = false;
}

bool Event::IsSignalled() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return signalled_;
}

bool Event::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    const auto signalled = [this] { return signalled_; };
    if (timeoutMs < 0) {
        changed_.wait(lock, signalled);
        return true;
    }
    // A steady deadline: spurious wake-ups and clock changes do not stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // With a time-out of 0 the deadline has already come, so this just answers the present state.
    return changed_.wait_until(lock, deadline, signalled);
}

bool SetEvent(Event &event)
{
    event.Set();
    return true;
}

bool ResetEvent(Event &event)
{
    event.Reset();
    return true;
}

bool WaitSignal(Event &event, Mutex &mutex, int timeoutMs)
{
    if (!UnlockMutex(mutex))
        return false;
    const bool signalled = event.Wait(timeoutMs);
    LockMutex(mutex);
    // Reset under the mutex: a signaller that changes the shared state after this point sets the
    // event later, so its signal stands.
    if (signalled)
        event.Reset();
    return signalled;
}

} // namespace rare

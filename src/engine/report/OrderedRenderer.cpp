#include "src/engine/report/OrderedRenderer.h"

#include "rare/Report.h"
#include "rare/Thread.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace lmx {

namespace {

constexpr int MaxRenderThreads = 8;
constexpr int PiecesAheadPerThread = 2;

// The shared state of one RenderInOrder call.  Piece k uses slot
// k % slots.size(); a worker may claim piece k only once piece
// k - slots.size() was consumed, so a slot is never written while read.
//
// Whoever finishes the next piece in order, or finds it finished when it
// has consumed the one before, consumes it: no thread waits to be woken for
// the consuming, which a busy machine would delay.
struct RenderQueue
{
    struct Slot
    {
        PageBuffer buffer;
        bool ready = false;
    };

    RenderQueue(int count, int window, const std::function<void(int, PageBuffer &)> &renderPiece,
                const std::function<void(PageBuffer &)> &consumePiece)
        : count(count)
        , slots(static_cast<std::size_t>(window))
        , render(renderPiece)
        , consume(consumePiece)
    {}

    int Window() const { return static_cast<int>(slots.size()); }
    Slot &SlotOf(int piece) { return slots[static_cast<std::size_t>(piece % Window())]; }

    int Work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return next >= count || next < consumed + Window(); });
            if (next >= count)
                return 0;
            const int piece = next++;
            Slot &slot = SlotOf(piece);
            lock.unlock();
            slot.buffer.Clear();
            render(piece, slot.buffer);
            lock.lock();
            slot.ready = true;
            ConsumeReady(lock);
        }
    }

    // Consumes the pieces that are ready in order, unless another thread
    // is doing so (it will come to them); called with the lock held.
    void ConsumeReady(std::unique_lock<std::mutex> &lock)
    {
        if (consuming)
            return;
        consuming = true;
        while (consumed < count && SlotOf(consumed).ready) {
            Slot &slot = SlotOf(consumed);
            lock.unlock();
            consume(slot.buffer);
            lock.lock();
            slot.ready = false;
            ++consumed;
            changed.notify_all(); // a slot is free
        }
        consuming = false;
    }

    const int count;
    std::vector<Slot> slots;
    const std::function<void(int, PageBuffer &)> &render;
    const std::function<void(PageBuffer &)> &consume;
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;     // the next piece to claim
    int consumed = 0; // pieces consumed
    bool consuming = false;
};

} // namespace

void PageBuffer::AppendUnsigned(unsigned long value)
{
    char *room = Room(24);
    Advance(std::to_chars(room, room + 24, value).ptr);
}

void PageBuffer::Grow(std::size_t size)
{
    const std::size_t capacity = std::max(2 * capacity_, size_ + size + 4096);
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_ > 0)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

int RenderThreads()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MaxRenderThreads);
}

void RenderInOrder(int count, int threads,
                   const std::function<void(int piece, PageBuffer &buffer)> &render,
                   const std::function<void(PageBuffer &buffer)> &consume)
{
    RenderQueue queue(count, std::max(1, threads) * PiecesAheadPerThread, render, consume);
    // The calling thread is one of the workers.
    std::vector<rare::ThreadHandle> helpers(static_cast<std::size_t>(std::max(threads - 1, 0)));
    std::size_t started = 0;
    for (rare::ThreadHandle &helper : helpers) {
        if (!rare::StartThread(helper, [&queue] { return queue.Work(); }) ||
            !rare::ResumeThread(helper))
            break;
        ++started;
    }
    queue.Work();
    for (std::size_t i = 0; i < started; ++i)
        rare::WaitThread(helpers[i]);
}

} // namespace lmx

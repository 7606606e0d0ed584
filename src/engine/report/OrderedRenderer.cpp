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

constexpr int MaxRenderThreads = 4;
constexpr int PiecesAheadPerThread = 2;

// The shared state of one RenderInOrder call.  Piece k uses slot
// k % slots.size(); a worker may claim piece k only once piece
// k - slots.size() was consumed, so a slot is never written while read.
struct RenderQueue
{
    struct Slot
    {
        PageBuffer buffer;
        bool ready = false;
    };

    RenderQueue(int count, int window, const std::function<void(int, PageBuffer &)> &renderPiece)
        : count(count)
        , slots(static_cast<std::size_t>(window))
        , render(renderPiece)
    {}

    int Window() const { return static_cast<int>(slots.size()); }

    int Work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return next >= count || next < consumed + Window(); });
            if (next >= count)
                return 0;
            const int piece = next++;
            Slot &slot = slots[static_cast<std::size_t>(piece % Window())];
            lock.unlock();
            slot.buffer.Clear();
            render(piece, slot.buffer);
            lock.lock();
            slot.ready = true;
            changed.notify_all();
        }
    }

    const int count;
    std::vector<Slot> slots;
    const std::function<void(int, PageBuffer &)> &render;
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;     // the next piece to claim
    int consumed = 0; // pieces handed to the consumer
};

} // namespace

void PageBuffer::Append(std::string_view text)
{
    if (text.empty())
        return;
    std::memcpy(Room(text.size()), text.data(), text.size());
    size_ += text.size();
}

void PageBuffer::AppendUnsigned(unsigned long value)
{
    char *room = Room(24);
    Advance(std::to_chars(room, room + 24, value).ptr);
}

char *PageBuffer::Room(std::size_t size)
{
    if (capacity_ - size_ < size) {
        const std::size_t capacity = std::max(2 * capacity_, size_ + size + 4096);
        std::unique_ptr<char[]> data(new char[capacity]);
        if (size_ > 0)
            std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }
    return data_.get() + size_;
}

int RenderThreads()
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, MaxRenderThreads);
}

void RenderInOrder(int count, int threads,
                   const std::function<void(int piece, PageBuffer &buffer)> &render,
                   const std::function<void(const PageBuffer &buffer)> &consume)
{
    RenderQueue queue(count, std::max(1, threads) * PiecesAheadPerThread, render);
    std::vector<rare::ThreadHandle> workers(static_cast<std::size_t>(threads > 1 ? threads : 0));
    std::size_t started = 0;
    for (rare::ThreadHandle &worker : workers) {
        if (!rare::StartThread(worker, [&queue] { return queue.Work(); }) ||
            !rare::ResumeThread(worker))
            break;
        ++started;
    }
    if (started == 0) { // all on this thread
        PageBuffer buffer;
        for (int piece = 0; piece < count; ++piece) {
            buffer.Clear();
            render(piece, buffer);
            consume(buffer);
        }
        return;
    }
    for (int piece = 0; piece < count; ++piece) {
        RenderQueue::Slot &slot = queue.slots[static_cast<std::size_t>(piece % queue.Window())];
        {
            std::unique_lock<std::mutex> lock(queue.mutex);
            queue.changed.wait(lock, [&slot] { return slot.ready; });
        }
        consume(slot.buffer);
        std::lock_guard<std::mutex> lock(queue.mutex);
        slot.ready = false;
        ++queue.consumed;
        queue.changed.notify_all();
    }
    for (std::size_t i = 0; i < started; ++i)
        rare::WaitThread(workers[i]);
}

} // namespace lmx

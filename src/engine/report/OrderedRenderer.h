// Making a long page on several threads: pieces are rendered in parallel,
// each into a buffer of its own, and handed on in their order.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace lmx {

// A growing byte buffer with the writing calls of HtmlOutput.  A page's
// rows append tens of pieces each: the common path is inline.
class PageBuffer
{
public:
    void Append(std::string_view text)
    {
        if (text.empty()) // an empty view may hold no pointer at all
            return;
        std::memcpy(Room(text.size()), text.data(), text.size());
        size_ += text.size();
    }
    void Append(char c)
    {
        *Room(1) = c;
        ++size_;
    }
    void AppendUnsigned(unsigned long value);
    // Room for at least `size` bytes at the end, to be followed by Advance.
    char *Room(std::size_t size)
    {
        if (capacity_ - size_ < size)
            Grow(size);
        return data_.get() + size_;
    }
    void Advance(char *end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    std::string_view View() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }

private:
    void Grow(std::size_t size);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Calls render(i, buffer) for every piece i in 0..count-1 on up to
// `threads` threads, the calling one included (render must be safe to run
// at once for different pieces), and consume(buffer) for every piece in
// order, never two at once: on whichever of those threads finished the
// pieces before it.  The consumer may take the buffer's storage, leaving
// another buffer in its place (HtmlOutput::AppendPage), and the renderer
// gets a cleared buffer either way.  At most a few pieces per thread are
// made ahead of the consumer, so memory stays bounded.  With threads <= 1,
// or when no other thread can be started, everything runs on the calling
// thread.
void RenderInOrder(int count, int threads,
                   const std::function<void(int piece, PageBuffer &buffer)> &render,
                   const std::function<void(PageBuffer &buffer)> &consume);

// Threads worth using for a page, the caller's included: one per
// processor, at most eight.
int RenderThreads();

} // namespace lmx

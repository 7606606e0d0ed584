// Making a long page on several threads: pieces are rendered in parallel,
// each into a buffer of its own, and handed on in their order.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace lmx {

// A growing byte buffer with the writing calls of HtmlOutput.
class PageBuffer
{
public:
    void Append(std::string_view text);
    void AppendUnsigned(unsigned long value);
    // Room for at least `size` bytes at the end, to be followed by Advance.
    char *Room(std::size_t size);
    void Advance(char *end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    std::string_view View() const { return {data_.get(), size_}; }
    void Clear() { size_ = 0; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Calls render(i, buffer) for every piece i in 0..count-1, on up to
// `threads` worker threads (render must be safe to run at once for
// different pieces), and consume(buffer) for every piece in order on the
// calling thread.  At most a few pieces per thread are made ahead of the
// consumer, so memory stays bounded.  With threads <= 1, or when no worker
// can be started, everything runs on the calling thread.
void RenderInOrder(int count, int threads,
                   const std::function<void(int piece, PageBuffer &buffer)> &render,
                   const std::function<void(const PageBuffer &buffer)> &consume);

// Worker threads worth using for a page: a few, never more than the machine
// has cores besides the caller's.
int RenderThreads();

} // namespace lmx

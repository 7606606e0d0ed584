#include "src/engine/report/HtmlOutput.h"

#include "rare/FileSystem.h"
#include "rare/Thread.h"

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace lmx {

namespace {

const char HexDigits[] = "0123456789ABCDEF";

} // namespace

void AppendHtmlEscaped(std::string &out, std::string_view text)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char *entity;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        out.append(text.substr(start, i - start));
        out.append(entity);
        start = i + 1;
    }
    out.append(text.substr(start));
}

void AppendHtmlColour(std::string &out, std::uint32_t colour)
{
    // 0x00BBGGRR: red first in the page's "#RRGGBB".
    const unsigned rgb[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
    out.push_back('#');
    for (const unsigned channel : rgb) {
        out.push_back(HexDigits[channel >> 4]);
        out.push_back(HexDigits[channel & 15]);
    }
}

bool Stopped(const rare::CancelFlag *stop)
{
    return stop && stop->IsRequested();
}

// Large pages cost as much in write calls as in making their text, so the
// two overlap: the maker hands a full buffer over and goes on in another
// one while this thread writes the first.  One thread at a time writes to
// the file: this one what was submitted, the caller of WriteNow once this
// one is idle.
class HtmlOutput::Writer
{
public:
    explicit Writer(rare::AtomicFile &file)
        : file_(file)
    {
        buffer_.Room(Capacity); // what the first full buffer gets back
        started_ =
            rare::StartThread(thread_, [this] { return Run(); }) && rare::ResumeThread(thread_);
    }
    ~Writer() { Finish(); }

    // Takes the bytes of `full` with their storage, once the previous
    // buffer is written, and leaves that one, cleared, in `full`.
    void Submit(PageBuffer &full)
    {
        if (!started_) { // no thread: write in place
            file_.Write(full.View());
            full.Clear();
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        std::swap(full, buffer_);
        full.Clear();
        busy_ = true;
        changed_.notify_all();
    }

    // Writes `bytes` on the calling thread once everything submitted is
    // written.
    void WriteNow(std::string_view bytes)
    {
        WaitIdle();
        file_.Write(bytes);
    }

    // Waits until everything submitted is written and ends the thread.
    void Finish()
    {
        if (!started_)
            return;
        WaitIdle();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            changed_.notify_all();
        }
        rare::WaitThread(thread_);
        started_ = false;
    }

private:
    void WaitIdle()
    {
        if (!started_)
            return;
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
    }

    int Run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return busy_ || stopping_; });
            if (!busy_)
                return 0;
            lock.unlock();
            file_.Write(buffer_.View());
            lock.lock();
            busy_ = false;
            changed_.notify_all();
        }
    }

    rare::AtomicFile &file_;
    PageBuffer buffer_; // being written while busy_
    std::mutex mutex_;
    std::condition_variable changed_;
    bool busy_ = false;
    bool stopping_ = false;
    bool started_ = false;
    rare::ThreadHandle thread_;
};

HtmlOutput::HtmlOutput()
{
    buffer_.Room(Capacity);
}

HtmlOutput::~HtmlOutput() = default;

bool HtmlOutput::Open(const std::string &target)
{
    buffer_.Clear();
    writer_.reset();
    if (!file_.Open(target))
        return false;
    writer_ = std::make_unique<Writer>(file_);
    return true;
}

char *HtmlOutput::Room(std::size_t size)
{
    if (buffer_.Size() > 0 && buffer_.Size() + size > Capacity)
        Flush();
    return buffer_.Room(size);
}

void HtmlOutput::Append(std::string_view text)
{
    if (text.size() > Capacity) { // a long text is written as it is
        Flush();
        if (writer_)
            writer_->WriteNow(text);
        return;
    }
    Room(text.size());
    buffer_.Append(text);
}

void HtmlOutput::AppendPage(PageBuffer &piece)
{
    Flush();
    if (writer_)
        writer_->WriteNow(piece.View());
    piece.Clear();
}

void HtmlOutput::AppendEscaped(const rare::String &text)
{
    scratch_.clear();
    AppendHtmlEscaped(scratch_, text.ToTextUtf8());
    Append(scratch_);
}

void HtmlOutput::AppendFileUrl(const rare::String &path)
{
    Append(rare::FileUrl(path).ToUtf8());
}

void HtmlOutput::AppendColour(std::uint32_t colour)
{
    scratch_.clear();
    AppendHtmlColour(scratch_, colour);
    Append(scratch_);
}

void HtmlOutput::AppendUnsigned(unsigned long value)
{
    char digits[24];
    char *p = digits + sizeof digits;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    Append(std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
}

void HtmlOutput::Flush()
{
    if (buffer_.Size() > 0 && writer_)
        writer_->Submit(buffer_);
    buffer_.Clear();
}

bool HtmlOutput::Close()
{
    Flush();
    writer_.reset(); // everything written
    if (!file_.IsOpen())
        return false;
    // A report is re-made from the comparison at will: it is renamed into
    // place once whole, without the cost of waiting for the disk.
    return file_.Commit(false);
}

} // namespace lmx

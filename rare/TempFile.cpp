#include "rare/TempFile.h"

#include "rare/FileSystem.h"
#include "rare/Report.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rare {

namespace {

// The five-digit numbers run below 99999 ("modulo 99999").
constexpr unsigned NumberRange = 99999;
// Taken five-digit names in a row after which the folder counts as full of
// them: in a folder 99 % full a thousand misses in a row are rarer than one
// in 20,000, so an ordinary crowd seldom gets there.
constexpr int FiveDigitTries = 1000;
// Wide names drawn before giving up: a taken one means something else is
// wrong (the random source), as no one can plant 10^18 names.
constexpr int WideTries = 16;
constexpr unsigned long long WideRange = 1000000000000000000ULL;

class NameGenerator
{
public:
    void Seed(unsigned seed)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        engine_.seed(seed);
        seeded_ = true;
    }
    unsigned Next()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!seeded_) {
            const auto clock = std::chrono::steady_clock::now().time_since_epoch().count();
            engine_.seed(static_cast<unsigned>(clock) ^ static_cast<unsigned>(::getpid()) ^
                         std::random_device()());
            seeded_ = true;
        }
        return static_cast<unsigned>(engine_() % NumberRange);
    }

private:
    std::mutex mutex_;
    std::mt19937 engine_;
    bool seeded_ = false;
};

NameGenerator &Generator()
{
    static NameGenerator generator;
    return generator;
}

// A number nobody can foresee from the names already made (the seeded
// sequence can be replayed by whoever learns a few of its names).
unsigned long long WideNumber()
{
    std::random_device source;
    const unsigned long long high = source(), low = source();
    return ((high << 32) | low) % WideRange;
}

std::string Candidate(const std::string &folder, std::string_view prefix, bool wide)
{
    char digits[32];
    if (wide)
        std::snprintf(digits, sizeof digits, "%018llu.tmp", WideNumber());
    else
        std::snprintf(digits, sizeof digits, "%05u.tmp", Generator().Next());
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path.append(prefix).append(digits);
}

// The String form of CreateUniqueEntry, reporting what went wrong.
String CreateReported(const String &folder, const String &prefix, const char *what,
                      const std::function<bool(const std::string &)> &create)
{
    const String base = StripSeparators(folder);
    if (base.IsEmpty()) {
        LMX_WARNING("cannot create a temporary %s: no folder given", what);
        return {};
    }
    const std::string path = CreateUniqueEntry(base.ToUtf8(), create, prefix.ToUtf8());
    if (!path.empty())
        return String(path, CodePage::Utf8);
    const int error = errno;
    LMX_WARNING("cannot create a temporary %s in '%s': %s", what, base.ToUtf8().c_str(),
                error == EEXIST ? "every name is taken" : ErrorText(error).ToUtf8().c_str());
    return {};
}

} // namespace

void SeedTempNames(unsigned seed)
{
    Generator().Seed(seed);
}

std::string CreateUniqueEntry(const std::string &folder,
                              const std::function<bool(const std::string &)> &create,
                              std::string_view prefix)
{
    for (int tries = 0; tries < FiveDigitTries + WideTries; ++tries) {
        const std::string candidate = Candidate(folder, prefix, tries >= FiveDigitTries);
        if (create(candidate))
            return candidate;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

String CreateUniqueFile(const String &folder, const String &prefix, UniqueFd *fd)
{
    UniqueFd created;
    const String path = CreateReported(folder, prefix, "file", [&](const std::string &p) {
        // O_EXCL fails on any existing name, a dangling link included;
        // O_NOFOLLOW says the same for the reader.
        created.Reset(::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        return created.IsValid();
    });
    if (fd != nullptr && !path.IsEmpty())
        *fd = std::move(created);
    return path;
}

String CreateUniqueFolder(const String &folder, const String &prefix)
{
    return CreateReported(folder, prefix, "folder",
                          [](const std::string &p) { return ::mkdir(p.c_str(), 0700) == 0; });
}

String CreateTempFile(const String &prefix, UniqueFd *fd)
{
    return CreateUniqueFile(TempFolder(), prefix, fd);
}

String CreateTempFolder(const String &prefix)
{
    return CreateUniqueFolder(TempFolder(), prefix);
}

UniqueFd CreateUnnamedFile(const String &folder)
{
    UniqueFd fd(
        ::open(StripSeparators(folder).ToUtf8().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd)
        return fd;
    // The file system (or the kernel) has no unnamed files: a named one,
    // gone from its folder at once, is the same but for that moment.
    const String path = CreateUniqueFile(folder, TempPrefix(), &fd);
    if (path.IsEmpty())
        return fd;
    if (::unlink(path.ToUtf8().c_str()) != 0)
        LMX_WARNING("cannot delete the temporary file '%s': %s", path.ToUtf8().c_str(),
                    ErrorText(errno).ToUtf8().c_str());
    return fd;
}

UniqueFd CreateUnnamedTempFile()
{
    return CreateUnnamedFile(TempFolder());
}

TempFile::TempFile(String path, UniqueFd fd)
    : path_(std::move(path))
    , fd_(std::move(fd))
{}

TempFile::TempFile(TempFile &&other) noexcept
    : path_(std::exchange(other.path_, String()))
    , fd_(std::move(other.fd_))
{}

TempFile &TempFile::operator=(TempFile &&other) noexcept
{
    if (this != &other) {
        Remove();
        path_ = std::exchange(other.path_, String());
        fd_ = std::move(other.fd_);
    }
    return *this;
}

TempFile::~TempFile()
{
    Remove();
}

TempFile TempFile::Create(const String &prefix)
{
    return CreateIn(TempFolder(), prefix);
}

TempFile TempFile::CreateIn(const String &folder, const String &prefix)
{
    UniqueFd fd;
    String path = CreateUniqueFile(folder, prefix, &fd);
    return path.IsEmpty() ? TempFile() : TempFile(std::move(path), std::move(fd));
}

bool TempFile::Remove()
{
    fd_.Reset();
    if (path_.IsEmpty())
        return true;
    const std::string p = path_.ToUtf8();
    path_.Clear();
    if (::unlink(p.c_str()) == 0)
        return true;
    const int error = errno;
    if (error != ENOENT)
        LMX_WARNING("cannot delete the temporary file '%s': %s", p.c_str(),
                    ErrorText(error).ToUtf8().c_str());
    return false;
}

String TempFile::Release()
{
    fd_.Reset();
    return std::exchange(path_, String());
}

} // namespace rare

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

// The numbers run below 99999 ("modulo 99999"), so that every name has
// exactly five digits.
constexpr unsigned NumberRange = 99999;
// Each try creates a name or finds it taken; after this many taken names the
// folder is treated as full instead of trying for ever.
constexpr int MaxTries = 4 * NumberRange;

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

String Candidate(const String &folder, const String &prefix)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05u.tmp", Generator().Next());
    return JoinPath(folder, String(prefix).Append(String(digits, CodePage::Utf8)));
}

// Tries numbers until `create` succeeds on a name that did not exist; any
// failure other than "exists" ends the search.  `create` answers 0 or errno.
template<typename Create>
String CreateUnique(const String &folder, const String &prefix, const char *what, Create create)
{
    const String base = StripSeparators(folder);
    if (base.IsEmpty()) {
        LMX_WARNING("cannot create a temporary %s: no folder given", what);
        return {};
    }
    for (int tries = 0; tries < MaxTries; ++tries) {
        const String candidate = Candidate(base, prefix);
        const int error = create(candidate.ToUtf8());
        if (error == 0)
            return candidate;
        if (error != EEXIST) {
            LMX_WARNING("cannot create a temporary %s in '%s': %s", what, base.ToUtf8().c_str(),
                        ErrorText(error).ToUtf8().c_str());
            return {};
        }
    }
    LMX_WARNING("cannot create a temporary %s in '%s': every name is taken", what,
                base.ToUtf8().c_str());
    return {};
}

} // namespace

void SeedTempNames(unsigned seed)
{
    Generator().Seed(seed);
}

String CreateUniqueFile(const String &folder, const String &prefix, UniqueFd *fd)
{
    UniqueFd created;
    const String path = CreateUnique(folder, prefix, "file", [&](const std::string &p) {
        // O_EXCL fails on any existing name, a dangling link included;
        // O_NOFOLLOW says the same for the reader.
        created.Reset(::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        return created ? 0 : errno;
    });
    if (fd != nullptr && !path.IsEmpty())
        *fd = std::move(created);
    return path;
}

String CreateUniqueFolder(const String &folder, const String &prefix)
{
    return CreateUnique(folder, prefix, "folder", [](const std::string &p) {
        return ::mkdir(p.c_str(), 0700) == 0 ? 0 : errno;
    });
}

String CreateTempFile(const String &prefix, UniqueFd *fd)
{
    return CreateUniqueFile(TempFolder(), prefix, fd);
}

String CreateTempFolder(const String &prefix)
{
    return CreateUniqueFolder(TempFolder(), prefix);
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

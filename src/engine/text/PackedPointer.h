// Pointers kept in six bytes, for what comes by the tens of millions (the
// rows of a text comparison hold four).
#pragma once

#include <cstdint>

namespace lmx {

// A 48-bit value in three 16-bit words (alignment 2).  User-space addresses
// on Linux have their top sixteen bits clear (x86-64 with four-level page
// tables, and with five levels unless a mapping asks for a higher address;
// AArch64 with 48-bit addresses), so an address fits.  A value that does not
// fit ends the process: a cut address must never be followed.
class PackedWord48
{
public:
    constexpr PackedWord48() = default;
    explicit PackedWord48(std::uint64_t value) { Set(value); }

    std::uint64_t Get() const
    {
        return words_[0] | std::uint64_t(words_[1]) << 16 | std::uint64_t(words_[2]) << 32;
    }
    void Set(std::uint64_t value)
    {
        if (value >> 48)
            TooWide(value);
        words_[0] = static_cast<std::uint16_t>(value);
        words_[1] = static_cast<std::uint16_t>(value >> 16);
        words_[2] = static_cast<std::uint16_t>(value >> 32);
    }
    bool IsZero() const { return (words_[0] | words_[1] | words_[2]) == 0; }

private:
    [[noreturn]] static void TooWide(std::uint64_t value);

    std::uint16_t words_[3] = {};
};

// A pointer in a PackedWord48: converts to and from T * like the pointer
// it holds.
template<typename T>
class PackedPointer
{
public:
    constexpr PackedPointer() = default;
    PackedPointer(T *pointer)
        : word_(reinterpret_cast<std::uintptr_t>(pointer))
    {}
    PackedPointer &operator=(T *pointer)
    {
        word_.Set(reinterpret_cast<std::uintptr_t>(pointer));
        return *this;
    }
    operator T *() const { return reinterpret_cast<T *>(static_cast<std::uintptr_t>(word_.Get())); }

private:
    PackedWord48 word_;
};

} // namespace lmx

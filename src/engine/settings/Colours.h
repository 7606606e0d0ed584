// The user's row colours and the colours derived from them.  Colours are
// 24-bit values 0x00BBGGRR (red in the low byte).  Brushes and images are
// made from these by the windows.
#pragma once

#include "rare/Registry.h"
#include "src/engine/job/RowKind.h"

#include <array>
#include <cstdint>

namespace lmx {

using Colour = std::uint32_t;

constexpr Colour MakeColour(int red, int green, int blue)
{
    return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 |
           static_cast<Colour>(blue) << 16;
}
constexpr int RedOf(Colour c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(Colour c)
{
    return static_cast<int>(c >> 8 & 0xFF);
}
constexpr int BlueOf(Colour c)
{
    return static_cast<int>(c >> 16 & 0xFF);
}

// Each channel x 60 / 100 (integer division).
constexpr Colour DarkerColour(Colour c)
{
    return MakeColour(RedOf(c) * 60 / 100, GreenOf(c) * 60 / 100, BlueOf(c) * 60 / 100);
}
// The mean of each channel with white, (c + 255) / 2.
constexpr Colour LighterColour(Colour c)
{
    return MakeColour((RedOf(c) + 255) / 2, (GreenOf(c) + 255) / 2, (BlueOf(c) + 255) / 2);
}

constexpr Colour WhiteColour = 0xFFFFFF;
constexpr Colour BlackColour = 0x000000;
// White-space marks of equal or copied lines.
constexpr Colour GreyColour = 0x808080;

constexpr Colour DefaultLeftBkColor = 0xC0DCC0;
constexpr Colour DefaultRightBkColor = 0xF0CAA6;
constexpr Colour DefaultChangeBkColor = 0xA6CAF0;
constexpr Colour DefaultEmptyBkColor = 0xF4F4F4;
constexpr int CustomColourCount = 16;

// Row flag bits that make a side show a line equal to the other side's
// (the side shows the other side's line, or its own after being made equal).
constexpr unsigned MarkGreyFlags = 0x02 | 0x04;

class Colours
{
public:
    Colours(); // the defaults

    // Reads LeftBkColor, RightBkColor, ChangeBkColor, EmptyBkColor and
    // CustomColor.0 .. CustomColor.15 from the section "Settings", then
    // recomputes the derived colours.
    void Load(rare::ProfileStore &store);
    // Writes the same keys in the same order (does not flush).
    void Save(rare::ProfileStore &store) const;

    Colour LeftBkColor() const { return left_; }
    Colour RightBkColor() const { return right_; }
    Colour ChangeBkColor() const { return change_; }
    Colour EmptyBkColor() const { return empty_; }
    // The setters recompute the derived colours.
    void SetLeftBkColor(Colour c);
    void SetRightBkColor(Colour c);
    void SetChangeBkColor(Colour c);
    void SetEmptyBkColor(Colour c);

    Colour CustomColour(int index) const { return custom_[index]; }
    const std::array<Colour, CustomColourCount> &CustomColours() const { return custom_; }
    void SetCustomColours(const std::array<Colour, CustomColourCount> &colours);

    Colour DarkerLeft() const { return darkerLeft_; }
    Colour DarkerRight() const { return darkerRight_; }
    // Background of highlighted changed characters and white-space marks on
    // Different rows.
    Colour DarkerChange() const { return darkerChange_; }

    // Background of a cell of a row of `kind` drawn on `side` (0, 1, 2).
    Colour CellColour(int side, RowKind kind) const;
    // Colour of the white-space marks on `side` of a row of `kind` whose
    // flags for that side are `sideFlags`.
    Colour MarkColour(RowKind kind, unsigned sideFlags) const;

private:
    void Derive();

    Colour left_ = DefaultLeftBkColor;
    Colour right_ = DefaultRightBkColor;
    Colour change_ = DefaultChangeBkColor;
    Colour empty_ = DefaultEmptyBkColor;
    std::array<Colour, CustomColourCount> custom_{};
    Colour darkerLeft_ = 0;
    Colour darkerRight_ = 0;
    Colour darkerChange_ = 0;
};

// The process-wide colours.
Colours &TheColours();

} // namespace lmx

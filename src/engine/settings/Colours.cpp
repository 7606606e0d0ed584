/*
 * Holds the row background colours and picks the one to paint for a cell or a white-space mark.
 * Four base colours and the custom palette come from the defaults, the settings store or the
 * setters, each cut to 24 bits on the way in. Darker shades of the left, right and change colours
 * are cached, so a change to one of those three must be followed by Derive before MarkColour is
 * used.
 */
#include "src/engine/settings/Colours.h"

#include "src/engine/settings/AppSettings.h"

#include <string>

namespace lmx {

using rare::String;

namespace {

String CustomColourName(int index)
{
    return String(u"CustomColor.") + String(std::to_string(index));
}

// The palette starts with the three default row colours; indices from 3 up are white. The index
// must not be negative.
Colour DefaultCustomColour(int index)
{
    static constexpr Colour firstThree[] = {DefaultLeftBkColor, DefaultRightBkColor,
                                            DefaultChangeBkColor};
    return index < 3 ? firstThree[index] : WhiteColour;
}

Colour ReadColour(rare::ProfileStore &store, const String &name, Colour defaultValue)
{
    // Stored as a signed 32-bit integer; only the 24 colour bits count.
    return static_cast<Colour>(
               store.ReadInt(SettingsSection, name, static_cast<int>(defaultValue))) &
           0xFFFFFF;
}

} // namespace

Colours::Colours()
{
    // Without this loop the palette would stay zero-filled, which is black.
    for (int i = 0; i < CustomColourCount; ++i)
        custom_[i] = DefaultCustomColour(i);
    Derive();
}

void Colours::Load(rare::ProfileStore &store)
{
    left_ = ReadColour(store, u"LeftBkColor", DefaultLeftBkColor);
    right_ = ReadColour(store, u"RightBkColor", DefaultRightBkColor);
    change_ = ReadColour(store, u"ChangeBkColor", DefaultChangeBkColor);
    empty_ = ReadColour(store, u"EmptyBkColor", DefaultEmptyBkColor);
    for (int i = 0; i < CustomColourCount; ++i)
        custom_[i] = ReadColour(store, CustomColourName(i), DefaultCustomColour(i));
    Derive();
}

void Colours::Save(rare::ProfileStore &store) const
{
    // Stored values never exceed 0xFFFFFF, so the casts to int cannot turn negative.
    store.WriteInt(SettingsSection, u"LeftBkColor", static_cast<int>(left_));
    store.WriteInt(SettingsSection, u"RightBkColor", static_cast<int>(right_));
    store.WriteInt(SettingsSection, u"ChangeBkColor", static_cast<int>(change_));
    store.WriteInt(SettingsSection, u"EmptyBkColor", static_cast<int>(empty_));
    for (int i = 0; i < CustomColourCount; ++i)
        store.WriteInt(SettingsSection, CustomColourName(i), static_cast<int>(custom_[i]));
}

void Colours::SetLeftBkColor(Colour c)
{
    left_ = c & 0xFFFFFF;
    Derive();
}

void Colours::SetRightBkColor(Colour c)
{
    right_ = c & 0xFFFFFF;
    Derive();
}

void Colours::SetChangeBkColor(Colour c)
{
    change_ = c & 0xFFFFFF;
    Derive();
}

void Colours::SetEmptyBkColor(Colour c)
{
    // No Derive here, because no darker shade of this colour is kept.
    empty_ = c & 0xFFFFFF;
}

void Colours::SetCustomColours(const std::array<Colour, CustomColourCount> &colours)
{
    for (int i = 0; i < CustomColourCount; ++i)
        custom_[i] = colours[i] & 0xFFFFFF;
}

void Colours::Derive()
{
    // For the default left colour 0xC0DCC0, the channels 192, 220, 192 become 115, 132, 115,
    // giving 0x738473.
    darkerLeft_ = DarkerColour(left_);
    darkerRight_ = DarkerColour(right_);
    darkerChange_ = DarkerColour(change_);
}

Colour Colours::CellColour(int side, RowKind kind) const
{
    // A one-sided row shows the empty colour only on the opposite side; any side other than
    // LeftSide and RightSide gets the row's own colour.
    switch (kind) {
    case RowKind::RightOnly:
        return side == LeftSide ? empty_ : right_;
    case RowKind::LeftOnly:
        return side == RightSide ? empty_ : left_;
    case RowKind::Different:
        return change_;
    case RowKind::Same:
        return WhiteColour;
    case RowKind::Removed:
        return empty_;
    }
    return WhiteColour;
}

Colour Colours::MarkColour(RowKind kind, unsigned sideFlags) const
{
    // Tested before the kind, so a Different row with flag 0x02 set gets grey, not the darker
    // change colour.
    if ((sideFlags & MarkGreyFlags) != 0 || kind == RowKind::Same)
        return GreyColour;
    switch (kind) {
    case RowKind::RightOnly:
        return darkerRight_;
    case RowKind::LeftOnly:
        return darkerLeft_;
    case RowKind::Different:
        return darkerChange_;
    default:
        return BlackColour;
    }
}

Colours &TheColours()
{
    // Built on the first call, and holds the defaults until Load or a setter runs.
    static Colours colours;
    return colours;
}

} // namespace lmx

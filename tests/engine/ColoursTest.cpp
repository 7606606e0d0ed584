/*
 * Checks the colour arithmetic, the colours chosen for cells and marks by row kind, and loading
 * and saving through a MemoryRegistry. A colour is one number with red in the low byte and blue in
 * the third, which the expected values in hexadecimal and decimal rely on.
 */
#include "src/engine/settings/Colours.h"

#include "rare/MemoryRegistry.h"
#include "src/engine/settings/AppSettings.h"

#include <gtest/gtest.h>

using lmx::Colour;
using lmx::Colours;
using lmx::RowKind;
using rare::MemoryRegistry;

TEST(Colours, DarkerAndLighter)
{
    const Colour darker = lmx::DarkerColour(lmx::DefaultLeftBkColor);
    EXPECT_EQ(lmx::RedOf(darker), 115);
    EXPECT_EQ(lmx::GreenOf(darker), 132);
    EXPECT_EQ(lmx::BlueOf(darker), 115);
    // Each part moves halfway to 255, rounded down: 0 gives 127, 100 gives 177, and 255 stays.
    EXPECT_EQ(lmx::LighterColour(lmx::MakeColour(0, 100, 255)), lmx::MakeColour(127, 177, 255));
    // Darkening keeps three fifths of each part: 255 gives 153, as 100, 200 and 50 give 60, 120
    // and 30 further down.
    EXPECT_EQ(lmx::DarkerColour(lmx::WhiteColour), lmx::MakeColour(153, 153, 153));
    EXPECT_EQ(lmx::MakeColour(166, 202, 240), lmx::DefaultRightBkColor) << "red in the low byte";
}

TEST(Colours, CellColourByKindAndSide)
{
    Colours c;
    const Colour L = c.LeftBkColor(), R = c.RightBkColor(), C = c.ChangeBkColor(),
                 E = c.EmptyBkColor(), W = lmx::WhiteColour;
    // The colours stand in side order, left first. A side without the line is empty, and the
    // middle takes the colour of the side that has it.
    const struct
    {
        RowKind kind;
        Colour sides[3];
    } table[] = {
        {RowKind::RightOnly, {E, R, R}}, {RowKind::LeftOnly, {L, L, E}},
        {RowKind::Different, {C, C, C}}, {RowKind::Same, {W, W, W}},
        {RowKind::Removed, {E, E, E}},
    };
    for (const auto &row : table)
        for (int side = 0; side < lmx::SideCount; ++side)
            EXPECT_EQ(c.CellColour(side, row.kind), row.sides[side])
                << "kind " << int(row.kind) << " side " << side;
}

TEST(Colours, MarkColour)
{
    Colours c;
    EXPECT_EQ(c.MarkColour(RowKind::Same, 0), lmx::GreyColour);
    // The second argument can turn a mark grey: 0x02 does so for a Different row and 0x04 for a
    // LeftOnly one, while 0x01 and 0x08 below leave the darker colour of the kind.
    EXPECT_EQ(c.MarkColour(RowKind::Different, 0x02), lmx::GreyColour);
    EXPECT_EQ(c.MarkColour(RowKind::LeftOnly, 0x04), lmx::GreyColour);
    EXPECT_EQ(c.MarkColour(RowKind::RightOnly, 0x08), c.DarkerRight());
    EXPECT_EQ(c.MarkColour(RowKind::LeftOnly, 0), c.DarkerLeft());
    EXPECT_EQ(c.MarkColour(RowKind::Different, 0x01), c.DarkerChange());
    EXPECT_EQ(c.MarkColour(RowKind::Removed, 0), lmx::BlackColour);
    c.SetChangeBkColor(lmx::MakeColour(100, 200, 50));
    EXPECT_EQ(c.DarkerChange(), lmx::MakeColour(60, 120, 30)) << "derived colours follow";
}

TEST(Colours, LoadAndSave)
{
    MemoryRegistry store;
    store.SetText(lmx::SettingsSection, u"CustomColor.1", u"0");
    store.SetText(lmx::SettingsSection, u"CustomColor.5", u"255");
    // 16711680 is 0xFF0000, pure blue, so the darker colour derived after loading has 153 in blue
    // alone.
    store.SetText(lmx::SettingsSection, u"LeftBkColor", u"16711680");
    store.SetText(lmx::SettingsSection, u"RightBkColor", u"blue");
    Colours c;
    c.Load(store);
    EXPECT_EQ(c.CustomColour(0), lmx::DefaultLeftBkColor);
    EXPECT_EQ(c.CustomColour(1), lmx::BlackColour) << "a stored 0 stays black";
    EXPECT_EQ(c.CustomColour(2), lmx::DefaultChangeBkColor);
    EXPECT_EQ(c.CustomColour(3), lmx::WhiteColour) << "missing from 3 on: white";
    EXPECT_EQ(c.CustomColour(5), 0x0000FFu);
    EXPECT_EQ(c.LeftBkColor(), 0xFF0000u);
    EXPECT_EQ(c.DarkerLeft(), lmx::MakeColour(0, 0, 153));
    EXPECT_EQ(c.RightBkColor(), lmx::DefaultRightBkColor) << "garbage reads as the default";

    MemoryRegistry out;
    c.Save(out);
    const auto names = out.Names(lmx::SettingsSection);
    // Four background colours and sixteen custom ones; the names checked below also fix their
    // order, backgrounds first.
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[0], rare::String(u"LeftBkColor"));
    EXPECT_EQ(names[3], rare::String(u"EmptyBkColor"));
    EXPECT_EQ(names[4], rare::String(u"CustomColor.0"));
    EXPECT_EQ(names[19], rare::String(u"CustomColor.15"));
    Colours again;
    again.Load(out);
    EXPECT_EQ(again.CustomColours(), c.CustomColours());
    EXPECT_EQ(again.LeftBkColor(), c.LeftBkColor());
    EXPECT_EQ(again.EmptyBkColor(), lmx::DefaultEmptyBkColor);
}

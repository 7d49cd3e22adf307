// The shared glyph store: the code list, the allowed codes, storing in code order, and the define
// commands of the glyph stored last and of every run of consecutive codes.
#include "posshared/display/GlyphStore.h"

#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

namespace {

using posshared::CStringEx;
using posshared::display::GlyphStore;
using namespace plat::opos;

// Takes ints so that values such as 0xA1 need no cast in the braces; each is narrowed to one byte.
CStringEx bytes(std::initializer_list<int> b)
{
    CStringEx s;
    for (int x : b) s.push_back(static_cast<BYTE>(x));
    return s;
}

TEST(GlyphStore, CodeList)
{
    struct Row {
        const char* list;
        LONG result;
        std::vector<std::pair<LONG, LONG>> ranges;
    };
    // An empty list is accepted, but the empty item after the comma in "E0," is refused. A refusal
    // keeps the ranges read before it, so "E0,XY" still leaves E0.
    const Row rows[] = {
        {"E0-FF", 0, {{0xE0, 0xFF}}},
        {"20,e0-ef, 00F0 - 00F3", 0, {{0x20, 0x20}, {0xE0, 0xEF}, {0xF0, 0xF3}}},
        {"", 0, {}},
        {"E0,XY", OPOS_E_ILLEGAL, {{0xE0, 0xE0}}},
        {"E0,", OPOS_E_ILLEGAL, {{0xE0, 0xE0}}},
        {"E", OPOS_E_ILLEGAL, {}},
        {"E0-", OPOS_E_ILLEGAL, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.list);
        // A fresh store for each row, built with an empty list, so that Ranges shows only what
        // this row's text gave.
        GlyphStore store("", 4, 16, 8);
        EXPECT_EQ(store.ParseGlyphCodeList(r.list), r.result);
        EXPECT_EQ(store.Ranges(), r.ranges);
    }
    // Here the constructor reads the list. Both ends of a range belong to it, so E0 and E3 pass
    // while DF and E4 do not.
    GlyphStore store("20,E0-E3", 4, 16, 8);
    for (LONG code : {0x20, 0xE0, 0xE3}) EXPECT_EQ(store.IsGlyphCodeAllowed(code), 0) << code;
    for (LONG code : {0x1F, 0x21, 0xDF, 0xE4}) EXPECT_EQ(store.IsGlyphCodeAllowed(code), OPOS_E_ILLEGAL) << code;
}

TEST(GlyphStore, DefineCommandsByRun)
{
    GlyphStore store("E0-FF", 8, 16, 2);   // two bytes a column
    CStringEx out;
    EXPECT_EQ(store.BuildDefineLast(out), OPOS_E_ILLEGAL);
    EXPECT_EQ(store.BuildDefineAll(out), OPOS_E_ILLEGAL);

    // Stored forms for width 2 and height 16: the width byte, then 2 columns of 2 bytes, 5 bytes
    // in all.
    const CStringEx a = bytes({2, 0xA1, 0xA2, 0xA3, 0xA4});
    const CStringEx b = bytes({2, 0xB1, 0xB2, 0xB3, 0xB4});
    const CStringEx c = bytes({2, 0xC1, 0xC2, 0xC3, 0xC4});
    // Stored out of code order on purpose: Codes must come back sorted, while the glyph stored
    // last is E2, which sits in the middle.
    store.StoreGlyph(0xE5, c);
    store.StoreGlyph(0xE1, a);
    store.StoreGlyph(0xE2, b);
    EXPECT_EQ(store.Codes(), (std::vector<LONG>{0xE1, 0xE2, 0xE5}));
    ASSERT_EQ(store.BuildDefineLast(out), 0);
    CStringEx last = bytes({0x1B, 0x26, 2, 0xE2, 0xE2});
    last.insert(last.end(), b.begin(), b.end());
    EXPECT_EQ(out, last);

    // E1-E2 one command, E5 another.
    ASSERT_EQ(store.BuildDefineAll(out), 0);
    // E3 and E4 are not stored, so the run ends at E2 and E5 needs a head of its own. out still
    // held the previous command, so equality also shows that nothing of it is left.
    CStringEx all = bytes({0x1B, 0x26, 2, 0xE1, 0xE2});
    all.insert(all.end(), a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());
    const CStringEx head5 = bytes({0x1B, 0x26, 2, 0xE5, 0xE5});
    all.insert(all.end(), head5.begin(), head5.end());
    all.insert(all.end(), c.begin(), c.end());
    EXPECT_EQ(out, all);

    // A code defined again keeps its place and becomes the one stored last.
    store.StoreGlyph(0xE1, c);
    EXPECT_EQ(store.Count(), 3);
    ASSERT_EQ(store.BuildDefineLast(out), 0);
    CStringEx again = bytes({0x1B, 0x26, 2, 0xE1, 0xE1});
    again.insert(again.end(), c.begin(), c.end());
    EXPECT_EQ(out, again);
    // Last index 0 lies below first index 1, so only the five head bytes are written: ESC, &, the
    // column bytes and the two codes.
    EXPECT_FALSE(store.BuildDefineRun(out, 1, 0));
    EXPECT_EQ(out.size(), 5u);
}

}   // namespace

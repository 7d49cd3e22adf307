// What the printer-information page shows of its block, and the counter formats.
#include "pages/PrinterInfoPage/PrinterInfoTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace printerinfopage;

// NameText adds the model in brackets only when it differs from the printer's name and neither is
// empty. The model alone is never shown: row 3 gives "Unknown".
TEST(PrinterInfoTexts, NameFontAndIdentity)
{
    struct NameCase {
        const char16_t* printer;
        const char16_t* model;
        const char16_t* shown;
    };
    const NameCase names[] = {
        /* 0 */ {u"X", u"Y", u"X (Y)"},
        /* 1 */ {u"X", u"X", u"X"},
        /* 2 */ {u"X", u"", u"X"},
        /* 3 */ {u"", u"Y", u"Unknown"},
        /* 4 */ {u"RC-80T", u"rc-80t", u"RC-80T (rc-80t)"},   // exact comparison
    };
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(NameText(names[i].printer, names[i].model), names[i].shown) << "row " << i;

    EXPECT_EQ(FontText(u"ANK", u"2.04"), u"ANK");
    // R-CMD-A in the second argument gives South Asia whether the first is empty or " ANK".
    // Without it, an empty first argument becomes Alphanumeric.
    EXPECT_EQ(FontText(u"", u"1.0 R-CMD-A"), u"South Asia");
    EXPECT_EQ(FontText(u" ANK", u"R-CMD-A"), u"South Asia");
    EXPECT_EQ(FontText(u"", u"2.04"), u"Alphanumeric");
    EXPECT_EQ(TextOrUnknown(u""), u"Unknown");
    EXPECT_EQ(TextOrUnknown(u"T8A0012345"), u"T8A0012345");

    const std::u16string longName(100, u'M');
    // 79 characters is the inclusive limit: 100 are cut to 79, and exactly 79 pass whole.
    EXPECT_EQ(CutModelName(longName), std::u16string(79, u'M'));
    EXPECT_EQ(CutModelName(std::u16string(79, u'M')).size(), 79u);
    const char16_t field[4] = {u'A', u'B', u'C', u'D'};   // no terminator within the field
    EXPECT_EQ(FieldText(field, 4), u"ABCD");
}

TEST(PrinterInfoTexts, CounterFormats)
{
    struct FeedCase {
        DWORD count;
        DWORD resolution;
        const char16_t* shown;
    };
    // The values fit count * 762 / resolution, cut to whole thousands and shown with three
    // decimals. Row 1: 76200000 / 180 = 423333, so 0.423. Row 6: 762000 / 203 = 3753, so 0.003,
    // cut and not rounded. Row 4 needs a product wider than 32 bits.
    const FeedCase rows[] = {
        /* 0 */ {0, 180, u"0.000"},
        /* 1 */ {100000, 180, u"0.423"},   // m = 423
        /* 2 */ {0, 0, u"0.000"},
        /* 3 */ {100000, 0, u""},                   // no resolution: no value
        /* 4 */ {4294967295u, 180, u"18182.028"},   // the largest count
        /* 5 */ {4294967295u, 1, u"3272765.078"},
        /* 6 */ {1000, 203, u"0.003"},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(FormatFeedKm(rows[i].count, rows[i].resolution), rows[i].shown) << "row " << i;
    EXPECT_EQ(FormatCount(0), u"0");
    EXPECT_EQ(FormatCount(4294967295u), u"4294967295");
}

}   // namespace

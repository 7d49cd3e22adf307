// The font page's key classes both ways: the code tables the printer names and its character sets.
#include "pages/FontPage/FontKeys.h"

#include <gtest/gtest.h>

namespace {

using JSONKey::Setting::Font::DefaultCodetable;
using JSONKey::Setting::Font::DefaultInternationalCharacter;

struct TextCase {
    const char* text;
    int value;
};

// The refused rows each break a different rule, such as a gap in the ranges, letter case, a
// leading zero, a trailing blank or a sign.
TEST(FontKeys, CodeTableTextsReadAsTheirPageAndOthersAsZero)
{
    const DefaultCodetable key;
    const TextCase rows[] = {
        /* 0 */ {"Page0", 0},     /* 1 */ {"Page8", 8},    /* 2 */ {"Page9", 0},   // 9 is not named
        /* 3 */ {"Page11", 11},   /* 4 */ {"Page16", 16},  /* 5 */ {"Page53", 53},
        /* 6 */ {"Page66", 66},   /* 7 */ {"Page82", 82},  /* 8 */ {"Page254", 254},
        /* 9 */ {"Page255", 255}, /* 10 */ {"Page256", 0}, /* 11 */ {"page16", 0},   // exact case
        /* 12 */ {"Page016", 0},  /* 13 */ {"Page16 ", 0}, /* 14 */ {"Page", 0},
        /* 15 */ {"Page-1", 0},   /* 16 */ {"", 0},
    };
    // The row number in a failure message matches the numbers written beside the rows.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(key.FromText(rows[i].text), rows[i].value) << "row " << i;

    std::string text;
    // These are the first and last page of each range.
    for (int page : {0, 8, 11, 26, 30, 53, 66, 77, 82, 254, 255}) {
        key.ToText(page, text);
        EXPECT_EQ(text, "Page" + std::to_string(page));
    }
    // These numbers lie directly beside the ranges. text still holds "Page255" from the loop
    // above, so the first check also shows that ToText clears an old text.
    for (int page : {9, 10, 27, 29, 54, 65, 78, 81, 83, 253, 256, -1}) {
        key.ToText(page, text);
        EXPECT_EQ(text, "") << page;
    }
    key.GetKeyPath(text);
    EXPECT_EQ(text, "Setting/Font/DefaultCodetable");
    key.GetDefaultText(text);
    EXPECT_EQ(text, "Page0");
}

// Takes sample words from the table and checks each in both directions, including the one with a
// slash and those with brackets.
TEST(FontKeys, CharacterSetWordsBothWaysExactly)
{
    const DefaultInternationalCharacter key;
    const TextCase rows[] = {
        /* 0 */ {"America", 0},           /* 1 */ {"Unitedkingdom", 3},
        /* 2 */ {"Slovenia/Croatia", 14},
        /* 3 */ {"Arabia", 17},           /* 4 */ {"India(Devanagari)", 66},
        /* 5 */ {"India(Bengali)", 67},
        /* 6 */ {"India(Punjabi)", 75},   /* 7 */ {"India(Marathi)", 82},
    };
    std::string text;
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(key.FromText(rows[i].text), rows[i].value) << "row " << i;
        key.ToText(rows[i].value, text);
        EXPECT_EQ(text, rows[i].text) << "row " << i;
    }
    // Wrong case, a trailing blank, a foreign word and an empty text all give 0, the number of
    // America.
    for (const char* unknown : {"india(bengali)", "India(Bengali) ", "Mars", ""})
        EXPECT_EQ(key.FromText(unknown), 0) << unknown;
    // The numbers next to the table's runs: 18 follows 17, 65 precedes 66, 76 follows 75 and 83
    // follows 82.
    for (int unknown : {18, 65, 76, 83, -1}) {
        key.ToText(unknown, text);
        EXPECT_EQ(text, "") << unknown;
    }
    key.GetKeyPath(text);
    EXPECT_EQ(text, "Setting/Font/DefaultInternationalCharacter");
    key.GetDefaultText(text);
    EXPECT_EQ(text, "America");
}

}   // namespace

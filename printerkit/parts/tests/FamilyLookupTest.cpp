// The selection lookups over a service's rows: the first row with a text inside the name (letter
// case counts, earlier rows win over longer matches later), and the entry listing the whole name
// (letter case ignored, no part of a name), in both character types the services use.
#include "printerkit/parts/FamilyLookup.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <span>
#include <string>

namespace {

struct Row {
    std::initializer_list<const char*> texts;
    int id;
};
const Row kRows[] = {
    {{"AB-12X", "AB-12Y"}, 0},
    {{"AB-12"}, 1},
    {{"AB-12X"}, 2},   // never reached: row 0 holds its text
    {{"CD"}, 3},
};

struct WideEntry {
    std::initializer_list<const char16_t*> names;
    int id;
};
const WideEntry kWideEntries[] = {
    {{u"AB-12", u"AB-12P"}, 0},
    {{u"AB-12M"}, 1},
    {{}, 2},
};

TEST(FamilyLookup, FirstRowContaining)
{
    struct Case {
        const char* name;
        int id;   // -1: no row
    };
    const Case cases[] = {
        /* 0 */ {"AB-12X", 0},   /* 1 */ {"xxAB-12Yyy", 0}, /* 2 */ {"AB-12", 1},  /* 3 */ {"AB-12Z", 1},
        /* 4 */ {"ab-12X", -1},  /* 5 */ {"AB-1", -1},      /* 6 */ {"", -1},      /* 7 */ {"AB-CD", 3},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Row* row = printerkit::FirstRowContaining<Row>(kRows, &Row::texts, std::string_view(cases[i].name));
        EXPECT_EQ(row ? row->id : -1, cases[i].id) << "case " << i;
    }
    // The wide form, as the first service's rows are written.
    const WideEntry* wide =
        printerkit::FirstRowContaining<WideEntry>(kWideEntries, &WideEntry::names, std::u16string_view(u"xAB-12Mx"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->id, 0);
}

TEST(FamilyLookup, EntryListingName)
{
    struct Case {
        const char16_t* name;
        int id;
    };
    const Case cases[] = {
        /* 0 */ {u"AB-12", 0},  /* 1 */ {u"ab-12p", 0}, /* 2 */ {u"Ab-12m", 1},
        /* 3 */ {u"AB-12MX", -1}, /* 4 */ {u"AB-1", -1}, /* 5 */ {u"", -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const WideEntry* e = printerkit::EntryListingName(std::span<const WideEntry>(kWideEntries), &WideEntry::names,
                                                          std::u16string_view(cases[i].name));
        EXPECT_EQ(e ? e->id : -1, cases[i].id) << "case " << i;
    }
    const Row* row = printerkit::EntryListingName(std::span<const Row>(kRows), &Row::texts, std::string_view("ab-12y"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, 0);
}

}   // namespace

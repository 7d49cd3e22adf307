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
    {{"NameX", "NameY"}, 0},
    {{"Name"}, 1},
    {{"NameX"}, 2},   // never reached: row 0 holds its text
    {{"CD"}, 3},
};

struct WideEntry {
    std::initializer_list<const char16_t*> names;
    int id;
};
const WideEntry kWideEntries[] = {
    {{u"Name", u"NameP"}, 0},
    {{u"NameM"}, 1},
    {{}, 2},
};

TEST(FamilyLookup, FirstRowContaining)
{
    struct Case {
        const char* name;
        int id;   // -1: no row
    };
    const Case cases[] = {
        /* 0 */ {"NameX", 0},   /* 1 */ {"xxNameYyy", 0}, /* 2 */ {"Name", 1},  /* 3 */ {"NameZ", 1},
        /* 4 */ {"nameX", -1},  /* 5 */ {"Nam", -1},      /* 6 */ {"", -1},      /* 7 */ {"AB-CD", 3},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Row* row = printerkit::FirstRowContaining<Row>(kRows, &Row::texts, std::string_view(cases[i].name));
        EXPECT_EQ(row ? row->id : -1, cases[i].id) << "case " << i;
    }
    // The wide form, as the first service's rows are written.
    const WideEntry* wide =
        printerkit::FirstRowContaining<WideEntry>(kWideEntries, &WideEntry::names, std::u16string_view(u"xNameMx"));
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
        /* 0 */ {u"Name", 0},  /* 1 */ {u"namep", 0}, /* 2 */ {u"NAMEm", 1},
        /* 3 */ {u"NameMX", -1}, /* 4 */ {u"Nam", -1}, /* 5 */ {u"", -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const WideEntry* e = printerkit::EntryListingName(std::span<const WideEntry>(kWideEntries), &WideEntry::names,
                                                          std::u16string_view(cases[i].name));
        EXPECT_EQ(e ? e->id : -1, cases[i].id) << "case " << i;
    }
    const Row* row = printerkit::EntryListingName(std::span<const Row>(kRows), &Row::texts, std::string_view("namey"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, 0);
}

}   // namespace

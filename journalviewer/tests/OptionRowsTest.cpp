// The option form's paper and column row and its top-logo row, from what a printer reports.
#include "journalviewer/OptionRows.h"

#include <gtest/gtest.h>

namespace {

using namespace journalviewer;

TEST(OptionRows, PaperAndColumnsByPrinterPaperDensityAndNarrowColumns)
{
    struct Row {
        const char* printer;
        const char* configured;
        int paper;    // what the printer reported (value 8)
        int narrow;   // value 24
        bool is203Dpi, uses416Dots;
        Language language;
        const char* text;
        int paperAfter;
        bool paper58After;
    };
    const Row rows[] = {
        /* 0 */ {"QV-C46VI", "58", 6, 1, false, false, Language::English, "80mm - 48 columns", 6, false},
        /* 1 */ {"QV-C46VI", "", 6, 0, true, false, Language::English, "80mm - 42 columns", 6, false},
        /* 2 */ {"QV-C46VI", "", 2, 1, false, false, Language::English, "58mm - 36 columns", 2, false},
        /* 3 */ {"QV-C46VI", "", 2, 0, false, false, Language::Japanese, "58mm - 30桁", 2, false},
        /* 4 */ {"QV-C46VI", "", 4, 0, false, false, Language::English, "-", 4, false},
        // Any other printer: the configured paper width wins over the report.
        /* 5 */ {"QV-C47II", "58", 6, 0, true, false, Language::English, "58mm - 35 columns", 2, true},
        /* 6 */ {"QV-C47II", "58", 2, 0, true, true, Language::English, "58mm - 34 columns", 2, true},
        /* 7 */ {"QV-C47II", "58", 2, 1, true, false, Language::Korean, "58mm - 42개 열", 2, true},
        /* 8 */ {"QV-C47II", "58", 2, 0, false, false, Language::English, "58mm - 30 columns", 2, true},
        /* 9 */ {"QV-C47II", "80", 2, 0, true, false, Language::ChineseSimplified, "80mm - 48列", 6, false},
        /* 10 */ {"QV-C47II", "80", 6, 1, true, false, Language::English, "80mm - 42 columns", 6, false},
        /* 11 */ {"QV-C47II", "80", 6, 0, false, false, Language::English, "80mm - 42 columns", 6, false},
        /* 12 */ {"QV-C47II", "", 3, 0, true, false, Language::English, "-", 3, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        CustomizeValues values{};
        values[8] = r.paper;
        values[24] = r.narrow;
        RenderProfile profile;
        profile.is203Dpi = r.is203Dpi;
        profile.uses416Dots = r.uses416Dots;
        EXPECT_EQ(paperColumnsText(r.printer, r.configured, values, profile, r.language), r.text) << "row " << i;
        EXPECT_EQ(values[8], r.paperAfter) << "row " << i;
        EXPECT_EQ(profile.isPaper58, r.paper58After) << "row " << i;
    }
}

TEST(OptionRows, TopLogoByItsValueAndTheTopMargin)
{
    struct Row {
        int logo, margin;
        Language language;
        const char* text;
        int setting;
    };
    const Row rows[] = {
        /* 0 */ {0, 49, Language::English, "OFF", 0},
        /* 1 */ {1, 48, Language::English, "ON", 1},
        /* 2 */ {1, 49, Language::English, "ON (Top Margin Reduction)", 2},
        /* 3 */ {2, 49, Language::Japanese, "ON (上余白削減)", 2},
        /* 4 */ {1, 49, Language::Korean, "ON(상단 여백 축소)", 2},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CustomizeValues values{};
        values[0] = rows[i].logo;
        values[3] = rows[i].margin;
        const TopLogoRow row = topLogoRow(values, rows[i].language);
        EXPECT_EQ(row.text, rows[i].text) << "row " << i;
        EXPECT_EQ(row.setting, rows[i].setting) << "row " << i;
    }
}

}   // namespace

// The option form's paper and column row and its top-logo row, from what a printer reports.
#include "journalviewer/OptionRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace journalviewer;

// The column count comes from the paper width, the density and value 24, and value 24 does not
// always pull the same way: on 80 mm a QV-C46VI goes from 42 to 48 columns when it is 1, a 203 dpi
// QV-C47II from 48 to 42. The call also writes back: for the QV-C47II with a configured width,
// value 8 becomes 6 or 2 and isPaper58 follows. With nothing configured, a report other than 6 or
// 2 gives a dash and stays as it was.
TEST(OptionRows, PaperAndColumnsByPrinterPaperDensityAndNarrowColumns)
{
    struct Row {
        const char* printer;
        const char* configured;
        int paper;    // what the printer reported (value 8)
        int narrow;   // value 24
        // uses416Dots tells in row 6 alone: 34 columns, where row 5 without it has 35.
        bool is203Dpi, uses416Dots;
        Language language;
        const char* text;
        int paperAfter;
        // Stays false for a QV-C46VI even on 58 mm paper, as in rows 2 and 3.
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
        // Values and profile are made anew for each row, since the call writes to both and a row
        // must not see what the one before it left.
        CustomizeValues values{};
        values[8] = r.paper;
        values[24] = r.narrow;
        RenderProfile profile;
        profile.is203Dpi = r.is203Dpi;
        profile.uses416Dots = r.uses416Dots;
        // Has to run before the two checks below, which look at what the call left in values and
        // profile.
        EXPECT_EQ(paperColumnsText(r.printer, r.configured, values, profile, r.language), r.text) << "row " << i;
        EXPECT_EQ(values[8], r.paperAfter) << "row " << i;
        EXPECT_EQ(profile.isPaper58, r.paper58After) << "row " << i;
    }
}

// A logo value of 0 gives setting 0 whatever the margin: row 0 has margin 49 and still reads OFF.
// The other logo values tested give 1, or 2 when the margin is 49. The language changes the text
// alone.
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

// The whole list: rows 1 to 5, a row per logo (key codes, picture path, tone), the top and bottom
// logo; the paper value brought in line with the configured paper and the profile with the reading.
TEST(OptionRows, PrinterInformationListsALogoRowPerGraphicAndSetsTheProfile)
{
    struct Case {
        Language language;
        // Each graphic takes two key codes and one tone, so 2 is the most a case can ask for: the
        // keys and tones arrays in the loop hold four and two entries.
        int graphics;
        int topLogo, topMargin, bottomLogo, reduction;
        // Empty leaves the language row at Alphanumeric; otherwise the name follows after a slash.
        const char* font;
        std::vector<std::vector<std::string>> rows;   // caption, then the sub-items
        int setting;
    };
    const Case cases[] = {
        {Language::English, 0, 0, 48, 0, 0, "",
         {{"Printer Name", "QV-C47II"}, {"Firmware Version", "1.00"}, {"Language", "Alphanumeric"},
          {"Paper width - Number of columns", "58mm - 35 columns"}, {"Paper Reduction", "OFF"}, {"Top Logo", "OFF"},
          {"Bottom Logo", "OFF"}},
         0},
        {Language::Korean, 2, 5, 49, 1, 1, "KOREA C-5601C",
         {{"프린터 이름", "QV-C47II"}, {"펌웨어 버전", "1.00"}, {"언어", "Alphanumeric / KOREA C-5601C"},
          {"용지 너비 - 열 수", "58mm - 35개 열"}, {"용지 절약", "ON"},
          {"NV 그래픽 이미지", "49 65", "/g/49_65.bmp", "16"}, {"NV 그래픽 이미지", "-1 66", "/g/-1_66.bmp", "2"},
          {"상단 로고", "ON(상단 여백 축소)"}, {"하단 로고", "ON"}},
         2},
        {Language::Japanese, 1, 1, 48, 0, 0, "",
         {{"プリンター名", "QV-C47II"}, {"ファームバージョン", "1.00"}, {"搭載フォント", "Alphanumeric"},
          {"用紙幅と印字桁数", "58mm - 35桁"}, {"用紙節約", "OFF"}, {"NVグラフィック イメージ", "49 65", "/g/49_65.bmp", "16"},
          {"トップロゴ", "ON"}, {"ボトムロゴ", "OFF"}},
         1},
    };
    for (const Case& c : cases) {
        ViewerSettings settings;
        settings.setValue("mGS_E_6_3", 6);   // the printer says 80 mm; 58 is configured
        settings.setValue("mFS_E_61_48", c.topLogo);
        settings.setValue("mFS_E_61_50_1", c.topMargin);
        settings.setValue("mFS_E_61_49", c.bottomLogo);
        settings.setValue("mGS_E_6_104", c.reduction);
        settings.setValue("mGS_E_6_11", 0);
        // Key codes are shown as signed bytes: '1' and 'A' become 49 65, while 0xFF becomes -1, in
        // the sub-item and in the picture name alike.
        const std::uint8_t keys[] = {'1', 'A', 0xFF, 'B'};
        const std::uint8_t tones[] = {16, 2};
        // Counts key bytes, not graphics: two graphics give 4, and the list then has 9 rows, the 7
        // fixed ones and 2 for the logos.
        settings.keycodeSize = 2 * c.graphics;
        for (int k = 0; k < 2 * c.graphics; ++k) settings.keys[static_cast<size_t>(k)] = keys[k];
        for (int k = 0; k < c.graphics; ++k) settings.scales[static_cast<size_t>(k)] = tones[k];
        RenderProfile profile;
        profile.is203Dpi = true;
        // Starts true so that the false expected at the end can only come from the call.
        profile.isNarrow = true;
        const auto rows = printerInformationRows({"QV-C47II", "1.00", c.font}, settings, "/g", "58", profile, c.language);
        // Fatal, because the loop below uses the positions of rows to index c.rows.
        ASSERT_EQ(rows.size(), c.rows.size()) << static_cast<int>(c.language);
        for (size_t r = 0; r < rows.size(); ++r) {
            std::vector<std::string> got{rows[r].caption};
            got.insert(got.end(), rows[r].subItems.begin(), rows[r].subItems.end());
            EXPECT_EQ(got, c.rows[r]) << "row " << r;
        }
        EXPECT_EQ(settings.topLogo, c.setting);
        EXPECT_EQ(settings.value("mGS_E_6_3"), 2);
        EXPECT_TRUE(profile.isPaper58);
        EXPECT_FALSE(profile.isNarrow);
    }
}

}   // namespace

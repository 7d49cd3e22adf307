// "JournalViewer.ini" and the renderer settings the main form derives, on a machine root of the
// test's own.
#include "journalviewer/ViewerSettings.h"

#include "platform/base/File.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace journalviewer;
using namespace suitetest;

class ViewerSettingsTest : public MachineRootTest {};

// Runs before any settings file exists under the test's root, so each value checked is a default.
TEST_F(ViewerSettingsTest, FirstStartWithoutTheFileGivesTheDefaultsAndBlockC)
{
    ViewerSettings s = readViewerSettings(viewerSettingsFile(), "QV-C47II");
    EXPECT_EQ(s.topLogo, 0);
    // With no stored PrinterName, the section name passed to the read serves as the printer's
    // name.
    EXPECT_EQ(s.printerName, "QV-C47II");
    EXPECT_EQ(s.value("mGS_E_6_3"), 6);
    for (const char* k : {"mFS_E_61_50_1", "mFS_E_61_50_3", "mFS_E_61_50_5"}) EXPECT_EQ(s.value(k), 48) << k;
    EXPECT_EQ(s.value("mGS_E_6_117"), 1);
    EXPECT_EQ(s.value("mGS_E_6_11"), 0);
    EXPECT_EQ(s.keycodeSize, 0);
    EXPECT_TRUE(s.kanjiIn);
    PrinterProfile printer;
    RenderProfile profile;
    // A printer profile left as constructed and the default paper setting 6 do not count as 58 mm
    // paper, so block C is chosen.
    EXPECT_EQ(paperSetup(printer, s, profile), 'C');
    EXPECT_FALSE(profile.isPaper58);
    EXPECT_EQ(setupBlock('C')[15], 0x06);
}

TEST_F(ViewerSettingsTest, PaperAndNarrowChooseTheSetupBlock)
{
    struct Row {
        const char* paper;
        int paperSetting;
        bool narrow;
        char block;
        int settingAfter;
    };
    // Paper is 58 mm when the profile says "58" or the stored setting is 2. Only then does the
    // narrow flag matter: narrow gives A, otherwise B. Row 4 shows that narrow alone still ends in
    // C.
    const Row rows[] = {
        /* 0 */ {"58", 6, true, 'A', 2},
        /* 1 */ {"58", 6, false, 'B', 2},
        /* 2 */ {"80", 2, false, 'B', 2},   // the printer's own setting says 58 mm
        /* 3 */ {"80", 6, false, 'C', 6},
        /* 4 */ {"", 6, true, 'C', 6},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // paperSetup writes to both the settings and the render profile, so each row starts with
        // new ones. A shared profile could carry isPaper58 from one row into the next.
        PrinterProfile printer;
        printer.paperWidth = rows[i].paper;
        ViewerSettings s;
        s.setValue("mGS_E_6_3", rows[i].paperSetting);
        RenderProfile profile;
        profile.isNarrow = rows[i].narrow;
        EXPECT_EQ(paperSetup(printer, s, profile), rows[i].block) << "row " << i;
        // Paper "58" also rewrites the stored setting: rows 0 and 1 start with 6 and end with 2.
        // Rows 2 to 4 keep what they had.
        EXPECT_EQ(s.value("mGS_E_6_3"), rows[i].settingAfter) << "row " << i;
        EXPECT_EQ(profile.isPaper58, rows[i].block != 'C') << "row " << i;
    }
    // A and B differ only in settings 111 and 112.
    EXPECT_EQ(setupBlock('A')[24], 1);
    EXPECT_EQ(setupBlock('B')[24], 0);
    EXPECT_EQ(setupBlock('B')[33], 1);
}

TEST_F(ViewerSettingsTest, DotDensityAndFontFamilyRules)
{
    struct Row {
        const char* model;
        const char* dpi;
        bool is203;
    };
    // A stated dpi wins over the model: "203" turns QV-C46 on and "180" turns QV-C47 off. Only an
    // empty dpi leaves the choice to the model, which is why rows 0 and 2 differ.
    const Row dpiRows[] = {
        /* 0 */ {"QV-C46", "", false},
        /* 1 */ {"QV-C46", "203", true},
        /* 2 */ {"QV-C47", "", true},
        /* 3 */ {"QV-C47", "180", false},
        /* 4 */ {"QV-Y8111", "180", false},
    };
    for (size_t i = 0; i < std::size(dpiRows); ++i)
        EXPECT_EQ(is203DpiOf(dpiRows[i].model, dpiRows[i].dpi), dpiRows[i].is203) << "row " << i;
    // Several texts may share a number, as the Thai and Vietnamese ones do with 6. An unlisted
    // text such as "Latin" gives 0, the same as an empty one.
    const std::pair<const char*, int> fonts[] = {
        {"", 0},           {"KANJI JAPANESE", 1}, {"TAIWAN BIG-5", 2}, {"CHINA GB2312", 3}, {"CHINA GB18030", 4},
        {"KOREA C-5601C", 5}, {"THAI 1 PASS", 6}, {"Vietnamese", 6},   {"Latin", 0},
    };
    for (const auto& [text, family] : fonts) EXPECT_EQ(fontLanguageOf(text), family) << text;
    PrinterProfile printer;
    printer.model = "QV-C47II";
    printer.paperWidth = "58";
    RenderProfile p;
    // Checks the rules together: the language comes from the text argument, as the printer's own
    // font type is not set here. The density comes from the model, with dpi left unset, and the
    // paper from the width "58".
    ApplyRenderSettings(p, printer, "CHINA GB18030", true);
    EXPECT_EQ(p.fontLanguage, 4);
    EXPECT_TRUE(p.is203Dpi);
    EXPECT_TRUE(p.isPaper58);
    EXPECT_TRUE(p.useUpos);
}

TEST_F(ViewerSettingsTest, StoredValuesAreReadAndCloseWritesLanguageAndKanjiBox)
{
    const std::string file = viewerSettingsFile();
    // The first section mixes stored values with gaps: it has Scale0 but no Scale1, and a key
    // count larger than the table. The second section's name is the beginning of the first one's,
    // so a lookup that matched only a prefix would read the wrong TopLogo.
    ASSERT_TRUE(writeText(file, "[QV-C47II]\nTopLogo=1\nPrinterName=Front\nMainVersion=1.02\nmGS_E_6_3=2\n"
                                "mGS_E_6_11=1\nnKeycodeSize=250\nKey0=32\nKey1=33\nScale0=1\nKanji_IN=0\n"
                                "[QV-C47]\nTopLogo=7\n"));
    ViewerSettings s = readViewerSettings(file, "QV-C47II");
    EXPECT_EQ(s.topLogo, 1);
    EXPECT_EQ(s.printerName, "Front");
    EXPECT_EQ(s.mainVersion, "1.02");
    EXPECT_EQ(s.value("mGS_E_6_3"), 2);
    EXPECT_EQ(s.value("mGS_E_6_11"), 1);
    EXPECT_EQ(s.keycodeSize, kMaxKeyCodes);   // cut at the table
    EXPECT_EQ(s.keys[1], 33);
    EXPECT_EQ(s.scales[0], 1);
    // Scale1 is not in the file, so 2 is the default scale of a key.
    EXPECT_EQ(s.scales[1], 2);
    EXPECT_FALSE(s.kanjiIn);
    // The stored Kanji_IN is 0 and the call passes true, so the reread below can succeed only if
    // the value was really replaced.
    ASSERT_TRUE(writeCloseSettings(file, "QV-C47II", "KOREA C-5601C", true));
    auto bytes = plat::readFile(file);
    ASSERT_TRUE(bytes);
    std::string text(bytes->begin(), bytes->end());
    EXPECT_NE(text.find("[QV-C47II]"), std::string::npos);
    EXPECT_NE(text.find("Language=KOREA C-5601C"), std::string::npos);
    EXPECT_EQ(readViewerSettings(file, "QV-C47II").kanjiIn, true);
    // Writing one section must leave the other as it was.
    EXPECT_EQ(readViewerSettings(file, "QV-C47").topLogo, 7);
}

// Needs no machine root, since nothing here names a settings file; hence TEST without the fixture.
TEST(ViewerLanguages, FirstLanguageStoredFontTypeAndFontBlocks)
{
    struct Row {
        const char* profileFontType;
        UiLanguage first;
        const char* stored;
        int fontLanguage;
        size_t blockLength;
    };
    // Each row follows a chain: the profile's font type picks the language, the language its
    // stored font type, and that text the font number. The stored text can differ from the one
    // that started the chain: row 2 begins with "CHINA GB2312", which alone would give 3, but is
    // stored as "CHINA GB18030" and so gives 4.
    const Row rows[] = {
        /* 0 */ {"", UiLanguage::English, "", 0, 31},
        /* 1 */ {"KANJI JAPANESE", UiLanguage::Japanese, "KANJI JAPANESE", 1, 31},
        /* 2 */ {"CHINA GB2312", UiLanguage::ChineseSimplified, "CHINA GB18030", 4, 30},
        /* 3 */ {"TAIWAN BIG-5", UiLanguage::ChineseTraditional, "TAIWAN BIG-5", 2, 30},
        /* 4 */ {"KOREA C-5601C", UiLanguage::Korean, "KOREA C-5601C", 5, 31},
        /* 5 */ {"Vietnamese", UiLanguage::SouthAsia, "THAI 3 PASS", 6, 59},
        /* 6 */ {"Latin", UiLanguage::English, "", 0, 31},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        UiLanguage l = firstLanguageOf(rows[i].profileFontType);
        EXPECT_EQ(l, rows[i].first) << "row " << i;
        EXPECT_STREQ(languageRow(l).fontType, rows[i].stored) << "row " << i;
        // Every rendering after the language's handler uses the stored font type.
        EXPECT_EQ(fontLanguageOf(languageRow(l).fontType), rows[i].fontLanguage) << "row " << i;
        EXPECT_EQ(fontBlock(l).size(), rows[i].blockLength) << "row " << i;
    }
    const std::vector<std::uint8_t> english = {0x1C, 0x7C, 0x7F, 0x01, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28,
                                               0x43, 0x08, 0x00, 0x00, 0x01, 0x80, 0x23, 0x4D, 0x41, 0x4E, 0x4B,
                                               0x1C, 0x7C, 0x7F, 0x01, 0x02, 0xFD, 0x01, 0x00, 0x00};
    // Compares the whole 31-byte block, since the length check in the rows would miss a changed
    // byte.
    EXPECT_EQ(fontBlock(UiLanguage::English), english);
}

}   // namespace

// The journal command library binding against the scripted library: the progress of reading the
// printer's settings, the tones of its graphics, and sending a capture file.
#include "journalviewer/JournalCmdLib.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace journalviewer;
using namespace suitetest;

// Runs the binding against the scripted library installed as JournalCmdLib.so. The test's own
// handle m_self reaches the same loaded library and with it the script that answers the binding,
// so it can set answers and read the log.
class JournalCmdLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_lib = plat::joinPath(m_install.program(), "JournalCmdLib.so");
        ASSERT_TRUE(
            copyFile(plat::joinPath(Installation::binFolder(), "tests/JournalCmdDouble.so"), m_lib, 0755));
        m_self = plat::loadModule(m_lib);
        ASSERT_NE(m_self, nullptr);
        plat::symbol<void (*)()>(m_self, "JournalCmdDouble_Reset")();
        m_cmd.bind(m_lib);
        ASSERT_TRUE(m_cmd.bound());
        JournalConnection c{};
        // The name equals the model the script reports by default; a different one would end the
        // reading of the settings early.
        std::snprintf(c.modelName, sizeof c.modelName, "QV-C47");
        std::snprintf(c.graphicsFolder, sizeof c.graphicsFolder, "%s/BIN/QV-C47", m_install.root().c_str());
        // These two values come back in the log of the open call as "6/12".
        c.port.open.interfaceType = 6;
        c.port.open.portNumber = 12;
        m_cmd.setConnection(c);
        m_cmd.onProgress = [this](const SettingsProgress& p) {
            // Repeated reports of the same bar value are stored once, so the expected lists hold
            // only the steps that change the bar.
            if (m_bars.empty() || m_bars.back() != p.bar) m_bars.push_back(p.bar);
            m_texts = p.text;
        };
    }
    void TearDown() override
    {
        // The handle is null if SetUp stopped before loading the library, and TearDown runs even
        // then.
        if (m_self) FreeLibrary(m_self);
    }
    // The type is not checked against the library, so F must match the function's signature in the
    // scripted library exactly.
    template <typename F> F fn(const char* name) { return plat::symbol<F>(m_self, name); }
    std::string log() { return fn<const char* (*)()>("JournalCmdDouble_Log")(); }
    std::string written()
    {
        return std::string(fn<const char* (*)()>("JournalCmdDouble_Written")(),
                           static_cast<size_t>(fn<int (*)()>("JournalCmdDouble_WrittenSize")()));
    }

    // Members are destroyed in reverse order, so the binding goes before the installation folder
    // its library came from.
    Installation m_install;
    std::string m_lib;
    HMODULE m_self = nullptr;
    CJournalCmdLib m_cmd;
    std::vector<std::int32_t> m_bars;
    std::string m_texts;
};

TEST_F(JournalCmdLibTest, ReadingTheSettingsStepsTheBarAndKeepsTheTones)
{
    // Two key code bytes make one graphic, so a count of 1 gives none. In row 4 the 1500 is cut to
    // 1000, and 1000 / 10 + 200 = 300 appears between 200 and 400. In row 5 each of the 4 graphics
    // is worth 500 / 4 = 125; the report during the third lifts the bar from 750 to 875, and the
    // regular step to 875 then changes nothing.
    struct Row {
        const char* model;
        std::int32_t keyCodeCount;
        const char* progressCall;
        std::int32_t progressValue;
        int multiToneGraphic;   // -1: none
        std::int32_t result;
        std::vector<std::int32_t> bars;
        const char* source;
    } rows[] = {
        /* 0 */ {"QV-C47",
                 0,
                 "",
                 0,
                 -1,
                 0,
                 {100, 200, 400, 500, 1000},
                 "settings: no graphics, 500 straight to 1000"},
        /* 1 */
        {"QV-C47", 1, "", 0, -1, 0, {100, 200, 400, 500, 1000}, "settings: one key code byte is no graphic"},
        /* 2 */
        {"QV-C47",
         6,
         "",
         0,
         1,
         0,
         {100, 200, 400, 500, 666, 832, 998, 1000},
         "settings: 3 graphics, 500 / 3 = 166 a step"},
        /* 3 */ {"KX-362", 6, "", 0, -1, -1, {100}, "settings: another model reported ends them at bar 100"},
        /* 4 */
        {"QV-C47",
         0,
         "customize",
         1500,
         -1,
         0,
         {100, 200, 300, 400, 500, 1000},
         "library progress: 1500 counts as 1000, 1000 / 10 + tag 200"},
        /* 5 */
        {"QV-C47",
         8,
         "graphic2",
         1000,
         -1,
         0,
         {100, 200, 400, 500, 625, 750, 875, 1000},
         "library progress: 4 graphics, tag 750: 1000 * 1250 / 10000 + 750 = 875; then 875 stays the bar "
         "until 1000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        // The graphic number, the log and the scripted results would otherwise carry over from the
        // row before, and a multi-tone answer would hit the wrong graphic.
        fn<void (*)()>("JournalCmdDouble_Reset")();
        fn<void (*)(const char*)>("JournalCmdDouble_Model")(r.model);
        fn<void (*)(std::int32_t)>("JournalCmdDouble_KeyCodeCount")(r.keyCodeCount);
        fn<void (*)(const char*, std::int32_t)>("JournalCmdDouble_ProgressDuring")(r.progressCall,
                                                                                   r.progressValue);
        if (r.multiToneGraphic >= 0)
            fn<void (*)(int, std::int32_t)>("JournalCmdDouble_GraphicResult")(r.multiToneGraphic,
                                                                              QVCCC_MULTI_TONE);
        m_bars.clear();
        EXPECT_EQ(m_cmd.GetPrinterSettings(LinkCode::SerialOrUsb), r.result);
        EXPECT_EQ(m_bars, r.bars);
        // A failed read leaves no tones to check. Otherwise the one scripted graphic must have 16
        // tones and the others 2: in row 2 these are 2, 16, 2.
        const int n = r.result == 0 ? r.keyCodeCount / 2 : 0;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(m_cmd.tone(i), i == r.multiToneGraphic ? 16 : 2) << "graphic " << i;
    }
}

TEST_F(JournalCmdLibTest, GraphicsAreNamedBySignedKeyCodesAndTheModeFollowsTheLink)
{
    fn<void (*)(std::int32_t)>("JournalCmdDouble_KeyCodeCount")(4);
    EXPECT_EQ(m_cmd.GetPrinterSettings(LinkCode::ParallelOrNetwork), 0);
    // The key codes go into the file name as signed bytes: F0 is 240 - 256 = -16, followed by 32
    // and 33 for 20 and 21. The number after the name is the mode, 49 for this link and 48 for
    // serial or USB below.
    EXPECT_NE(log().find("graphic0;-16_32.bmp 49;graphic1;-16_33.bmp 49;"), std::string::npos) << log();
    EXPECT_NE(log().find("/BIN/QV-C47/SettingComand.bin;") == std::string::npos, false);
    EXPECT_EQ(m_cmd.progress().text, "Printer information was acquired successfully.");
    EXPECT_EQ(m_cmd.progress().percent, "100.0 %");

    // The reset restarts the graphic number and empties the log, so the search below can't match a
    // name from the first read.
    fn<void (*)()>("JournalCmdDouble_Reset")();
    fn<void (*)(std::int32_t)>("JournalCmdDouble_KeyCodeCount")(2);
    m_cmd.language = Language::Japanese;
    std::vector<std::string> texts;
    // Every text is collected because the one looked for appears only midway and is replaced by
    // later ones. Two key code bytes are one graphic, counted from 1 in the text, hence (1/1).
    m_cmd.onProgress = [&](const SettingsProgress& p) { texts.push_back(p.text); };
    EXPECT_EQ(m_cmd.GetPrinterSettings(LinkCode::SerialOrUsb), 0);
    EXPECT_NE(log().find("-16_32.bmp 48;"), std::string::npos) << log();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "プリンターのNVグラフィックデータ(1/1)取得中..."),
              texts.end());
}

TEST_F(JournalCmdLibTest, AKeyCodeCountBeyondTheTableIsCutAtIt)
{
    // The script reports 250 but fills in 200 bytes. The binding must hold to 200, which makes 100
    // graphics; trusting the count would read past its table.
    fn<void (*)(std::int32_t)>("JournalCmdDouble_KeyCodeCount")(250);
    EXPECT_EQ(m_cmd.GetPrinterSettings(LinkCode::SerialOrUsb), 0);
    EXPECT_EQ(m_cmd.keyCodeCount(), 200);
    EXPECT_EQ(m_cmd.progress().graphicCount, 100);
}

TEST_F(JournalCmdLibTest, PrintingSendsTheFileBetweenOpenAndClose)
{
    const std::string file = plat::joinPath(m_install.root(), "r.bin");
    ASSERT_TRUE(writeText(file,
                          "AB\x1D"
                          "V1"));
    // The Kanji command needs both the ticked box and font language 1: row 1 sends it as a write
    // of its own, row 2 lacks the font and sends the file alone. Its literal is split before "AB"
    // because A and B are hex digits and would be read as part of the \x01 escape. In row 3 the
    // port never opened, so no close follows; in row 4 it did open, so it is closed although the
    // file is missing.
    struct Row {
        bool kanjiBox;
        std::int32_t fontLanguage;
        std::int32_t openResult;
        const char* path;
        std::int32_t result;
        std::string written;
        const char* log;
        const char* source;
    } rows[] = {
        /* 0 */ {false, 1, 1, "r.bin", 1,
                 "AB\x1D"
                 "V1",
                 "open;6/12;write;close;", "print: the file as it is"},
        /* 1 */
        {true, 1, 1, "r.bin", 1,
         "\x1C\x43\x01"
         "AB\x1D"
         "V1",
         "open;6/12;write;write;close;", "print: Kanji box and Kanji font send 1C 43 01 first"},
        /* 2 */
        {true, 0, 1, "r.bin", 1,
         "AB\x1D"
         "V1",
         "open;6/12;write;close;", "print: no Kanji font, no Kanji mode"},
        /* 3 */
        {false, 0, 0, "r.bin", 0, "", "open;6/12;",
         "print: a failed open gives its own result, nothing sent"},
        /* 4 */
        {false, 0, 1, "missing.bin", -1, "", "open;6/12;close;",
         "print: no file: the port is closed again, -1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        // This empties the log and the written bytes, so each row can compare them whole. The box
        // and the font language live in the binding, not in the script, and are therefore set for
        // every row.
        fn<void (*)()>("JournalCmdDouble_Reset")();
        fn<void (*)(std::int32_t)>("JournalCmdDouble_OpenResult")(r.openResult);
        m_cmd.kanjiBoxTicked = r.kanjiBox;
        m_cmd.fontLanguage = r.fontLanguage;
        EXPECT_EQ(m_cmd.PrintFile(plat::joinPath(m_install.root(), r.path)), r.result);
        EXPECT_EQ(written(), r.written);
        EXPECT_EQ(log(), r.log);
    }
}

TEST(JournalCmdLibUnbound, WithoutTheLibraryNothingIsReadOrSent)
{
    Installation install;
    CJournalCmdLib cmd;
    // Nothing was copied into this program folder, so the bind finds no library. The object must
    // stay usable: reading stops at the first bar step, 100, and both calls return -1.
    cmd.bind(plat::joinPath(install.program(), "JournalCmdLib.so"));
    EXPECT_FALSE(cmd.bound());
    EXPECT_EQ(cmd.GetPrinterSettings(LinkCode::SerialOrUsb), -1);
    EXPECT_EQ(cmd.progress().bar, 100);
    EXPECT_EQ(cmd.PrintFile("/nonexistent"), -1);
}

}   // namespace

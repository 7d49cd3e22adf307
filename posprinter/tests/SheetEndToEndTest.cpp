// The setup sheet as an installer opens it: the production module registered with regsvr, the
// logical device "C47II" imported with reg, the devsim program as a QV-C47II, and oposctl calling
// DirectIO -88127. Offscreen the sheet is pictured with its tabs and the key stays as it was;
// headless with "dialogs ok" OK writes the General page's values and nothing of the other pages.
// CheckHealth 3 shows the interactive dialog; closed without Start it reports success and
// "Interactive HCheck: Canceled".
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/registry/Registry.h"

#include <cstdlib>

namespace {

using namespace posprinter::testing;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\C47II";

class SheetEndToEnd : public posprinter::testing::DevsimInstallation {
protected:
    // The headless runs must not take the pictures a developer asked for with
    // POSSUITE_SCREENSHOT_DIR (they would go offscreen and close their dialogs unanswered); the
    // pictured runs put theirs there.
    SheetEndToEnd()
    {
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR")) m_askedShots = dir;
        unsetenv("POSSUITE_SCREENSHOT_DIR");
    }
    ~SheetEndToEnd() override
    {
        if (!m_askedShots.empty()) setenv("POSSUITE_SCREENSHOT_DIR", m_askedShots.c_str(), 1);
    }
    // Where the pictures go: the folder asked for, else `own`.
    std::string shotsIn(const std::string& own) const { return m_askedShots.empty() ? own : m_askedShots; }

    void InstallC47II(int port)
    {
        ASSERT_TRUE(suitetest::registerModule(kModule));
        ImportDevice("C47II", "QV-C47II", TcpPort(port));
        plat::resetRegistry();
    }
    // Runs oposctl offscreen with pictures in dir; every action answers 0.
    ::testing::AssertionResult pictured(const std::string& dir, const std::vector<std::string>& args,
                                        std::vector<std::string>& lines)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("POSSUITE_SCREENSHOT_DIR", dir.c_str(), 1);
        setenv("POSSUITE_QUIT_AFTER_SHOT", "1", 1);
        const ::testing::AssertionResult ran = oposctl(args, lines, OposctlExit::Success, 120000);
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("POSSUITE_SCREENSHOT_DIR");
        unsetenv("POSSUITE_QUIT_AFTER_SHOT");
        return ran;
    }
    // The device key as reg exports it.
    std::string exported()
    {
        const std::string file = at("key.reg");
        std::string text;
        plat::runProcess(kBin + "/reg",
                         {"export", plat::toUtf8(std::u16string(u"HKEY_LOCAL_MACHINE\\") + kKey), file},
                         20000, &text);
        return plat::readFile(file).value_or("");
    }

    std::string m_askedShots;
};

TEST_F(SheetEndToEnd, OffscreenTheSheetIsPicturedAndTheKeyStays)
{
    plat::testing::TempFolder out("sheet-devsim");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("QV-C47II", out.path()));
    InstallC47II(devsim.port);
    const std::string before = exported();

    plat::testing::TempFolder shots("sheet-shots");
    const std::string dir = shotsIn(shots.path());
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran =
        pictured(dir,
                 {"POSPrinter", "C47II", "claim", "1000", "enable", "call", "DirectIO", "-88127", "@0",
                  "@s:", "call", "DirectIO", "-88127", "@1", "@s:", "release", "close"},
                 lines);
    ASSERT_TRUE(ran);
    size_t calls = 0;
    for (const std::string& l : lines)
        if (l.starts_with("call DirectIO")) {
            ++calls;
            EXPECT_NE(l.find("rc=0 ext=0 arg2=1"), std::string::npos) << l;
        }
    EXPECT_EQ(calls, 2u) << joined(lines);
    EXPECT_TRUE(plat::fileExists(dir + "/Device_Specific_Settings-001.png")) << joined(lines);
    EXPECT_EQ(exported(), before);
}

TEST_F(SheetEndToEnd, OkWritesTheGeneralPageOnly)
{
    plat::testing::TempFolder out("sheet-devsim");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("QV-C47II", out.path()));
    InstallC47II(devsim.port);
    std::vector<std::string> lines;
    ASSERT_TRUE(
        oposctl({"POSPrinter", "C47II", "dialogs", "ok", "call", "DirectIO", "-88127", "@1", "@s:", "close"},
                lines, OposctlExit::Success, 120000));
    EXPECT_NE(joined(lines).find("dialog \"Device Specific Settings\" ok"), std::string::npos)
        << joined(lines);
    plat::resetRegistry();
    struct Row {
        const char16_t* name;
        std::optional<DWORD> value;
        const char* source;
    } rows[] = {
        /* 0 */ {u"OptionPanel", 0u, "box unchecked"},
        /* 1 */ {u"OptionSendSync", 0u, "box unchecked"},
        /* 2 */ {u"OptionPrintTimeout", 45u, "absent: shown and stored as 45"},
        /* 3 */ {u"OptionFirmVersion", 0u, "box enabled and unchecked"},
        /* 4 */ {u"OptionError", std::nullopt, "greyed by 0x10004 1: not written"},
        /* 5 */ {u"OptionPaperIndex", std::nullopt, "the Paper page was never shown"},
        /* 6 */ {u"OptionBmpHalftone", std::nullopt, "the Color Bitmap page was never shown"},
        /* 7 */ {u"OptionLogType", std::nullopt, "the Status Log page was never shown"},
        /* 8 */ {u"OptionDefaultCharacterSet", std::nullopt, "the Printing Properties page was never shown"},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, rows[i].name), rows[i].value)
            << "row " << i << ": " << rows[i].source;
}

TEST_F(SheetEndToEnd, TheInteractiveCheckClosedWithoutStart)
{
    plat::testing::TempFolder out("sheet-devsim");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("QV-C47II", out.path()));
    InstallC47II(devsim.port);
    const std::vector<std::string> check = {"POSPrinter", "C47II",       "claim", "1000", "enable",
                                            "call",       "CheckHealth", "3",     "get",  "CheckHealthText",
                                            "release",    "close"};
    plat::testing::TempFolder shots("health-shots");
    const std::string dir = shotsIn(shots.path());
    std::vector<std::string> lines;
    for (bool offscreen : {false, true}) {
        SCOPED_TRACE(offscreen ? "offscreen" : "headless");
        ASSERT_TRUE(offscreen ? pictured(dir, check, lines)
                              : oposctl(check, lines, OposctlExit::Success, 120000));
        const std::string text = joined(lines);
        EXPECT_NE(text.find("call CheckHealth rc=0 ext=0"), std::string::npos) << text;
        EXPECT_NE(text.find("value=\"Interactive HCheck: Canceled\""), std::string::npos) << text;
    }
    EXPECT_TRUE(plat::fileExists(dir + "/POS_Printer_Check_Health_Interactive-001.png"));
}

}   // namespace

// The inkjet slip printers as a person uses them: the module registered with regsvr, the logical
// devices "G9222", "G9333" and "G9666" imported with reg, devsim's model of the same name served on
// loopback, and oposctl (a process of its own) driving the printer. The person at the printer puts
// a form in once the printer waits for one and takes it away once it was ejected.
#include "posprinterlegacy/tests/SlipProcessTesting.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/opos/OposControl.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/SuiteTesting.h"
#include "testing/ModuleInstallation.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using plat::opos::OPOS_SUCCESS;

using posprinterlegacy::tests::holds;
using posprinterlegacy::tests::inked;
using posprinterlegacy::tests::kBin;
const std::string kDisplayModule = kBin + "/LineDisplayServiceL.so";

class InkjetSlipProcess : public posprinterlegacy::tests::SlipProcess {
protected:
    // The person: a form in once the printer waits for one.
    ::testing::AssertionResult FormIn()
    {
        if (!Logged("GS ( G 02 00 50 04")) return ::testing::AssertionFailure() << "no insertion mode\n" << Log();
        if (!printer->insertSlip()) return ::testing::AssertionFailure() << "the form not taken\n" << Log();
        return ::testing::AssertionSuccess();
    }
    // The person: the form taken away once ejected.
    ::testing::AssertionResult FormOut()
    {
        if (!Logged("GS ( G 02 00 55")) return ::testing::AssertionFailure() << "no ejection\n" << Log();
        if (!printer->removeSlip()) return ::testing::AssertionFailure() << "no form to take\n" << Log();
        return ::testing::AssertionSuccess();
    }
};

// A receipt line, then a form: in, a line on its front, turned over, a line on its back, out.
TEST_F(InkjetSlipProcess, TwoSidedSlipOnTheG9222)
{
    ASSERT_NO_FATAL_FAILURE(Start("G9222", "QV-G9222"));
    plat::testing::OposctlProcess app(
        kBin, {"POSPrinter", "G9222", "claim", "1000", "enable", "call", "PrintNormal", "2", "Receipt line\\n", "call",
               "BeginInsertion", "10000", "call", "EndInsertion", "call", "PrintNormal", "4", "FRONT LINE\\n", "call",
               "ChangePrintSide", "2", "call", "PrintNormal", "4", "BACK LINE\\n", "call", "BeginRemoval", "10000",
               "call", "EndRemoval", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(FormIn());
    ASSERT_TRUE(FormOut());
    const plat::testing::OposctlRun run = app.finish(120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
    printer->flushPage();
    const auto receipt = devsim::readPng(out + "/page-0001.png");
    ASSERT_TRUE(receipt) << Log();
    EXPECT_TRUE(inked(*receipt));
    const auto front = devsim::readPng(out + "/slip-0001-1.png"), back = devsim::readPng(out + "/slip-0001-2.png");
    ASSERT_TRUE(front && back) << Log();
    EXPECT_TRUE(holds(*front, "FRONT LINE")) << "the front line on the front";
    EXPECT_TRUE(holds(*back, "BACK LINE")) << "the back line on the back";
    EXPECT_FALSE(holds(*front, "BACK LINE"));
    // The insertion, its side and status, the carry; the turn to the back and its carry.
    EXPECT_TRUE(InOrder({"GS ( G 02 00 50 04", "GS ( G 02 00 51 30", "GS ( G 02 00 52 30", "GS ( G 02 00 30 04",
                         "GS ( G 02 00 20 30", "GS ( G 02 00 54 01", "GS ( G 02 00 30 44", "GS ( G 02 00 54 01"}));
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        for (const char* file : {"page-0001.png", "slip-0001-1.png", "slip-0001-2.png"})
            std::filesystem::copy_file(out + "/" + file, std::string(dir) + "/G9222-" + file,
                                       std::filesystem::copy_options::overwrite_existing);
}

// A form put in at the insertion and never taken in (no EndInsertion): the release leaves it at
// the entrance, where the printer holds it, and sends no ejection (GS ( G 55) for it.
TEST_F(InkjetSlipProcess, TheReleaseLeavesAFormAtTheEntrance)
{
    ASSERT_NO_FATAL_FAILURE(Start("G9222", "QV-G9222"));
    plat::testing::OposctlProcess app(
        kBin, {"POSPrinter", "G9222", "claim", "1000", "enable", "call", "BeginInsertion", "10000", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(FormIn());
    const plat::testing::OposctlRun run = app.finish(120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
    const std::string log = Log();
    const size_t insertion = log.find("GS ( G 02 00 50 04");
    ASSERT_NE(insertion, std::string::npos) << log;
    EXPECT_EQ(log.find("GS ( G 02 00 55", insertion), std::string::npos) << log;
}

// The OCR-B typeface by its escape; a form turned by DirectIO 121 (side index 1, the back; 2 is
// no side index); the slip's ink near its end reported with CartridgeNotify on (set while the
// printer is not enabled, as notify properties are).
TEST_F(InkjetSlipProcess, TypefaceTurnAndInkOnTheG9666)
{
    ASSERT_NO_FATAL_FAILURE(Start("G9666", "QV-G9666"));
    plat::testing::OposctlProcess app(
        kBin, {"POSPrinter", "G9666", "claim", "1000", "set", "CartridgeNotify", "1", "enable", "call", "PrintNormal",
               "2", "\\e|1fTOCR LINE\\n", "call", "BeginInsertion", "10000", "call", "EndInsertion", "call", "DirectIO",
               "121", "@1", "@s:", "call", "DirectIO", "121", "@2", "@s:", "wait-signal", "60000",
               "wait-status", "2000", "since-open", "51", "call", "BeginRemoval", "10000", "call", "EndRemoval", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(FormIn());
    ASSERT_FALSE(app.waitForLine("call DirectIO rc=106").empty());
    printer->setInk(devsim::Printer::InkStation::Slip, devsim::Printer::Ink::NearEnd);
    const bool reported = !app.waitForLine("event SOStatusUpdate status=51").empty();
    ASSERT_TRUE(app.signal(SIGUSR1));
    EXPECT_TRUE(FormOut());
    const plat::testing::OposctlRun run = app.finish(120000);
    const std::string text = run.text();
    EXPECT_TRUE(reported) << text;
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << text << Log();
    const std::vector<std::string> calls = [&] {
        std::vector<std::string> c;
        for (const std::string& l : run.lines)
            if (l.starts_with("call ") || l.starts_with("set ") || l.starts_with("wait-status")) c.push_back(l);
        return c;
    }();
    ASSERT_EQ(calls.size(), 9u) << text;
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 7u, 8u}) EXPECT_NE(calls[i].find(" rc=0 "), std::string::npos) << calls[i];
    EXPECT_TRUE(calls[5].starts_with("call DirectIO rc=106 (OPOS_E_ILLEGAL) ext=300002")) << calls[5];
    EXPECT_EQ(calls[6], "wait-status status=51") << text;
    EXPECT_TRUE(InOrder({"ESC M 61", "ESC U 01"})) << "the OCR-B font and its letter quality";
    EXPECT_TRUE(InOrder({"GS ( G 02 00 54 01", "GS ( G 02 00 30 44", "GS ( G 02 00 54 01"})) << "turned by DirectIO";
}

// DirectIO -88127 shows the setup sheet with its "PageMode" page (pictured); answered by a person
// who looks through its pages and presses OK, the sheet writes the page-mode width option to the
// device key (a page never shown writes nothing).
TEST_F(InkjetSlipProcess, PageModePageOnTheG9333)
{
    ASSERT_NO_FATAL_FAILURE(Start("G9333", "QV-G9333"));
    const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR");
    plat::testing::TempFolder shots("inkjet-sheet-shots");
    plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin, {"POSPrinter", "G9333", "claim", "1000", "enable", "call", "DirectIO", "-88127", "@1", "@s:", "release", "close"},
        60000, {"POSSUITE_SCREENSHOT_DIR=" + shots.path(), "QT_QPA_PLATFORM=offscreen"});
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
    bool pictured = false;
    for (const auto& entry : std::filesystem::directory_iterator(shots.path())) {
        pictured = pictured || entry.path().extension() == ".png";
        if (dir && entry.path().extension() == ".png")
            std::filesystem::copy_file(entry.path(), std::string(dir) + "/G9333-" + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(pictured) << run.text();

    const std::u16string key = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\G9333";
    EXPECT_FALSE(plat::regGetDword(HKEY_LOCAL_MACHINE, key, u"OptionPageModeWidth").has_value());
    run = plat::testing::runOposctl(kBin,
                                    {"POSPrinter", "G9333", "claim", "1000", "enable", "dialogs", "pages", "call",
                                     "DirectIO", "-88127", "@1", "@s:", "release", "close"},
                                    60000, {"POSSUITE_UI=headless"});
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    EXPECT_FALSE(Line(run, "dialog ").empty()) << run.text();
    plat::resetRegistry();
    EXPECT_TRUE(plat::regGetDword(HKEY_LOCAL_MACHINE, key, u"OptionPageModeWidth").has_value()) << run.text();
}

// One process, as an application holds both: the "G9666" printer and the display "LD2" that hangs
// on it (MasterDevice "POSPrinter\\G9666", the printer's port shared), whose text devsim shows.
TEST_F(InkjetSlipProcess, ADisplayOnTheG9666)
{
    ASSERT_NO_FATAL_FAILURE(Start("G9666", "QV-G9666"));
    ASSERT_TRUE(suitetest::registerModule(kDisplayModule));
    std::string reg = plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD2]\r\n"
                                   "@=\"SoTALVO.GraphicDisplay.1\"\r\n\"Port\"=\"NET:127.0.0.1:%d\"\r\n"
                                   "\"MasterDevice\"=\"POSPrinter\\\\G9666\"\r\n\"ClaimSetup\"=dword:00000000\r\n",
                                   server->port());
    // A 2 x 20 display of single-byte characters.
    for (const char* value :
         {"CapBlink", "CapBlinkRate", "CapBrightness", "CapCustomGlyph", "CapICharWait", "CapHMarquee",
          "CapReadBack", "CapReverse", "CapVMarquee", "RCEInfo"})
        reg += plat::format("\"%s\"=dword:00000001\r\n", value);
    for (const char* value : {"CapCursorType", "CapDescriptors", "CapStatisticsReporting", "CapUpdateStatistics"})
        reg += plat::format("\"%s\"=dword:00000000\r\n", value);
    reg += "\"CapCharacterSet\"=dword:0000000a\r\n\"DeviceWindows\"=dword:00000004\r\n\"DeviceRows\"=dword:00000002\r\n"
           "\"DeviceColumns\"=dword:00000014\r\n\"MaxDefCnt\"=dword:00000010\r\n"
           "\"CharacterSetListE\"=\"437,850,858,1252\"\r\n\"CustomGlyphList\"=\"20-7F\"\r\n";
    const std::string file = at("display.reg");
    ASSERT_TRUE(suitetest::importRegistry(file, reg));
    plat::resetRegistry();

    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    {
        plat::opos::ControlObject printerControl, display;
        ASSERT_EQ(printerControl.open(u"POSPrinter", u"G9666"), OPOS_SUCCESS) << printerControl.openError();
        ASSERT_EQ(printerControl.claim(1000), OPOS_SUCCESS);
        ASSERT_EQ(printerControl.setDeviceEnabled(true), OPOS_SUCCESS);
        ASSERT_EQ(display.open(u"LineDisplay", u"LD2"), OPOS_SUCCESS) << display.openError();
        ASSERT_EQ(display.claim(1000), OPOS_SUCCESS);
        EXPECT_EQ(display.setDeviceEnabled(true), OPOS_SUCCESS);
        plat::com::Variant r;
        ASSERT_EQ(display.call(u"DisplayText", std::vector<plat::com::CallArg>{u"ON THE G9666", 0}, &r), S_OK);
        EXPECT_EQ(r.lVal, OPOS_SUCCESS);
        EXPECT_TRUE(Logged("DISPLAY \"ON THE G9666")) << Log();
        EXPECT_TRUE(plat::fileExists(out + "/display.png"));
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            std::filesystem::copy_file(out + "/display.png", std::string(dir) + "/LD2-display.png",
                                       std::filesystem::copy_options::overwrite_existing);
        display.release();
        display.close();
        printerControl.release();
        printerControl.close();
    }
    CoFreeUnusedLibraries();
    CoUninitialize();
}

}   // namespace

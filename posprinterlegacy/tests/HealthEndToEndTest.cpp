// CheckHealth and the DirectIO commands as an application reaches them: the test build of the
// module registered with regsvr, the logical device imported with reg, oposctl driving it against
// the devsim program's RC-80T over loopback TCP (each a process of its own).
#include "outside/FirmwareLib2/FirmwareFile.h"
#include "outside/devsim/Printer.h"
#include "platform/opos/OposConstants.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/DevsimProgram.h"
#include "testing/ModuleInstallation.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the whole printer stack once for each test and judges it from outside by two records: the
// lines oposctl prints and the command log devsim writes. The fixture starts devsim, registers the
// modules and imports device L1 with devsim's port, in that order. A test then hands its actions
// to the fixture, which wraps them between open and close, and compares return codes, events and
// health texts with what reached the printer. Devsim and its folder serve all the runs of one
// test, so the log of a later run follows on from the earlier ones.
const std::string kBin = POS_BIN_DIR;

class HealthEndToEnd : public suitetest::ModuleInstallation {
protected:
    void SetUp() override
    {
        ModuleInstallation::SetUp();
        // Devsim has to be up first, because the port it listens on is written into the device's
        // Port value below.
        ASSERT_TRUE(devsim.start("RC80T", folder.path()));
        ASSERT_TRUE(suitetest::registerModule(kBin + "/PrinterServiceL.so"));
        ASSERT_TRUE(suitetest::registerModule(kBin + "/tests/family/PrinterServiceL.so"));
        // The DeviceName set here comes back in the external check's page, where a test looks for
        // it, so the two must change together.
        ASSERT_TRUE(suitetest::importRegistry(
            at("device.reg"),
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1]\r\n"
                         "@=\"SOTALVO.POSPrinter.1\"\r\n\"DeviceName\"=\"QV-C943M\"\r\n"
                         "\"InternalVersion\"=dword:001e8480\r\n\"Port\"=\"NET:127.0.0.1:%d\"\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n"
                         "\"PeekRange\"=dword:00000000\r\n",
                         devsim.port)));
    }
    // oposctl on L1: claimed and enabled, the actions, released and closed.
    plat::testing::OposctlRun run(std::vector<std::string> actions, const std::vector<std::string>& environment = {})
    {
        // The actions land between enable and release, so a test passes only its own steps and
        // finds the device claimed and enabled.
        std::vector<std::string> args = {"POSPrinter", "L1", "claim", "1000", "enable"};
        args.insert(args.end(), actions.begin(), actions.end());
        args.insert(args.end(), {"release", "close"});
        return plat::testing::runOposctl(kBin, args, 60000, environment);
    }
    static std::string line(const plat::testing::OposctlRun& r, const std::string& start)
    {
        for (const std::string& l : r.lines)
            if (l.rfind(start, 0) == 0) return l;
        return "";
    }
    // The file is read afresh at each call, so it shows what devsim has logged so far. A missing
    // file gives an empty text, and a search in it then fails the test with a message.
    std::string commands() { return plat::readFile(folder.path() + "/commands.log").value_or(""); }

    // Declared before devsim, so it is destroyed after it: members go in reverse order, and the
    // folder outlives the object whose program writes there.
    plat::testing::TempFolder folder{"legacy-health"};
    suitetest::DevsimProgram devsim;
};

TEST_F(HealthEndToEnd, CheckHealthInternalAndExternalOnDevsim)
{
    const plat::testing::OposctlRun r =
        run({"call", "CheckHealth", "1", "get", "CheckHealthText", "call", "CheckHealth", "2", "get", "CheckHealthText"});
    EXPECT_TRUE(plat::testing::endedWith(r, plat::testing::OposctlExit::Success)) << r.text();
    EXPECT_NE(r.text().find("get CheckHealthText value=\"Internal HCheck: Complete\""), std::string::npos) << r.text();
    EXPECT_NE(r.text().find("get CheckHealthText value=\"External HCheck: Complete\""), std::string::npos) << r.text();
    const std::string log = commands();
    // The searches below start at this title, so that an equal text logged earlier cannot satisfy
    // them.
    const size_t title = log.find("External HCheck !!");
    ASSERT_NE(title, std::string::npos) << log;
    for (const char* text : {"TALVO OPOS RXK", "ServiceObjectVersion = ", "DeviceName = QV-C943M"})
        EXPECT_NE(log.find(text, title), std::string::npos) << text << "\n" << log;
    EXPECT_NE(log.find("ESC d 02", title), std::string::npos) << log;
}

// The dialog pictured: receipt enabled, journal and slip disabled (the RC-80T has neither).
TEST_F(HealthEndToEnd, TheInteractiveDialogPicturedOnDevsim)
{
    // Optional: without the variable the pictures are still checked, only not copied out.
    const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR");
    // A new folder for this run alone, so a .png found in it was made by this run.
    plat::testing::TempFolder shots("legacy-health-shots");
    const plat::testing::OposctlRun r =
        run({"dialogs", "ok", "call", "CheckHealth", "3", "get", "CheckHealthText"},
            {"POSSUITE_SCREENSHOT_DIR=" + shots.path(), "QT_QPA_PLATFORM=offscreen"});
    EXPECT_TRUE(plat::testing::endedWith(r, plat::testing::OposctlExit::Success)) << r.text();
    // Here the check ends as Canceled, while the headless run in the next test reaches Complete.
    EXPECT_NE(r.text().find("Interactive HCheck: Canceled"), std::string::npos) << r.text();
    bool pictured = false;
    for (const auto& entry : std::filesystem::directory_iterator(shots.path())) {
        pictured = pictured || entry.path().extension() == ".png";
        if (dir && entry.path().extension() == ".png")
            std::filesystem::copy_file(entry.path(), std::string(dir) + "/legacy-" + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(pictured) << r.text();
}

// Nobody sees the dialog: "dialogs ok" answers as a person would, Start (the default button) and
// then Close; the check prints its page on the receipt.
TEST_F(HealthEndToEnd, TheInteractiveCheckStartedAndClosedHeadless)
{
    const plat::testing::OposctlRun r =
        run({"dialogs", "ok", "call", "CheckHealth", "3", "get", "CheckHealthText"}, {"POSSUITE_UI=headless"});
    EXPECT_TRUE(plat::testing::endedWith(r, plat::testing::OposctlExit::Success)) << r.text();
    EXPECT_NE(r.text().find("get CheckHealthText value=\"Interactive HCheck: Complete\""), std::string::npos)
        << r.text();
    EXPECT_NE(commands().find("Interactive HCheck !!"), std::string::npos) << commands();
}

TEST_F(HealthEndToEnd, DirectIoCommandsOnDevsim)
{
    const plat::testing::OposctlRun r =
        run({"call", "DirectIO", "-88127", "@0", "@s:", "call", "DirectIO", "999", "@0", "@s:", "call", "DirectIO",
             "200", "@0", "@s:", "call", "DirectIO", "150", "@50", "@s:", "call", "DirectIO", "1001", "@1000", "@s:"});
    // StepFailed is the right end here, since two of the five calls are meant to be refused. The
    // calls after a refused one still run, as the count below proves.
    EXPECT_TRUE(plat::testing::endedWith(r, plat::testing::OposctlExit::StepFailed)) << r.text();
    const std::vector<std::string> calls = [&] {
        std::vector<std::string> c;
        for (const std::string& l : r.lines)
            if (l.rfind("call DirectIO", 0) == 0) c.push_back(l);
        return c;
    }();
    // Fatal, because the checks below index the calls by their order on the command line.
    ASSERT_EQ(calls.size(), 5u) << r.text();
    // The 0 passed in comes back as 1.
    EXPECT_NE(calls[0].find("rc=0 ext=0 arg2=1"), std::string::npos) << calls[0];
    // Both refusals carry the same result code; only the extended code tells command 999 (10006)
    // from command 200 (10009).
    EXPECT_NE(calls[1].find("rc=106 (OPOS_E_ILLEGAL) ext=10006"), std::string::npos) << calls[1];
    EXPECT_NE(calls[2].find("rc=106 (OPOS_E_ILLEGAL) ext=10009"), std::string::npos) << calls[2];
    // devsim answers the process-id request at once (a printer that does not: 112 after 200 ms).
    EXPECT_NE(calls[3].find("rc=0 "), std::string::npos) << calls[3];
    // The call asks for 1000 and succeeds although the pulse is cut: both time bytes are logged as
    // FF, the most one byte holds.
    EXPECT_NE(calls[4].find("rc=0 "), std::string::npos) << calls[4];
    // The kick with the longest pulse: 510 ms is 255 units of 2 ms.
    EXPECT_NE(commands().find("ESC p 01 FF FF"), std::string::npos) << commands();
}

// With FirmwareLib.so beside the module: the compare, an update seen through its status updates to
// 2200 and the printer's new text, and a file for another model refused.
TEST_F(HealthEndToEnd, FirmwareCompareAndUpdateOnDevsim)
{
    const std::string update = at("update.fw"), other = at("other.fw");
    // The model name must be the one devsim plays. The 70000 bytes of content are more than a
    // 16-bit length can count.
    ASSERT_TRUE(plat::writeFileAtomic(update, firmwarelib::buildFirmwareFile({"RC-80T", "9.10 TLV", std::string(70000, 'Z')})));
    ASSERT_TRUE(plat::writeFileAtomic(other, firmwarelib::buildFirmwareFile({"RC-58M", "9.10 TLV", "x"})));
    // The second compare must follow the wait, or it could ask the printer before the update is
    // over. The wait also lists end states other than 2200, so an update that fails ends it
    // without using up the 60 seconds.
    plat::testing::OposctlRun r = run({"call", "CompareFirmwareVersion", update, "@0", "call", "UpdateFirmware", update,
                                       "wait-status", "60000", "since-open", "2200", "2201", "2204", "2205", "call",
                                       "CompareFirmwareVersion", update, "@0"});
    EXPECT_TRUE(plat::testing::endedWith(r, plat::testing::OposctlExit::Success)) << r.text();
    const std::string text = r.text();
    const size_t first = text.find("call CompareFirmwareVersion rc=0 ext=0 arg2=" +
                                   std::to_string(plat::opos::OPOS_CFV_FIRMWARE_NEWER));
    EXPECT_NE(first, std::string::npos) << text;
    // The open-ended 21 matches a progress status from 2100 to 2199, but not the final 2200.
    EXPECT_NE(text.find("event SOStatusUpdate status=21"), std::string::npos) << text;
    EXPECT_NE(text.find("wait-status status=2200"), std::string::npos) << text;
    // The first compare answered NEWER, so SAME can only come from the second.
    EXPECT_NE(text.find("call CompareFirmwareVersion rc=0 ext=0 arg2=" + std::to_string(plat::opos::OPOS_CFV_FIRMWARE_SAME)),
              std::string::npos)
        << text;

    r = run({"call", "UpdateFirmware", other, "wait-status", "60000", "since-open", "2200", "2201", "2204", "2205"});
    // The refusal arrives as an error event, not as the call's own result. 114 is OPOS_E_EXTENDED,
    // which leaves the reason to the extended code, 281.
    EXPECT_NE(r.text().find("event SOError rc=114 ext=281"), std::string::npos) << r.text();
    // 2201 ends this wait, where the good file's run ended on 2200.
    EXPECT_NE(r.text().find("wait-status status=2201"), std::string::npos) << r.text();
}

}   // namespace

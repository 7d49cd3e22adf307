// The legacy module as an installation uses it: registered with regsvr, logical devices set up
// with reg import, opened by the control-object tool oposctl (each a process of its own). No model
// family is built into the module yet: every device name ends its open in the family selection.
// The test build prints the first receipt on the devsim program, over loopback TCP and over its
// pseudo-terminal as "COM7".
#include "testing/DevsimProgram.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/tests/PageSymbols.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "posshared/statistics/tests/StatisticsTesting.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "testing/ModuleInstallation.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace plat::opos;
using suitetest::DevsimProgram;
using suitetest::occurrences;
using suitetest::pageRowOf;

namespace {

using suitetest::turnedRight;

const std::string kBin = POS_BIN_DIR;
const std::string kModule = kBin + "/PrinterServiceL.so";
constexpr CLSID kClassId = plat::com::guid("{C3336DB4-C177-4E58-B4E5-329DAFBBB8C7}");

const char kDevices[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1]\r\n"
    "@=\"SOTALVO.POSPrinter.1\"\r\n"
    "\"DeviceName\"=\"QV-C943M\"\r\n"
    "\"Port\"=\"NET:127.0.0.1:9100\"\r\n"
    "\"InternalVersion\"=dword:001e8480\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Other]\r\n"
    "@=\"SOTALVO.POSPrinter.1\"\r\n"
    "\"DeviceName\"=\"RC-80T\"\r\n"
    "\"Port\"=\"NET:127.0.0.1:9100\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\NoName]\r\n"
    "@=\"SOTALVO.POSPrinter.1\"\r\n"
    "\"Port\"=\"NET:127.0.0.1:9100\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\NewerVersion]\r\n"
    "@=\"SOTALVO.POSPrinter.1\"\r\n"
    "\"DeviceName\"=\"QV-C943M\"\r\n"
    "\"Port\"=\"NET:127.0.0.1:9100\"\r\n"
    "\"InternalVersion\"=dword:001e8481\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n"
    "\"PeekRange\"=dword:00000000\r\n";

// A 100 x 40 1-bit picture written to folder/logo.bmp: a chequer of 5-dot squares with a full top
// row, the right ten columns empty, so that a turned or mirrored picture does not match. dots: the
// picture as the test build prints it, each pixel 2 x 2 dots. Empty when it cannot be written.
std::string writeChequer(const std::string& folder, devsim::Bitmap& dots)
{
    const int w = 100, h = 40, rowBytes = 16;
    dots.width = 2 * w;
    dots.height = 2 * h;
    dots.dots.assign(static_cast<size_t>(4 * w * h), 0);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rowBytes * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w - 10; ++x)
            if ((x / 5 + y / 5) % 2 == 0 || y == 0) {
                for (int d = 0; d < 4; ++d)
                    dots.dots[static_cast<size_t>((2 * y + d / 2) * 2 * w + 2 * x + d % 2)] = 1;
                pixels[static_cast<size_t>((h - 1 - y) * rowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
    const std::vector<std::uint8_t> file = printerkit::testing::bmp(w, h, 1, 0, {0xFFFFFF, 0x000000}, pixels);
    const std::string path = folder + "/logo.bmp";
    return plat::writeFileAtomic(path, std::string(file.begin(), file.end())) ? path : std::string();
}

// A picture turned a half.
devsim::Bitmap halfTurned(const devsim::Bitmap& b)
{
    devsim::Bitmap t = b;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            t.dots[static_cast<size_t>(y) * b.width + x] = b.at(b.width - 1 - x, b.height - 1 - y);
    return t;
}

// The column where the picture's dots stand on the page in the given row, -1 when nowhere.
int pageColumnAt(const devsim::Bitmap& page, const devsim::Bitmap& picture, int y0)
{
    if (y0 < 0 || y0 + picture.height > page.height) return -1;
    for (int left = 0; left + picture.width <= page.width; ++left) {
        bool same = true;
        for (int y = 0; y < picture.height && same; ++y)
            for (int x = 0; x < picture.width && same; ++x)
                same = (page.at(left + x, y0 + y) != 0) == (picture.at(x, y) != 0);
        if (same) return left;
    }
    return -1;
}

class EndToEnd : public suitetest::ModuleInstallation {
protected:
    void SetUp() override
    {
        ModuleInstallation::SetUp();
        install(kModule, kDevices);
    }
    // The test build registered, and logical device `name` (a QV-C943M) on the devsim served at `port`.
    void installTestBuild(const std::string& name, int port)
    {
        ASSERT_TRUE(suitetest::registerModule(kBin + "/tests/family/PrinterServiceL.so"));
        import(name, plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                                  "@=\"SOTALVO.POSPrinter.1\"\r\n\"DeviceName\"=\"QV-C943M\"\r\n"
                                  "\"InternalVersion\"=dword:001e8480\r\n\"Port\"=\"NET:127.0.0.1:%d\"\r\n",
                                  name.c_str(), port));
    }
};

TEST_F(EndToEnd, RegistrationRecordsTheClass)
{
    suitetest::expectRegisteredClass(u"SOTALVO.POSPrinter.1", kModule, &kClassId);
}

// The module's face: the four entries and GetObj, which makes a common control, not yet
// initialised, for a service object (none here).
TEST(ModuleExport, TheEntriesAndGetObj)
{
    HMODULE m = plat::loadModule(kModule);
    ASSERT_NE(m, nullptr) << plat::lastModuleError();
    for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer", "GetObj"})
        EXPECT_NE(GetProcAddress(m, name), nullptr) << name;
    suitetest::expectGetObjMakesAControl(m);
    FreeLibrary(m);
}

TEST_F(EndToEnd, OpenFailuresThroughTheControlObject)
{
    const struct {
        const char* device;
        std::string openLine;
    } cases[] = {
        // No step of the cascade knows the name.
        {"Other", plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_FAILEDOPEN)",
                               OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN)},
        {"NoName", plat::format("open rc=%d (OPOS_E_NOEXIST) ext=0 openresult=%d (OPOS_OR_CONFIG)",
                                OPOS_E_NOEXIST, OPOS_OR_CONFIG)},
    };
    for (const auto& c : cases) {
        plat::testing::OposctlRun run =
            plat::testing::runOposctl(kBin, {"POSPrinter", c.device, "claim", "1000", "release", "close"}, 20000);
        EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::NotOpened)) << c.device;
        ASSERT_FALSE(run.lines.empty()) << c.device;
        // The codes; the reason after them is the failure reasons' test's.
        EXPECT_EQ(run.lines[0].substr(0, run.lines[0].find(" reason=")), c.openLine) << c.device;
    }
    // The C943 family opens; with no printer on its port the claim is what fails.
    plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, {"POSPrinter", "L1", "close"}, 20000);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines[0], "open rc=0 ext=0 openresult=0") << run.text();
}

// The test build, whose C943 creator makes the common control: its open step runs.
TEST_F(EndToEnd, TheControlsOpenStepThroughTheTestBuild)
{
    ASSERT_TRUE(suitetest::registerModule(kBin + "/tests/family/PrinterServiceL.so"));
    // The control object shows the extended code the service object held when its open failed; the
    // service object's own answer is read through the runtime as well.
    plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, {"POSPrinter", "NewerVersion", "close"}, 20000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::NotOpened));
    ASSERT_FALSE(run.lines.empty());
    // The codes; the reason after them is the failure reasons' test's.
    EXPECT_EQ(run.lines[0].substr(0, run.lines[0].find(" reason=")),
              plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=%d (OPOS_EX_IMAGE_NOT_FOUND) openresult=%d (OPOS_OR_CONFIG)",
                           OPOS_E_NOSERVICE, OPOS_EX_IMAGE_NOT_FOUND, OPOS_OR_CONFIG));
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    {
        plat::com::ComPtr<IDispatch> so;
        ASSERT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, so.putVoid()), S_OK)
            << plat::com::lastCreateError();
        auto call = [&](const char16_t* name, std::initializer_list<plat::com::CallArg> args) {
            plat::com::Variant r;
            EXPECT_EQ(plat::com::invokeByName(so.get(), name, args, &r), S_OK) << plat::toUtf8(name);
            return r.asLong();
        };
        EXPECT_EQ(call(u"OpenService", {u"POSPrinter", u"NewerVersion", static_cast<IDispatch*>(nullptr)}),
                  OPOS_E_NOSERVICE);
        EXPECT_EQ(call(u"GetOpenResult", {}), OPOS_OR_CONFIG);
        EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_ResultCodeExtended}), OPOS_EX_IMAGE_NOT_FOUND);
        EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_ServiceObjectVersion}), 1011000);
    }
    CoFreeUnusedLibraries();
    CoUninitialize();

    run = plat::testing::runOposctl(kBin, {"POSPrinter", "L1", "get", "ServiceObjectVersion", "close"}, 20000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
    ASSERT_GE(run.lines.size(), 3u) << run.text();
    EXPECT_EQ(run.lines[0], "open rc=0 ext=0 openresult=0") << run.text();
    EXPECT_NE(run.text().find("1011000"), std::string::npos) << run.text();
    EXPECT_EQ(run.lines.back(), "close rc=0 ext=0") << run.text();
}

// The application's property calls reach the model's store: the receipt's characters per line
// pick an entry of its list, a value beyond the list or an unlisted character set is refused.
TEST_F(EndToEnd, PropertiesThroughTheControlObjectReachTheStore)
{
    plat::testing::TempFolder folder("legacy-properties");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Props", devsim.port));
    // The station values need the enabled device, a printer-wide value is written without the
    // claim (FlagWhenIdle goes back to 0: no idle status at the enable); PowerState shows 2000 while PowerNotify is 0.
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Props", "get", "RecLineChars", "set", "FlagWhenIdle", "1", "get", "FlagWhenIdle", "set",
         "FlagWhenIdle", "0", "claim", "1000", "enable", "get", "PowerState", "get",
         "RecLineChars", "get", "RecLineCharsList", "set", "RecLineChars", "50", "get", "RecLineChars", "set",
         "RecLineChars", "65", "get", "RecLineChars", "set", "CharacterSet", "932", "get", "CharacterSet", "release",
         "close"},
        60000);
    const std::vector<std::string> expected = {
        "open rc=0 ext=0 openresult=0",
        "get RecLineChars value=0",
        "set FlagWhenIdle rc=0 ext=0",
        "get FlagWhenIdle value=1",
        "set FlagWhenIdle rc=0 ext=0",
        "claim rc=0",
        "enable rc=0",
        "get PowerState value=2000",
        "get RecLineChars value=48",
        "get RecLineCharsList value=\"48,64\"",
        "set RecLineChars rc=0 ext=0",
        "get RecLineChars value=64",
        "set RecLineChars rc=106 (OPOS_E_ILLEGAL) ext=10005",
        "get RecLineChars value=64",
        "set CharacterSet rc=106 (OPOS_E_ILLEGAL) ext=10005",
        "get CharacterSet value=437",
        "release rc=0",
        "close rc=0 ext=0",
    };
    // The printer's own status reports (the cover closed once enabled) come when they come.
    std::vector<std::string> calls;
    for (const std::string& l : run.lines)
        if (l.rfind("event ", 0) != 0) calls.push_back(l);
    ASSERT_GE(calls.size(), expected.size()) << run.text();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(calls[i].substr(0, expected[i].size()), expected[i]) << run.text();
}

// The first receipt as a person prints it: two lines and a cut on devsim's RC-80T, each output
// followed by the process-ID request whose reply ends its wait; by TCP and by "COM7", and with the
// enable through the shared-use preparation.
// What commands.log holds after the claim's or the enable's set-up: from behind the set-up's own
// completion request (process id FFFF after the margin) on; the whole log when it has none.
std::string afterSetUp(const std::string& commands)
{
    const std::string completion = "GS ( H 06 00 30 30 46 46 46 46";
    const size_t margin = commands.find("GS L 00 00");
    if (margin == std::string::npos) return commands;
    const size_t at = commands.find(completion, margin);
    return at == std::string::npos ? commands : commands.substr(at + completion.size());
}

TEST_F(EndToEnd, TheFirstReceiptOnDevsim)
{
    ASSERT_TRUE(suitetest::registerModule(kBin + "/tests/family/PrinterServiceL.so"));
    // ClaimSetup 0: no set-up at the claim, the enable hands the device to the shared-use
    // preparation.
    const struct {
        const char* name;
        bool pty;
        int claimSetup;
    } rows[] = {{"Net", false, 1}, {"Com7", true, 1}, {"Shared", false, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        plat::testing::TempFolder folder(std::string("legacy-first-receipt-") + row.name);
        DevsimProgram devsim;
        ASSERT_TRUE(row.pty ? devsim.startOnTerminal("RC80T", folder.path())
                            : devsim.start("RC80T", folder.path()));
        std::string device = plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                                          "@=\"SOTALVO.POSPrinter.1\"\r\n\"DeviceName\"=\"QV-C943M\"\r\n"
                                          "\"InternalVersion\"=dword:001e8480\r\n",
                                          row.name);
        if (row.pty)
            device = plat::format("[HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM]\r\n\"%s\"=\"COM7\"\r\n\r\n",
                                  devsim.terminal.c_str()) +
                     device + "\"Port\"=\"COM7\"\r\n\"BaudRate\"=dword:00000006\r\n\"BitLength\"=dword:00000001\r\n";
        else
            device += plat::format("\"Port\"=\"NET:127.0.0.1:%d\"\r\n", devsim.port);
        if (row.claimSetup == 0) device += "\"ClaimSetup\"=dword:00000000\r\n";
        import(row.name, device);

        const plat::testing::OposctlRun run = plat::testing::runOposctl(
            kBin,
            {"POSPrinter", row.name, "claim", "1000", "enable", "call", "PrintNormal", "2",
             "Receipt line 1\\nTOTAL 12.34\\n", "call", "CutPaper", "90", "release", "close"},
            60000);
        EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
        size_t results = 0;
        for (const std::string& l : run.lines) {
            if (l.find(" rc=") == std::string::npos) continue;
            ++results;
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }
        EXPECT_EQ(results, 7u) << run.text();

        const std::string commands = afterSetUp(plat::readFile(folder.path() + "/commands.log").value_or(""));
        // The process-ID request after the text and after the cut, the cut GS V.
        EXPECT_EQ(occurrences(commands, "GS ( H"), 2u) << commands;
        EXPECT_LT(commands.find("TOTAL 12.34"), commands.find("GS V")) << commands;
        EXPECT_LT(commands.find("GS V"), commands.rfind("GS ( H")) << commands;
        // The receipt's settings in full before the first output (code table, font, the spacing of
        // 30 dots), and nothing of them again before the cut, where nothing changed (the font
        // after the text is the text's own return to normal characters).
        const std::string beforeText = commands.substr(0, commands.find("Receipt line 1"));
        for (const char* setting : {"ESC t 00", "ESC ! 00", "ESC 3 3C"})
            EXPECT_EQ(occurrences(beforeText, setting), 1u) << setting << "\n" << commands;
        for (const char* setting : {"ESC t 00", "ESC 3 3C"})
            EXPECT_EQ(occurrences(commands, setting), 1u) << setting << "\n" << commands;
        const auto page = devsim::readPng(folder.path() + "/page-0001.png");
        ASSERT_TRUE(page) << "the cut ends the page\n" << commands;
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(*page, plat::format("%s/legacy-first-receipt-%s.png", dir, row.name));
        const int first = pageRowOf(*page, devsim::renderTextLine("Receipt line 1"));
        EXPECT_GE(first, 0) << commands;
        EXPECT_GT(pageRowOf(*page, devsim::renderTextLine("TOTAL 12.34")), first) << commands;
    }
}

// What the printer is sent before the application's first output, in order: the initialisation
// (the 64 zero bytes ahead of it are no command), then the set-up. With ClaimSetup 0 the enable
// hands the printer to the shared-use preparation, which sends the same set-up after asking the
// printer for its automatic status.
TEST_F(EndToEnd, TheInitialisationAndSetUpOnDevsim)
{
    ASSERT_TRUE(suitetest::registerModule(kBin + "/tests/family/PrinterServiceL.so"));
    // The shared-use preparation asks for the automatic status instead of the initialisation.
    const std::vector<std::string> claimInit = {"ESC = 01", "DLE ENQ 02", "GS a FF", "ESC c 4 FC", "ESC c 3 00"};
    const std::vector<std::string> enableInit = {"ESC = 01", "GS a FF"};
    const std::vector<std::string> setup = {"ESC = 01", "ESC a 00", "GS L 00 00"};
    const struct {
        const char* name;
        int claimSetup;
    } rows[] = {{"AtClaim", 1}, {"AtEnable", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        plat::testing::TempFolder folder(std::string("legacy-setup-") + row.name);
        DevsimProgram devsim;
        ASSERT_TRUE(devsim.start("RC80T", folder.path()));
        std::string device = plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                                          "@=\"SOTALVO.POSPrinter.1\"\r\n\"DeviceName\"=\"QV-C943M\"\r\n"
                                          "\"InternalVersion\"=dword:001e8480\r\n\"Port\"=\"NET:127.0.0.1:%d\"\r\n",
                                          row.name, devsim.port);
        if (row.claimSetup == 0) device += "\"ClaimSetup\"=dword:00000000\r\n";
        import(row.name, device);
        const plat::testing::OposctlRun run = plat::testing::runOposctl(
            kBin, {"POSPrinter", row.name, "claim", "1000", "enable", "release", "close"}, 60000);
        EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
        const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
        // Each expected command after the one before it.
        size_t at = 0;
        for (const std::vector<std::string>* part : {row.claimSetup == 1 ? &claimInit : &enableInit, &setup})
            for (const std::string& command : *part) {
                const size_t found = commands.find(command, at);
                ASSERT_NE(found, std::string::npos) << command << " after offset " << at << "\n" << commands;
                at = found + command.size();
            }
        if (row.claimSetup == 1) {
            EXPECT_EQ(occurrences(commands, "GS a FF"), 1u) << "the claim's initialisation asked already\n" << commands;
        }
    }
}

// A receipt with escape sequences as the application writes them: the title centred (the service
// places it with ESC $, the receipt's alignment method being 3) and bold, a double-wide line, a
// tab stop and three line feeds, each where devsim draws it; the station's settings in full before
// the first output and none of them again for the cut.
TEST_F(EndToEnd, EscapeSequencesOnDevsim)
{
    plat::testing::TempFolder folder("legacy-escapes");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("L1", devsim.port));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "L1", "claim", "1000", "enable", "call", "PrintNormal", "2",
         "\\e|cA\\e|bCTITLE\\n\\e|N\\e|2CWIDE\\nItem\\t1.00\\n\\e|3lFend\\n", "call", "CutPaper", "100",
         "release", "close"},
        60000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    for (const std::string& l : run.lines)
        if (l.find(" rc=") != std::string::npos) {
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }

    const std::string commands = afterSetUp(plat::readFile(folder.path() + "/commands.log").value_or(""));
    const size_t text = commands.find("TEXT \"TITLE\"");
    ASSERT_NE(text, std::string::npos) << commands;
    const std::string before = commands.substr(0, text), after = commands.substr(text);
    // Code table, international set, font, spacing, justification: all before, none again.
    for (const char* setting : {"ESC t 00", "ESC R 00", "ESC ! 00", "ESC 3 3C", "ESC a 00"}) {
        EXPECT_EQ(occurrences(before, setting), 1u) << setting << "\n" << commands;
        if (std::string(setting) != "ESC ! 00") {
            EXPECT_EQ(occurrences(after, setting), 0u) << setting << "\n" << commands;
        }
    }
    EXPECT_NE(before.find("ESC E 31"), std::string::npos) << commands;
    EXPECT_NE(before.find("ESC $"), std::string::npos) << commands;
    EXPECT_NE(after.find("ESC d 03"), std::string::npos) << commands;

    const auto page = devsim::readPng(folder.path() + "/page-0001.png");
    ASSERT_TRUE(page) << "the cut ends the page\n" << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/legacy-escapes.png", dir));
    // Each line where it stands: the bold title centred in the 576 dots, then double width up to
    // the end (nothing turns it off before): the wide line and the item at the left, the amount
    // at the tab stop after eight (wide) characters, "end" three line feeds below the item's line.
    const int title =
        pageRowOf(*page, devsim::renderTextLine("TITLE", 1, 1, devsim::Emphasis::On), (576 - 5 * 12) / 2);
    const int wide = pageRowOf(*page, devsim::renderTextLine("WIDE", 2, 1), 0);
    const int item = pageRowOf(*page, devsim::renderTextLine("Item", 2, 1), 0);
    const int amount = pageRowOf(*page, devsim::renderTextLine("1.00", 2, 1), 8 * 24);
    const int end = pageRowOf(*page, devsim::renderTextLine("end", 2, 1), 0);
    EXPECT_GE(title, 0) << commands;
    EXPECT_GT(wide, title) << commands;
    EXPECT_GT(item, wide) << commands;
    EXPECT_EQ(amount, item) << commands;
    // The item's line feed advances a line; the three line feeds (ESC d 03 above) add theirs.
    EXPECT_GT(end - item, item - wide) << commands;
}

// Asynchronous outputs as an application makes them: each PrintNormal answers at once, the worker
// sends the jobs in order and each one's end arrives as its output-complete event (after the
// enable's report of the closed cover and the paper there, the printer's first automatic status).
TEST_F(EndToEnd, AsynchronousOutputsOnDevsim)
{
    plat::testing::TempFolder folder("legacy-async");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Async", devsim.port));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Async", "claim", "1000", "enable", "set", "AsyncMode", "1", "call", "PrintNormal", "2",
         "Async A\\n", "call", "PrintNormal", "2", "Async B\\n", "wait-events", "20000", "4", "release", "close"},
        60000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    const std::string text = run.text();
    const size_t first = text.find("event SOOutputComplete id=1");
    const size_t second = text.find("event SOOutputComplete id=2");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second) << text;
    EXPECT_NE(text.find("event SOStatusUpdate status=12"), std::string::npos) << text;
    EXPECT_NE(text.find("event SOStatusUpdate status=26"), std::string::npos) << "the paper there\n" << text;
    EXPECT_NE(text.find("wait-events events=4"), std::string::npos) << text;
    const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
    EXPECT_LT(commands.find("Async A"), commands.find("Async B")) << commands;
    EXPECT_NE(commands.find("Async B"), std::string::npos) << commands;
}

// A receipt transaction as an application prints it: what it collected goes out as one output at its end
// (the settings, both texts and the cut, then one process-ID request); the refused calls on the
// way change nothing.
TEST_F(EndToEnd, ATransactionOnDevsim)
{
    plat::testing::TempFolder folder("legacy-transaction");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Tx", devsim.port));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Tx", "claim", "1000", "enable", "call", "TransactionPrint", "2", "11", "call", "TransactionPrint",
         "2", "11", "call", "PrintNormal", "2", "First text\\n", "call", "PrintNormal", "2", "Second text\\n", "call",
         "CutPaper", "101", "call", "CutPaper", "-1", "call", "CutPaper", "0", "call", "TransactionPrint", "2", "13",
         "call", "TransactionPrint", "1", "11", "call", "CutPaper", "90", "call", "TransactionPrint", "2", "12", "call",
         "TransactionPrint", "2", "12", "release", "close"},
        60000);
    std::vector<std::string> calls;
    for (const std::string& l : run.lines)
        if (l.rfind("call ", 0) == 0) calls.push_back(l);
    const std::vector<std::string> expected = {
        "call TransactionPrint rc=0 ext=0",   "call TransactionPrint rc=0 ext=0",   "call PrintNormal rc=0 ext=0",
        "call PrintNormal rc=0 ext=0",        "call CutPaper rc=106 (OPOS_E_ILLEGAL) ext=300001",
        "call CutPaper rc=106 (OPOS_E_ILLEGAL) ext=300001", "call CutPaper rc=0 ext=0",
        "call TransactionPrint rc=106 (OPOS_E_ILLEGAL) ext=300002",
        "call TransactionPrint rc=106 (OPOS_E_ILLEGAL) ext=100002", "call CutPaper rc=0 ext=0",
        "call TransactionPrint rc=0 ext=0",   "call TransactionPrint rc=0 ext=0",
    };
    ASSERT_EQ(calls.size(), expected.size()) << run.text();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(calls[i].substr(0, expected[i].size()), expected[i]) << run.text();
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << run.text();
    EXPECT_NE(run.text().find("release rc=0"), std::string::npos) << run.text();

    const std::string commands = afterSetUp(plat::readFile(folder.path() + "/commands.log").value_or(""));
    EXPECT_EQ(occurrences(commands, "GS ( H"), 1u) << "one output\n" << commands;
    EXPECT_EQ(occurrences(commands, "GS V"), 1u) << commands;
    const size_t one = commands.find("First text"), two = commands.find("Second text"), cut = commands.find("GS V");
    ASSERT_NE(one, std::string::npos) << commands;
    EXPECT_LT(commands.find("ESC 3 3C"), one) << commands;
    EXPECT_LT(one, two) << commands;
    EXPECT_LT(two, cut) << commands;
    EXPECT_LT(cut, commands.find("GS ( H")) << commands;
}

}   // namespace

// The print methods as an application calls them on the test family (no journal): a validation
// that sends nothing, the two-station printing refused for the missing journal and for a value of
// no two stations; queued outputs, and with FlagWhenIdle the idle status once the worker is done.
TEST_F(EndToEnd, PrintMethodsOnDevsim)
{
    plat::testing::TempFolder folder("legacy-print-methods");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Methods", devsim.port));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Methods", "claim", "1000", "enable", "call", "ValidateData", "2", "\\e|2C", "call",
         "PrintTwoNormal", "3", "Left", "Right", "call", "PrintTwoNormal", "7", "Left", "Right", "set", "AsyncMode",
         "1", "call", "PrintNormal", "2", "Async A\\n", "call", "PrintNormal", "2", "Async B\\n", "set",
         "FlagWhenIdle", "1", "wait-events", "20000", "5", "release", "close"},
        60000);
    std::vector<std::string> calls;
    for (const std::string& l : run.lines)
        if (l.rfind("call ", 0) == 0) calls.push_back(l);
    const std::vector<std::string> expected = {
        "call ValidateData rc=0 ext=0",
        "call PrintTwoNormal rc=106 (OPOS_E_ILLEGAL) ext=100002",
        "call PrintTwoNormal rc=106 (OPOS_E_ILLEGAL) ext=300001",
        "call PrintNormal rc=0 ext=0",
        "call PrintNormal rc=0 ext=0",
    };
    ASSERT_EQ(calls.size(), expected.size()) << run.text();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(calls[i].substr(0, expected[i].size()), expected[i]) << run.text();
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << run.text();
    EXPECT_NE(run.text().find("release rc=0"), std::string::npos) << run.text();
    const std::string text = run.text();
    const size_t second = text.find("event SOOutputComplete id=2"), idle = text.find("event SOStatusUpdate status=1001");
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(idle, std::string::npos) << text;
    EXPECT_LT(second, idle) << text;
    const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
    EXPECT_EQ(commands.find("Left"), std::string::npos) << "nothing of the refused calls\n" << commands;
    EXPECT_LT(commands.find("Async A"), commands.find("Async B")) << commands;
}

// A 1-bit picture printed centred as raster images: its dots on the page as the file has them,
// each pixel two by two dots without letter quality.
TEST_F(EndToEnd, APictureCentredOnDevsim)
{
    plat::testing::TempFolder folder("legacy-picture");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Picture", devsim.port));
    const int w = 100;
    devsim::Bitmap logo;
    const std::string path = writeChequer(folder.path(), logo);
    ASSERT_FALSE(path.empty());

    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Picture", "claim", "1000", "enable", "call", "PrintBitmap", "2", path, "-11", "-2", "call",
         "CutPaper", "90", "release", "close"},
        60000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    EXPECT_NE(run.text().find("call PrintBitmap rc=0 "), std::string::npos) << run.text();
    const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
    EXPECT_NE(commands.find("GS v 0"), std::string::npos) << commands;
    const auto page = devsim::readPng(folder.path() + "/page-0001.png");
    ASSERT_TRUE(page) << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/legacy-picture.png", dir));
    // The printer centres the raster's whole bytes: 13 bytes, 104 pixels, 208 dots.
    EXPECT_GE(pageRowOf(*page, logo, (576 - 2 * 8 * ((w + 7) / 8)) / 2), 0) << commands;
}

// The same picture turned by a half with RotatePrint's bitmap flag: the half-turned copy's rows,
// still centred, dot for dot; the turn ends with RotatePrint 1.
TEST_F(EndToEnd, APictureTurnedByAHalfOnDevsim)
{
    plat::testing::TempFolder folder("legacy-half-turn");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Turned", devsim.port));
    devsim::Bitmap logo;
    const std::string path = writeChequer(folder.path(), logo);
    ASSERT_FALSE(path.empty());
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Turned", "claim", "1000", "enable", "call", "RotatePrint", "2", std::to_string(259 | 0x2000),
         "call", "PrintBitmap", "2", path, "-11", "-2", "call", "RotatePrint", "2", "1", "call", "CutPaper", "90",
         "release", "close"},
        60000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    EXPECT_EQ(occurrences(run.text(), " rc=0 "), occurrences(run.text(), " rc=")) << run.text();
    const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
    const auto page = devsim::readPng(folder.path() + "/page-0001.png");
    ASSERT_TRUE(page) << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/legacy-half-turn.png", dir));
    // The turned rows keep their padding at the end: the picture stands where the upright one does.
    EXPECT_GE(pageRowOf(*page, halfTurned(logo), (576 - 2 * 8 * 13) / 2), 0) << commands;
    EXPECT_LT(pageRowOf(*page, logo, (576 - 2 * 8 * 13) / 2), 0) << "not upright";
}

// Page mode on the receipt: a line and a picture at the positions the application set, on one page
// printed by PageModePrint 3. The positions are MapMode units, placed alike in dots (MapMode 1)
// and in hundredths of a millimetre (MapMode 4: 2540 are 203 dots), and a picture's own position
// (PrintBitmap's alignment) is converted once.
TEST_F(EndToEnd, ALineAndAPictureOnOnePageOnDevsim)
{
    struct Row {
        const char* name;
        const char* mapMode;
        const char* textX;
        const char* pictureY;
        const char* pictureX;     // PageModeHorizontalPosition before the picture
        const char* alignment;
        int textXDots, pictureXDots, pictureYDots;
    };
    const Row rows[] = {
        /* 0 */ {"dots, the picture at the horizontal position", "1", "40", "100", "300", "-1", 40, 300, 100},
        /* 1 */ {"hundredths of a millimetre, the picture at its own position", "4", "0", "2540", "0", "2540", 0, 203,
                 203},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(plat::format("row %zu: %s", i, r.name));
        plat::testing::TempFolder folder("legacy-page-mode");
        DevsimProgram devsim;
        ASSERT_TRUE(devsim.start("RC80T", folder.path()));
        ASSERT_NO_FATAL_FAILURE(installTestBuild("Page", devsim.port));
        devsim::Bitmap logo;
        const std::string path = writeChequer(folder.path(), logo);
        ASSERT_FALSE(path.empty());
        const plat::testing::OposctlRun run = plat::testing::runOposctl(
            kBin,
            {"POSPrinter", "Page", "claim", "1000", "enable", "set", "MapMode", r.mapMode, "set", "PageModeStation",
             "2", "call", "PageModePrint", "1", "set", "PageModeHorizontalPosition", r.textX, "call", "PrintNormal",
             "2", "PAGE\n", "set", "PageModeHorizontalPosition", r.pictureX, "set", "PageModeVerticalPosition",
             r.pictureY, "call", "PrintBitmap", "2", path, "-11", r.alignment, "call", "PageModePrint", "3", "call",
             "CutPaper", "90", "release", "close"},
            60000);
        EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
        EXPECT_EQ(occurrences(run.text(), " rc=0 "), occurrences(run.text(), " rc=")) << run.text();
        const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
        const auto page = devsim::readPng(folder.path() + "/page-0001.png");
        ASSERT_TRUE(page) << commands;
        EXPECT_FALSE(plat::readFile(folder.path() + "/page-0002.png")) << "one page";
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(*page, plat::format("%s/legacy-page-mode-%zu.png", dir, i));
        const devsim::Bitmap text = devsim::renderTextLine("PAGE");
        EXPECT_GE(pageRowOf(*page, text, r.textXDots), 0) << commands;
        EXPECT_EQ(pageRowOf(*page, logo, r.pictureXDots), r.pictureYDots) << commands;
    }
}

// Pictures the page cannot hold are refused and add nothing: one wider than the print area (its
// bytes are not built) and one below the vertical position (the page refuses it); the page then
// holds the line alone.
TEST_F(EndToEnd, PicturesThePageCannotHoldOnDevsim)
{
    plat::testing::TempFolder folder("legacy-page-refusals");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Page", devsim.port));
    devsim::Bitmap logo;
    const std::string path = writeChequer(folder.path(), logo);
    ASSERT_FALSE(path.empty());
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Page", "claim", "1000", "enable", "set", "MapMode", "1", "set", "PageModeStation", "2", "call",
         "PageModePrint", "1", "call", "PrintNormal", "2", "PAGE\n", "set", "PageModePrintArea", "0,0,100,800",
         "call", "PrintBitmap", "2", path, "-11", "-1", "set", "PageModePrintArea", "0,0,576,800", "set",
         "PageModeVerticalPosition", "750", "call", "PrintBitmap", "2", path, "-11", "-1", "call", "PageModePrint",
         "3", "call", "CutPaper", "90", "release", "close"},
        60000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << run.text();
    EXPECT_EQ(occurrences(run.text(), "call PrintBitmap rc=114 (OPOS_E_EXTENDED) ext=206"), 2u) << run.text();
    // Status events may come out between the two lines.
    const size_t printed = run.text().rfind("call PageModePrint rc=0 ext=0\n");
    ASSERT_NE(printed, std::string::npos) << run.text();
    EXPECT_NE(run.text().find("call CutPaper rc=0", printed), std::string::npos) << run.text();
    const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
    EXPECT_EQ(commands.find("GS v 0"), std::string::npos) << commands;
    const auto page = devsim::readPng(folder.path() + "/page-0001.png");
    ASSERT_TRUE(page) << commands;
    EXPECT_EQ(pageRowOf(*page, devsim::renderTextLine("PAGE"), 0), 0) << commands;
}

// RotatePrint 257, three lines, RotatePrint 1: the block printed turned right, its lines running
// down the paper from the right edge, each the line spacing (30 dots) left of the one before.
TEST_F(EndToEnd, ABlockTurnedRightOnDevsim)
{
    plat::testing::TempFolder folder("legacy-rotated");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Rotated", devsim.port));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Rotated", "claim", "1000", "enable", "call", "RotatePrint", "2", "257", "call", "PrintNormal",
         "2", "TURNED\n", "call", "PrintNormal", "2", "RIGHT\n", "call", "PrintNormal", "2", "AGAIN\n", "call",
         "RotatePrint", "2", "1", "call", "CutPaper", "90", "release", "close"},
        60000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    EXPECT_EQ(occurrences(run.text(), " rc=0 "), occurrences(run.text(), " rc=")) << run.text();
    const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
    const auto page = devsim::readPng(folder.path() + "/page-0001.png");
    ASSERT_TRUE(page) << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/legacy-rotated.png", dir));
    const char* lines[] = {"TURNED", "RIGHT", "AGAIN"};
    int previous = -1;
    for (int i = 0; i < 3; ++i) {
        const devsim::Bitmap turned = turnedRight(devsim::renderTextLine(lines[i]));
        const int x = pageColumnAt(*page, turned, 0);
        EXPECT_GE(x, 0) << lines[i] << "\n" << commands;
        if (i > 0) {
            EXPECT_EQ(x, previous - 30) << lines[i];
        }
        previous = x;
    }
}

// The statistics without a statistics folder (the kit key names none): they cannot start at the
// claim, so the device reports no statistics capability and a retrieval is refused for it.
TEST_F(EndToEnd, StatisticsWithoutAStatisticsFolder)
{
    plat::testing::TempFolder folder("legacy-statistics");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Stats", devsim.port));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Stats", "claim", "1000", "enable", "get", "CapStatisticsReporting", "call",
         "RetrieveStatistics", "@s:", "release", "close"},
        60000);
    std::vector<std::string> calls;
    for (const std::string& l : run.lines)
        if (l.rfind("get ", 0) == 0 || l.rfind("call ", 0) == 0) calls.push_back(l);
    const std::vector<std::string> expected = {
        "get CapStatisticsReporting value=0",
        "call RetrieveStatistics rc=106 (OPOS_E_ILLEGAL) ext=10009",
    };
    ASSERT_EQ(calls.size(), expected.size()) << run.text();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(calls[i].substr(0, expected[i].size()), expected[i]) << run.text();
}

// The claim asks the printer for its identification when the device is set up with a device ID
// type: devsim's RC-80T reports model 32, and another model configured fails the claim (10003),
// saying which model each names.
TEST_F(EndToEnd, TheClaimChecksThePrintersIdentification)
{
    plat::testing::TempFolder folder("legacy-identification");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    for (const auto& [deviceId, claimLine] : std::vector<std::pair<int, std::string>>{
             {32, "claim rc=0"},
             {33, "claim rc=106 (OPOS_E_ILLEGAL) ext=10003 (OPOS_EX_WRONG_PRINTER) reason=\"the printer reports model "
                  "id 32; the logical device's model has 33\""}}) {
        SCOPED_TRACE(deviceId);
        const std::string name = "Ident" + std::to_string(deviceId);
        ASSERT_NO_FATAL_FAILURE(installTestBuild(name, devsim.port));
        import(name + "-id", plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                                          "\"Custom\"=dword:00000001\r\n\"DeviceIDType\"=dword:00000001\r\n"
                                          "\"DeviceID\"=dword:%08x\r\n\"OptionFirmVersion\"=dword:00000001\r\n",
                                          name.c_str(), deviceId));
        const plat::testing::OposctlRun run =
            plat::testing::runOposctl(kBin, {"POSPrinter", name, "claim", "1000", "release", "close"}, 60000);
        bool found = false;
        for (const std::string& l : run.lines)
            if (l.rfind("claim ", 0) == 0) {
                EXPECT_EQ(l.substr(0, claimLine.size()), claimLine) << run.text();
                found = true;
            }
        EXPECT_TRUE(found) << run.text();
    }
    const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
    EXPECT_NE(commands.find("ESC = 01\nGS I 01\nGS I 02\nGS I 03\nESC = 01\nGS I 04\n"), std::string::npos)
        << commands;
}

// The printer's sensors as a person changes them at devsim, with the application notified of
// power: the cover (11 open, 12 closed), the receipt paper's near end (25) and its return (26);
// at the paper's end a synchronous output fails with 114/203 and an asynchronous one is reported
// as an error with 203, which the response 12 clears; a restart is the power going (2002) and coming back (2001).
TEST_F(EndToEnd, SensorsAndPowerOnDevsim)
{
    plat::testing::TempFolder folder("legacy-sensors");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.startTyped("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Sensors", devsim.port));
    HANDLE oposctl = plat::startProcess(
        kBin + "/oposctl",
        {"POSPrinter", "Sensors", "claim", "1000", "set", "PowerNotify", "1", "enable", "wait-status", "60000", "since-open", "24",
         "call", "PrintNormal", "2", "x\\n", "set", "AsyncMode", "1", "error-response", "12", "call", "PrintNormal",
         "2", "x\\n", "wait-event", "60000", "error", "wait-status", "60000", "since-open", "2002", "wait-events", "60000", "+1",
         "release", "close"},
        plat::testing::oposctlOptions({}));
    ASSERT_NE(oposctl, nullptr);
    struct Closer {
        HANDLE h;
        ~Closer()
        {
            if (WaitForSingleObject(h, 0) != WAIT_OBJECT_0) TerminateProcess(h, 9);
            CloseHandle(h);
        }
    } closer{oposctl};
    // Until oposctl has said `line` `n` times.
    auto said = [&](const std::string& line, size_t n = 1) {
        return plat::testing::eventually(
            [&] { return occurrences(plat::processOutput(oposctl), line + "\n") >= n; }, 60000);
    };
    auto status = [](int s) { return plat::format("event SOStatusUpdate status=%d", s); };
    // The enable's report: the closed cover and the paper there.
    ASSERT_TRUE(said(status(12)) && said(status(26))) << plat::processOutput(oposctl);
    const struct {
        const char *line, *answer;
        int status;
        size_t nth;
    } steps[] = {
        {"cover open", "devsim cover open\n", 11, 1},     {"cover close", "devsim cover closed\n", 12, 2},
        {"paper near-end", "devsim paper near-end\n", 25, 1}, {"paper ok", "devsim paper ok\n", 26, 2},
        {"paper end", "devsim paper end\n", 24, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        ASSERT_TRUE(devsim.say(step.line, step.answer));
        ASSERT_TRUE(said(status(step.status), step.nth)) << plat::processOutput(oposctl);
    }
    // The asynchronous output's error reported, the restart.
    ASSERT_TRUE(plat::testing::eventually(
        [&] { return plat::processOutput(oposctl).find("wait-event ") != std::string::npos; }, 60000))
        << plat::processOutput(oposctl);
    ASSERT_TRUE(devsim.say("restart", "devsim restart\n"));
    plat::testing::OposctlRun run;
    DWORD code = 0;
    if (WaitForSingleObject(oposctl, 120000) == WAIT_OBJECT_0 && GetExitCodeProcess(oposctl, &code))
        run.status = static_cast<int>(code);
    run.lines = plat::testing::outputLines(plat::processOutput(oposctl));
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << "the first PrintNormal";
    const std::string text = run.text();
    std::vector<std::string> calls;
    for (const std::string& l : run.lines)
        if (l.rfind("call ", 0) == 0) calls.push_back(l);
    // At the paper's end a synchronous output fails at once; an asynchronous one is queued.
    ASSERT_EQ(calls.size(), 2u) << text;
    EXPECT_TRUE(calls[0].starts_with("call PrintNormal rc=114 (OPOS_E_EXTENDED) ext=203")) << text;
    EXPECT_TRUE(calls[1].starts_with("call PrintNormal rc=0 ext=0")) << text;
    EXPECT_NE(text.find("event SOError rc=114 ext=203 locus=1 response=12"), std::string::npos) << text;
    const size_t off = text.find(status(2002));
    ASSERT_NE(off, std::string::npos) << text;
    EXPECT_NE(text.find(status(2001), off), std::string::npos) << text;
    EXPECT_NE(text.find("release rc=0"), std::string::npos) << text;
}

namespace {

// A restart of a printer the claim set up: the power goes (2002) and comes back (2001), and the
// recovery initialises and sets the printer up again, as commands.log shows. The application
// waits for the cover to be opened, which the person does once the printer was set up again.
TEST_F(EndToEnd, TheRecoveryInitialisesTheRestartedPrinterAgain)
{
    plat::testing::TempFolder folder("legacy-recovery");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.startTyped("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Recovery", devsim.port));
    plat::testing::OposctlProcess oposctl(kBin, {"POSPrinter", "Recovery", "claim", "1000", "set", "PowerNotify", "1",
                                                 "enable", "wait-status", "60000", "since-open", "2002", "wait-status", "60000", "since-open",
                                                 "11", "release", "close"});
    ASSERT_TRUE(oposctl.started());
    const auto commands = [&] { return plat::readFile(folder.path() + "/commands.log").value_or(""); };
    // The initialisation, then the set-up, after `from` in commands.log: the offset behind them,
    // npos while they are not all there.
    const auto initialisedAfter = [](const std::string& log, size_t from) {
        size_t at = from;
        for (const char* command : {"ESC = 01", "DLE ENQ 02", "GS a FF", "ESC c 4 FC", "ESC c 3 00", "ESC = 01",
                                    "ESC a 00", "GS L 00 00"}) {
            at = log.find(command, at);
            if (at == std::string::npos) return at;
            at += std::strlen(command);
        }
        return at;
    };
    ASSERT_FALSE(oposctl.waitForLine("enable rc=0").empty());
    const size_t claimed = initialisedAfter(commands(), 0);
    ASSERT_NE(claimed, std::string::npos) << commands();
    ASSERT_TRUE(devsim.say("restart", "devsim restart\n"));
    ASSERT_TRUE(plat::testing::eventually(
        [&] {
            const std::string log = commands();
            const size_t back = log.find("-- back after restart", claimed);
            return back != std::string::npos && initialisedAfter(log, back) != std::string::npos;
        },
        60000))
        << commands();
    ASSERT_TRUE(devsim.say("cover open", "devsim cover open\n"));
    const plat::testing::OposctlRun run = oposctl.finish(120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    const std::string text = run.text();
    const size_t off = text.find("event SOStatusUpdate status=2002");
    ASSERT_NE(off, std::string::npos) << text;
    EXPECT_NE(text.find("event SOStatusUpdate status=2001", off), std::string::npos) << text;
    EXPECT_NE(text.find("wait-status status=11"), std::string::npos) << text;
}

// The cut checks the printer before it sends: with the cover open or the paper out it answers the
// state's error and nothing goes; on a page it is refused; after a text whose line is still open
// the line is printed first (ESC d 1), then the cut.
TEST_F(EndToEnd, TheCutChecksThePrinterFirstOnDevsim)
{
    plat::testing::TempFolder folder("legacy-cut");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.startTyped("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Cut", devsim.port));
    plat::testing::OposctlProcess oposctl(
        kBin, {"POSPrinter", "Cut", "claim", "1000", "enable", "call", "PrintNormal", "2", "Open line", "call",
               "CutPaper", "90", "wait-signal", "60000", "wait-status", "20000", "11", "call", "CutPaper", "90",
               "call", "MarkFeed", "1", "wait-signal", "60000", "wait-status", "20000", "24", "call", "CutPaper",
               "90", "get", "CapRecPapercut", "wait-signal", "60000", "set", "PageModeStation", "2", "call", "PageModePrint", "1", "call",
               "CutPaper", "90", "call", "PageModePrint", "4", "release", "close"});
    ASSERT_TRUE(oposctl.started());
    ASSERT_EQ(oposctl.waitForLine("call CutPaper"), "call CutPaper rc=0 ext=0");
    const auto commands = [&] { return plat::readFile(folder.path() + "/commands.log").value_or(""); };
    const std::string printed = commands();
    const size_t line = printed.find("TEXT \"Open line\"");
    ASSERT_NE(line, std::string::npos) << printed;
    const size_t feed = printed.find("ESC d 01", line);
    ASSERT_NE(feed, std::string::npos) << printed;
    EXPECT_NE(printed.find("GS V", feed), std::string::npos) << printed;
    ASSERT_TRUE(devsim.say("cover open", "devsim cover open\n"));
    ASSERT_TRUE(oposctl.signal(SIGUSR1));
    ASSERT_FALSE(oposctl.waitForLine("call MarkFeed").empty());
    ASSERT_TRUE(devsim.say("cover close", "devsim cover closed\n"));
    ASSERT_TRUE(devsim.say("paper end", "devsim paper end\n"));
    ASSERT_TRUE(oposctl.signal(SIGUSR1));
    ASSERT_FALSE(oposctl.waitForLine("get CapRecPapercut").empty());
    ASSERT_TRUE(devsim.say("paper ok", "devsim paper ok\n"));
    ASSERT_TRUE(oposctl.signal(SIGUSR1));
    const plat::testing::OposctlRun run = oposctl.finish(120000);
    std::vector<std::string> cuts;
    for (const std::string& l : run.lines)
        if (l.starts_with("call CutPaper ") || l.starts_with("call MarkFeed ")) cuts.push_back(l);
    EXPECT_EQ(cuts, (std::vector<std::string>{"call CutPaper rc=0 ext=0",
                                              "call CutPaper rc=114 (OPOS_E_EXTENDED) ext=201 (OPOS_EPTR_COVER_OPEN)",
                                              "call MarkFeed rc=106 (OPOS_E_ILLEGAL) ext=10009 (OPOS_EX_NO_CAPABILITY)",
                                              "call CutPaper rc=114 (OPOS_E_EXTENDED) ext=203 (OPOS_EPTR_REC_EMPTY)",
                                              "call CutPaper rc=106 (OPOS_E_ILLEGAL) ext=10010 (OPOS_EX_WRONG_MODE)"}))
        << run.text();
    // Only the first cut went to the printer.
    EXPECT_EQ(occurrences(commands(), "GS V"), 1u) << commands();
}

// A bitmap registered into the printer's download area, printed by its short command before and
// after a restart of the printer: the recovery defines it again, so both pages show the picture.
TEST_F(EndToEnd, ARegisteredBitmapOutlivesAPrinterRestartOnDevsim)
{
    plat::ipc::install();
    plat::testing::TempFolder folder("legacy-registered-restart");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.startTyped("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Logo", devsim.port));
    import("Logo-download", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Logo]\r\n"
                            "\"TestStationBitmap\"=dword:0000000a\r\n\"TestDownloadBytes\"=dword:00010000\r\n");
    devsim::Bitmap logo;
    const std::string path = writeChequer(folder.path(), logo);
    ASSERT_FALSE(path.empty());
    plat::testing::OposctlProcess oposctl(
        kBin, {"POSPrinter", "Logo", "claim", "1000", "enable", "call", "SetBitmap", "1", "2", path, "-11", "-2",
               "call", "PrintNormal", "2", "s:\\e|1B", "call", "CutPaper", "90", "wait-signal", "60000", "call",
               "PrintNormal", "2", "s:\\e|1B", "call", "CutPaper", "90", "release", "close"});
    ASSERT_TRUE(oposctl.started());
    ASSERT_EQ(oposctl.waitForLine("call CutPaper"), "call CutPaper rc=0 ext=0");
    const auto commands = [&] { return plat::readFile(folder.path() + "/commands.log").value_or(""); };
    const size_t before = commands().size();
    ASSERT_TRUE(devsim.say("restart", "devsim restart\n"));
    // Back, set up again (the set-up's left margin is its last command), and the recovery over.
    ASSERT_TRUE(plat::testing::eventually(
        [&] {
            const std::string log = commands();
            const size_t back = log.find("-- back after restart", before);
            return back != std::string::npos && log.find("GS L 00 00", back) != std::string::npos;
        },
        60000))
        << commands();
    plat::UniqueHandle recovering(OpenEventW(0, FALSE, u"LOGO:Recovering"));
    ASSERT_TRUE(recovering);
    ASSERT_TRUE(plat::testing::eventually([&] { return WaitForSingleObject(recovering.get(), 0) != WAIT_OBJECT_0; },
                                          60000));
    ASSERT_TRUE(oposctl.signal(SIGUSR1));
    const plat::testing::OposctlRun run = oposctl.finish(120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    const std::string log = commands();
    // Defined once by SetBitmap and once by the recovery, printed by its short command both times.
    EXPECT_EQ(occurrences(log, "GS * "), 2u) << log;
    EXPECT_EQ(occurrences(log, "GS / "), 2u) << log;
    for (const char* name : {"page-0001.png", "page-0002.png"}) {
        SCOPED_TRACE(name);
        const auto page = devsim::readPng(folder.path() + "/" + name);
        ASSERT_TRUE(page) << log;
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(*page, plat::format("%s/legacy-registered-restart-%s", dir, name));
        int found = -1;
        for (int x0 = 0; x0 + logo.width <= page->width && found < 0; ++x0)
            if (pageRowOf(*page, logo, x0) >= 0) found = x0;
        EXPECT_GE(found, 0) << log;
    }
}

// While the journal service holds the printer (its named "<device>:EJState" event set) a release
// is refused with 113 and the application keeps its claim; once the hold ends the release goes.
TEST_F(EndToEnd, ReleaseWhileTheJournalServiceHoldsThePrinter)
{
    plat::ipc::install();
    plat::testing::TempFolder folder("legacy-release-held");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Held", devsim.port));
    plat::UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, u"HELD:EJState"));
    ASSERT_TRUE(held);
    plat::testing::OposctlProcess oposctl(kBin, {"POSPrinter", "Held", "claim", "1000", "enable", "wait-signal",
                                                 "60000", "release", "get", "Claimed", "wait-signal", "60000",
                                                 "release", "get", "Claimed", "close"});
    ASSERT_TRUE(oposctl.started());
    ASSERT_FALSE(oposctl.waitForLine("enable rc=0").empty());
    SetEvent(held.get());
    ASSERT_TRUE(oposctl.signal(SIGUSR1));
    ASSERT_FALSE(oposctl.waitForLine("get Claimed").empty());
    ResetEvent(held.get());
    ASSERT_TRUE(oposctl.signal(SIGUSR1));
    const plat::testing::OposctlRun run = oposctl.finish(60000);
    std::vector<std::string> steps;
    for (const std::string& l : run.lines)
        if (l.starts_with("release ") || l.starts_with("get Claimed ")) steps.push_back(l);
    EXPECT_EQ(steps, (std::vector<std::string>{"release rc=113 (OPOS_E_BUSY) ext=0", "get Claimed value=1",
                                               "release rc=0 ext=0", "get Claimed value=0"}))
        << run.text();
}

// The chequer of APictureCentredOnDevsim as a 1-bit BMP and as the dots it prints at `scale`.
struct Chequer {
    std::vector<std::uint8_t> file;
    devsim::Bitmap dots;
};
Chequer chequer(int scale)
{
    const int w = 100, h = 40, rowBytes = 16;
    Chequer c;
    c.dots.width = scale * w;
    c.dots.height = scale * h;
    c.dots.dots.assign(static_cast<size_t>(scale * scale * w * h), 0);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rowBytes * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w - 10; ++x)
            if ((x / 5 + y / 5) % 2 == 0 || y == 0) {
                for (int d = 0; d < scale * scale; ++d)
                    c.dots.dots[static_cast<size_t>((scale * y + d / scale) * scale * w + scale * x + d % scale)] = 1;
                pixels[static_cast<size_t>((h - 1 - y) * rowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
    c.file = printerkit::testing::bmp(w, h, 1, 0, {0xFFFFFF, 0x000000}, pixels);
    return c;
}

// The same picture by each printing method the station's `Bitmap` bits choose: its commands in
// the printer's log and its dots on the page, each pixel one dot by line images (ESC * one dot a
// column) and two by two (letter quality off) by the others.
TEST_F(EndToEnd, APictureByEachPrintingMethodOnDevsim)
{
    struct Row {
        const char* what;
        DWORD bits;
        const char* command;
        int scale;
    } rows[] = {
        /* 0 */ {"line images", 0x01, "ESC *", 1},
        /* 1 */ {"variable-height column images", 0x04, "GS Q 0", 2},
        /* 2 */ {"print-buffer raster graphics", 0x22, "GS 8 L", 2},
        /* 3 */ {"print-buffer column graphics", 0x24, "GS 8 L", 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        plat::testing::TempFolder folder("legacy-methods");
        DevsimProgram devsim;
        ASSERT_TRUE(devsim.start("RC80T", folder.path()));
        const std::string name = plat::format("Method%02X", static_cast<unsigned>(r.bits));
        ASSERT_NO_FATAL_FAILURE(installTestBuild(name, devsim.port));
        import(name + "-bits", plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                                            "\"TestStationBitmap\"=dword:%08x\r\n",
                                            name.c_str(), static_cast<unsigned>(r.bits)));
        const Chequer picture = chequer(r.scale);
        const std::string path = folder.path() + "/logo.bmp";
        ASSERT_TRUE(plat::writeFileAtomic(path, std::string(picture.file.begin(), picture.file.end())));
        const plat::testing::OposctlRun run = plat::testing::runOposctl(
            kBin,
            {"POSPrinter", name, "claim", "1000", "enable", "call", "PrintBitmap", "2", path, "-11", "-2", "call",
             "CutPaper", "90", "release", "close"},
            60000);
        EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
        EXPECT_NE(run.text().find("call PrintBitmap rc=0 "), std::string::npos) << run.text();
        const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
        EXPECT_NE(commands.find(r.command), std::string::npos) << commands;
        const auto page = devsim::readPng(folder.path() + "/page-0001.png");
        ASSERT_TRUE(page) << commands;
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(*page, plat::format("%s/legacy-method-%02x.png", dir, static_cast<unsigned>(r.bits)));
        int found = -1;
        for (int x0 = 0; x0 + picture.dots.width <= page->width && found < 0; ++x0)
            if (pageRowOf(*page, picture.dots, x0) >= 0) found = x0;
        EXPECT_GE(found, 0) << commands;
    }
}

// SetBitmap's argument checks and the bitmap operations' refusals, as an application meets them.
TEST_F(EndToEnd, BitmapOperationsRefuseOnDevsim)
{
    plat::testing::TempFolder folder("legacy-bitmap-checks");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Checks", devsim.port));
    const Chequer picture = chequer(2);
    const std::string path = folder.path() + "/logo.bmp";
    ASSERT_TRUE(plat::writeFileAtomic(path, std::string(picture.file.begin(), picture.file.end())));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Checks", "claim", "1000", "enable",
         "call", "SetBitmap", "0", "2", path, "-11", "-2",
         "call", "SetBitmap", "21", "2", path, "-11", "-2",
         "call", "SetBitmap", "4", "2", "", "-11", "-2",
         "call", "SetBitmap", "1", "2", path, "-11", "-2", "wait-event", "20000", "directio",
         "call", "PrintMemoryBitmap", "2", "BM", "2", "-11", "-2",
         "release", "close"},
        60000);
    std::vector<std::string> calls;
    for (const std::string& l : run.lines)
        if (l.rfind("call ", 0) == 0) calls.push_back(l);
    const std::vector<std::string> expected = {
        "call SetBitmap rc=106 (OPOS_E_ILLEGAL) ext=300001",
        "call SetBitmap rc=106 (OPOS_E_ILLEGAL) ext=300001",
        "call SetBitmap rc=0",   // a number never set, emptied
        "call SetBitmap rc=0",   // kept in the service: this receipt has no download area
        "call PrintMemoryBitmap rc=114 (OPOS_E_EXTENDED) ext=207",
    };
    ASSERT_EQ(calls.size(), expected.size()) << run.text();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(calls[i].substr(0, expected[i].size()), expected[i]) << run.text();
    // The one registration's event: kept in the service.
    EXPECT_NE(run.text().find("wait-event event SODirectIO number=110 data=1 "), std::string::npos) << run.text();
}

// The RC-80T answering its NV key list in blocks, as this service reads it, with 256 KiB of NV
// graphics memory (a free-memory answer of up to seven digits, as this service believes one):
// devsim's own model file with "nvKeyList" and "nvGraphicsBytes", in a models folder of the test's.
std::string blockKeyListModels(const std::string& folder)
{
    std::string model = plat::readFile(kBin + "/devsim-models/RC80T.json").value_or("");
    const size_t open = model.find('{');
    if (open == std::string::npos) return {};
    model.insert(open + 1, "\n  \"nvKeyList\": \"blocks\",\n  \"nvGraphicsBytes\": 262144,");
    const std::string dir = folder + "/models";
    if (!plat::createDirectories(dir, 0700) || !plat::writeFileAtomic(dir + "/RC80T.json", model)) return {};
    return dir;
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// SetBitmap into the printer's NV memory: the DirectIO event names the key and the printer gets
// one definition; a second process finds the image in the ".nvi" file and defines nothing; a new
// printer (a new devsim process, its NV memory empty) gets the image again at the claim.
TEST_F(EndToEnd, NvImagesOnDevsimOutliveTheProcess)
{
    plat::testing::TempFolder folder("legacy-nv");
    const std::string models = blockKeyListModels(folder.path());
    ASSERT_FALSE(models.empty());
    const std::string nvFolder = folder.path() + "/nvinfo";
    ASSERT_TRUE(plat::createDirectories(nvFolder, 0700));
    const Chequer picture = chequer(2);
    const std::string path = folder.path() + "/logo.bmp";
    ASSERT_TRUE(plat::writeFileAtomic(path, std::string(picture.file.begin(), picture.file.end())));
    const auto install = [&](int port) {
        installTestBuild("Nv", port);
        import("Nv-bits",
               plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Nv]\r\n"
                            "\"TestStationBitmap\"=dword:00000032\r\n\"OptionBmpNvram\"=dword:00000001\r\n"
                            "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0]\r\n"
                            "\"TemporaryDir\"=\"%s\"\r\n\"NVInfo\"=\"nvinfo\"\r\n",
                            folder.path().c_str()));
    };
    const std::vector<std::string> setBitmap = {"POSPrinter", "Nv", "claim", "1000", "enable", "call", "SetBitmap",
                                                "1", "2", path, "-11", "-2", "wait-event", "20000", "directio",
                                                "release", "close"};
    const std::string defined = "-- NV graphics: defined ";
    std::string key;
    {
        DevsimProgram devsim;
        devsim.models = models;
        const std::string out = folder.path() + "/first";
        ASSERT_TRUE(plat::createDirectories(out, 0700));
        ASSERT_TRUE(devsim.start("RC80T", out));
        ASSERT_NO_FATAL_FAILURE(install(devsim.port));
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "stored" : "found in the file");
            const plat::testing::OposctlRun r = plat::testing::runOposctl(kBin, setBitmap, 60000);
            EXPECT_TRUE(plat::testing::endedWith(r, plat::testing::OposctlExit::Success)) << r.text();
            const std::string text = r.text();
            const std::string event = "event SODirectIO number=110 data=3 string=\"";
            const size_t at = text.find(event);
            ASSERT_NE(at, std::string::npos) << text;
            const std::string named = text.substr(at + event.size(), text.find('"', at + event.size()) - at - event.size());
            if (run == 0) key = named;
            EXPECT_EQ(named, key) << "the first key both times";
            const std::string commands = plat::readFile(out + "/commands.log").value_or("");
            EXPECT_EQ(count(commands, defined), 1u) << commands;
        }
    }
    ASSERT_FALSE(key.empty());
    const LONG k = std::atol(key.c_str());
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 8836);
    EXPECT_TRUE(plat::fileExists(nvFolder + "/QV-C943M.nvi"));
    // A printer that lost its NV memory gets the kept image at the claim; it prints by its key.
    DevsimProgram fresh;
    fresh.models = models;
    const std::string out = folder.path() + "/second";
    ASSERT_TRUE(plat::createDirectories(out, 0700));
    ASSERT_TRUE(fresh.start("RC80T", out));
    ASSERT_NO_FATAL_FAILURE(install(fresh.port));
    const plat::testing::OposctlRun r = plat::testing::runOposctl(
        kBin, {"POSPrinter", "Nv", "claim", "1000", "enable", "release", "close"}, 60000);
    EXPECT_TRUE(plat::testing::endedWith(r, plat::testing::OposctlExit::Success)) << r.text();
    const std::string commands = plat::readFile(out + "/commands.log").value_or("");
    EXPECT_EQ(count(commands, defined), 1u) << commands;
}


// The registry text of the kit key's statistics folder "C:\Temp\Stats" (the test makes the folder,
// as an installation does) and of the statistics attributes of logical device `name`.
void installStatistics(const std::string& name, const std::vector<std::pair<std::string, DWORD>>& attributes,
                       std::string& reg)
{
    reg = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0]\r\n"
          "\"TemporaryDir\"=\"C:\\\\Temp\"\r\n\"Statistics\"=\"Stats\"\r\n\r\n" +
          plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n", name.c_str());
    for (const auto& [value, attribute] : attributes)
        reg += plat::format("\"%s\"=dword:%08x\r\n", value.c_str(), static_cast<unsigned>(attribute));
}

// A by-reference text of an oposctl line (arg1="..."), its escapes undone.
std::string quotedArgument(const std::string& line, const std::string& name = "arg1")
{
    const size_t at = line.find(" " + name + "=\"");
    if (at == std::string::npos) return {};
    std::string out;
    for (size_t i = at + name.size() + 3; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            out += line[i];
        } else if (line[i + 1] == 'x' && i + 3 < line.size()) {
            out += static_cast<char>(std::strtol(line.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += line[++i];
        }
    }
    return out;
}

// The value of one statistic's entry in a statistics text ("(none)" without one).
std::string statisticValue(const std::string& xml, const std::string& statistic)
{
    const size_t name = xml.find("<Name>" + statistic + "</Name>");
    if (name == std::string::npos) return "(none)";
    const size_t value = xml.find("<Value>", name);
    const size_t end = value == std::string::npos ? value : xml.find("</Value>", value);
    return end == std::string::npos ? "(none)" : xml.substr(value + 7, end - value - 7);
}

std::vector<std::string> callLines(const plat::testing::OposctlRun& run)
{
    std::vector<std::string> calls;
    for (const std::string& l : run.lines)
        if (l.rfind("call ", 0) == 0) calls.push_back(l);
    return calls;
}

// An application's update, retrieval, reset and retrieval of "CommunicationErrorCount" on the
// printer: each answers 0, both texts are documents of the statistics schema with 5 and then 0,
// and the file below the machine root keeps the value, readable by the service group only.
TEST_F(EndToEnd, StatisticsUpdatedRetrievedAndReset)
{
    plat::testing::TempFolder folder("legacy-statistics-file");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("LP1", devsim.port));
    std::string reg;
    installStatistics("LP1", {{"StatsCommunicationErrorCount", 0x107}}, reg);
    ASSERT_NO_FATAL_FAILURE(import("statistics", reg));
    ASSERT_TRUE(plat::createDirectories(at("Temp/Stats"), 0770));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "LP1", "claim", "1000", "enable", "call", "UpdateStatistics", "CommunicationErrorCount=5",
         "call", "RetrieveStatistics", "@s:", "call", "ResetStatistics", "CommunicationErrorCount", "call",
         "RetrieveStatistics", "@s:U_", "release", "close"},
        60000);
    size_t answered = 0;
    for (const std::string& l : run.lines)
        if (l.rfind("event ", 0) != 0) {
            EXPECT_NE(l.find(" rc=0"), std::string::npos) << l << "\n" << run.text();
            ++answered;
        }
    EXPECT_EQ(answered, 9u) << run.text();
    const std::vector<std::string> calls = callLines(run);
    ASSERT_EQ(calls.size(), 4u) << run.text();
    const std::string first = quotedArgument(calls[1]), second = quotedArgument(calls[3]);
    EXPECT_TRUE(statstest::matchesSchema(first));
    EXPECT_TRUE(statstest::matchesSchema(second));
    EXPECT_EQ(statisticValue(first, "CommunicationErrorCount"), "5") << first;
    EXPECT_EQ(statisticValue(second, "CommunicationErrorCount"), "0") << second;

    const std::string file = at("Temp/Stats/LP1.xml");
    const auto stored = plat::readFile(file);
    ASSERT_TRUE(stored) << file;
    EXPECT_TRUE(statstest::Xml(*stored).ok()) << *stored;
    EXPECT_EQ(statisticValue(*stored, "CommunicationErrorCount"), "0") << *stored;
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07, 0u) << std::oct << st.st_mode;
}

// Values the printer keeps: PaperCutCount is maintenance counter 20 plus counter 21. The reset
// takes their sum as its baseline without touching the printer; the retrieval after the printer
// counted 100 more reports 100. The serial number, read from the printer, names the file.
TEST_F(EndToEnd, StatisticsThePrinterKeeps)
{
    plat::testing::TempFolder folder("legacy-statistics-counters");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.startTyped("RC80T", folder.path()));
    ASSERT_TRUE(devsim.say("counter 20 1200", "devsim counter 20 1200"));
    ASSERT_TRUE(devsim.say("counter 21 50", "devsim counter 21 50"));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("LP1", devsim.port));
    std::string reg;
    installStatistics("LP1",
                      {{"StatsPaperCutCount", 0x0214012B},
                       {"StatsPaperCutCount_Expanded", 0x02150000},
                       {"StatsSerialNumber", 0x01440009}},
                      reg);
    ASSERT_NO_FATAL_FAILURE(import("statistics", reg));
    ASSERT_TRUE(plat::createDirectories(at("Temp/Stats"), 0770));
    plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin, {"POSPrinter", "LP1", "claim", "1000", "enable", "call", "ResetStatistics", "PaperCutCount", "release",
               "close"},
        60000);
    std::vector<std::string> calls = callLines(run);
    ASSERT_EQ(calls.size(), 1u) << run.text();
    EXPECT_EQ(calls[0].rfind("call ResetStatistics rc=0", 0), 0u) << run.text();
    const std::string file = at("Temp/Stats/LP1T8A0012345.xml");
    ASSERT_TRUE(plat::readFile(file)) << file;
    EXPECT_EQ(statisticValue(*plat::readFile(file), "PaperCutCount_Reset"), "1250");

    ASSERT_TRUE(devsim.say("counter 20 1300", "devsim counter 20 1300"));
    run = plat::testing::runOposctl(kBin,
                                    {"POSPrinter", "LP1", "claim", "1000", "enable", "call", "RetrieveStatistics",
                                     "@s:PaperCutCount", "release", "close"},
                                    60000);
    calls = callLines(run);
    ASSERT_EQ(calls.size(), 1u) << run.text();
    const std::string xml = quotedArgument(calls[0]);
    EXPECT_EQ(statisticValue(xml, "PaperCutCount"), "100") << run.text();
    EXPECT_NE(xml.find("<SerialNumber>T8A0012345</SerialNumber>"), std::string::npos) << xml;
}

// A serial number the printer reports with "/../" in it names a file that stays in the folder.
TEST_F(EndToEnd, AStatisticsFileNamedByThePrinterStaysInItsFolder)
{
    plat::testing::TempFolder folder("legacy-statistics-serial");
    std::string model = plat::readFile(kBin + "/devsim-models/RC80T.json").value_or("");
    const size_t serial = model.find("\"serialNumber\"");
    ASSERT_NE(serial, std::string::npos);
    model.replace(serial, model.find(',', serial) - serial, "\"serialNumber\": \"AB/../CD\"");
    const std::string models = folder.path() + "/models";
    ASSERT_TRUE(plat::createDirectories(models, 0700) && plat::writeFileAtomic(models + "/RC80T.json", model));
    DevsimProgram devsim;
    devsim.models = models;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("LP1", devsim.port));
    std::string reg;
    installStatistics("LP1", {{"StatsSerialNumber", 0x01440009}}, reg);
    ASSERT_NO_FATAL_FAILURE(import("statistics", reg));
    ASSERT_TRUE(plat::createDirectories(at("Temp/Stats"), 0770));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin, {"POSPrinter", "LP1", "claim", "1000", "enable", "release", "close"}, 60000);
    EXPECT_TRUE(plat::readFile(at("Temp/Stats/LP1AB_.._CD.xml"))) << run.text();
    EXPECT_FALSE(plat::readFile(at("Temp/CD.xml")));
    EXPECT_FALSE(plat::readFile(at("Temp/Stats/CD.xml")));
}

}   // namespace

// Barcodes and symbols as an application prints them, one a page (a cut after each), each read
// back from its page by ZXingReader with its format and data: the linear symbols by the printer's
// counted symbol command, the two-dimensional ones by its symbol commands with the columns, module
// size or mode the service chose.
TEST_F(EndToEnd, BarcodesAndSymbolsReadBackOnDevsim)
{
    if (!plat::fileExists(devsim::testing::kZXingReader)) GTEST_SKIP() << "ZXingReader is not installed";
    plat::testing::TempFolder folder("legacy-barcodes");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Codes", devsim.port));
    struct Row {
        int line;
        std::string symbology, data, height, width, read;
    } rows[] = {
        {__LINE__, "104", "490123456789", "80", "400", "EAN-13 4901234567894"},
        {__LINE__, "108", "042-117", "80", "500", "Code39 042-117"},
        {__LINE__, "110", "{BLegacy 128", "80", "500", "Code128 Legacy 128"},
        {__LINE__, "505", "https://example.com/legacy?q=1", "200", "200", "QRCode https://example.com/legacy?q=1"},
        {__LINE__, "201", "PDF417 FROM THE LEGACY SERVICE", "100", "400", "PDF417 PDF417 FROM THE LEGACY SERVICE"},
        {__LINE__, "502", "MAXICODE FROM THE LEGACY SERVICE", "200", "200", "MaxiCode MAXICODE FROM THE LEGACY SERVICE"},
    };
    std::vector<std::string> args = {"POSPrinter", "Codes", "claim", "1000", "enable"};
    for (const Row& r : rows)
        for (const std::string& a : {std::string("call"), std::string("PrintBarCode"), std::string("2"), "s:" + r.data,
                                     r.symbology, r.height, r.width, std::string("-2"), std::string("-13"),
                                     std::string("call"), std::string("CutPaper"), std::string("90")})
            args.push_back(a);
    args.push_back("release");
    args.push_back("close");
    const plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, args, 120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    EXPECT_EQ(occurrences(run.text(), "call PrintBarCode rc=0 "), std::size(rows)) << run.text();
    const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
    int page = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const auto picture = devsim::readPng(folder.path() + plat::format("/page-%04d.png", ++page));
        ASSERT_TRUE(picture) << commands;
        const std::string png = at(plat::format("symbol-%s.png", r.symbology.c_str()));
        devsim::writePng(devsim::testing::withMargin(*picture), png);
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(devsim::testing::withMargin(*picture),
                             plat::format("%s/legacy-symbol-%s.png", dir, r.symbology.c_str()));
        std::string output;
        const std::vector<std::string> found = devsim::testing::readSymbols(png, &output);
        EXPECT_NE(std::find(found.begin(), found.end(), r.read), found.end()) << output << "\n" << commands;
    }
}

// The barcode escape of the print data (ESC | 30R with its 30 parameter bytes: UPC-A, height 50,
// width 2, centred, the text below) read back from the page, and ESC | 1B printing the picture
// SetBitmap registered under number 1.
TEST_F(EndToEnd, EscapesPrintABarcodeAndARegisteredBitmapOnDevsim)
{
    if (!plat::fileExists(devsim::testing::kZXingReader)) GTEST_SKIP() << "ZXingReader is not installed";
    plat::testing::TempFolder folder("legacy-escape-codes");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", folder.path()));
    ASSERT_NO_FATAL_FAILURE(installTestBuild("Escapes", devsim.port));
    devsim::Bitmap logo;
    const std::string path = writeChequer(folder.path(), logo);
    ASSERT_FALSE(path.empty());
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Escapes", "claim", "1000", "enable", "call", "PrintNormal", "2",
         "s:\\e|30Rs101h50w2a-2t-13d012345678905e", "call", "CutPaper", "90", "call", "SetBitmap", "1", "2", path,
         "-11", "-2", "call", "PrintNormal", "2", "s:\\e|1B", "call", "CutPaper", "90", "release", "close"},
        60000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    EXPECT_EQ(occurrences(run.text(), "call PrintNormal rc=0 "), 2u) << run.text();
    EXPECT_NE(run.text().find("call SetBitmap rc=0 "), std::string::npos) << run.text();
    const std::string commands = plat::readFile(folder.path() + "/commands.log").value_or("");
    const auto first = devsim::readPng(folder.path() + "/page-0001.png");
    ASSERT_TRUE(first) << commands;
    const std::string png = at("escape-barcode.png");
    devsim::writePng(devsim::testing::withMargin(*first), png);
    std::string output;
    const std::vector<std::string> found = devsim::testing::readSymbols(png, &output);
    EXPECT_NE(std::find(found.begin(), found.end(), "UPC-A 012345678905"), found.end()) << output << "\n" << commands;
    const auto second = devsim::readPng(folder.path() + "/page-0002.png");
    ASSERT_TRUE(second) << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR")) {
        devsim::writePng(*first, plat::format("%s/legacy-escape-barcode.png", dir));
        devsim::writePng(*second, plat::format("%s/legacy-escape-bitmap.png", dir));
    }
    // Centred as SetBitmap asked: 13 raster bytes, 104 pixels, 208 dots.
    EXPECT_GE(pageRowOf(*second, logo, (576 - 2 * 8 * ((100 + 7) / 8)) / 2), 0) << commands;
}

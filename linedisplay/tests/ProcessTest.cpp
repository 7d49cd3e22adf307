// The line display service as an installation uses it: registered with regsvr, its logical device
// set up with reg import, opened by oposctl against the devsim program on loopback (each a process).
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kModule = kBin + "/LineDisplayServiceL.so";

// devsim until the test ends, stopped as a person stops it.
struct Devsim {
    HANDLE process = nullptr;
    int port = 0;
    ~Devsim() { stop(); }
    bool start(const std::string& folder)
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(kBin + "/devsim",
                                     {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", folder}, o);
        if (!process) return false;
        const std::string marker = "listening on 127.0.0.1:";
        return plat::testing::eventually([&] {
            std::string text = plat::processOutput(process);
            size_t at = text.find(marker);
            if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
            port = std::atoi(text.c_str() + at + marker.size());
            return true;
        });
    }
    void stop()
    {
        if (!process) return;
        kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        CloseHandle(process);
        process = nullptr;
    }
};

class DisplayProcess : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        std::string out;
        auto rc = plat::runProcess(kBin + "/regsvr", {kModule}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void importDisplay(int port)
    {
        std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1]\r\n"
                           "@=\"SoTALVO.GraphicDisplay.1\"\r\n"
                           "\"Port\"=\"TCP:127.0.0.1:" +
                           std::to_string(port) + "\"\r\n";
        for (const char* value :
             {"\"CapBlink\"=dword:00000001", "\"CapBlinkRate\"=dword:00000001", "\"CapBrightness\"=dword:00000001",
              "\"CapCharacterSet\"=dword:0000000a", "\"CapCursorType\"=dword:00000000",
              "\"CapCustomGlyph\"=dword:00000001", "\"CapDescriptors\"=dword:00000000",
              "\"CapICharWait\"=dword:00000001", "\"CapHMarquee\"=dword:00000001", "\"CapReadBack\"=dword:00000001",
              "\"CapReverse\"=dword:00000001", "\"CapVMarquee\"=dword:00000001", "\"DeviceWindows\"=dword:00000004",
              "\"DeviceRows\"=dword:00000002", "\"DeviceColumns\"=dword:00000014", "\"RCEInfo\"=dword:00000001",
              "\"CharacterSetListE\"=\"437,850,858,1252\"", "\"CustomGlyphList\"=\"20-7F\"",
              "\"MaxDefCnt\"=dword:00000010", "\"CapStatisticsReporting\"=dword:00000000",
              "\"CapUpdateStatistics\"=dword:00000000"})
            text += std::string(value) + "\r\n";
        const std::string file = at("display.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, text));
        std::string out;
        auto rc = plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
        plat::resetRegistry();
    }
};

// Whether a line starts with `line` (a refused step's line goes on with the reason).
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; });
}

TEST_F(DisplayProcess, RegisteredModuleOpensClaimsAndEnablesThroughTheControl)
{
    const auto progIdClass = plat::regGetString(HKEY_CLASSES_ROOT, u"SoTALVO.GraphicDisplay.1\\CLSID", u"");
    ASSERT_TRUE(progIdClass.has_value());
    EXPECT_EQ(*progIdClass, u"{6E2B9D41-7C35-4A8F-B01E-94D3F6A2C758}");

    Devsim devsim;
    ASSERT_TRUE(devsim.start(at("out")));
    importDisplay(devsim.port);
    plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"LineDisplay", "LD1", "get", "ScreenModeList", "get", "DeviceRows", "claim", "1000", "enable", "get",
         "CharacterSet", "get", "DeviceBrightness", "set", "CurrentWindow", "3", "release", "close"},
        60000, {});
    std::string all;
    for (const auto& l : run.lines) all += l + "\n";
    // The one refused step (no window 3) ends oposctl with a failed step.
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << all;
    for (const char* line :
         {"open rc=0 ext=0 openresult=0", "get ScreenModeList value=\"2x20\"", "get DeviceRows value=2",
          "claim rc=0 ext=0", "enable rc=0 ext=0", "get CharacterSet value=437", "get DeviceBrightness value=100",
          "set CurrentWindow rc=106 (OPOS_E_ILLEGAL) ext=10005 (OPOS_EX_OUT_OF_RANGE)", "release rc=0 ext=0", "close rc=0 ext=0"})
        EXPECT_TRUE(contains(run.lines, line)) << line << "\n" << all;

    // Unregistered, the ProgID no longer names the class.
    std::string out;
    ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {"/u", kModule}, 20000, &out), std::optional<DWORD>(0)) << out;
    plat::resetRegistry();
    EXPECT_FALSE(plat::regGetString(HKEY_CLASSES_ROOT, u"SoTALVO.GraphicDisplay.1\\CLSID", u"").has_value());
}

}   // namespace

// The MICR dialogs as a person meets them through oposctl (a process) on MicrServiceL and the
// simulated QV-N184 on loopback: pictured on the offscreen presentation (each closed through its
// close box once pictured) and, headless, cancelled at once; either way the interactive check is
// cancelled.
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;

class MicrDialogProcess : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        m_printer = devsim::Printer::create("QV-N184");
        ASSERT_TRUE(m_printer);
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0);
        ASSERT_TRUE(m_server);
        std::string out;
        ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {kBin + "/MicrServiceL.so"}, 20000, &out),
                  std::optional<DWORD>(0))
            << out;
        const std::string file = at("micr.reg");
        ASSERT_TRUE(plat::writeFileAtomic(
            file, "Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\QV-N184_MICR]\r\n"
                  "@=\"SoTALVO.MICR.1\"\r\n\"DllName\"=\"MicrServiceL.dll\"\r\n"
                  "\"Port\"=\"NET:127.0.0.1:" +
                      std::to_string(m_server->port()) + "\"\r\n\"CapASB\"=dword:00000001\r\n"));
        ASSERT_EQ(plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out), std::optional<DWORD>(0)) << out;
    }
    void TearDown() override
    {
        m_server.reset();
        m_printer.reset();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    static void expectLines(const plat::testing::OposctlRun& run, std::initializer_list<const char*> lines)
    {
        const std::string all = run.text();
        for (const char* line : lines) EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
    }
    const std::vector<std::string> m_script = {"MICR", "QV-N184_MICR", "claim", "1000", "enable", "call",
                                               "DirectIO", "-88127", "@1", "@s:", "call", "CheckHealth", "3",
                                               "get", "CheckHealthText", "release", "close"};

private:
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
};

TEST_F(MicrDialogProcess, TheSettingAndCheckHealthDialogsPicturedAndHeadless)
{
    const std::string shots = at("shots");
    ASSERT_TRUE(plat::createDirectories(shots, 0700));
    const auto pictured = plat::testing::runOposctl(
        kBin, m_script, 60000,
        {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1"});
    ASSERT_TRUE(plat::testing::endedWith(pictured, plat::testing::OposctlExit::Success));
    expectLines(pictured, {"call DirectIO rc=0 ext=0 arg2=1 arg3=\"\"", "call CheckHealth rc=0 ext=0",
                           "get CheckHealthText value=\"Interactive HCheck: Canceled\""});
    bool setting = false, health = false;
    for (const std::string& name : plat::listDirectory(shots)) {
        setting = setting || name.rfind("Device_Specific_Setting-", 0) == 0;
        health = health || name.rfind("MICR_CheckHealth_Interactive-", 0) == 0;
    }
    EXPECT_TRUE(setting);
    EXPECT_TRUE(health);

    const auto headless = plat::testing::runOposctl(kBin, m_script, 60000, {"POSSUITE_UI=headless"});
    ASSERT_TRUE(plat::testing::endedWith(headless, plat::testing::OposctlExit::Success));
    expectLines(headless, {"dialog \"Device Specific Setting\" cancelled", "call DirectIO rc=0 ext=0 arg2=1",
                           "dialog \"MICR CheckHealth Interactive\" cancelled",
                           "get CheckHealthText value=\"Interactive HCheck: Canceled\""});
}

}   // namespace

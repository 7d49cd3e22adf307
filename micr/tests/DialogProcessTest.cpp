// The MICR dialogs and DirectIO as a person meets them through oposctl (a process) on the simulated
// printer on loopback: on MicrServiceL and the QV-N184 both dialogs pictured on the offscreen
// presentation (each closed through its close box once pictured) and, headless, cancelled at once,
// the interactive check cancelled either way; on MicrServiceA and the QV-Y8111III the check font.
#include "micr/tests/ReaderOnDevsim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using micr::testing::ReaderOnDevsim;
using plat::testing::OposctlExit;

class MicrDialogProcess : public ReaderOnDevsim {
protected:
    static void expectLines(const plat::testing::OposctlRun& run, std::initializer_list<const char*> lines)
    {
        const std::string all = run.text();
        for (const char* line : lines) EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
    }
};

TEST_F(MicrDialogProcess, TheSettingAndCheckHealthDialogsPicturedAndHeadless)
{
    ASSERT_TRUE(StartDevsim("QV-N184"));
    ASSERT_NO_FATAL_FAILURE(Install("MicrServiceL.so", "QV-N184_MICR", "SoTALVO.MICR.1", "NET", {{"CapASB", 1}}));
    const std::vector<std::string> script = {"MICR",    "QV-N184_MICR", "claim", "1000",        "enable",
                                             "call",    "DirectIO",     "-88127", "@1",         "@s:",
                                             "call",    "CheckHealth",  "3",     "get",         "CheckHealthText",
                                             "release", "close"};
    const std::string shots = at("shots");
    ASSERT_TRUE(plat::createDirectories(shots, 0700));
    const auto pictured = plat::testing::runOposctl(
        micr::testing::kBin, script, 60000,
        {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1"});
    ASSERT_TRUE(plat::testing::endedWith(pictured, OposctlExit::Success));
    expectLines(pictured, {"call DirectIO rc=0 ext=0 arg2=1 arg3=\"\"", "call CheckHealth rc=0 ext=0",
                           "get CheckHealthText value=\"Interactive HCheck: Canceled\""});
    bool setting = false, health = false;
    for (const std::string& name : plat::listDirectory(shots)) {
        setting = setting || name.rfind("Device_Specific_Setting-", 0) == 0;
        health = health || name.rfind("MICR_CheckHealth_Interactive-", 0) == 0;
    }
    EXPECT_TRUE(setting);
    EXPECT_TRUE(health);

    const auto headless = plat::testing::runOposctl(micr::testing::kBin, script, 60000, {"POSSUITE_UI=headless"});
    ASSERT_TRUE(plat::testing::endedWith(headless, OposctlExit::Success));
    expectLines(headless, {"dialog \"Device Specific Setting\" cancelled", "call DirectIO rc=0 ext=0 arg2=1",
                           "dialog \"MICR CheckHealth Interactive\" cancelled",
                           "get CheckHealthText value=\"Interactive HCheck: Canceled\""});
}

// The A service's check font: 1 and 2 taken, 3 refused; the internal check complete.
TEST_F(MicrDialogProcess, TheAServiceChoosesTheCheckFont)
{
    ASSERT_TRUE(StartDevsim("QV-Y8111III"));
    ASSERT_NO_FATAL_FAILURE(
        Install("MicrServiceA.so", "QV-Y8111III_MICR", "SoTALVO.MICR.140", "TCP", {{"CapASB", 1}, {"Settings", 8}}));
    const auto run = plat::testing::runOposctl(
        micr::testing::kBin,
        {"MICR", "QV-Y8111III_MICR", "claim", "1000", "enable", "call", "DirectIO", "6", "@2", "@s:", "call",
         "DirectIO", "6", "@1", "@s:", "call", "DirectIO", "6", "@3", "@s:", "call", "CheckHealth", "1", "get",
         "CheckHealthText", "release", "close"},
        60000, {"POSSUITE_UI=headless"});
    EXPECT_TRUE(plat::testing::endedWith(run, OposctlExit::StepFailed));
    expectLines(run, {"call DirectIO rc=0 ext=0 arg2=2", "call DirectIO rc=0 ext=0 arg2=1",
                      "call DirectIO rc=106 (OPOS_E_ILLEGAL) ext=300002", "call CheckHealth rc=0 ext=0",
                      "get CheckHealthText value=\"Internal HCheck: Complete\"", "release rc=0 ext=0"});
}

}   // namespace

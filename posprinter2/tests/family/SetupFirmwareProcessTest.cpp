// The check-health dialog, the setup sheet and the firmware operations as processes: "B46" on a
// network port (Port "NET" with the address and TCP port) on devsim's RC80T, driven by oposctl;
// offscreen the dialog and the sheet are pictured (copied to POSSUITE_SCREENSHOT_DIR when set),
// headless each dialog is answered by oposctl. FirmwareLib2.so stands beside the test module.
#include "posprinter2/tests/family/FamilyModuleFixture.h"

#include "outside/FirmwareLib2/FirmwareFile.h"

#include <filesystem>

using namespace plat::opos;
using plat::testing::OposctlExit;
using plat::testing::OposctlRun;
using namespace posprinter2_family;

namespace {

constexpr char16_t kB46[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46";

class SetupFirmwareProcess : public FamilyModuleFixture {
protected:
    void SetUp() override
    {
        FamilyModuleFixture::SetUp();
        install();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kB46, u"Port", u"NET"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kB46, u"IPAddress", u"127.0.0.1"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kB46, u"TcpPort", static_cast<DWORD>(devsim.port)),
                  ERROR_SUCCESS);
    }
    OposctlRun run(const std::vector<std::string>& actions, const std::vector<std::string>& environment)
    {
        std::vector<std::string> args{"POSPrinter", "B46", "claim", "1000", "enable"};
        args.insert(args.end(), actions.begin(), actions.end());
        args.insert(args.end(), {"release", "close"});
        return plat::testing::runOposctl(kBin, args, 240000, environment);
    }
    // The pictures of an offscreen run, each copied where the developer asked for them.
    std::vector<std::string> pictures(const std::string& folder, const std::string& prefix)
    {
        std::vector<std::string> names;
        const char* asked = std::getenv("POSSUITE_SCREENSHOT_DIR");
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".png") continue;
            names.push_back(entry.path().filename().string());
            if (asked)
                std::filesystem::copy_file(entry.path(), std::string(asked) + "/" + prefix + names.back(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string shotsEnvironment(const std::string& folder) { return "POSSUITE_SCREENSHOT_DIR=" + folder; }
    std::optional<DWORD> stored(const char16_t* name) { return plat::regGetDword(HKEY_LOCAL_MACHINE, kB46, name); }
};

TEST_F(SetupFirmwareProcess, CheckHealth3ShowsTheReceiptsDialog)
{
    const std::string shots = at("shots");
    ASSERT_TRUE(plat::createDirectories(shots));
    OposctlRun r = run({"call", "CheckHealth", "3", "get", "CheckHealthText"},
                       {shotsEnvironment(shots), "QT_QPA_PLATFORM=offscreen", "POSSUITE_QUIT_AFTER_SHOT=1"});
    ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
    EXPECT_TRUE(has(r.lines, "get CheckHealthText value=\"Interactive HCheck: Canceled\"")) << r.text();
    EXPECT_EQ(pictures(shots, "posprinter2-"),
              std::vector<std::string>{"POS_Printer_Check_Health_Interactive-001.png"})
        << r.text();

    r = run({"call", "CheckHealth", "3", "get", "CheckHealthText"}, {"POSSUITE_UI=headless"});
    ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
    EXPECT_TRUE(has(r.lines, "dialog \"POS Printer Check Health Interactive\" cancelled")) << r.text();
    EXPECT_TRUE(has(r.lines, "get CheckHealthText value=\"Interactive HCheck: Canceled\"")) << r.text();
}

// DirectIO -88127: 0 tells the sheet exists, 1 shows it; offscreen it is pictured with the
// receipt's pages and the key stays, headless "dialogs ok" writes the General page with persist.
TEST_F(SetupFirmwareProcess, DirectIO88127ShowsTheSheet)
{
    const std::string shots = at("shots");
    ASSERT_TRUE(plat::createDirectories(shots));
    OposctlRun r = run({"call", "DirectIO", "-88127", "@0", "@s:", "call", "DirectIO", "-88127", "@1", "@s:"},
                       {shotsEnvironment(shots), "QT_QPA_PLATFORM=offscreen", "POSSUITE_QUIT_AFTER_SHOT=1"});
    ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
    size_t calls = 0;
    for (const std::string& l : r.lines)
        if (l.starts_with("call DirectIO")) {
            ++calls;
            EXPECT_NE(l.find("rc=0 ext=0 arg2=1"), std::string::npos) << l;
        }
    EXPECT_EQ(calls, 2u) << r.text();
    EXPECT_EQ(pictures(shots, "posprinter2-"), std::vector<std::string>{"Device_Specific_Settings-001.png"})
        << r.text();
    EXPECT_EQ(stored(u"OptionPanel"), std::nullopt);

    r = run({"dialogs", "ok", "call", "DirectIO", "-88127", "@1", "@s:"}, {"POSSUITE_UI=headless"});
    ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
    EXPECT_TRUE(has(r.lines, "dialog \"Device Specific Settings\" ok")) << r.text();
    plat::resetRegistry();
    EXPECT_EQ(stored(u"OptionPanel"), 0u);
    EXPECT_EQ(stored(u"OptionSendSync"), 0u);
    EXPECT_EQ(stored(u"OptionPrintTimeout"), 45u);
    // The pages never shown keep their options out of the key.
    EXPECT_EQ(stored(u"OptionDefaultCharacterSet"), std::nullopt);
}

// The compare of a newer file, the update seen through its status updates to 2200 and the printer's
// new firmware, and the same file compared again.
TEST_F(SetupFirmwareProcess, FirmwareCompareAndUpdate)
{
    const std::string update = at("update.fw");
    ASSERT_TRUE(plat::writeFileAtomic(
        update, firmwarelib::buildFirmwareFile({"RC-80T", "9.10 TLV", std::string(70000, 'Z')})));
    const OposctlRun r = run({"call", "CompareFirmwareVersion", update, "@0", "call", "UpdateFirmware", update,
                              "wait-status", "60000", "since-open", "2200", "2201", "2204", "2205", "call",
                              "CompareFirmwareVersion", update, "@0"},
                             {});
    ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
    const std::string text = r.text();
    const size_t newer =
        text.find("call CompareFirmwareVersion rc=0 ext=0 arg2=" + std::to_string(OPOS_CFV_FIRMWARE_NEWER));
    const size_t done = text.find("wait-status status=2200");
    const size_t same =
        text.find("call CompareFirmwareVersion rc=0 ext=0 arg2=" + std::to_string(OPOS_CFV_FIRMWARE_SAME));
    ASSERT_NE(newer, std::string::npos) << text;
    ASSERT_NE(done, std::string::npos) << text;
    ASSERT_NE(same, std::string::npos) << text;
    EXPECT_LT(newer, done);
    EXPECT_LT(done, same);
    EXPECT_NE(text.find("event SOStatusUpdate status=21"), std::string::npos) << text;
}

}   // namespace

// The stand-alone claim and the check health as processes on devsim's RC80T: logical device "B46S"
// ("B46" in multi-interface operation, so the service prepares the printer in the claim) and "B46"
// on a network port, driven by oposctl.
#include "posprinter2/tests/family/FamilyModuleFixture.h"

#include <sys/stat.h>

using namespace plat::opos;
using plat::testing::OposctlExit;
using namespace posprinter2_family;

namespace {

constexpr char16_t kB46[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46";
constexpr char16_t kB46S[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46S";
constexpr char16_t kKitVersionKey[] = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";

class PreparationProcess : public FamilyModuleFixture {
protected:
    // "B46" and "B46S", the device-information files kept in a folder of the test's own.
    void installBoth()
    {
        install();
        for (const char16_t* name : {u"", u"DeviceName", u"Port"}) {
            const std::optional<std::u16string> value = plat::regGetString(HKEY_LOCAL_MACHINE, kB46, name);
            ASSERT_TRUE(value) << plat::toUtf8(name);
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kB46S, name, *value), ERROR_SUCCESS);
        }
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kB46S, u"InternalVersion", 2000000), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kB46S, u"OptionEnableMltIF", 1), ERROR_SUCCESS);
        temp = at("kept");
        ASSERT_TRUE(plat::createDirectories(temp));
        ::chmod(temp.c_str(), 0700);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKitVersionKey, u"TemporaryDir", plat::toUtf16(temp)),
                  ERROR_SUCCESS);
    }
    std::string commandsSince(size_t& before) const
    {
        const std::string all = plat::readFile(at("devsim") + "/commands.log").value_or("");
        std::string run = all.substr(before);
        before = all.size();
        return run;
    }
    std::string temp;
};

TEST_F(PreparationProcess, AStandAloneClaimPreparesThePrinterAndASecondTakesTheKeptInformation)
{
    installBoth();
    const std::vector<std::string> receipt = {"POSPrinter", "B46S", "claim", "1000", "enable", "call", "PrintNormal",
                                              "2", "Receipt line 1\\n", "release", "close"};
    // The initialisation (its 64 zeros are not logged): recovery, reset, automatic status, the
    // paper sensors.
    const std::string initialisation = "ESC = 01\nDLE ENQ 02\nESC @\nGS a FF\nESC c 4 FC\nESC c 3 00\n";
    const std::vector<std::string> first = {
        "DLE DC4 06",                  // the interface check of multi-interface operation
        "ESC = 01\nDLE EOT 01\n",      // the printer answers: no zero blocks
        initialisation,
        "ESC = 01\nGS I 44\n",         // the serial number
        "ESC = 01\nGS ( E 02 00 04 01\n",
        // Switch 1's eighth position was '0': in, the switch, out, and the printer restarts.
        "ESC = 01\nGS ( E 03 00 01 49 4E\nGS ( E 0A 00 03 01 32 32 32 32 32 32 32 31\nGS ( E 04 00 02 4F 55 54\n"
        "-- restart",
        "-- back after restart\n",
        "ESC = 01\nGS ( E 02 00 04 08\n",
        // Once more after the restart, whose printer is not in the state that asks for ESC @.
        "ESC = 01\nDLE ENQ 02\nGS a FF\nESC c 4 FC\nESC c 3 00\n",
        "ESC = 01\nGS I 01\n",
        "ESC = 01\nGS I 41\n",
        // The set-up: justification and margin by the receipt's bits, clear-on-error, response mode.
        "ESC = 01\nESC a 00\nGS L 00 00\nGS ( 4A 02 00 01 01\n",
        "GS ( 4A 02 00 02 01\n",
        "GS ( H 03 00 31 30 01\n",
        "TEXT \"Receipt line 1\"",
    };
    size_t before = 0;
    const plat::testing::OposctlRun run1 = plat::testing::runOposctl(kBin, receipt, 240000);
    const std::string log1 = commandsSince(before);
    ASSERT_TRUE(plat::testing::endedWith(run1, OposctlExit::Success)) << run1.text() << log1;
    for (const char* line : {"claim rc=0 ext=0", "enable rc=0 ext=0", "call PrintNormal rc=0 ext=0"})
        EXPECT_TRUE(has(run1.lines, line)) << line << "\n" << run1.text();
    EXPECT_EQ(inOrder(log1, first).size(), first.size()) << log1;
    const std::vector<std::string> kept = plat::listDirectory(temp + "/DeviceInfo");
    ASSERT_EQ(kept.size(), 1u) << "the device-information file";
    EXPECT_TRUE(kept[0].ends_with(".properties")) << kept[0];
    const std::string file = plat::readFile(temp + "/DeviceInfo/" + kept[0]).value_or("");

    // The second claim finds the printer's information in the file: no information request, no
    // switch read, and the file as it was.
    const plat::testing::OposctlRun run2 = plat::testing::runOposctl(kBin, receipt, 240000);
    const std::string log2 = commandsSince(before);
    ASSERT_TRUE(plat::testing::endedWith(run2, OposctlExit::Success)) << run2.text() << log2;
    EXPECT_EQ(inOrder(log2, {"ESC = 01\nDLE EOT 01\n", initialisation, "ESC = 01\nGS I 44\n",
                             "ESC = 01\nESC a 00\nGS L 00 00\nGS ( 4A 02 00 01 01\n", "TEXT \"Receipt line 1\""})
                  .size(),
              5u)
        << log2;
    for (const char* request : {"GS I 01", "GS I 41", "GS ( E 02 00 04"})
        EXPECT_EQ(log2.find(request), std::string::npos) << request << "\n" << log2;
    EXPECT_EQ(plat::readFile(temp + "/DeviceInfo/" + kept[0]).value_or(""), file);
}

// "B46" on a network port (Port "NET" with the address and TCP port): the internal check sets its
// text; the external one prints its four lines, the last naming the model, and cuts.
TEST_F(PreparationProcess, CheckHealthOnANetworkPort)
{
    install();
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kB46, u"Port", u"NET"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kB46, u"IPAddress", u"127.0.0.1"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kB46, u"TcpPort", static_cast<DWORD>(devsim.port)), ERROR_SUCCESS);
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "B46", "claim", "1000", "enable", "call", "CheckHealth", "1", "get", "CheckHealthText", "call",
         "CheckHealth", "2", "get", "CheckHealthText", "get", "DeviceName", "release", "close"},
        240000);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text();
    const std::string log = plat::readFile(at("devsim") + "/commands.log").value_or("");
    for (const char* line : {"call CheckHealth rc=0 ext=0", "get CheckHealthText value=\"Internal HCheck: Complete\"",
                             "get CheckHealthText value=\"External HCheck: Complete\"",
                             "get DeviceName value=\"QV-C46VI\""})
        EXPECT_TRUE(has(run.lines, line)) << line << "\n" << run.text();
    EXPECT_EQ(inOrder(log, {"TEXT \"External HCheck !!\"\nLF\n", "TEXT \"TALVO OPOS RXK\"\nLF\n",
                            "TEXT \"ServiceObjectVersion = 1014001\"\nLF\n", "TEXT \"DeviceName = QV-C46VI\"",
                            "GS V 41 00\n"})
                  .size(),
              5u)
        << log;
    // The page the cut ended: the four lines, one below the other.
    const auto page = devsim::readPng(at("devsim") + "/page-0001.png");
    ASSERT_TRUE(page) << log;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, std::string(dir) + "/posprinter2-external-check-health.png");
    int row = -1;
    for (const char* line :
         {"External HCheck !!", "TALVO OPOS RXK", "ServiceObjectVersion = 1014001", "DeviceName = QV-C46VI"}) {
        const int at = pageRowOf(*page, devsim::renderTextLine(line), 0, row + 1);
        EXPECT_GT(at, row) << line;
        row = std::max(row, at);
    }
}

}   // namespace

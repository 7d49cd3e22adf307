// MicrServiceL.so as an installation uses it, each a process: registered with regsvr, its logical
// device "QV-N184_MICR" set up with reg import, a check read through oposctl from the devsim
// program's QV-N184 on loopback, the check offered and taken on devsim's standard input as a
// person does it.
#include "micr/tests/ReaderOnDevsim.h"
#include "platform/testing/Oposctl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using micr::testing::kBin;

struct Row {
    const char* what;
    std::string line;
    DWORD settings, fireError;
    std::string endInsertion;           // the EndInsertion line's beginning
    std::string event;                  // the event line the read gives
    std::vector<std::string> values;    // get lines that must be there
    std::string readCommand;            // the read command as the log shows it
};

// The statistics file's folder: C:\Temp\Stats of the machine.
const std::string kStatisticsFolder = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0]\r\n"
                                      "\"TemporaryDir\"=\"C:\\\\Temp\"\r\n"
                                      "\"Statistics\"=\"Stats\"\r\n";

class MicrLegacyProcess : public micr::testing::ReaderOnDevsim {
protected:
    void SetUp() override
    {
        ReaderOnDevsim::SetUp();
        ASSERT_TRUE(plat::createDirectories(at("Temp/Stats"), 0770));
        ASSERT_NO_FATAL_FAILURE(Register("MicrServiceL.so"));
    }
    // Good reads counted (StatsGoodReadCount 0x107: retrievable, resettable, updatable).
    void importDevice(const Row& row)
    {
        Import("QV-N184_MICR", "SoTALVO.MICR.1", "MicrServiceL.dll", "NET",
               {{"CapASB", 1}, {"DataWaitTime", 10000}, {"StatsGoodReadCount", 0x107}, {"Settings", row.settings},
                {"DSSFireError", row.fireError}},
               kStatisticsFolder);
    }
};

bool holds(const std::vector<std::string>& lines, const std::string& head)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
}

// A check read from insertion to removal: the check offered once DataEventEnabled is set, taken as
// it comes out (asked once the fields were read). E-13B's business check, CMC7's font (this service
// hands its line to the E-13B parser too), and an unreadable character as an error event of its
// own (DSSFireError 1) or as EndInsertion's result with an error event (0).
TEST_F(MicrLegacyProcess, AReadOfTheQvN184ThroughOposctl)
{
    const std::string business = "o006150o 1 t306498219t 40891573o a0000123456a";
    const std::string cmc7 = "=5540123=0987654321^30649821906/0000001500#";
    const std::string unreadable = "t907150448t 40891?7302o 0715 a0000012345a";
    const Row rows[] = {
        /* 0 */ {"E-13B business check", business, 8, 0, "call EndInsertion rc=0 ", "event SOData status=0",
                 {"get RawData value=\"" + business + "\"", "get AccountNumber value=\"40891573\"",
                  "get TransitNumber value=\"306498219\"", "get BankNumber value=\"9821\"",
                  "get SerialNumber value=\"006150\"", "get Amount value=\"0000123456\"", "get EPC value=\"1\"",
                  "get CheckType value=2"},
                 "FS a 0 30"},
        /* 1 */ {"CMC7 font", cmc7, 16, 0, "call EndInsertion rc=0 ", "event SOData status=0",
                 {"get RawData value=\"" + cmc7 + "\""}, "FS a 0 31"},
        /* 2 */ {"unreadable, error event", unreadable, 8, 1, "call EndInsertion rc=0 ",
                 "event SOError rc=114 ext=203", {"get RawData value=\"" + unreadable + "\""}, "FS a 0 30"},
        /* 3 */ {"unreadable, EndInsertion's result", unreadable, 8, 0, "call EndInsertion rc=106 (OPOS_E_ILLEGAL) ext=70002",
                 "event SOError rc=106 ext=70002", {}, "FS a 0 30"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(std::string("row ") + std::to_string(i) + ": " + row.what);
        ASSERT_TRUE(StartDevsim("QV-N184", "devsim-" + std::to_string(i))) << Said();
        ASSERT_NO_FATAL_FAILURE(importDevice(row));
        plat::testing::OposctlProcess app(
            kBin, {"MICR", "QV-N184_MICR", "claim", "1000", "enable", "set", "DataEventEnabled", "1", "call",
                   "BeginInsertion", "10000", "call", "EndInsertion", "wait-events", "3000", "1", "get", "RawData", "get",
                   "AccountNumber", "get", "TransitNumber", "get", "BankNumber", "get", "SerialNumber", "get", "Amount",
                   "get", "EPC", "get", "CheckType", "call", "BeginRemoval", "10000", "call", "EndRemoval", "call",
                   "RetrieveStatistics", "@s:", "release", "close"});
        ASSERT_TRUE(app.started());
        ASSERT_FALSE(app.waitForLine("set DataEventEnabled").empty()) << Said();
        ASSERT_TRUE(Say("micr insert " + row.line, "devsim micr check offered")) << Said();
        ASSERT_FALSE(app.waitForLine("get CheckType").empty()) << CommandLog();
        ASSERT_TRUE(Say("micr take", "devsim micr check taken")) << Said();
        const plat::testing::OposctlRun run = app.finish(60000);
        const std::string log = CommandLog();
        EXPECT_TRUE(holds(run.lines, "claim rc=0 ")) << run.text();
        EXPECT_TRUE(holds(run.lines, "call BeginInsertion rc=0 ")) << run.text();
        EXPECT_TRUE(holds(run.lines, row.endInsertion)) << run.text() << log;
        EXPECT_TRUE(holds(run.lines, row.event)) << run.text();
        for (const std::string& value : row.values) EXPECT_TRUE(holds(run.lines, value)) << value << "\n" << run.text();
        EXPECT_TRUE(holds(run.lines, "call BeginRemoval rc=0 ")) << run.text() << log;
        EXPECT_TRUE(holds(run.lines, "call EndRemoval rc=0 ")) << run.text();
        EXPECT_TRUE(holds(run.lines, "release rc=0 ")) << run.text();
        EXPECT_NE(log.find(row.readCommand), std::string::npos) << log;
        EXPECT_NE(log.find("\nFF\n"), std::string::npos) << "the eject\n" << log;
        const std::string statistics = run.text();
        EXPECT_TRUE(holds(run.lines, "call RetrieveStatistics rc=0 ")) << statistics;
        if (i == 0) {
            for (const char* entry : {"<DeviceCategory UPOS=\\\"MICR\\\"/>",
                                      "<Name>GoodReadCount</Name>\\x0A      <Value>1</Value>"})
                EXPECT_NE(statistics.find(entry), std::string::npos) << entry << "\n" << statistics;
        }
    }
}

// An extended code is named as the MICR's: 201 is "no check", not the printer's cover.
TEST_F(MicrLegacyProcess, ExtendedCodesAreNamedAsTheMicrs)
{
    ASSERT_TRUE(StartDevsim("QV-N184", "devsim-names")) << Said();
    const Row device{"no check", "", 8, 0, "", "", {}, ""};
    ASSERT_NO_FATAL_FAILURE(importDevice(device));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin, {"MICR", "QV-N184_MICR", "claim", "1000", "enable", "call", "EndInsertion", "release", "close"},
        60000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed));
    EXPECT_TRUE(holds(run.lines, "call EndInsertion rc=114 (OPOS_E_EXTENDED) ext=201 (OPOS_EMICR_NOCHECK)"))
        << run.text();
    EXPECT_EQ(run.text().find("OPOS_EPTR"), std::string::npos) << run.text();
}

// A claim whose set-up gets no automatic status (devsim's `asb refuse`) asks the real-time status
// before it answers; on the QV-G9333, whose device name the key gives, that asks both ink
// cartridges, and the claim still names the set-up's failure since every answer is good.
TEST_F(MicrLegacyProcess, AFailedClaimOfTheQvG9333AsksBothCartridges)
{
    ASSERT_TRUE(StartDevsim("QV-G9333", "devsim-ink")) << Said();
    ASSERT_TRUE(Say("asb refuse", "devsim asb refuse")) << Said();
    Import("QV-G9333_MICR", "SoTALVO.MICR.1", "MicrServiceL.dll", "NET", {{"CapASB", 1}},
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\QV-G9333_MICR]\r\n"
           "\"DeviceName\"=\"QV-G9333\"\r\n");
    const plat::testing::OposctlRun run =
        plat::testing::runOposctl(kBin, {"MICR", "QV-G9333_MICR", "claim", "1000", "close"}, 60000);
    const std::string log = CommandLog();
    EXPECT_TRUE(holds(run.lines, "claim rc=106 (OPOS_E_ILLEGAL) ext=10019 ")) << run.text() << log;
    EXPECT_NE(log.find("-- automatic status refused"), std::string::npos) << log;
    const size_t first = log.find("DLE EOT 07 01\n"), second = log.find("DLE EOT 07 02\n");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(second, std::string::npos) << "the second cartridge\n" << log;
    EXPECT_LT(first, second) << log;
    EXPECT_NE(log.find("DLE EOT 01\n", second), std::string::npos) << "the offline query last\n" << log;
}

}   // namespace

// MicrServiceA.so on the simulated QV-Y8111III as processes: devsim on loopback, the device
// imported with reg, the module registered with regsvr, oposctl reading a check that a person puts
// in once DataEventEnabled is set and takes once the fields were read.
#include "micr/tests/ReaderOnDevsim.h"

#include <gtest/gtest.h>

namespace {

using micr::testing::ReaderOnDevsim;

// One read font: the device's settings, the check's line, the fields oposctl shows and the read
// command devsim logs.
struct Row {
    const char* name;
    DWORD settings, analyzedCmc7;
    std::string line;
    std::vector<std::string> fields;
    const char* readCommand;
};

const Row kRows[] = {
    {"E13B", 8, 0, "t907150448t 4089157302o 0715 a0000012345a",
     {"get RawData value=\"t907150448t 4089157302o 0715 a0000012345a\"", "get AccountNumber value=\"4089157302\"",
      "get TransitNumber value=\"907150448\"", "get BankNumber value=\"5044\"", "get SerialNumber value=\"0715\"",
      "get Amount value=\"0000012345\"", "get EPC value=\"\"", "get CheckType value=1", "get CountryCode value=99"},
     "\nFS a 0 30"},
    // The separators come as the reader sends them and are shown as letters in RawData.
    {"CMC7", 16, 1, "=5540123=0987654321^30649821906/0000001500#",
     {"get RawData value=\"a5540123a0987654321r30649821906i0000001500t\"",
      "get AccountNumber value=\"30649821906\"", "get TransitNumber value=\"0987654321\"",
      "get BankNumber value=\"554\"", "get SerialNumber value=\"5540123\"", "get Amount value=\"0000001500\"",
      "get EPC value=\"\"", "get CheckType value=99", "get CountryCode value=4"},
     "\nFS a 0 31"},
};

class CoreAProcess : public ReaderOnDevsim, public ::testing::WithParamInterface<Row> {};

TEST_P(CoreAProcess, AGoodReadFromInsertionToRemoval)
{
    const Row& row = GetParam();
    ASSERT_TRUE(StartDevsim("QV-Y8111III"));
    ASSERT_NO_FATAL_FAILURE(Install("MicrServiceA.so", "QV-Y8111III_MICR", "SoTALVO.MICR.140", "TCP",
                                    {{"CapASB", 1}, {"DataWaitTime", 10000}, {"Settings", row.settings},
                                     {"DSSFireError", 0}, {"AnalyzedCMC7", row.analyzedCmc7}}));
    plat::testing::OposctlProcess app(
        micr::testing::kBin,
        {"MICR", "QV-Y8111III_MICR", "claim", "1000", "enable", "set", "DataEventEnabled", "1", "call",
         "BeginInsertion", "10000", "call", "EndInsertion", "wait-events", "3000", "1", "get", "RawData", "get",
         "AccountNumber", "get", "TransitNumber", "get", "BankNumber", "get", "SerialNumber", "get", "Amount", "get",
         "EPC", "get", "CountryCode", "get", "CheckType", "call", "BeginRemoval", "10000", "call", "EndRemoval", "call",
         "RetrieveStatistics", "@s:", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_FALSE(app.waitForLine("set DataEventEnabled rc=0").empty());
    ASSERT_TRUE(Say("micr insert \"" + row.line + "\"", "devsim micr check offered"));
    ASSERT_FALSE(app.waitForLine("get CheckType").empty());
    ASSERT_TRUE(Say("micr take", "devsim micr check taken"));
    const plat::testing::OposctlRun run = app.finish(60000);
    const std::string out = Joined(run.lines);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << out;
    EXPECT_NE(out.find("call EndInsertion rc=0 "), std::string::npos) << out;
    EXPECT_NE(out.find("event SOData status=0"), std::string::npos) << out;
    for (const std::string& field : row.fields) EXPECT_NE(out.find(field), std::string::npos) << field << "\n" << out;
    EXPECT_NE(out.find("<Name>GoodReadCount</Name>\\x0A    <Value>1</Value>"), std::string::npos) << out;
    EXPECT_NE(out.find("<DeviceCategory UPOS=\\\"MICR\\\"/>"), std::string::npos) << out;
    const std::string log = CommandLog();
    for (const char* command : {"\nFS ( f", row.readCommand, "\nFF"})
        EXPECT_NE(log.find(command), std::string::npos) << command << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(ReadFonts, CoreAProcess, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}   // namespace

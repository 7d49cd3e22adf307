// MicrServiceA.so on the simulated QV-Y8111III as processes: devsim on loopback, the device
// imported with reg, the module registered with regsvr, oposctl reading a check that a person puts
// in once DataEventEnabled is set and takes once the fields were read.
#include "micr/tests/ReaderOnDevsim.h"

#include <gtest/gtest.h>

namespace {

using micr::testing::ReaderOnDevsim;

const std::string kLine = "t907150448t 4089157302o 0715 a0000012345a";

class CoreAProcess : public ReaderOnDevsim {};

TEST_F(CoreAProcess, AGoodE13BReadFromInsertionToRemoval)
{
    ASSERT_TRUE(StartDevsim("QV-Y8111III"));
    ASSERT_NO_FATAL_FAILURE(Install("MicrServiceA.so", "QV-Y8111III_MICR", "SoTALVO.MICR.140", "TCP",
                                    {{"CapASB", 1}, {"DataWaitTime", 10000}, {"Settings", 8}, {"DSSFireError", 0}}));
    plat::testing::OposctlProcess app(
        micr::testing::kBin,
        {"MICR", "QV-Y8111III_MICR", "claim", "1000", "enable", "set", "DataEventEnabled", "1", "call",
         "BeginInsertion", "10000", "call", "EndInsertion", "wait-events", "3000", "1", "get", "RawData", "get",
         "AccountNumber", "get", "TransitNumber", "get", "BankNumber", "get", "SerialNumber", "get", "Amount", "get",
         "CheckType", "call", "BeginRemoval", "10000", "call", "EndRemoval", "call",
         "RetrieveStatistics", "@s:", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_FALSE(app.waitForLine("set DataEventEnabled rc=0").empty());
    ASSERT_TRUE(Say("micr insert \"" + kLine + "\"", "devsim micr check offered"));
    ASSERT_FALSE(app.waitForLine("get CheckType").empty());
    ASSERT_TRUE(Say("micr take", "devsim micr check taken"));
    const plat::testing::OposctlRun run = app.finish(60000);
    const std::string out = Joined(run.lines);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << out;
    for (const char* line : {"event SOData status=0", "get RawData value=\"t907150448t 4089157302o 0715 a0000012345a\"",
                             "get AccountNumber value=\"4089157302\"", "get TransitNumber value=\"907150448\"",
                             "get BankNumber value=\"5044\"", "get SerialNumber value=\"0715\"",
                             "get Amount value=\"0000012345\"", "get CheckType value=1"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_NE(out.find("<Name>GoodReadCount</Name>\\x0A    <Value>1</Value>"), std::string::npos) << out;
    EXPECT_NE(out.find("<DeviceCategory UPOS=\\\"MICR\\\"/>"), std::string::npos) << out;
    const std::string log = CommandLog();
    for (const char* command : {"\nFS ( f", "\nFS a 0", "\nFF"})
        EXPECT_NE(log.find(command), std::string::npos) << command << "\n" << log;
}

}   // namespace

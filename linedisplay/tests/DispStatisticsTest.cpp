// The display's statistics over the engine: its own "OnlineTransitionCount" by its attribute, the
// category of the UnifiedPOS statistics with default attributes, and the printer requests, which
// fail at once because the display sets up no statistics port.
#include "linedisplay/CDispStatistics.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/testing/RegistryRootTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace plat::opos;
using linedisplay::CDispStatistics;

// Runs the display's statistics object against a registry root and a manual clock that belong to
// the test. The fixture writes the device's port and the kit's folders to the registry, and each
// test then takes the object through InitInstance, InitStatistics, its requests and
// ExitStatistics. What sets the two tests apart is the registry value StatsOnlineTransitionCount:
// with it the counter can be found by category and updated, without it neither works.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1";
const char16_t kKit[] = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";

class DispStatistics : public plat::testing::RegistryRootTest {
protected:
    // Declared before the scope that refers to it, so it is constructed first and destroyed last.
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};

    void SetUp() override
    {
        RegistryRootTest::SetUp();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"TCP:127.0.0.1:9100"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKit, u"TemporaryDir", u"C:\\Temp"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKit, u"Statistics", u"Stats"), ERROR_SUCCESS);
        // The folder that TemporaryDir and Statistics name together: C:\Temp with Stats below it
        // is Temp/Stats under the test's root.
        ASSERT_TRUE(plat::createDirectories(at("Temp/Stats"), 0770));
    }
    // The retrieval text without its line breaks and indentation.
    LONG retrieve(CDispStatistics& s, const std::string& list, std::string& xml)
    {
        LONG ext = 0;
        // RetrieveStatistics takes the list of names and returns the XML in the same string, so it
        // works on a copy.
        std::string text = list;
        const LONG rc = s.RetrieveStatistics(text, ext);
        // The tests reuse one string for several retrievals, and the loop below only appends.
        xml.clear();
        for (char c : text)
            if (c != '\n' && c != ' ') xml += c;
        return rc;
    }
};

TEST_F(DispStatistics, TheDisplaysOwnStatisticByItsAttribute)
{
    // Written before the object is initialized. The attribute 0x107 places the counter among the
    // UnifiedPOS statistics, so it appears as a Parameter in the U_ category.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"StatsOnlineTransitionCount", 0x107), ERROR_SUCCESS);
    CDispStatistics s("LineDisplay\\LD1");
    ASSERT_EQ(s.InitInstance(), OPOS_SUCCESS);
    LONG ext = 0;
    ASSERT_EQ(s.InitStatistics(ext), OPOS_SUCCESS);
    EXPECT_EQ(s.StatisticsFilePath(), at("Temp/Stats/LineDisplayLD1.xml"));
    s.SetValue(CDispStatistics::kOnlineTransitionCount, 1);
    std::string xml;
    ASSERT_EQ(retrieve(s, "U_", xml), OPOS_SUCCESS);
    EXPECT_NE(xml.find("<Parameter><Name>OnlineTransitionCount</Name><Value>1</Value>"), std::string::npos) << xml;
    // An update replaces the value: 1 becomes 7, not 8.
    EXPECT_EQ(s.UpdateStatistics("OnlineTransitionCount=7", ext), OPOS_SUCCESS);
    ASSERT_EQ(retrieve(s, "OnlineTransitionCount", xml), OPOS_SUCCESS);
    EXPECT_NE(xml.find("<Name>OnlineTransitionCount</Name><Value>7</Value>"), std::string::npos) << xml;
    EXPECT_EQ(s.ResetStatistics("OnlineTransitionCount", ext), OPOS_SUCCESS);
    ASSERT_EQ(retrieve(s, "OnlineTransitionCount", xml), OPOS_SUCCESS);
    EXPECT_NE(xml.find("<Name>OnlineTransitionCount</Name><Value>0</Value>"), std::string::npos) << xml;
    EXPECT_EQ(s.ExitStatistics(ext), OPOS_SUCCESS);
}

TEST_F(DispStatistics, DefaultAttributesAndNoPrinterRequests)
{
    CDispStatistics s("LineDisplay\\LD1");
    ASSERT_EQ(s.InitInstance(), OPOS_SUCCESS);
    LONG ext = 0;
    ASSERT_EQ(s.InitStatistics(ext), OPOS_SUCCESS);
    std::string xml;
    ASSERT_EQ(retrieve(s, "U_", xml), OPOS_SUCCESS);
    EXPECT_EQ(xml.find("<Name>"), std::string::npos) << "the category selects nothing\n" << xml;
    // Retrieve only: no update.
    EXPECT_EQ(s.UpdateStatistics("OnlineTransitionCount=7", ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 280);
    // Every printer request fails at once: the port is never claimed.
    posshared::CStringEx reply;
    // The time is taken before the request, and an equal reading afterwards shows that no waiting
    // time passed on the manual clock.
    const std::uint64_t start = clock.nowMs();
    EXPECT_EQ(s.InquireDevice(2, 20, reply, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_EQ(clock.nowMs(), start);
    EXPECT_EQ(s.ExitStatistics(ext), OPOS_SUCCESS);
}

}   // namespace

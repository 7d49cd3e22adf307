// The label families' real-time status over a scripted status reply per request (the port is not
// the subject): the priorities of the printer status bits, the common checks between, the taken
// sensor of a label waiting at the peeler, a sensor request that fails, and the liner-free
// family's registry switch for the sensor.
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter/models/wide/v13/CPtrV13Rcmd.h"
#include "posprinter/models/wide/v13/CPtrV13StateRealtime.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/CommandRows.h"
#include "printerkit/parts/tests/ScriptedRealtime.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace posprinter;
using namespace printerkit::testing;
using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;

// Ends in the name that NamedStore returns, so values written here belong to the device under
// test.
const char16_t kKeyPath[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Label1";

class NamedStore : public TableProperty {
public:
    using TableProperty::TableProperty;
    // Gives the fixed device name; all other behaviour comes from TableProperty.
    std::u16string GetDeviceName() override { return u"POSPrinter\\Label1"; }
};

class V13StateRealtimeTest : public plat::testing::MachineRootTest {
protected:
    // The base fixture is set up first, and the registry is then emptied so that no value of an
    // earlier test remains. Writing Port creates the device's key.
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKeyPath, u"Port", u"SIM"), ERROR_SUCCESS);
    }
    // Undoes SetUp in reverse order, the base fixture last.
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }

    // The members below point at one another, so their order counts: the store, the pointer to it,
    // the builder over that pointer, and the pointer to the builder.
    NamedStore m_store{{{pid::StatusRequests, -1, 1}, {8527, 0, 1}, {8504, -1, 1}}};
    CPtrBaseProperty* m_holder = &m_store;
    CPtrV13Rcmd m_rcmd{&m_holder};
    CPtrCommonRcmd* m_rcmdHolder = &m_rcmd;
    // Stays null: Scripted answers from its replies map, so the tests need no port.
    CPtrIO* m_io = nullptr;
};

TEST_F(V13StateRealtimeTest, PrioritiesOfThePrinterStatusAndTheTakenSensor)
{
    struct Row {
        int line;
        // A request number missing from the map is one the printer does not answer, which differs
        // from an answer of 0.
        std::map<BYTE, BYTE> replies;   // by DLE EOT n: 1 printer, 2 offline, 3 error, 4 paper, 8 taken
        LONG result, ext;
        const char* why;
    };
    // The order shown is: the button wait, the common checks, offline, then a waiting label. 0x28
    // holds both 0x20 and 0x08, and the button wait wins. With 0x08 alone an error bit 0x20 still
    // comes first, and offline is reported only when the common checks find nothing. An unanswered
    // taken sensor is ignored, but an unanswered printer status is an error.
    const Row rows[] = {
        {__LINE__, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {8, 0}}, OPOS_SUCCESS, 0, "all clear"},
        {__LINE__, {{1, 0x28}, {2, 0}, {3, 0}, {4, 0}, {8, 0}}, OPOS_E_EXTENDED, 100009,
         "0x20 with 0x08: the button wait, not offline"},
        {__LINE__, {{1, 0x08}, {2, 0}, {3, 0}, {4, 0}, {8, 0x04}}, OPOS_E_OFFLINE, 0,
         "offline wins over a waiting label"},
        {__LINE__, {{1, 0x08}, {2, 0}, {3, 0x20}, {4, 0}, {8, 0}}, OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE,
         "a common check between comes before offline"},
        {__LINE__, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {8, 0x04}}, OPOS_E_EXTENDED, 100008, "a label waits"},
        {__LINE__, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, OPOS_SUCCESS, 0, "no sensor answer: not reported"},
        {__LINE__, {{2, 0}}, OPOS_E_ILLEGAL, 10007, "the printer status unanswered"},
    };
    for (const Row& row : rows) {
        Scripted<CPtrV13StateRealtime> rt(&m_holder, &m_rcmdHolder, &m_io);
        rt.replies = row.replies;
        // Not a value that a row expects, so the success rows also prove that the extended code is
        // set to 0.
        LONG ext = -1;
        EXPECT_EQ(rt.CheckRealtimeStatus(&ext), row.result) << "line " << row.line << ": " << row.why;
        EXPECT_EQ(ext, row.ext) << "line " << row.line << ": " << row.why;
        // The inherited entry must lead to the same family check and not to a common one that
        // ignores the taken sensor.
        EXPECT_EQ(rt.GetRealtimeStatus(&ext), row.result) << "the common entry is the family's";
    }
}

TEST_F(V13StateRealtimeTest, NothingIsAskedWithoutStatusRequests)
{
    // The builder still works over m_store, where status requests are on. The silence must
    // therefore come from the status class asking its own store.
    NamedStore quiet{{{pid::StatusRequests, -1, 0}}};
    CPtrBaseProperty* holder = &quiet;
    Scripted<CPtrV13StateRealtime> rt(&holder, &m_rcmdHolder, &m_io);
    LONG ext = -1;
    EXPECT_EQ(rt.CheckRealtimeStatus(&ext), OPOS_SUCCESS);
    // Success alone would not be enough, since an all-clear printer gives it too; the empty list
    // shows that no request went out.
    EXPECT_TRUE(rt.asked.empty());
}

TEST_F(V13StateRealtimeTest, TheLinerFreeSensorOnlyWithTakenSensorFunction)
{
    // The same waiting label in all three cases, so only the registry value can change the result.
    const std::map<BYTE, BYTE> waiting{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {8, 0x04}};
    {
        Scripted<CPtrV13LinerFreeStateRealtime> rt(&m_holder, &m_rcmdHolder, &m_io);
        rt.replies = waiting;
        LONG ext = -1;
        EXPECT_EQ(rt.CheckRealtimeStatus(&ext), OPOS_SUCCESS) << "no value: no sensor";
        // Shows that the sensor is not even asked, rather than asked and its answer dropped.
        EXPECT_EQ(std::count(rt.asked.begin(), rt.asked.end(), 8), 0);
    }
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKeyPath, u"TakenSensorFunction", 2), ERROR_SUCCESS);
    {
        // A new status object is made after each registry change, so the test does not depend on
        // when the value is read.
        Scripted<CPtrV13LinerFreeStateRealtime> rt(&m_holder, &m_rcmdHolder, &m_io);
        rt.replies = waiting;
        LONG ext = -1;
        EXPECT_EQ(rt.CheckRealtimeStatus(&ext), OPOS_SUCCESS) << "2 is not 1";
    }
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKeyPath, u"TakenSensorFunction", 1), ERROR_SUCCESS);
    // With the value exactly 1 the liner-free family reports the waiting label with the same code,
    // 100008, as the label family does.
    Scripted<CPtrV13LinerFreeStateRealtime> rt(&m_holder, &m_rcmdHolder, &m_io);
    rt.replies = waiting;
    LONG ext = -1;
    EXPECT_EQ(rt.CheckRealtimeStatus(&ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 100008);
}

}   // namespace

// The stand-alone claim of the F472 family and of both multi-font editions on device core B's
// double with a ManualClock: each step's bytes in order. F472 sends no GS P and asks no printer ID,
// so after the switch-8 write the restart's mark initialises the printer a second time; the
// editions put FS ( C 0x30 2 (UTF-8) after ESC @, F172's before its GS P.
#include "posprinter2/models/shared/tests/MobileControlFixture.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontCtl.h"
#include "posprinter2/models/mobile/f472/CPtrF472Ctl.h"
#include "posprinter2/models/mobile/f472/CPtrF472MultiFontCtl.h"

#include <functional>
#include <vector>

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

using namespace claim;

const std::string kUtf8("\x1C\x28\x43\x02\x00\x30\x02", 7);
// ESC @: the printer is ready (item 6).
const std::string kReadyInit = kInitHead + "\x1B\x40";

class F472ClaimTest : public MobileControlFixture {
protected:
    // The printer of the claim: switch 8 off, every request answered (the initialisation's twice).
    void answerAll()
    {
        fake->script(kRealtimeRequest, "\x16", true);
        fake->script(kSerialRequest, std::string("_S472\0", 6), true);
        fake->script(kBatteryRequest, std::string("7E16\0", 5), true);
        fake->script(kSwitch8Request, std::string("7!00000000\0", 11));
        fake->script(kPrinterIdRequest, std::string("_0\0", 3));
        fake->script(kIdsRequest, std::string("\x20\x02\x01", 3));
        fake->script(kId4Request, std::string("\x07", 1));
        // The printer goes with the write and is back ready.
        iocore::fake::setStateItem(4, -1, 1);
        iocore::fake::setStateItem(6, -1, 1);
    }
    size_t count(const std::string& part) const
    {
        const std::string all = allWrites();
        size_t n = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size())) ++n;
        return n;
    }
};

TEST_F(F472ClaimTest, F472InitialisesTwiceWithoutMotionUnitsOrPrinterId)
{
    setString(kDeviceKey, u"GroupID", u"Ptrs_S");
    CPtrCommonCtl& c = buildClaimed<CPtrF472AnkCtl>();
    answerAll();
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(claimSteps(c, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(restarted, 1);
    const std::string init = kReadyInit + kAsb;
    EXPECT_TRUE(writtenInOrder({kSelect + kRealtimeRequest, init, kSerialRequest, kBatteryRequest, kSelect + kSwitch8Request,
                         kSelect + kSwitch8Write, init, kSerialRequest, kBatteryRequest, kIdsRequest}));
    EXPECT_EQ(count(init), 2u);
    EXPECT_EQ(count(kMotionUnits), 0u);
    EXPECT_EQ(count(kPrinterIdRequest), 0u);
    EXPECT_EQ(count(kUtf8), 0u);
}

TEST_F(F472ClaimTest, EditionsSwitchTheirPrinterToUtf8)
{
    struct Row {
        const char* what;
        std::function<CPtrCommonCtl&()> make;
        std::string init;
        bool printerId;
    };
    const Row rows[] = {
        /* 0 */ {"F172 multi-font", [&]() -> CPtrCommonCtl& { return buildClaimed<CPtrF172MultiFontCtl>(); },
                 kReadyInit + kUtf8 + kMotionUnits + kAsb, true},
        /* 1 */ {"F472 multi-font", [&]() -> CPtrCommonCtl& { return buildClaimed<CPtrF472MultiFontCtl>(); },
                 kReadyInit + kUtf8 + kAsb, false},
    };
    setString(kDeviceKey, u"GroupID", u"Ptrs_S");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPtrCommonCtl& c = row.make();
        answerAll();
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(claimSteps(c, &ext), OPOS_SUCCESS) << ext;
        std::vector<std::string> steps = {row.init, kBatteryRequest, kSelect + kSwitch8Write};
        if (row.printerId) steps.push_back(kSelect + kPrinterIdRequest);
        steps.insert(steps.end(), {row.init, kBatteryRequest, kIdsRequest});
        EXPECT_TRUE(writtenInOrder(steps));
        EXPECT_EQ(count(kUtf8), 2u);
        dropControl();
    }
}

}   // namespace

}   // namespace posprinter2::testing

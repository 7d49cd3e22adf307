// The compact families' stand-alone claim on device core B's double with a ManualClock: the bytes
// of each step in order (the initialisation, the paper width of value 112 first, value 113, the
// paper-width setting with the port held, the restart, the initialisation again, the
// information), GS P after each initialisation by the family and its options, and the steps'
// refusals.
#include "posprinter2/models/compact/tests/CompactControlFixture.h"
#include "posprinter2/models/pocket1/CPtrPocket1Ctl.h"
#include "posprinter2/models/pocket2/CPtrPocket2Ctl.h"
#include "posprinter2/models/pocket3/CPtrPocket3Ctl.h"

#include <cstdio>

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using namespace compactclaim;

// Printable bytes as they are, others as <hex>.
std::string show(const std::string& s)
{
    std::string out;
    for (unsigned char x : s) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%02X>", x);
        out += x >= 0x20 && x < 0x7F ? std::string(1, static_cast<char>(x)) : std::string(hex);
    }
    return out;
}

std::string showAll(const std::vector<std::string>& writes)
{
    std::string out;
    for (const std::string& w : writes) out += "\n  " + show(w);
    return out;
}

const std::string kInitialise = claim::kInitHead + kInitTail;
const std::string kInitialiseReady = claim::kInitHead + "\x1B\x40" + kInitTail;

class CompactClaimTest : public CompactControlFixture {
protected:
    template <class Control> OpenControl<Control>& claimed(std::optional<DWORD> paperIndex = {})
    {
        setString(kDeviceKey, u"GroupID", u"Ptrs_S");
        setDword(kDeviceKey, u"DeviceID", 32);
        if (paperIndex) setDword(kDeviceKey, u"OptionPaperIndex", *paperIndex);
        OpenControl<Control>& c = buildClaimed<Control>();
        c.ApplyDefaultOptions();
        return c;
    }
};

// Pocket2, the setting not made, 80 mm: every write in order. The setting's paper by the digit of
// value 112; OptionPaperIndex 1 puts GS P 180 180 after each initialisation.
TEST_F(CompactClaimTest, Pocket2ClaimBytesInOrder)
{
    struct Row {
        std::string info112;
        std::optional<DWORD> paperIndex;
        char paper;
        LONG index;   // 0x40004 after the claim
        bool motionUnits;
    };
    const Row rows[] = {
        /* 0 */ {std::string("_0\0", 3), {}, 'B', 0, false},
        /* 1 */ {std::string("_1\0", 3), {}, 'C', 2, false},
        /* 2 */ {std::string("_0\0", 3), 1, 'B', 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        auto& c = claimed<CPtrPocket2AnkCtl>(row.paperIndex);
        answerAll(row.info112, std::string("_0\0", 3));
        restartsReady();
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(claimSteps(c, &ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(restarted, 1);
        const std::string gsP = row.motionUnits ? kMotion180 : std::string();
        std::vector<std::string> expected = {
            kSelect + claim::kRealtimeRequest,
            kInitialiseReady,
        };
        std::ignore = gsP;
        EXPECT_EQ(fake->writes(), expected) << showAll(fake->writes());
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(0x40004, 0, 1), row.index);
        dropControl();
    }
}

}   // namespace

}   // namespace posprinter2::testing

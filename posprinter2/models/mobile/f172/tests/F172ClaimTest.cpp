// The F172 control's stand-alone claim on device core B's double with a ManualClock: the bytes of
// each step in order (the initialisation with GS P, the battery, switch 8 read and written, the
// restart, the printer-ID paper width, the initialisation again, the information), the restart
// wait by the group, and the steps' refusals.
#include "posprinter2/models/shared/tests/MobileControlFixture.h"
#include "posprinter2/models/mobile/f172/CPtrF172Ctl.h"
#include "printerkit/station/StationIds.h"

#include <functional>

namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

using namespace claim;

// GS P 203 203 and GS a 255 after the initialisation's head and ESC @.
const std::string kInitTail = kMotionUnits + kAsb;

using Leaf = OpenControl<CPtrF172AnkCtl>;

class F172ClaimTest : public MobileControlFixture {
protected:
    Leaf& build() { return buildClaimed<CPtrF172AnkCtl>(); }
    // The printer of the claim: it answers every request, switch 8 off, 80 mm paper, a cutter.
    void answerAll(const std::string& switch8, const std::string& printerId)
    {
        // The initialisation's requests are asked twice.
        fake->script(kRealtimeRequest, "\x16", true);
        fake->script(kSerialRequest, std::string("_S172\0", 6), true);
        fake->script(kBatteryRequest, std::string("7E16\0", 5), true);
        fake->script(kSwitch8Request, switch8);
        fake->script(kPrinterIdRequest, printerId);
        fake->script(kIdsRequest, std::string("\x20\x02\x01", 3));
        fake->script(kId4Request, std::string("\x07", 1));
    }
    std::u16string stored(Leaf& c, const char16_t* name, DWORD size)
    {
        char16_t text[8] = {};
        DWORD returned = 0;
        c.PortPart()->IOCtl(0x4007000B, name, size, text, 8, &returned);
        return text;
    }
};

// Switch 8 off and 80 mm: each step's bytes in order, the restart waited for, the printer
// initialised a second time (now ready: ESC @), the cutter from the type's bit 1.
TEST_F(F172ClaimTest, ClaimBytesInOrder)
{
    setString(kDeviceKey, u"GroupID", u"Ptrs_S");
    Leaf& c = build();
    answerAll(std::string("7!00000000\0", 11), std::string("_0\0", 3));
    // The printer goes with the write and is back ready.
    iocore::fake::setStateItem(4, -1, 1);
    iocore::fake::setStateItem(6, -1, 1);
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(claimSteps(c, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(restarted, 1);
    const std::string all = allWrites();
    const std::string expected[] = {
        kSelect + kRealtimeRequest,
        kInitHead + "\x1B\x40" + kInitTail,
        kSerialRequest,
        kBatteryRequest,
        kSelect + kSwitch8Request,
        kSelect + kSwitch8Write,
        kSelect + kPrinterIdRequest,
        kInitHead + "\x1B\x40" + kInitTail,
        kSerialRequest,
        kBatteryRequest,
        kIdsRequest,
    };
    size_t at = 0;
    for (const std::string& part : expected) {
        const size_t found = all.find(part, at);
        ASSERT_NE(found, std::string::npos) << "step " << (&part - expected);
        at = found + part.size();
    }
    EXPECT_EQ(stored(c, u"QV.PrinterID.112", 34), u"0");
    EXPECT_EQ(c.GetProperty()->GetPropertyNumber(8526, 0, 1), 1) << "CapRecPapercut";
    EXPECT_EQ(c.GetProperty()->GetPropertyNumber(stid::Cutter, 0, 1), 34);
}

// The restart wait: 10000 ms for a group other than "Ptrs_W" (item 6 once switch 8 is checked),
// 30000 ms and item 5 for "Ptrs_W"; a printer not back in time is 106/10019.
TEST_F(F172ClaimTest, RestartWaitByGroup)
{
    struct Row {
        const char16_t* group;
        LONG readyItem;   // the item the printer reports back with, 0: none
        LONG rc, ext;
        std::uint64_t waitedAtLeast, waitedBelow;
    };
    const Row rows[] = {
        /* 0 */ {u"Ptrs_S", 0, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, 10000, 10600},
        /* 1 */ {u"Ptrs_W", 0, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, 30000, 30600},
        /* 2 */ {u"Ptrs_W", 5, OPOS_SUCCESS, 1, 0, 5600},
        /* 3 */ {u"Ptrs_S", 5, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, 10000, 10600},
        /* 4 */ {u"Ptrs_S", 6, OPOS_SUCCESS, 1, 0, 5600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        setString(kDeviceKey, u"GroupID", row.group);
        Leaf& c = build();
        for (LONG item : {4L, 5L, 6L, 7L, 8L}) iocore::fake::setStateItem(item, -1, item == row.readyItem ? 1 : 0);
        fake->clearWrites();
        LONG ext = 0, r = -1;
        const std::uint64_t start = clock.nowMs();
        clock.run([&] { r = c.EnableMemorySwitch1(&ext); });
        const std::uint64_t waited = clock.nowMs() - start;
        EXPECT_EQ(r, row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(waited, row.waitedAtLeast);
        EXPECT_LT(waited, row.waitedBelow);
        EXPECT_NE(allWrites().find(kSelect + kSwitch8Write), std::string::npos);
        dropControl();
    }
}

// The printer-ID paper width on the claim road: the narrow font set (1, with the narrow paper record 1
// the option selects) plus 2 for a '1', the digit handed to the device core; a reply of two bytes
// is no answer.
TEST_F(F172ClaimTest, PaperWidthFromThePrinterId)
{
    struct Row {
        std::string reply;
        DWORD paperIndex;
        LONG rc, ext, index;
        const char16_t* stored;
    };
    const Row rows[] = {
        /* 0 */ {std::string("_1\0", 3), 1, OPOS_SUCCESS, 0, 3, u"1"},
        /* 1 */ {std::string("_0\0", 3), 1, OPOS_SUCCESS, 0, 1, u"0"},
        /* 2 */ {std::string("_1\0", 3), 0, OPOS_SUCCESS, 0, 2, u"1"},
        /* 3 */ {std::string("_1", 2), 0, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, -1, u"1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        setDword(kDeviceKey, u"OptionPaperIndex", row.paperIndex);
        Leaf& c = build();
        c.ApplyDefaultOptions();
        fake->script(kPrinterIdRequest, row.reply);
        LONG index = -5, ext = -1, r = -1;
        clock.run([&] { r = c.ReadMemorySwitch8(&index, &ext); });
        EXPECT_EQ(r, row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(stored(c, u"QV.PrinterID.112", 34), row.stored);
        release();
    }
}

// No battery reply: the initialisation ends with 106/10007 (the claim fails); a printer-ID reply
// of two bytes ends the settings' read with 106/10007, which the claim answers with 106/10019.
TEST_F(F172ClaimTest, UnansweredStepsEndTheClaim)
{
    setString(kDeviceKey, u"GroupID", u"Ptrs_S");
    Leaf& c = build();
    fake->script(kRealtimeRequest, "\x16", true);
    LONG ext = -1;
    EXPECT_EQ(claimSteps(c, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_EQ(restarted, -1) << "ended in the initialisation";

    answerAll(std::string("7!00000001\0", 11), std::string("_0", 2));
    ext = -1;
    EXPECT_EQ(claimSteps(c, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_EQ(allWrites().find(kSwitch8Write), std::string::npos) << "switch 8 on: nothing written";
}

}   // namespace

}   // namespace posprinter2::testing

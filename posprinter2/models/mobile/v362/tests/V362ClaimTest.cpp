// The label family's stand-alone claim on device core B's double with a ManualClock: the bytes of
// each step in order (the initialisation with the UTF-8 encoding and both automatic statuses, the
// power notice of memory switch 1 read and written, the restart, the paper index of value 112,
// the initialisation again, the information, the set-up, the paper layout), the restart wait by
// the group, the group that sends no off-line execution request, the panel setting, and what the
// paper layout makes of CapRecMarkFeed.
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/v362/tests/V362ControlFixture.h"
#include "posprinter2/models/mobile/v362/V362Steps.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

// 64 NULs, ESC = 1, DLE ENQ 2; then ESC @ while the printer is ready (item 6); FS ( C 2 0 0x30 2,
// GS a 255, FS ( e 2 0 0x33 3, ESC c 4 0xFC, ESC c 3 0.
const std::string kInitHead = std::string(64, '\0') + kSelect + "\x10\x05\x02";
const std::string kInitTail = std::string("\x1C\x28\x43\x02\x00\x30\x02\x1D\x61\xFF\x1C\x28\x65\x02\x00\x33\x03", 17) +
    std::string("\x1B\x63\x34\xFC\x1B\x63\x33\x00", 8);
// Memory switch 1's switch 8 on (the power notice), in the user setting mode.
const std::string kNoticeWrite = std::string("\x1D\x28\x45\x03\x00\x01\x49\x4E", 8) +
    std::string("\x1D\x28\x45\x0A\x00\x03\x01\x32\x32\x32\x32\x32\x32\x32\x31", 15) +
    std::string("\x1D\x28\x45\x04\x00\x02\x4F\x55\x54", 9);
// ESC a 0, GS L 0 0, the two clear-on-error settings with the clearing, the response mode 2.
const std::string kSetup = kSelect + std::string("\x1B\x61\x00\x1D\x4C\x00\x00", 7) +
    std::string("\x1D\x28\x4A\x02\x00\x01\x01\x1D\x28\x4A\x02\x00\x02\x01\x1D\x28\x48\x03\x00\x31\x30\x02", 22);
const std::string kPanelOff("\x1B\x63\x35\x01", 4);

class V362ClaimTest : public V362ControlFixture {
protected:
    // The printer of the claim: it answers every request, the power notice off, 58 mm paper.
    void answerAll(const std::string& notice = std::string("_0\0", 3))
    {
        fake->script(kRealtimeRequest, "\x16", true);
        fake->script(kSerialRequest, std::string("_S362\0", 6), true);
        fake->script(kNoticeRequest, notice);
        fake->script(kPrinterIdRequest, std::string("_2\0", 3));
        fake->script(kIdsRequest, std::string("\x20\x02\x01", 3));
        fake->script(kId4Request, std::string("\x07", 1));
    }
    // The service object's stand-alone claim, step by step: the first failing step's result.
    LONG claimSteps(V362Open& c, LONG* ext)
    {
        return run([&] {
            if (c.SynchronizePrinter() == 0) return LONG{-1};
            LONG r = c.InitializeDevice(ext);
            if (r == OPOS_SUCCESS) r = c.ReadPrinterSettings(ext);
            // The restart's mark: the printer is initialised once more.
            restarted = *ext;
            if (r == OPOS_SUCCESS && *ext != 0) r = c.InitializeDevice(ext);
            LONG model = 0;
            if (r == OPOS_SUCCESS) r = c.VerifyDevice(&model, ext);
            if (r == OPOS_SUCCESS) r = c.SetupDevice(ext);
            return r;
        });
    }
    // The printer goes with the write and is back ready.
    static void restartsReady()
    {
        iocore::fake::setStateItem(4, -1, 1);
        iocore::fake::setStateItem(6, -1, 1);
    }
    LONG restarted = -1;
};

// The power notice off and 58 mm: each step's bytes in order, the restart waited for, the printer
// initialised a second time (now ready: ESC @), paper index 2 with its digit handed on, and the
// paper layout asked last; unanswered, CapRecMarkFeed stays 0 and the claim succeeds.
TEST_F(V362ClaimTest, ClaimBytesInOrder)
{
    setString(kDeviceKey, u"GroupID", u"Ptrs_S");
    setDword(kDeviceKey, u"OptionPaperInvariable", 1);
    V362Open& c = build();
    answerAll();
    restartsReady();
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(claimSteps(c, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(restarted, 1);
    const std::vector<std::string> expected = {
        kSelect + kRealtimeRequest,
        kInitHead + "\x1B\x40" + kInitTail,
        kSerialRequest,
        kSelect + kNoticeRequest,
        kSelect + kNoticeWrite,
        kSelect + kPrinterIdRequest,
        kInitHead + "\x1B\x40" + kInitTail,
        kSerialRequest,
        kIdsRequest,
        kSetup,
        kSelect + kLayoutRequest,
    };
    EXPECT_EQ(inOrder(expected), expected.size()) << "the first step missing";
    EXPECT_EQ(allWrites().find(kPanelOff), std::string::npos) << "no panel setting without OptionPanel";
    EXPECT_EQ(stored(u"QV.PrinterID.112", 34), u"2");
    EXPECT_EQ(property(stid::LineWidthMax, 0), 420) << "record 2, the 58 mm paper";
    EXPECT_EQ(property(PIDXPtr_CapRecMarkFeed, 0), 0) << "no layout reply";
}

// The restart wait: 10000 ms for any group but "Ptrs_E", whose printer gets 30000 ms; a printer
// not back in time is 106/10019.
TEST_F(V362ClaimTest, RestartWaitByGroup)
{
    struct Row {
        const char16_t* group;
        std::uint64_t waitedAtLeast, waitedBelow;
    };
    const Row rows[] = {
        /* 0 */ {u"Ptrs_S", 10000, 10600},
        /* 1 */ {u"Ptrs_B", 10000, 10600},
        /* 2 */ {u"Ptrs_E", 30000, 30600},
        /* 3 */ {u"ptrs_e", 30000, 30600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        setString(kDeviceKey, u"GroupID", row.group);
        V362Open& c = build();
        for (LONG item : {4L, 5L, 6L, 7L, 8L}) iocore::fake::setStateItem(item, -1, 0);
        fake->clearWrites();
        LONG ext = 0;
        const std::uint64_t start = clock.nowMs();
        EXPECT_EQ(run([&] { return c.EnableMemorySwitch1(&ext); }), OPOS_E_ILLEGAL);
        const std::uint64_t waited = clock.nowMs() - start;
        EXPECT_EQ(ext, OPOS_EX_NOT_READY);
        EXPECT_GE(waited, row.waitedAtLeast);
        EXPECT_LT(waited, row.waitedBelow);
        EXPECT_NE(allWrites().find(kSelect + kNoticeWrite), std::string::npos);
        next();
    }
}

// "Ptrs_B" sends no off-line execution request before the initialisation, every other group
// does; OptionPanel 1 puts the panel setting before the "InitDeviceCustom" bytes.
TEST_F(V362ClaimTest, GroupAndPanelInTheClaim)
{
    const std::string offlineRequest("\x1D\x28\x45\x02\x00\x06\x0C", 7);
    struct Row {
        const char16_t* group;
        DWORD panel;
        bool offlineAsked;
    };
    for (const Row& row : {Row{u"Ptrs_B", 1, false}, Row{u"ptrs_b", 0, false}, Row{u"Ptrs_S", 1, true}}) {
        SCOPED_TRACE(::testing::Message() << plat::toUtf8(row.group) << " panel " << row.panel);
        setString(kDeviceKey, u"GroupID", row.group);
        setDword(kDeviceKey, u"OfflineExecutionDevice", 1);
        setDword(kDeviceKey, u"OptionPanel", row.panel);
        ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, kDeviceKey, u"InitDeviceCustom", REG_BINARY, {0x1B, 0x21, 0x00}),
                  ERROR_SUCCESS);
        V362Open& c = build();
        fake->script(offlineRequest, std::string("7'12\x1F" "0\0", 7));
        fake->script(kSerialRequest, std::string("_S362\0", 6), true);
        fake->clearWrites();
        LONG ext = 0;
        EXPECT_EQ(run([&] { return c.InitializeDevice(&ext); }), OPOS_SUCCESS) << ext;
        EXPECT_EQ(allWrites().find(offlineRequest) != std::string::npos, row.offlineAsked) << allWrites().size();
        fake->clearWrites();
        EXPECT_EQ(run([&] { return c.SetupDevice(&ext); }), OPOS_SUCCESS) << ext;
        // The response mode 2, then the panel setting and "InitDeviceCustom" (the clear-on-error
        // settings before it follow the group).
        const std::string tail = std::string("\x1D\x28\x48\x03\x00\x31\x30\x02", 8) +
            (row.panel == 1 ? kPanelOff : std::string()) + "\x1B\x21" + std::string(1, '\0');
        EXPECT_NE(allWrites().find(tail), std::string::npos);
        next();
    }
}

// The paper layout decides CapRecMarkFeed at the end of the set-up: 2 for black marks (the kind
// after the first 0x1F), 0 for labels, a short reply or none.
TEST_F(V362ClaimTest, PaperLayoutSetsTheMarkFeed)
{
    struct Row {
        const char* what;
        std::string reply;   // empty: unanswered
        LONG markFeed;
    };
    const Row rows[] = {
        /* 0 */ {"black marks", layoutReply('3'), 2},
        /* 1 */ {"gap labels", layoutReply('1', "500", "30"), 0},
        /* 2 */ {"no reply", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        V362Open& c = build();
        setProperty(PIDXPtr_CapRecMarkFeed, 2, 0);
        if (!row.reply.empty()) fake->script(kLayoutRequest, row.reply);
        LONG ext = 0;
        EXPECT_EQ(run([&] { return c.SetupDevice(&ext); }), OPOS_SUCCESS);
        EXPECT_EQ(property(PIDXPtr_CapRecMarkFeed, 0), row.markFeed);
        next();
    }
    // The kind of a reply: after the first unit separator, the first byte without one, none when
    // the separator ends it.
    struct KindRow {
        std::string reply;
        BYTE kind;
    };
    const KindRow kinds[] = {
        /* 0 */ {std::string("K40\x1F" "3\x1F" "1", 7), '3'},
        /* 1 */ {"3", '3'},
        /* 2 */ {"K40\x1F", 0},
        /* 3 */ {"", 0},
    };
    for (const KindRow& k : kinds) {
        const printerkit::CStringEx reply(k.reply.data(), static_cast<int>(k.reply.size()));
        EXPECT_EQ(v362::PaperLayoutKind(reply), k.kind) << &k - kinds;
    }
}

// Memory switch 1 read: the notice on unless the digit is '0'; a reply without the digit is
// 106/10007; a send that failed leaves no reply awaited, so a late information reply is not taken
// for the next request's.
TEST_F(V362ClaimTest, PowerNoticeRead)
{
    struct Row {
        std::string reply;
        LONG rc, ext, on;
    };
    const Row rows[] = {
        /* 0 */ {std::string("_0\0", 3), OPOS_SUCCESS, 0, 0},
        /* 1 */ {std::string("_1\0", 3), OPOS_SUCCESS, 0, 1},
        /* 2 */ {std::string("_\0", 2), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 0},
    };
    V362Open& c = build();
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        fake->script(kNoticeRequest, row.reply);
        LONG on = -1, ext = -1;
        EXPECT_EQ(run([&] { return c.ReadMemorySwitch1(&on, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(on, row.on);
    }
    fake->queueSendKinds({1});
    LONG on = -1, ext = 0;
    EXPECT_NE(run([&] { return c.ReadMemorySwitch1(&on, &ext); }), OPOS_SUCCESS);
    fake->emitData(std::string("_1\0", 3));
    EXPECT_NE(run([&] { return c.PortPart()->WaitForReply(1000); }), 0) << "no reply awaited after the failed send";
    // Without the switch check nothing is asked.
    setProperty(pid::MemorySwitch, 0);
    fake->clearWrites();
    EXPECT_EQ(run([&] { return c.ReadMemorySwitch1(&on, &ext); }), OPOS_SUCCESS);
    EXPECT_EQ(on, 0);
    EXPECT_TRUE(fake->writes().empty());
}

}   // namespace

}   // namespace posprinter2::testing

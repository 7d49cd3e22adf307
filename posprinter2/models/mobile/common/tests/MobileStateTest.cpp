// The mobile families' printer state and port part on device core B's double: the battery reply's
// status updates by table A and B, the reply flags, the reset and came-back replies, the power
// notice and its log, and how the port part sorts the header, information and power replies.
#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/f172/CPtrF172State.h"
#include "posprinter2/output/tests/PortFixture.h"

#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pid = printerkit::pid;

namespace posprinter2::testing {
namespace {

using namespace plat::opos;

// Stands in for the state's owner and counts the calls the tests look at: a started status thread
// as a recovery and a statistics save. Plain statistics counts are ignored.
class CountingOwner final : public printerkit::CPtrStateOwner {
public:
    void StartStatusThread() override { ++recoveries; }
    void CountStatistics(LONG, LONG) override {}
    void SaveStatistics() override { ++saves; }
    int recoveries = 0, saves = 0;
};

// A reply as the classifier hands it to the state (no kind byte).
CoreBytes reply(const char* t) { return core(text(t)); }

// Holds one family state over the port fixture. The state is reached through three handles, state,
// statePtr and mobile, which must name the same object; Fresh renews them together.
class MobileStateTest : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        property.SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
        Fresh();
    }

    // A new family state in the fixture's place.
    void Fresh()
    {
        // The reset destroys the old state, so statePtr and mobile dangle until they are set again
        // below.
        state.reset(devcore::MakeFamilyState<CPtrF172State>(&propertyPtr, &serviceEvents, &owner));
        state->InitInstance();
        statePtr = state.get();
        mobile = devcore::FamilyState<CPtrF172State>(state.get());
        // A failed ASSERT leaves only Fresh, not the test that called it.
        ASSERT_NE(mobile, nullptr);
    }

    // Takes the waiting events and returns the status updates' numbers in firing order; other
    // event types are dropped. Tests also call it for its side effect alone, to discard what the
    // preparation fired.
    std::vector<LONG> Statuses()
    {
        std::vector<LONG> out;
        for (const auto& e : events.Take())
            if (e.type == ::COposEvent::StatusUpdate) out.push_back(e.n1);
        return out;
    }

    CountingOwner owner;
    CPtrMobileState* mobile = nullptr;
};

TEST_F(MobileStateTest, BatteryRepliesByTableAAndB)
{
    struct Row {
        LONG selector;
        std::vector<const char*> before;   // replies whose updates are not looked at
        const char* reply;
        std::vector<LONG> want;
        const char* why;
    };
    // The third byte of a reply is the power source and the fourth the battery level: "7E13" is
    // source '1', level '3'. In the first row "7E0" has stored source '0', so "7E13" changes both
    // and fires two updates, the source before the level. In the second row both are stored
    // already and nothing is fired.
    const Row rows[] = {
        {0, {"7E0"}, "7E13", {100002, 100010}, "off the line onto the battery, level 3 by table A"},
        {0, {"7E0", "7E13"}, "7E13", {}, "the same reply again fires nothing"},
        {0, {}, "7E0", {100001, 100007}, "the first reply on the line"},
        {0, {"7E0"}, "7E0", {}, "still on the line"},
        {0, {"7E13"}, "7E16", {100003}, "a new level on the battery"},
        {0, {"7E13"}, "7E0", {100001, 100007}, "back on the line"},
        {1, {"7E10"}, "7E11", {}, "table B: '0' to '1' is no news"},
        {1, {"7E11"}, "7E10", {}, "nor '1' to '0'"},
        {1, {"7E10"}, "7E12", {100005}, "table B's '2'"},
        {1, {"7E0"}, "7E11", {100002, 100006}, "onto the battery at '1' reports it"},
        {0, {}, "7E2", {}, "a power source other than '0' or '1': nothing"},
        {0, {"7E13"}, "7E1x", {}, "an unknown level byte: nothing"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // The state remembers the last source and level, so each row needs a new one. The property
        // outlives it, which is why the table selector is written for every row.
        Fresh();
        property.SetPropertyNumber(pid::BatteryMode, r.selector, -1, 1);
        for (const char* b : r.before) state->SetState(6, reply(b));
        // Discards the updates of the preparing replies; only those of the reply under test are
        // compared.
        Statuses();
        state->SetState(6, reply(r.reply));
        EXPECT_EQ(Statuses(), r.want) << "row " << i << ": " << r.why;
    }
}

TEST_F(MobileStateTest, ReplyFlagsKeepTheStoredValues)
{
    state->SetState(6, reply("7E13"));
    Statuses();
    // The kit's battery handling is the family's reply flags.
    state->SetBatteryStatusHandling(3);
    // Value 3 has bits 0 and 1 set. With it the next reply is dropped whole: no update is fired,
    // and the stored source '1' and level '3' stay.
    EXPECT_EQ(mobile->GetReplyFlags(), 3);
    state->SetState(6, reply("7E0"));
    EXPECT_EQ(Statuses(), std::vector<LONG>{});
    EXPECT_EQ(mobile->PowerSource(), '1');
    EXPECT_EQ(mobile->BatteryLevel(), '3');
    // Value 2 clears bit 0 and leaves bit 1, and the same "7E0" now replaces the stored source.
    state->SetBatteryStatusHandling(2);
    state->SetState(6, reply("7E0"));
    EXPECT_EQ(mobile->PowerSource(), '0') << "bit 1 alone lets the reply count";
    EXPECT_EQ(state->GetBatteryStatusHandling(), 2);
}

TEST_F(MobileStateTest, AnEnablingReportsThePowerSourceOnceAStatusCame)
{
    property.SetPropertyNumber(pid::BatteryMode, 1, -1, 1);
    state->SetState(6, reply("7E10"));
    Statuses();
    // The battery reply alone is not enough: with no automatic status received yet, the call fires
    // nothing, although a source and level are stored.
    state->FireStatusUpdateAll();
    EXPECT_EQ(Statuses(), std::vector<LONG>{}) << "before the first automatic status";
    // Kind 1 hands in a four-byte automatic status. What it fires itself is discarded, so the next
    // comparison sees only the forced report.
    state->SetState(1, core(bytes({0x10, 0, 0, 0})));
    Statuses();
    state->FireStatusUpdateAll();
    EXPECT_EQ(Statuses(), (std::vector<LONG>{100002, 100006})) << "table B's '0' forced";
}

TEST_F(MobileStateTest, ResetAndCameBackReplies)
{
    state->SetState(6, reply("7#"));
    EXPECT_FALSE(mobile->ResetReplied()) << "two bytes are ignored";
    state->SetState(6, reply("7#A"));
    EXPECT_TRUE(mobile->ResetReplied());
    // Four bytes, so it is ignored; "7%a" below has the three bytes that set the stamp.
    state->SetState(6, reply("7$ab"));
    EXPECT_EQ(mobile->CameBackStamp(), 0u) << "only three bytes stamp";
    state->SetState(6, reply("7%a"));
    EXPECT_NE(mobile->CameBackStamp(), 0u);
    // Kind 5 is the power notice. It must clear both marks, or an old reset reply would still
    // count after the printer came back.
    state->SetState(5, reply(";1"));
    EXPECT_FALSE(mobile->ResetReplied()) << "power on clears the marks";
    EXPECT_EQ(mobile->CameBackStamp(), 0u);
}

TEST_F(MobileStateTest, PowerNoticeAndItsLog)
{
    state->SetLogInfo(1, u"logs\\mobile.log", 0);
    const std::string path = devcore::CoreState(state.get())->LogPath();
    ASSERT_FALSE(path.empty());
    // A new state has seen no off, so this on both saves and starts the recovery. The later on
    // follows ";0" and starts only the recovery, hence one save against two recoveries.
    state->SetState(5, reply(";1"));
    EXPECT_EQ(owner.saves, 1) << "power on without an off before saves the statistics";
    EXPECT_EQ(owner.recoveries, 1);
    state->SetState(5, reply(";0"));
    EXPECT_EQ(state->IsState(4, 0), 1) << "power state 2";
    state->SetState(5, reply(";1"));
    EXPECT_EQ(owner.saves, 1) << "after an off nothing is saved";
    EXPECT_EQ(owner.recoveries, 2);
    EXPECT_EQ(state->IsState(5, 0), 1) << "back: power state 1";
    // A limit of 0 starts the log again at every entry: the last line alone.
    std::ifstream in(path);
    // The whole file is read at the end, after three notices. With each entry starting the log
    // again, exactly one line may remain, the last "Power on".
    std::stringstream all;
    all << in.rdbuf();
    const std::string log = all.str();
    EXPECT_NE(log.find("\tPower on\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Power off"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// The port part with its reply state open to the tests.
class MobileTestIO : public CPtrF172IO {
public:
    using CPtrF172IO::CPtrF172IO;
    // True once the awaited reply has been counted; m_reply is not public in the port part, hence
    // the derived class.
    bool ReplyComplete() { return Polled(m_reply.get()); }
    // Delivers the bytes as one data event, as if they had arrived from the port together, closing
    // zero included.
    void Feed(const CStringEx& b) { DataEvent(b.data(), static_cast<LONG>(b.size())); }
};

class MobileIOTest : public MobileStateTest {
protected:
    std::unique_ptr<MobileTestIO> OpenMobileIO()
    {
        // The port part gets the address of statePtr, so it works on the fixture's current state
        // and the tests can set flags on that state directly.
        auto io = std::make_unique<MobileTestIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store,
                                                 &managerPtr);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        return io;
    }
};

TEST_F(MobileIOTest, HeaderRepliesAreCountedAsTheFlagsSay)
{
    const CStringEx battery = cat({text("7E13"), bytes({0})});
    struct Row {
        LONG flags;
        CStringEx reply;
        bool counted;
        const char* why;
    };
    const Row rows[] = {
        {2, battery, true, "the battery reply while the flags ask for it"},
        {0, battery, false, "not asked for"},
        {0, cat({text("7K1;2;3"), bytes({0})}), true, "a layout reply"},
        {2, cat({text("7K1;2;3"), bytes({0})}), false, "a layout reply while the battery is asked"},
        {0, cat({text("781"), bytes({0})}), true, "a mark position reply"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto io = OpenMobileIO();
        // The state is shared by all rows, so the flags of the row before would stay if they were
        // not written here.
        state->SetBatteryStatusHandling(rows[i].flags);
        // Starts a wait for one header reply, kind 6. ReplyComplete then tells whether the fed
        // bytes ended that wait or passed by uncounted.
        io->PrepareReply(6, 1);
        io->Feed(rows[i].reply);
        EXPECT_EQ(io->ReplyComplete(), rows[i].counted) << "row " << i << ": " << rows[i].why;
        CStringEx counted, header, other;
        io->GetReplies(counted, header, other);
        if (rows[i].counted) {
            // The size includes the closing zero: "7E13" is kept as five bytes.
            EXPECT_EQ(header.size(), rows[i].reply.size()) << "row " << i << ": the reply kept";
        }
    }
    state->SetBatteryStatusHandling(0);
    events.Take();
    auto io = OpenMobileIO();
    io->Feed(cat({text("_TALVO"), bytes({0})}));
    EXPECT_TRUE(events.Take().empty()) << "an information reply raises no DirectIO events";
}

TEST_F(MobileIOTest, ResetAndPowerRepliesDropTheQueuedOutput)
{
    auto io = OpenMobileIO();
    // Forgets removals recorded earlier, so the sizes below count only what Feed causes.
    iocore::fake::clearRemoveCalls();
    io->Feed(cat({text("7#1234"), bytes({0})}));
    EXPECT_TRUE(iocore::fake::removeCalls().empty()) << "seven bytes do nothing";
    // The closing zero counts: "7#12345" is seven characters and makes eight bytes, while "7#1234"
    // makes seven.
    io->Feed(cat({text("7#12345"), bytes({0})}));
    ASSERT_EQ(iocore::fake::removeCalls().size(), 1u) << "eight bytes drop the queued output";
    EXPECT_EQ(iocore::fake::removeCalls()[0].kind, 3);
    EXPECT_EQ(iocore::fake::removeCalls()[0].outputId, -1);
    // The power notice: gone or back drops the queued output too; its '2' form ends a header wait.
    io->Feed(cat({text(";0"), bytes({0})}));
    EXPECT_EQ(state->IsState(4, 0), 1);
    EXPECT_EQ(iocore::fake::removeCalls().size(), 2u) << "the printer went";
    io->PrepareReply(6, 1);
    io->Feed(cat({text(";2"), bytes({0})}));
    EXPECT_TRUE(io->ReplyComplete()) << "';' '2' is the awaited reply";
    // Still two, one from the reset reply and one from ";0": the ";2" form ends the wait without
    // dropping output.
    EXPECT_EQ(iocore::fake::removeCalls().size(), 2u);
}

}   // namespace
}   // namespace posprinter2::testing

// The status-update decisions both cores' printer states share: which updates pass, the power
// state a condition publishes, an enabling's report and the reports of a change.
#include "outside/IoCoreCommon/StatusUpdates.h"

#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace plat::opos;

namespace {

enum : LONG {
    kCartridgeNotify = 8037,
    kCapCoverSensor = 8504,
    kCapJrnNearEnd = 8512,
    kCapJrnPresent = 8513,
    kCapRecEmpty = 8522,
    kCapRecNearEnd = 8525,
    kCapRecPresent = 8527,
    kCapSlpEmpty = 8539,
    kCapSlpNearEnd = 8543,
    kCapSlpPresent = 8544,
};

// A store whose numbers are the same for every station.
class Store final : public iocore::StatusStore {
public:
    std::map<LONG, LONG> numbers{{PIDX_DeviceEnabled, 1}, {PIDX_PowerNotify, 1}};
    LONG Number(LONG id, LONG) override { return numbers.count(id) ? numbers[id] : 0; }
    void SetPowerState(LONG state) override { numbers[PIDX_PowerState] = state; }
};

class Sink final : public iocore::StatusSink {
public:
    std::vector<LONG> fired;
    void Fire(LONG status) override { fired.push_back(status); }
};

iocore::AutoStatus status(bool cover, bool recEmpty, bool recNear, bool jrnEmpty = false, bool jrnNear = false)
{
    iocore::AutoStatus s;
    s.cover = cover;
    s.receiptEmpty = recEmpty;
    s.receiptNearEnd = recNear;
    s.journalEmpty = jrnEmpty;
    s.journalNearEnd = jrnNear;
    return s;
}

using Fired = std::vector<LONG>;

TEST(StatusUpdates, DisabledDevicesAndUnwantedCartridgeStatusesGetNone)
{
    struct Row {
        LONG enabled, cartridgeNotify, status;
        bool wanted;
    };
    const Row rows[] = {
        /* 0 */ {1, 0, 24, true},
        /* 1 */ {0, 1, 24, false},
        /* 2 */ {1, 0, 41, false},
        /* 3 */ {1, 0, 52, false},
        /* 4 */ {1, 1, 41, true},
        /* 5 */ {1, 0, 53, true},
        /* 6 */ {1, 0, 40, true},
        /* 7 */ {0, 1, 2001, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Store store;
        store.numbers[PIDX_DeviceEnabled] = rows[i].enabled;
        store.numbers[kCartridgeNotify] = rows[i].cartridgeNotify;
        EXPECT_EQ(iocore::statusUpdateWanted(store, rows[i].status), rows[i].wanted) << "row " << i;
    }
}

TEST(StatusUpdates, PowerConditionsPublishThePowerState)
{
    using iocore::PowerStep;
    struct Row {
        LONG reporting, notify, before;   // CapPowerReporting, PowerNotify, PowerState before
        bool offSeen;
        LONG condition;
        PowerStep step;
        LONG power, state;
        Fired fired;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {2, 1, 2001, false, 2, PowerStep::Down, 2, 2002, {2002}, "off"},
        /* 1 */ {2, 1, 2001, false, 3, PowerStep::Down, 3, 2003, {2003}, "offline"},
        /* 2 */ {1, 1, 2001, false, 2, PowerStep::Down, 4, 2004, {2004}, "reporting 1: off is off-offline"},
        /* 3 */ {1, 1, 2001, false, 3, PowerStep::Down, 4, 2004, {2004}, "reporting 1: offline too"},
        /* 4 */ {2, 1, 2002, true, 1, PowerStep::Back, 1, 2001, {2001}, "back after an off"},
        /* 5 */ {2, 1, 2003, false, 1, PowerStep::Normal, 0, 2001, {2001}, "online after offline"},
        /* 6 */ {2, 0, 2001, false, 2, PowerStep::Down, 2, 2002, {}, "PowerNotify 0: no update"},
        /* 7 */ {2, 1, 2004, false, 4, PowerStep::Down, 4, 2004, {}, "unchanged: nothing"},
        /* 8 */ {2, 1, 2001, false, 0, PowerStep::Normal, 0, 2001, {}, "normal"},
        /* 9 */ {2, 1, 2001, false, 5, PowerStep::Ignored, 7, 2001, {}, "no condition"},
        /*10 */ {2, 1, 2001, false, -1, PowerStep::Ignored, 7, 2001, {}, "no condition"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        Store store;
        store.numbers[PIDX_CapPowerReporting] = r.reporting;
        store.numbers[PIDX_PowerNotify] = r.notify;
        store.numbers[PIDX_PowerState] = r.before;
        Sink sink;
        LONG power = 7;
        bool offSeen = r.offSeen;
        EXPECT_EQ(iocore::applyPower(&store, &sink, r.condition, power, offSeen), r.step)
            << "row " << i << ": " << r.source;
        EXPECT_EQ(power, r.power) << "row " << i;
        EXPECT_EQ(store.numbers[PIDX_PowerState], r.state) << "row " << i;
        EXPECT_EQ(sink.fired, r.fired) << "row " << i;
    }
    // Without a store only the record changes: an off, then back.
    LONG power = 0;
    bool offSeen = false;
    EXPECT_EQ(iocore::applyPower(nullptr, nullptr, 2, power, offSeen), PowerStep::Down);
    EXPECT_TRUE(offSeen);
    EXPECT_EQ(iocore::applyPower(nullptr, nullptr, 1, power, offSeen), PowerStep::Back);
    EXPECT_EQ(power, 1);
    EXPECT_FALSE(offSeen);
}

TEST(StatusUpdates, AnEnablingReportsPowerThenThePresentStatusOfEachStation)
{
    struct Row {
        std::map<LONG, LONG> caps;
        iocore::AutoStatus status;
        Fired fired;
        const char* source;
    };
    const std::map<LONG, LONG> receipt{{kCapCoverSensor, 1}, {kCapRecPresent, 1}, {kCapRecEmpty, 1}, {kCapRecNearEnd, 1}};
    auto with = [](std::map<LONG, LONG> caps, std::initializer_list<std::pair<const LONG, LONG>> more) {
        for (auto& [id, v] : more) caps[id] = v;
        return caps;
    };
    iocore::AutoStatus slipIn;   // both slip sensors see paper, flag B set: paper
    slipIn.slipFlagB = true;
    iocore::AutoStatus slipNear;   // flag B clear: near end
    iocore::AutoStatus slipOut;    // the top sensor sees none: empty
    slipOut.slipTopAbsent = true;
    const std::map<LONG, LONG> slip{{kCapSlpPresent, 1}, {kCapSlpEmpty, 1}};
    const Row rows[] = {
        /* 0 */ {receipt, status(false, false, false), {2001, 12, 26}, "closed, paper"},
        /* 1 */ {receipt, status(true, false, true), {2001, 11, 25}, "open, near end"},
        /* 2 */ {receipt, status(false, true, true), {2001, 12, 24}, "empty wins over near end"},
        /* 3 */ {with(receipt, {{kCapRecEmpty, 0}}), status(false, true, false), {2001, 12, 26}, "no empty sensor"},
        /* 4 */ {with(receipt, {{kCapRecEmpty, 0}, {kCapRecNearEnd, 0}}), status(false, true, true), {2001, 12},
                 "no paper sensor"},
        /* 5 */ {with(receipt, {{kCapCoverSensor, 0}}), status(true, false, false), {2001, 26}, "no cover sensor"},
        /* 6 */ {with(receipt, {{kCapRecPresent, 0}}), status(false, true, false), {2001, 12}, "no receipt"},
        /* 7 */
        {with(receipt, {{kCapJrnPresent, 1}, {kCapJrnNearEnd, 1}}), status(false, false, false, true, true),
         {2001, 12, 22, 26},
         "the journal before the receipt"},
        /* 8 */ {slip, slipIn, {2001, 29}, "slip paper"},
        /* 9 */ {slip, slipNear, {2001, 28}, "slip near end"},
        /*10 */ {slip, slipOut, {2001, 27}, "slip empty"},
        /*11 */ {{{kCapSlpNearEnd, 1}}, slipOut, {2001}, "no slip station"},
        /*12 */ {{{kCapSlpPresent, 1}}, slipOut, {2001}, "no slip sensor"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Store store;
        for (auto& [id, v] : rows[i].caps) store.numbers[id] = v;
        store.numbers[PIDX_CapPowerReporting] = 2;
        store.numbers[PIDX_PowerState] = 2001;
        Sink sink;
        iocore::firePowerState(store, sink);
        iocore::firePresentStatus(store, sink, rows[i].status);
        EXPECT_EQ(sink.fired, rows[i].fired) << "row " << i << ": " << rows[i].source;
    }
    // The power state only with power reporting, PowerNotify 1 and a state of 2001 to 2004.
    struct Quiet {
        LONG reporting, notify, state;
    };
    for (const Quiet& q : {Quiet{0, 1, 2001}, Quiet{2, 0, 2001}, Quiet{2, 1, 2000}, Quiet{2, 1, 2005}}) {
        Store store;
        store.numbers[PIDX_CapPowerReporting] = q.reporting;
        store.numbers[PIDX_PowerNotify] = q.notify;
        store.numbers[PIDX_PowerState] = q.state;
        Sink sink;
        iocore::firePowerState(store, sink);
        EXPECT_TRUE(sink.fired.empty()) << q.reporting << " " << q.notify << " " << q.state;
    }
}

TEST(StatusUpdates, ChangesReportWhatMovedOnPresentStations)
{
    Store store;
    store.numbers.insert({{kCapCoverSensor, 1}, {kCapRecPresent, 1}, {kCapJrnPresent, 1}, {kCapSlpPresent, 1}});
    iocore::AutoStatus slipIn;
    slipIn.slipFlagB = true;
    iocore::AutoStatus slipOut;
    slipOut.slipBottomAbsent = true;
    struct Row {
        iocore::AutoStatus before, now;
        Fired fired;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {status(false, false, false), status(false, false, false), {}, "nothing moved"},
        /* 1 */ {status(false, false, false), status(true, false, false), {11}, "cover opened"},
        /* 2 */ {status(true, false, false), status(false, false, false), {12}, "cover closed"},
        /* 3 */ {status(false, false, false), status(false, false, true), {25}, "receipt near end"},
        /* 4 */ {status(false, false, true), status(false, true, true), {24}, "receipt empty"},
        /* 5 */ {status(false, true, true), status(false, false, false), {26}, "receipt paper again"},
        /* 6 */ {status(false, false, false), status(false, false, false, false, true), {22}, "journal near end"},
        /* 7 */ {status(false, false, false), status(true, true, false, true, false), {11, 21, 24}, "in order"},
        /* 8 */ {slipIn, slipOut, {27}, "slip gone"},
        /* 9 */ {slipOut, slipIn, {29}, "slip in"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Sink sink;
        iocore::fireStatusChanges(store, sink, rows[i].before, rows[i].now);
        EXPECT_EQ(sink.fired, rows[i].fired) << "row " << i << ": " << rows[i].source;
    }
    // Stations not present and a cover without its sensor report nothing.
    Store bare;
    Sink sink;
    iocore::fireStatusChanges(bare, sink, status(false, false, false, false, false), status(true, true, true, true, true));
    iocore::fireStatusChanges(bare, sink, slipIn, slipOut);
    EXPECT_TRUE(sink.fired.empty());
}

}   // namespace

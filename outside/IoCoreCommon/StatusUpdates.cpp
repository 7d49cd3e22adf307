#include "outside/IoCoreCommon/StatusUpdates.h"

#include "platform/opos/OposConstants.h"

namespace iocore {

using namespace plat::opos;

StatusStore::~StatusStore() = default;
StatusSink::~StatusSink() = default;

namespace {

// Property ids the decisions read.
enum : LONG {
    kCartridgeNotify = 8037,
    kCapCoverSensor = 8504,
    kCapJrnEmpty = 8510,
    kCapJrnNearEnd = 8512,
    kCapJrnPresent = 8513,
    kCapRecEmpty = 8522,
    kCapRecNearEnd = 8525,
    kCapRecPresent = 8527,
    kCapSlpEmpty = 8539,
    kCapSlpNearEnd = 8543,
    kCapSlpPresent = 8544,
};

constexpr LONG kStationReceipt = 0, kStationSlip = 1, kStationJournal = 2;
constexpr LONG kCoverOpen = 11, kCoverOk = 12;
constexpr LONG kJournalBase = 21, kReceiptBase = 24, kSlipBase = 27;
constexpr LONG kCartridgeFirst = 41, kCartridgeLast = 52;
constexpr LONG kPowerStateBase = 2000;

bool has(StatusStore& store, LONG id, LONG station) { return store.Number(id, station) != 0; }

bool hasStation(StatusStore& store, LONG station)
{
    switch (station) {
    case kStationReceipt: return has(store, kCapRecPresent, station);
    case kStationSlip: return has(store, kCapSlpPresent, station);
    case kStationJournal: return has(store, kCapJrnPresent, station);
    default: return false;
    }
}

// Paper levels: 0 empty, 1 near end, 2 paper (added to a station's first status value).
int rollLevel(bool empty, bool nearEnd) { return empty ? 0 : nearEnd ? 1 : 2; }

// The slip is there only while both its sensors see it; near end while flag B is clear.
int slipLevel(const AutoStatus& s)
{
    const bool top = !s.slipTopAbsent, bottom = !s.slipBottomAbsent;
    return !(top && bottom) ? 0 : !s.slipFlagB ? 1 : 2;
}

void publish(StatusStore& store, StatusSink* sink, LONG state)
{
    if (store.Number(PIDX_PowerState, -1) == state) return;
    if (sink && store.Number(PIDX_PowerNotify, -1) == 1) sink->Fire(state);
    store.SetPowerState(state);
}

void rollStatus(StatusStore& store, StatusSink& sink, LONG station, bool empty, bool nearEnd, LONG emptyCap,
                LONG nearEndCap, LONG base)
{
    if (!hasStation(store, station)) return;
    const bool e = has(store, emptyCap, station), n = has(store, nearEndCap, station);
    if (e && empty)
        sink.Fire(base);
    else if (n && nearEnd)
        sink.Fire(base + 1);
    else if (e || n)
        sink.Fire(base + 2);
}

}   // namespace

bool statusUpdateWanted(StatusStore& store, LONG status)
{
    if (store.Number(PIDX_DeviceEnabled, -1) == 0) return false;
    if (status >= kCartridgeFirst && status <= kCartridgeLast && store.Number(kCartridgeNotify, -1) == 0)
        return false;
    return true;
}

PowerStep applyPower(StatusStore* store, StatusSink* sink, LONG condition, LONG& power, bool& offSeen)
{
    enum : LONG { Normal = 0, Online = 1, Off = 2, Offline = 3, OffOffline = 4 };
    if (store && store->Number(PIDX_CapPowerReporting, -1) == 1 && (condition == Off || condition == Offline))
        condition = OffOffline;
    if (condition < Normal || condition > OffOffline) return PowerStep::Ignored;
    if (condition >= Off) {
        if (store) publish(*store, sink, kPowerStateBase + condition);
        if (condition != Offline) offSeen = true;
        power = condition;
        return PowerStep::Down;
    }
    if (condition == Online) {
        if (store) publish(*store, sink, kPowerStateBase + Online);
        if (offSeen) {
            offSeen = false;
            power = Online;
            return PowerStep::Back;
        }
    }
    power = Normal;
    return PowerStep::Normal;
}

void firePowerState(StatusStore& store, StatusSink& sink)
{
    if (store.Number(PIDX_CapPowerReporting, -1) == 0 || store.Number(PIDX_PowerNotify, -1) != 1) return;
    const LONG state = store.Number(PIDX_PowerState, -1);
    if (state >= kPowerStateBase + 1 && state <= kPowerStateBase + 4) sink.Fire(state);
}

void firePresentStatus(StatusStore& store, StatusSink& sink, const AutoStatus& s)
{
    if (has(store, kCapCoverSensor, -1)) sink.Fire(s.cover ? kCoverOpen : kCoverOk);
    rollStatus(store, sink, kStationJournal, s.journalEmpty, s.journalNearEnd, kCapJrnEmpty, kCapJrnNearEnd,
               kJournalBase);
    rollStatus(store, sink, kStationReceipt, s.receiptEmpty, s.receiptNearEnd, kCapRecEmpty, kCapRecNearEnd,
               kReceiptBase);
    if (hasStation(store, kStationSlip) &&
        (has(store, kCapSlpEmpty, kStationSlip) || has(store, kCapSlpNearEnd, kStationSlip)))
        sink.Fire(kSlipBase + slipLevel(s));
}

void fireStatusChanges(StatusStore& store, StatusSink& sink, const AutoStatus& before, const AutoStatus& now)
{
    if (now.cover != before.cover && has(store, kCapCoverSensor, -1)) sink.Fire(now.cover ? kCoverOpen : kCoverOk);
    const auto roll = [&](LONG station, int was, int is, LONG base) {
        if (was != is && hasStation(store, station)) sink.Fire(base + is);
    };
    roll(kStationJournal, rollLevel(before.journalEmpty, before.journalNearEnd),
         rollLevel(now.journalEmpty, now.journalNearEnd), kJournalBase);
    roll(kStationReceipt, rollLevel(before.receiptEmpty, before.receiptNearEnd),
         rollLevel(now.receiptEmpty, now.receiptNearEnd), kReceiptBase);
    roll(kStationSlip, slipLevel(before), slipLevel(now), kSlipBase);
}

}   // namespace iocore

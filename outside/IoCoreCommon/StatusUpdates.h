// The status updates of a printer service's state, decided alike for both cores: which updates
// pass, the power state a power condition publishes, what an enabling reports of the present
// state, and what a change of the automatic status reports. Each core's state keeps its own
// record and lock and calls these with its store and its queue.
#pragma once

#include "outside/IoCoreCommon/AutoStatus.h"
#include "platform/base/Types.h"

namespace iocore {

// The printer service's property store as the decisions read it (only while the state has one).
class StatusStore {
public:
    virtual ~StatusStore();
    // A number of the store; station -1 for the device.
    virtual LONG Number(LONG id, LONG station) = 0;
    // The power state the state derived (PowerState).
    virtual void SetPowerState(LONG state) = 0;
};

// Where a state's status updates go: its own queueing, which may drop more.
class StatusSink {
public:
    virtual ~StatusSink();
    virtual void Fire(LONG status) = 0;
};

// Whether a status update is queued at all: not while DeviceEnabled is 0, and a cartridge
// status (41 to 52) not while CartridgeNotify is 0.
bool statusUpdateWanted(StatusStore& store, LONG status);

// What a power condition did to the state's power record.
enum class PowerStep {
    Ignored,   // not a condition (0 to 4)
    Normal,    // 0, or 1 without an off before it
    Back,      // 1 after an off: the printer came back (the owner's recovery starts)
    Down,      // 2 off, 3 offline, 4 off-offline
};

// Applies a power condition (0 normal, 1 back online, 2 off, 3 offline, 4 off-offline) to the
// state's power record (condition and whether an off came since the last online). With a store:
// CapPowerReporting 1 reports off and offline as off-offline, and a changed PowerState (2001
// online, 2002 off, 2003 offline, 2004 off-offline) is published, with a status update to the
// sink while PowerNotify is 1. Without a store only the record changes.
PowerStep applyPower(StatusStore* store, StatusSink* sink, LONG condition, LONG& power, bool& offSeen);

// The first of an enabling's status updates: the power state (2001 to 2004, while
// CapPowerReporting is not 0 and PowerNotify is 1). The present status follows
// (firePresentStatus), or, before the first automatic status, once that came.
void firePowerState(StatusStore& store, StatusSink& sink);

// The present status, per present station (CapRecPresent, CapSlpPresent, CapJrnPresent): the
// cover with a cover sensor (11 open, 12 closed), the journal (21 empty, 22 near end, 23 paper)
// and the receipt (24, 25, 26) by their empty and near-end sensors, the slip (27 empty, 28 near
// end, 29 paper) with either slip sensor.
void firePresentStatus(StatusStore& store, StatusSink& sink, const AutoStatus& status);

// What changed between two automatic statuses: the cover (with its sensor), then the paper level
// of each present station (journal, receipt, slip) that moved.
void fireStatusChanges(StatusStore& store, StatusSink& sink, const AutoStatus& before, const AutoStatus& now);

}   // namespace iocore

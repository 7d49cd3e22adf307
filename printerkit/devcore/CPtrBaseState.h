// The printer state as the parts and the control ask it (items, checks before output, the
// initialised, recovering and offline marks), the face of a paper station's state within it, and
// what a core's state calls back on the control. A device core's state answers it through
// BoundState (StateBinding.h). Operation order as the core's state.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"

#include <initializer_list>
#include <string>

namespace printerkit {

// Bytes as the core passes them (a std::string used as bytes).
using CoreBytes = std::string;

// Bytes written as numbers from 0 to 255, as a family writes the commands it sends.
inline CoreBytes coreBytes(std::initializer_list<int> bytes)
{
    CoreBytes r;
    for (int b : bytes) r.push_back(static_cast<char>(b));
    return r;
}

class CPtrStBaseState;

class PRINTERKIT_EXPORT CPtrBaseState {
public:
    virtual ~CPtrBaseState();
    virtual void InitInstance() = 0;
    virtual void SetState(LONG kind, LONG value) = 0;
    virtual void SetState(LONG kind, const CoreBytes& record) = 0;
    virtual LONG IsState(LONG item, LONG station) = 0;
    virtual LONG CheckError(LONG* extended) = 0;
    virtual LONG CheckCondition(LONG kind, LONG reserved, LONG statusCode, LONG mask, LONG* extended) = 0;
    virtual void FireStatusUpdateAll() = 0;
    virtual HANDLE GetActiveHandle() = 0;
    virtual void Release() = 0;
    virtual void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) = 0;
    virtual void SetEventSpecial() = 0;
    virtual void ResetEventSpecial() = 0;
    virtual void EnableBadDeviceSetting() = 0;
    virtual void DisableBadDeviceSetting() = 0;
    virtual void EnableInitialized() = 0;
    virtual void DisableInitialized() = 0;
    virtual LONG IsInitialized() = 0;
    virtual void EnableRecovering() = 0;
    virtual void DisableRecovering() = 0;
    virtual LONG IsRecovering() = 0;
    virtual void EnableWaitingRecoveryStart() = 0;
    virtual void DisableWaitingRecoveryStart() = 0;
    virtual LONG IsWaitingRecoveryStart() = 0;
    virtual void EnableOfflineExecutionSetting() = 0;
    virtual LONG IsOfflineExecution() = 0;
    virtual LONG IsOfflineExecutionCommand(const CoreBytes& command) = 0;
    // The mobile families' battery status: the handling (bit 0x2: the state takes the battery
    // reply) and the last reply it took (1), 0 before any.
    virtual void SetBatteryStatusHandling(LONG mode) = 0;
    virtual LONG GetBatteryStatusHandling() = 0;
    virtual LONG GetBatteryStatus(CoreBytes* reply) = 0;
    // The slip families' records.
    virtual void ChangeSlipState() = 0;
    virtual void SetSelectMICR(LONG on) = 0;
    virtual void SetCheckScannerScanning(LONG on) = 0;
    // The state of a paper station the core keeps within this state (the receipt's and the
    // journal's rolls), owned by this state; null where the core keeps none (the base's answer).
    virtual CPtrStBaseState* StationState(LONG station);
};

// The state of one paper station, which a core's printer state keeps per station (a roll for the
// receipt and the journal): its paper sensors as the automatic status reports them, the station's
// paper events, its state items by number and the checks before output on it.
class PRINTERKIT_EXPORT CPtrStBaseState {
public:
    virtual ~CPtrStBaseState();
    virtual void InitInstance() = 0;
    virtual void SetState(LONG kind, const CoreBytes& record) = 0;
    virtual LONG IsState(LONG item) = 0;
    virtual LONG CheckCondition(LONG station, LONG* extended) = 0;
    virtual void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) = 0;
    virtual void SetEventSpecial() = 0;
    virtual void ResetEventSpecial() = 0;
    virtual void SetUniqueEvent(LONG value) = 0;
    virtual void ResetUniqueEvent(LONG value) = 0;
    virtual void SetStateWithoutQueueingEvent(LONG kind, const CoreBytes& record) = 0;
    virtual LONG CheckConditionOfflineExecution(LONG station, LONG* extended) = 0;
};

class PRINTERKIT_EXPORT CPtrStateOwner {
public:
    virtual ~CPtrStateOwner();
    // The control's recovery thread, started when the printer came back after power off.
    virtual void StartStatusThread() = 0;
    virtual void CountStatistics(LONG id, LONG count) = 0;
    virtual void SaveStatistics() = 0;
};

}   // namespace printerkit

// The printer state kept by device core B, decoded from the automatic status and the status
// replies: the printer service's state (with its property store, event queue and control), or the
// state a drawer or display keeps of the printer they hang on (CapASB only, no events). Items and
// checks: README.md.
#pragma once

#include "outside/IoCoreB/include/SoBase.h"
#include "outside/IoCoreCommon/AutoStatus.h"

#include <memory>
#include <mutex>

namespace iocoreb {

// The printer service's property store as the core reads it; the service implements it.
class IOCOREB_EXPORT CPtrBaseProperty {
public:
    virtual ~CPtrBaseProperty();
    virtual LONG GetPropertyNumber(LONG id, LONG station, LONG internal) = 0;
    virtual std::u16string GetPropertyString(LONG id, LONG station, LONG internal) = 0;
    virtual void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) = 0;
    virtual void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) = 0;
};

// What the state calls back on the printer control.
class IOCOREB_EXPORT CPtrStateOwner {
public:
    virtual ~CPtrStateOwner();
    // The control's recovery, started when the printer came back after power off.
    virtual void StartStatusThread() = 0;
    // A statistics counter the state saw change (ids: README.md); the statistics written out.
    virtual void CountStatistics(LONG id, LONG count);
    virtual void SaveStatistics();
};

class CPtrRollCommonState;

class IOCOREB_EXPORT CPtrCommonState {
public:
    // Record kinds of SetState (the classifier's kinds) and the power kind.
    enum : LONG {
        KindAsb = 1,
        KindInk = 2,
        KindExtended = 3,
        KindPower = 5,
        KindHeader = 6,
        KindEqualsReply = 8
    };
    // Power conditions of SetState(5, n).
    enum : LONG { PowerNormal = 0, PowerOnline = 1, PowerOff = 2, PowerOffline = 3, PowerOffOffline = 4 };

    // The printer service: propertyHolder is read at each use (may hold null).
    CPtrCommonState(CPtrBaseProperty** propertyHolder, COposEvent* events, CPtrStateOwner* control);
    // A drawer or display: bit 0 of capAsb says the printer sends an automatic status.
    explicit CPtrCommonState(LONG capAsb);
    virtual ~CPtrCommonState();
    CPtrCommonState(const CPtrCommonState&) = delete;
    CPtrCommonState& operator=(const CPtrCommonState&) = delete;

    virtual void InitInstance();
    virtual void Release();
    // kind 5: a power condition.
    virtual void SetState(LONG kind, LONG value);
    // A piece of the classifier without its kind byte.
    virtual void SetState(LONG kind, const CoreBytes& record);
    // 1 or 0; -1 for an unknown item, before InitInstance, or before the first status (but 4 to 8).
    virtual LONG IsState(LONG item, LONG station);
    virtual LONG CheckError(LONG* extended);
    // kind -2, -1 the device, 0 the receipt, 10 the variant that reports an open cover as offline;
    // 1000 and 1002 as 0 and 10 while the printer runs offline commands.
    virtual LONG CheckCondition(LONG kind, LONG* extended);
    // Signalled once the first automatic status arrived.
    virtual HANDLE GetActiveHandle();
    // The status log: kinds bit 1 errors and power, bit 2 status. Only the file name's last
    // component counts; it must be a safe name; the file lives in <CommonAppData>/IoCoreB/Log.
    virtual void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes);
    virtual void EnableBadDeviceSetting();
    virtual void DisableBadDeviceSetting();
    virtual void EnableInitialized();
    virtual void DisableInitialized();
    virtual LONG IsInitialized();
    virtual void EnableRecovering();
    virtual void DisableRecovering();
    virtual LONG IsRecovering();
    virtual void EnableWaitingRecoveryStart();
    virtual void DisableWaitingRecoveryStart();
    virtual LONG IsWaitingRecoveryStart();
    virtual void EnableOfflineExecutionSetting();
    virtual void DisableOfflineExecutionSetting();
    virtual LONG IsOfflineExecution();
    // Whether the bytes are a command the printer runs while offline (DLE commands).
    virtual LONG IsOfflineExecutionCommand(const CoreBytes& command);
    // The status updates an enabling reports: the power state (2001-2004, while PowerNotify is 1
    // and CapPowerReporting is not 0), and once a status came the cover (11 open, 12 closed, with
    // a cover sensor) and the receipt (24 empty, 25 near end, 26 paper, by its sensors).
    virtual void FireStatusUpdateAll();

    std::string LogPath() const;

    // The record handlers SetState dispatches to and the parts of the checks, all run under the
    // state's lock; model families override single ones.
    // kind 1: the automatic status (status updates of what changed, the first-status event).
    virtual void SetAsb(const CoreBytes& record);
    // kind 3: the extended status.
    virtual void SetExtAsb(const CoreBytes& record);
    // kind 5 by number: a power condition (the power state and its status update).
    virtual void SetPower(LONG condition);
    // kind 5 by record: the power notice, second byte '0' off, '1' on.
    virtual void SetPower(const CoreBytes& record);
    // kind 6: a reply with the header '7'; the common state keeps none.
    virtual void Set37Header(const CoreBytes& record);
    // Queues an event; a status update (kind 16) only while the store lets it pass.
    virtual void QueueEvent(LONG kind, LONG value);
    // The checks of CheckCondition once a status came: the receipt (station 0), the device, and
    // being offline while the printer runs offline commands.
    virtual LONG CheckConditionSt(LONG station, LONG* extended);
    virtual LONG CheckConditionElse(LONG* extended);
    // The common one asks the roll state when there is one (else 0).
    virtual LONG CheckConditionOfflineExecution(LONG* extended);

    // The roll state of the receipt a family's InitInstance makes (kept and deleted by this state):
    // every automatic status reaches its SetAsb after the state's, and the status log is shared.
    void SetRollState(std::unique_ptr<CPtrRollCommonState> roll);
    CPtrRollCommonState* RollState() const;

    struct Impl;

protected:
    // What the records said, for the handlers of derived classes (under the state's lock).
    struct Status {
        bool haveStatus = false;      // the first automatic status came (the first-status event)
        iocore::AutoStatus asb;
        BYTE ext = 0x40;              // extended status byte
        BYTE ink[2] = {0x40, 0x40};   // ink status of receipt and slip
        LONG power = PowerNormal;     // power condition
        bool powerOffSeen = false;    // the power-off flag
        bool resetReply = false;      // the printer said it was reset ('7' '#')
        DWORD cameBackTick = 0;       // when the printer said it came back (0 none)
        bool arming = false;          // the next came-back reply clears the stamp
        DWORD requestTick = 0;        // when the last status request went
        // An enabling came before the first automatic status: its status updates wait for it.
        bool reportPending = false;
    };
    Status m_status;

    // The state's lock (re-entrant: a family's handler may call the common one).
    std::recursive_mutex& StateLock() const;
    // The printer service's store, null while the holder holds none (or for a drawer's state).
    CPtrBaseProperty* Property() const;
    LONG PropertyNumber(LONG id, LONG station = -1) const;
    CPtrStateOwner* Owner() const;
    COposEvent* Events() const;
    // One line into the status log when its kinds include kind.
    void WriteLog(LONG kind, const char* text);
    // Marks the first automatic status as received and signals GetActiveHandle.
    void SignalStatusReceived();
    LONG LogLimit() const;

private:
    std::unique_ptr<Impl> m_impl;
};

// The paper roll of one station (0 the receipt) as a printer state keeps it: its paper sensors,
// the printer's offline and cover bits, the roll's paper status updates (24 empty, 25 near end, 26
// paper) while its events flag is on, and its error flag (an error stop in progress).
class IOCOREB_EXPORT CPtrRollCommonState {
public:
    // The printer service's roll: its sensors by the store (CapRecEmptySensor 8522, CapRecNearEndSensor
    // 8525 of the station), its status updates on the service's queue.
    CPtrRollCommonState(CPtrBaseProperty** propertyHolder, COposEvent* events, LONG station);
    // A roll without a store: both sensors taken as present (bit 0 of capAsb: the printer sends an
    // automatic status).
    CPtrRollCommonState(LONG station, LONG capAsb);
    virtual ~CPtrRollCommonState();
    CPtrRollCommonState(const CPtrRollCommonState&) = delete;
    CPtrRollCommonState& operator=(const CPtrRollCommonState&) = delete;

    virtual void InitInstance();
    // An automatic status (four bytes): offline b0 0x08, cover b0 0x20, paper empty b2 0x0C and near
    // end b2 0x03 by the station's sensors; the status updates of what changed while events are on.
    virtual void SetAsb(const CoreBytes& record);
    // While the printer runs offline commands and an error stop is in progress: an empty roll (with
    // the empty sensor 8510 of station) 114 with 203, an open cover 114 with 201; else 0; 106 before
    // InitInstance.
    virtual LONG CheckConditionOfflineExecution(LONG station, LONG* extended);

    void EnableEvents();
    void DisableEvents();
    LONG IsEvents() const;
    void EnableError();
    void DisableError();
    LONG IsError() const;
    LONG Station() const;
    LONG IsPaperEmpty() const;
    LONG IsNearEnd() const;
    // The log the state keeps (set by the state that holds the roll).
    void SetLog(LONG kinds, const std::string& path, LONG maxKBytes);

    struct Impl;

protected:
    struct Roll {
        bool paperEmpty = false, nearEnd = false, offline = false, cover = false;
        bool initialized = false;
    };
    Roll m_roll;

    CPtrBaseProperty* Property() const;
    LONG PropertyNumber(LONG id, LONG station) const;
    // The lock m_roll is read and written under (a family's SetAsb takes it too).
    std::mutex& RollLock() const;
    // A status update unless the store holds none or disables the device.
    void QueueStatus(LONG status);
    void WriteLog(LONG kind, const char* text);

private:
    std::unique_ptr<Impl> m_impl;
};

}   // namespace iocoreb

using iocoreb::CPtrBaseProperty;
using iocoreb::CPtrRollCommonState;
using iocoreb::CPtrCommonState;
using iocoreb::CPtrStateOwner;

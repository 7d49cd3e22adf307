// The legacy printer service's printer state, which the line display and the MICR service follow
// their printer with too: the device-wide conditions from the automatic status, the power notices
// and the 0x37 responses; the paper stations' states (a roll for the receipt and the journal, the
// slip) with their ink cartridges; the state items by number, the checks before output and the
// StatusUpdate events the changes raise. It answers the kit's printer-state face, so the kit's port
// part feeds it and the control asks it. Bound while the control's store holder holds a store;
// unbound it reads no capability and queues nothing.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "platform/base/Sync.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace printerkit::legacystate {

// A station's ink cartridges, from the printer's ink status (header 0x35).
class CPtrInkBaseState {
public:
    virtual ~CPtrInkBaseState() = default;
    virtual void SetState(const CoreBytes& record) = 0;
    virtual LONG IsState(LONG item) = 0;
    virtual LONG CheckCondition(LONG* extended) = 0;
    virtual void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) = 0;
    virtual void SetStateWithoutQueueingEvent(const CoreBytes& record) = 0;
};

// One cartridge per station (only index 0 is written).
class CPtrInkCommonState : public CPtrInkBaseState {
public:
    CPtrInkCommonState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events, LONG station);
    explicit CPtrInkCommonState(LONG station);
    void SetState(const CoreBytes& record) override;
    LONG IsState(LONG item) override;
    LONG CheckCondition(LONG* extended) override;
    void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) override;
    void SetStateWithoutQueueingEvent(const CoreBytes& record) override;

    virtual LONG GetCartridgeIndex();
    virtual LONG IsInkEnd();
    virtual LONG IsHeadCleaning();
    virtual LONG IsCartridgeOk();
    virtual LONG IsCartridgeRemoved();
    virtual LONG IsInkNearEnd();
    virtual void QueueEvent(LONG kind, LONG value);

protected:
    struct Cartridge {
        LONG headCleaning, inkEnd, removed, nearEnd;
    };
    // The empty, near-empty and head-cleaning events of one cartridge; whether it now scores
    // -1 (a condition set), 1 (back to OK) or 0.
    LONG Judge(int index, const Cartridge& now);
    void Store(int index, const Cartridge& now);
    LONG EventValue(LONG offset) const;   // 0 empty, 1 head cleaning, 2 near empty, 3 OK
    void Log(const std::string& text);
    // cartridge: "" for a single cartridge (no station name), "[1]" or "[2]"; nearEnd: log it.
    void LogChanges(int index, const Cartridge& now, const std::string& cartridge, bool nearEnd);
    LONG Number(LONG id);

    LONG m_station;
    printerkit::CPtrBaseProperty* m_ownNull = nullptr;
    printerkit::CPtrBaseProperty** m_holder;
    printerkit::COposEvent* m_events;
    LONG m_headCleaning[7] = {}, m_inkEnd[7] = {}, m_cartridgeRemoved[7] = {}, m_inkNearEnd[7] = {};
    LONG m_logKinds = 0;
    std::u16string m_logPath;
    LONG m_logMaxKBytes = 0;
    LONG m_bound;
    LONG m_suppressEvents = 0;
};

// Two cartridges per station (indexes 0 and 1).
class CPtrInk2CommonState : public CPtrInkCommonState {
public:
    using CPtrInkCommonState::CPtrInkCommonState;
    void SetState(const CoreBytes& record) override;
};

// The receipt's or the journal's roll paper.
class CPtrRollCommonState : public printerkit::CPtrStBaseState {
public:
    CPtrRollCommonState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events, LONG station);
    CPtrRollCommonState(LONG station, LONG stationFlags);
    ~CPtrRollCommonState() override;
    void InitInstance() override;
    void SetState(LONG kind, const CoreBytes& record) override;
    LONG IsState(LONG item) override;
    LONG CheckCondition(LONG station, LONG* extended) override;
    void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) override;
    void SetEventSpecial() override {}
    void ResetEventSpecial() override {}
    void SetUniqueEvent(LONG) override {}
    void ResetUniqueEvent(LONG) override {}
    void SetStateWithoutQueueingEvent(LONG kind, const CoreBytes& record) override;
    LONG CheckConditionOfflineExecution(LONG station, LONG* extended) override;

    virtual void SetAsb(const CoreBytes& record);
    virtual void QueueEvent(LONG kind, LONG value);
    virtual void Set3DHeader(const CoreBytes&) {}

protected:
    LONG Number(LONG id, LONG station);

    LONG m_station;
    printerkit::CPtrBaseProperty* m_ownNull = nullptr;
    printerkit::CPtrBaseProperty** m_holder;
    printerkit::COposEvent* m_events;
    std::unique_ptr<CPtrInkBaseState> m_inkState;
    LONG m_paperEmpty = 0, m_paperNearEnd = 0, m_offline = 0;
    LONG m_stationFlags = 0;
    LONG m_instanceReady = 0;
    LONG m_logKinds = 0;
    std::u16string m_logPath;
    LONG m_logMaxKBytes = 0;
    LONG m_bound;
    LONG m_suppressEvents = 0;
};

// The slip: cut sheets and validation forms.
class CPtrSlpCommonState : public printerkit::CPtrStBaseState {
public:
    CPtrSlpCommonState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events);
    explicit CPtrSlpCommonState(LONG stationFlags);
    ~CPtrSlpCommonState() override;
    void InitInstance() override;
    void SetState(LONG kind, const CoreBytes& record) override;
    LONG IsState(LONG item) override;
    LONG CheckCondition(LONG station, LONG* extended) override;
    void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) override;
    void SetEventSpecial() override {}
    void ResetEventSpecial() override {}
    void SetUniqueEvent(LONG) override {}
    void ResetUniqueEvent(LONG) override {}
    void SetStateWithoutQueueingEvent(LONG kind, const CoreBytes& record) override;
    LONG CheckConditionOfflineExecution(LONG station, LONG* extended) override;

    virtual void SetAsb(const CoreBytes& record);
    virtual void SetExtAsb(const CoreBytes& record);
    virtual void QueueEvent(LONG kind, LONG value);
    virtual LONG IsSlipEmpty();
    virtual LONG IsSlipNearEnd();
    virtual LONG IsSlipPaperOk();
    virtual LONG IsSlipTopOnlyWithoutB();
    virtual LONG IsSlipTopOnly();
    virtual LONG IsSlipTopClear();
    virtual LONG IsSlipTopClearWithB();
    virtual LONG IsSlipTopAndBottom();
    virtual LONG IsSlipFlagBOrC();
    virtual LONG IsSlipAtTop();
    virtual LONG IsSlipItem25() { return 0; }
    virtual LONG IsSlipOut();
    virtual void Set3DHeader(const CoreBytes&) {}

protected:
    bool Bound() const { return m_stationCode == 1; }
    LONG Number(LONG id, LONG station);
    void Decode(const CoreBytes& record, bool fullSlip);

    LONG m_stationCode;
    printerkit::CPtrBaseProperty* m_ownNull = nullptr;
    printerkit::CPtrBaseProperty** m_holder;
    printerkit::COposEvent* m_events;
    std::unique_ptr<CPtrInkBaseState> m_inkState;
    LONG m_extReady = 1;
    LONG m_flagB = 0, m_flagC = 0, m_topPaper = 0, m_bottomPaper = 0;
    LONG m_stationFlags = 0;
    LONG m_instanceReady = 0;
    LONG m_bothSeen = 0;
    LONG m_suppressEvents = 0;
};

// The device: the conditions every station shares, power, the checks before output.
class CPtrCommonState : public printerkit::CPtrBaseState {
public:
    CPtrCommonState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events,
                    printerkit::CPtrStateOwner* owner);
    // A state of its own, without a property store, event queue or control (the line display's
    // printer): capAsb stands for the printer's CapASB, the stations are all made at InitInstance
    // and nothing is queued.
    explicit CPtrCommonState(LONG capAsb);
    ~CPtrCommonState() override;

    void InitInstance() override;
    void SetState(LONG kind, LONG value) override;
    void SetState(LONG kind, const CoreBytes& record) override;
    LONG IsState(LONG item, LONG station) override;
    LONG CheckError(LONG* extended) override;
    // kind: the station about to be printed (0 to 2), -1 or -2 a general check, 4 the removal, 10
    // the variant that reads an open cover as offline.
    LONG CheckCondition(LONG kind, LONG reserved, LONG statusCode, LONG mask, LONG* extended) override;
    void FireStatusUpdateAll() override;
    HANDLE GetActiveHandle() override { return m_statusReceived.get(); }
    void Release() override;
    // file: the option "OptionLogFile"; the log is its last component in
    // <CommonAppData>/PrinterServiceL/Log, none when that is no safe name.
    void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) override;
    static std::u16string StatusLogFile(const std::u16string& option);
    void SetEventSpecial() override {}
    void ResetEventSpecial() override {}
    void EnableBadDeviceSetting() override { m_badDevice = 1; }
    void DisableBadDeviceSetting() override { m_badDevice = 0; }
    void EnableInitialized() override { m_initialized = 1; }
    void DisableInitialized() override { m_initialized = 0; }
    LONG IsInitialized() override { return m_initialized; }
    void EnableRecovering() override { m_recovering = 1; }
    void DisableRecovering() override { m_recovering = 0; }
    LONG IsRecovering() override { return m_recovering; }
    void EnableWaitingRecoveryStart() override { m_waitingRecoveryStart = 1; }
    void DisableWaitingRecoveryStart() override { m_waitingRecoveryStart = 0; }
    LONG IsWaitingRecoveryStart() override { return m_waitingRecoveryStart; }
    // This service's printers know no offline execution, battery or slip-family records.
    void EnableOfflineExecutionSetting() override {}
    LONG IsOfflineExecution() override { return 0; }
    LONG IsOfflineExecutionCommand(const CoreBytes&) override { return 0; }
    void SetBatteryStatusHandling(LONG) override {}
    LONG GetBatteryStatusHandling() override { return 0; }
    LONG GetBatteryStatus(CoreBytes*) override { return 0; }
    void ChangeSlipState() override {}
    void SetSelectMICR(LONG) override {}
    void SetCheckScannerScanning(LONG) override {}

    virtual void SetAsb(const CoreBytes& record);
    virtual void SetExtAsb(const CoreBytes& record);
    virtual void SetPower(LONG condition);
    virtual void SetPower(const CoreBytes& record);
    virtual void Set37Header(const CoreBytes& record);
    virtual void QueueEvent(LONG kind, LONG value);
    virtual LONG CheckConditionSt(LONG station, LONG* extended);
    virtual LONG CheckConditionElse(LONG* extended);
    virtual LONG CheckConditionTrazel(LONG* extended);
    virtual void FireStatusUpdateDeficientEvent();
    virtual void Set3DHeader(const CoreBytes&) {}

protected:
    // The slip's state object InitInstance makes: on the store and the queue when bound, else on
    // the station flags; a family's slip class in its own state.
    virtual std::unique_ptr<printerkit::CPtrStBaseState> MakeSlipState();
    bool Bound() const { return m_holder && *m_holder; }
    LONG Number(LONG id, LONG station);
    void SetNumber(LONG id, LONG value, LONG station);
    bool StatusKnown() const;
    printerkit::CPtrStBaseState* Station(LONG index) const;
    LONG StationFlags();
    LONG NoStatusYet(LONG* extended);
    LONG CheckStations(LONG kind, LONG* extended);
    LONG OfflineCheck(bool openCoverOffline, LONG stationKind, LONG* extended);

    printerkit::CPtrBaseProperty** m_holder;
    printerkit::COposEvent* m_events;
    printerkit::CPtrStateOwner* m_owner;
    std::recursive_mutex m_lock;
    LONG m_drawerHigh = 0, m_offline = 0, m_coverOpen = 0, m_paperFeeding = 0;
    LONG m_mechanicalError = 0, m_cutterError = 0, m_unrecoverableError = 0, m_autoRecoverableError = 0;
    LONG m_extendedFlag = 0;
    LONG m_powerCondition = 0;
    plat::UniqueHandle m_statusReceived;
    std::unique_ptr<printerkit::CPtrStBaseState> m_receiptState, m_slipState, m_journalState;
    LONG m_defaultStationFlags = 0;
    LONG m_instanceReady = 0;
    LONG m_powerOffSeen = 0;
    LONG m_notice23Seen = 0;
    LONG m_logKinds = 0;
    std::u16string m_logPath;
    LONG m_logMaxKBytes = 0;
    std::uint64_t m_onlineHoldStart = 0;
    std::uint64_t m_notice24Tick = 0;
    LONG m_reportPending = 0;
    // The marks the control, the worker and the recovery thread set and read without the lock.
    std::atomic<LONG> m_badDevice{0}, m_initialized{0}, m_recovering{0}, m_waitingRecoveryStart{0};
};

}   // namespace printerkit::legacystate

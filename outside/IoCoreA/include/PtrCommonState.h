// The printer state kept by the device core: decoded from the automatic status and the status
// replies the port receives, asked by the service object's output paths. Item numbers and their
// meaning: README.md.
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "outside/IoCoreA/include/SoBase.h"

#include <memory>
#include <mutex>
#include <string>

// What the state reads of the service object's property store: a face of the core's own, which
// the service binds its store to. While IsBound() is false (the service holds no store yet) the
// state runs unbound, with every station and sensor taken as present.
class IOCORE_EXPORT CPtrStateProperty {
public:
    virtual ~CPtrStateProperty();
    virtual bool IsBound() = 0;
    virtual LONG GetPropertyNumber(LONG id, LONG station, LONG internal) = 0;
    // The power state the state derived (PowerState, station -1).
    virtual void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) = 0;
};

// What the state calls back on its owner (the printer control implements it).
class IOCORE_EXPORT CPtrStateOwner {
public:
    virtual ~CPtrStateOwner();
    // The control's recovery thread, started when the printer came back after power off.
    virtual void StartStatusThread() = 0;
    virtual void CountStatistics(LONG id, LONG count) = 0;
    virtual void SaveStatistics() = 0;
};

// The paper roll of one station (0 the receipt, 2 the journal) as the printer state keeps it: its
// sensors as the automatic status reports them (receipt b2 0x0C end and 0x03 near end, journal b2
// 0x40 and 0x20), its items 11 (end), 12 (near end, not while empty) and 13 (paper OK), the check
// of its paper before output, and the paper changes in the status log. The paper status updates
// are the printer state's, which fires them for every station in one order; a roll queues only
// what it is handed (QueueEvent). Copies keep the numbers and the log, not a lock.
class IOCORE_EXPORT CPtrRollCommonState {
public:
    // The printer service's roll: queues on the service's queue while the store is bound.
    CPtrRollCommonState(CPtrStateProperty* property, COposEvent* events, LONG station);
    // A roll without a store: nothing is queued.
    explicit CPtrRollCommonState(LONG station);
    virtual ~CPtrRollCommonState();
    CPtrRollCommonState(const CPtrRollCommonState& other);
    CPtrRollCommonState& operator=(const CPtrRollCommonState& other);

    virtual void InitInstance();
    // kind 1 the automatic status, 3 the extended status, 8 a '=' reply; ignored before
    // InitInstance and for any other kind.
    virtual void SetState(LONG kind, const CoreBytes& record);
    // 11, 12, 13 as 1 or 0; -1 for any other item and before InitInstance.
    virtual LONG IsState(LONG item);
    // 106 before InitInstance; an empty roll 114 with 203 (receipt) or 202 (journal); else 0. The
    // printer state checks the cover and being offline.
    virtual LONG CheckCondition(LONG station, LONG* extended);
    // As the printer state's status log (its folder, the file name's last component).
    virtual void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes);
    virtual void SetEventSpecial();
    virtual void ResetEventSpecial();
    virtual void SetUniqueEvent(LONG value);
    virtual void ResetUniqueEvent(LONG value);
    // SetState with QueueEvent dropping what it is handed meanwhile.
    virtual void SetStateWithoutQueueingEvent(LONG kind, const CoreBytes& record);
    // While the printer runs offline commands an empty roll stops them as CheckCondition says;
    // being offline alone does not.
    virtual LONG CheckConditionOfflineExecution(LONG station, LONG* extended);
    virtual void SetAsb(const CoreBytes& record);
    // A status update (16) only while the store wants it; nothing unbound.
    virtual void QueueEvent(LONG kind, LONG value);
    virtual void SetExtAsb(const CoreBytes& record);
    virtual void Set3DHeader(const CoreBytes& record);

    LONG Station() const { return m_station; }
    std::string LogPath() const;

private:
    void WriteLog(const char* text);

    CPtrStateProperty* m_property = nullptr;
    COposEvent* m_events = nullptr;
    LONG m_station = 0;
    bool m_bound = false;
    bool m_paperEmpty = false, m_paperNearEnd = false, m_offline = false;
    bool m_instanceReady = false;
    bool m_suppressEvents = false;
    LONG m_logKinds = 0, m_logMax = 0;
    std::string m_logPath;
    mutable std::recursive_mutex m_lock;
};

class IOCORE_EXPORT CPtrCommonState {
public:
    // property: the service's store as the state reads it (asked at each use; null or unbound: the
    // state runs unbound).
    CPtrCommonState(CPtrStateProperty* property, COposEvent* events, CPtrStateOwner* owner);
    // A state of its own for a device that hangs on the printer (the MICR reader): no store, no
    // event queue, no owner. capAsb stands for the printer's CapASB (its bit 0: the checks wait for
    // a first automatic status); every station counts as present, capabilities only the store
    // knows (the cover sensor) answer -1, and nothing is ever queued.
    explicit CPtrCommonState(LONG capAsb);
    virtual ~CPtrCommonState();
    CPtrCommonState(const CPtrCommonState&) = delete;
    CPtrCommonState& operator=(const CPtrCommonState&) = delete;

    virtual void InitInstance();
    // kind 5: a power condition (0 normal, 1 back online, 2 off, 3 offline, 4 off-offline).
    virtual void SetState(LONG kind, LONG value);
    // A piece from the classifier without its kind byte; kind is the piece's kind.
    virtual void SetState(LONG kind, const CoreBytes& record);
    // 1 or 0; -1 for an unknown item, a missing station, or before the first automatic status
    // (except the power items 4 to 8).
    virtual LONG IsState(LONG item, LONG station);
    virtual LONG CheckError(LONG* extended);
    // kind: station 0..2, -1 or -2 for the device; 4 the slip after removal; 10 the variant that
    // reports an open cover as OPOS_E_OFFLINE.
    virtual LONG CheckCondition(LONG kind, LONG reserved, LONG statusCode, LONG mask, LONG* extended);
    virtual void FireStatusUpdateAll();
    virtual HANDLE GetActiveHandle();
    virtual void Release();
    // The status log: kinds bit 1 errors and power, bit 2 status and paper. Only the file name's
    // last component counts; it must be a safe name and the file lives in
    // <CommonAppData>/IoCoreA/Log. Anything else switches the log off.
    virtual void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes);
    virtual void SetEventSpecial() {}
    virtual void ResetEventSpecial() {}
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
    virtual LONG IsOfflineExecution();
    // Whether bytes are a command the printer also runs while offline (DLE commands).
    virtual LONG IsOfflineExecutionCommand(const CoreBytes& command);

    // The record handlers SetState dispatches to, and the parts of the checks; model families
    // override single ones. All run under the state's lock.
    virtual void SetAsb(const CoreBytes& record);
    virtual void SetExtAsb(const CoreBytes& record);
    virtual void SetPower(LONG condition);
    virtual void SetPower(const CoreBytes& record);
    virtual void Set37Header(const CoreBytes& record);
    // Queues a status update (kind 16) unless the device is disabled or the event is filtered.
    virtual void QueueEvent(LONG kind, LONG value);
    virtual LONG CheckConditionSt(LONG station, LONG* extended);
    virtual LONG CheckConditionElse(LONG* extended);
    virtual LONG CheckConditionTrazel(LONG* extended);
    // The status updates that describe the present state (cover, then paper per station).
    virtual void FireStatusUpdateDeficientEvent();
    virtual LONG CheckConditionOfflineExecution(LONG* extended);
    virtual LONG CheckConditionStOfflineExecution(LONG station, LONG* extended);
    // Whether an event is to be dropped while the printer runs offline commands.
    virtual LONG IsOfflineQueueEvent(LONG kind, LONG value);
    virtual void Set3DHeader(const CoreBytes& record);

    // The path of the status log, empty when none.
    std::string LogPath() const;
    // The roll state of the receipt (0) or the journal (2), fed every record the state takes and
    // asked for their items 11 to 13 and their paper checks; null for any other station.
    CPtrRollCommonState* RollState(LONG station) const;

    // The mobile families' battery status. While the handling has bit 0x2 (2 at the printer's
    // initialisation, 3 for the application's query) the state takes the battery reply ('7' 'E'
    // charger level NUL, kind 6); GetBatteryStatus hands the last one taken (1), or 0 before any.
    virtual void SetBatteryStatusHandling(LONG mode);
    virtual LONG GetBatteryStatusHandling();
    virtual LONG GetBatteryStatus(CoreBytes* reply);
    // The slip families' records: a slip state change, the MICR selection and the check scanner's
    // scanning (0 or 1), kept for the families' own checks.
    virtual void ChangeSlipState();
    virtual void SetSelectMICR(LONG on);
    virtual void SetCheckScannerScanning(LONG on);
    LONG SlipStateChanges() const;
    LONG SelectMICR() const;
    LONG CheckScannerScanning() const;

protected:
    // What the records said, for the handlers of derived classes.
    struct Roll {
        bool nearEnd = false;
        bool empty = false;
    };
    struct Status {
        bool haveStatus = false;
        bool drawer = false, offline = false, cover = false, feed = false;
        bool mechanical = false, cutter = false, unrecoverable = false, autoRecoverable = false;
        Roll receipt, journal;
        bool slipTopAbsent = false, slipBottomAbsent = false, flagB = false, flagC = false, extReady = false;
        BYTE ext = 0x40;              // extended status byte 1 (the slip's bits, offline execution)
        BYTE extReceipt = 0x40;       // extended status byte 2 (0x01 the receipt offline)
        BYTE ink[2] = {0x40, 0x40};   // ink status of receipt and slip
        LONG power = 0;               // power condition
        bool powerOffSeen = false;
        bool reportPending = false;
    };
    Status m_status;

    // Helpers for the handlers.
    // The store, null while unbound.
    CPtrStateProperty* Property() const;
    LONG PropertyNumber(LONG id, LONG station = -1) const;
    bool HasCapability(LONG id, LONG station) const;
    bool HasStation(LONG station) const;
    CPtrStateOwner* Owner() const;
    // Whether the checks answer 106/10007 before the first automatic status (bit 0 of the station
    // flags: the store's, or the CapASB of the one-value form).
    bool WaitsForFirstStatus() const;
    // The one-value form: the state of a device on the printer (the MICR reader), not the printer's.
    bool StandsAlone() const;
    // The slip's four flags as the legacy slip state reads them (the top and the bottom sensor,
    // flag B: a form at the entrance, flag C: a read under way) and the slip items 11 to 22 they
    // give; -1 for any other item.
    struct SlipFlags {
        bool top = false, bottom = false, flagB = false, flagC = false;
    };
    static LONG SlipItem(LONG item, const SlipFlags& flags);
    void WriteLog(LONG kind, const char* text);
    // Marks the first automatic status as received.
    void SignalStatusReceived();
    // The item answers once the status is known.
    virtual LONG ItemOf(LONG item, LONG station);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// The state classes of the standard thermal generations: the common state under their own names,
// so that a family keeps its type while its behaviour is the common one.
class IOCORE_EXPORT CPtrY4k2State : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrY4k2State() override;
};

class IOCORE_EXPORT CPtrC463State : public CPtrY4k2State {
public:
    using CPtrY4k2State::CPtrY4k2State;
    ~CPtrC463State() override;
};

// The state classes of the mobile and the slip families: the common state (with its battery and
// slip records) under each family's name.
class IOCORE_EXPORT CPtrF17State : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrF17State() override;
};

class IOCORE_EXPORT CPtrF17LabelState : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrF17LabelState() override;
};

class IOCORE_EXPORT CPtrF25IIState : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrF25IIState() override;
};

class IOCORE_EXPORT CPtrF25IILabelState : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrF25IILabelState() override;
};

class IOCORE_EXPORT CPtrF47State : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrF47State() override;
};

// The Y8k slip and validation printers (every generation): the slip items read from the
// fourth automatic-status byte as these printers report their slip station (0x01 waiting for a
// form, 0x02 a form at the entry sensor, 0x04 the form held, 0x08 the form moving, 0x20 a form in
// the station) and from the extended status's slip bits (0x04 waiting for an insertion, 0x08
// ejecting, 0x10 a form in the path). Items: README.md (Y8kState.cpp).
class IOCORE_EXPORT CPtrY8kState : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrY8kState() override;

    void SetAsb(const CoreBytes& record) override;
    void SetExtAsb(const CoreBytes& record) override;

protected:
    LONG ItemOf(LONG item, LONG station) override;

private:
    int m_slip = -1;   // the slip bits of the last automatic status (under the state's lock)
    // The extended status said the MICR reader reads (byte 1 bit 0 clear; under the state's lock).
    bool m_micrReading = false;
};

class IOCORE_EXPORT CPtrY8k2State : public CPtrY8kState {
public:
    using CPtrY8kState::CPtrY8kState;
    ~CPtrY8k2State() override;
};

class IOCORE_EXPORT CPtrY8k3State : public CPtrY8kState {
public:
    using CPtrY8kState::CPtrY8kState;
    ~CPtrY8k3State() override;
};

// The QV-Y8111IV and QV-Y8111V families report their slip station as the Y8k printers do: the
// Y8k slip items under their own names.
class IOCORE_EXPORT CPtrY8k4State : public CPtrY8kState {
public:
    using CPtrY8kState::CPtrY8kState;
    ~CPtrY8k4State() override;
};

class IOCORE_EXPORT CPtrY8k5State : public CPtrY8kState {
public:
    using CPtrY8kState::CPtrY8kState;
    ~CPtrY8k5State() override;
};

// The hybrid slip printers with a stamp unit: the Y8k slip items, and item 24 of the slip while
// the stamp runs (bit 0x01 of the second automatic-status byte). Items: README.md (Y8kState.cpp).
class IOCORE_EXPORT CPtrY3kState : public CPtrY8kState {
public:
    using CPtrY8kState::CPtrY8kState;
    ~CPtrY3kState() override;

    void SetAsb(const CoreBytes& record) override;

protected:
    LONG ItemOf(LONG item, LONG station) override;

private:
    bool m_stamping = false;   // the stamp bit of the last automatic status (under the state's lock)
};

// The impact families' state classes: the common state under their names. The extended status
// (FS ( e) the N613II switches on is the common one's (item 9 of the receipt, the slip's bits).
class IOCORE_EXPORT CPtrN613State : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrN613State() override;
};

class IOCORE_EXPORT CPtrN613IIState : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrN613IIState() override;
};

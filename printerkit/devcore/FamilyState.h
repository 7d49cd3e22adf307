// A model family's printer state and receipt-roll state over a device core's: the family's class
// derives from CPtrFamilyState (CPtrFamilyRollState) and overrides the hooks it changes; a hook it
// leaves runs the core's handler. The core's binding (a service's devcore/ folder) makes the
// family's object inside the core's state, hands each hook of the core to it and answers the
// family's calls through FamilyStateCore (FamilyRollCore); the status fields a family reads and
// writes are the core's own record, seen through references. Nothing here names a core.
//
// Threads: as the core's state. The hooks run under the core's state lock (the roll's under its
// roll lock where the core takes it); a family's own readers take StateLock() themselves.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"
#include "printerkit/devcore/CPtrBaseState.h"

#include <memory>
#include <mutex>

namespace printerkit {

class CPtrFamilyRollState;
class FamilyRollCore;

// The core's status record as a family's handlers read and write it (under the state lock).
struct FamilyStatus {
    bool& haveStatus;      // the first automatic status came
    BYTE& ext;             // the extended status byte
    BYTE (&ink)[2];        // the ink status of the receipt and the slip
    LONG& power;           // the power condition
    bool& powerOffSeen;    // the power-off flag
    bool& resetReply;      // the printer said it was reset
    DWORD& cameBackTick;   // when the printer said it came back (0 none)
    bool& arming;          // the next came-back reply clears the stamp
    DWORD& requestTick;    // when the last status request went
    bool& reportPending;   // an enabling waits for the first automatic status
};

// A roll the family makes: on the state's store and event queue, or without a store (both sensors
// taken as present, bit 0 of the automatic-status flags saying the printer sends one).
enum class RollStore { Service, None };

using FamilyRollFactory = std::unique_ptr<CPtrFamilyRollState> (*)(FamilyRollCore& core);
template <class Roll> std::unique_ptr<CPtrFamilyRollState> MakeFamilyRoll(FamilyRollCore& core)
{
    return std::make_unique<Roll>(core);
}

// What the core's binding answers a family's state: the core's handlers as the core runs them
// (Base...), and the state's services.
class PRINTERKIT_EXPORT FamilyStateCore {
public:
    virtual ~FamilyStateCore();
    virtual void BaseInitInstance() = 0;
    virtual LONG BaseCheckCondition(LONG station, LONG* extended) = 0;
    virtual void BaseFireStatusUpdateAll() = 0;
    virtual void BaseSetAsb(const CoreBytes& record) = 0;
    virtual void BaseSetExtAsb(const CoreBytes& record) = 0;
    virtual void BaseSetPower(LONG condition) = 0;
    virtual void BaseSetPower(const CoreBytes& record) = 0;
    virtual void BaseSet37Header(const CoreBytes& record) = 0;

    virtual FamilyStatus StatusRecord() = 0;
    virtual std::recursive_mutex& StateLock() const = 0;
    virtual bool HasProperty() const = 0;
    virtual LONG PropertyNumber(LONG id, LONG station) const = 0;
    virtual CPtrStateOwner* Owner() const = 0;
    virtual void QueueEvent(LONG kind, LONG value) = 0;
    virtual void WriteLog(LONG kind, const char* text) = 0;
    virtual void SignalStatusReceived() = 0;
    virtual LONG IsOfflineExecution() = 0;
    virtual LONG CheckConditionSt(LONG station, LONG* extended) = 0;
    virtual LONG CheckConditionElse(LONG* extended) = 0;
    virtual LONG CheckConditionOfflineExecution(LONG* extended) = 0;
    virtual void TakeAutoStatus(const CoreBytes& record) = 0;
    virtual void SetRollState(FamilyRollFactory make, LONG station, RollStore store, LONG asbFlags) = 0;
    virtual CPtrFamilyRollState* RollState() const = 0;
};

class PRINTERKIT_EXPORT CPtrFamilyState {
public:
    // Power conditions of the status record (the core's numbers, checked by its binding).
    enum : LONG { PowerNormal = 0, PowerOnline = 1, PowerOff = 2, PowerOffline = 3, PowerOffOffline = 4 };
    using Status = FamilyStatus;
    using CoreBytes = printerkit::CoreBytes;

    explicit CPtrFamilyState(FamilyStateCore& core);
    virtual ~CPtrFamilyState();
    CPtrFamilyState(const CPtrFamilyState&) = delete;
    CPtrFamilyState& operator=(const CPtrFamilyState&) = delete;

    // The hooks, with the core's handlers of the same names.
    virtual void InitInstance();
    virtual LONG CheckCondition(LONG station, LONG* extended);
    virtual void FireStatusUpdateAll();
    virtual void SetAsb(const CoreBytes& record);
    virtual void SetExtAsb(const CoreBytes& record);
    virtual void SetPower(LONG condition);
    virtual void SetPower(const CoreBytes& record);
    virtual void Set37Header(const CoreBytes& record);

    LONG IsOfflineExecution() { return m_core.IsOfflineExecution(); }
    // The receipt's roll the family made (SetRollState), null before.
    CPtrFamilyRollState* RollState() const { return m_core.RollState(); }

protected:
    std::recursive_mutex& StateLock() const { return m_core.StateLock(); }
    // Whether the core's state reads a property store (the printer service's does).
    bool HasProperty() const { return m_core.HasProperty(); }
    LONG PropertyNumber(LONG id, LONG station = -1) const { return m_core.PropertyNumber(id, station); }
    // The control the state calls back, null without one.
    CPtrStateOwner* Owner() const { return m_core.Owner(); }
    void QueueEvent(LONG kind, LONG value) { m_core.QueueEvent(kind, value); }
    void WriteLog(LONG kind, const char* text) { m_core.WriteLog(kind, text); }
    void SignalStatusReceived() { m_core.SignalStatusReceived(); }
    LONG CheckConditionSt(LONG station, LONG* extended) { return m_core.CheckConditionSt(station, extended); }
    LONG CheckConditionElse(LONG* extended) { return m_core.CheckConditionElse(extended); }
    LONG CheckConditionOfflineExecution(LONG* extended) { return m_core.CheckConditionOfflineExecution(extended); }
    // The record becomes the status record's automatic status when it decodes as one.
    void TakeAutoStatus(const CoreBytes& record) { m_core.TakeAutoStatus(record); }
    // Makes the receipt's roll state of the family's class Roll, runs its InitInstance and hands it
    // to the core's state, which keeps it and hands it every automatic status after its own.
    template <class Roll> void SetRollState(LONG station, RollStore store, LONG asbFlags = 0)
    {
        m_core.SetRollState(&MakeFamilyRoll<Roll>, station, store, asbFlags);
    }

    Status m_status;

private:
    FamilyStateCore& m_core;
};

// The core's roll record as a family's roll keeps a copy of it, and as it reads and writes it
// (under the roll lock).
struct FamilyRollValues {
    bool paperEmpty, nearEnd, offline, cover, initialized;
};
struct FamilyRoll {
    bool& paperEmpty;
    bool& nearEnd;
    bool& offline;
    bool& cover;
    bool& initialized;
    operator FamilyRollValues() const { return {paperEmpty, nearEnd, offline, cover, initialized}; }
};

class PRINTERKIT_EXPORT FamilyRollCore {
public:
    virtual ~FamilyRollCore();
    virtual void BaseInitInstance() = 0;
    virtual void BaseSetAsb(const CoreBytes& record) = 0;
    virtual LONG BaseCheckConditionOfflineExecution(LONG station, LONG* extended) = 0;

    virtual FamilyRoll RollRecord() = 0;
    virtual std::mutex& RollLock() const = 0;
    virtual bool HasProperty() const = 0;
    virtual LONG PropertyNumber(LONG id, LONG station) const = 0;
    virtual void QueueStatus(LONG status) = 0;
    virtual void WriteLog(LONG kind, const char* text) = 0;
    virtual void EnableEvents() = 0;
    virtual void DisableEvents() = 0;
    virtual LONG IsEvents() const = 0;
    virtual void EnableError() = 0;
    virtual void DisableError() = 0;
    virtual LONG IsError() const = 0;
    virtual LONG Station() const = 0;
    virtual LONG IsPaperEmpty() const = 0;
    virtual LONG IsNearEnd() const = 0;
};

class PRINTERKIT_EXPORT CPtrFamilyRollState {
public:
    using Roll = FamilyRollValues;
    using CoreBytes = printerkit::CoreBytes;

    explicit CPtrFamilyRollState(FamilyRollCore& core);
    virtual ~CPtrFamilyRollState();
    CPtrFamilyRollState(const CPtrFamilyRollState&) = delete;
    CPtrFamilyRollState& operator=(const CPtrFamilyRollState&) = delete;

    // The hooks, with the core roll's handlers of the same names.
    virtual void InitInstance();
    virtual void SetAsb(const CoreBytes& record);
    virtual LONG CheckConditionOfflineExecution(LONG station, LONG* extended);

    void EnableEvents() { m_core.EnableEvents(); }
    void DisableEvents() { m_core.DisableEvents(); }
    LONG IsEvents() const { return m_core.IsEvents(); }
    void EnableError() { m_core.EnableError(); }
    void DisableError() { m_core.DisableError(); }
    LONG IsError() const { return m_core.IsError(); }
    LONG Station() const { return m_core.Station(); }
    LONG IsPaperEmpty() const { return m_core.IsPaperEmpty(); }
    LONG IsNearEnd() const { return m_core.IsNearEnd(); }

protected:
    // The lock m_roll is read and written under.
    std::mutex& RollLock() const { return m_core.RollLock(); }
    bool HasProperty() const { return m_core.HasProperty(); }
    LONG PropertyNumber(LONG id, LONG station) const { return m_core.PropertyNumber(id, station); }
    // A status update unless the store holds none or disables the device.
    void QueueStatus(LONG status) { m_core.QueueStatus(status); }
    void WriteLog(LONG kind, const char* text) { m_core.WriteLog(kind, text); }

    FamilyRoll m_roll;

private:
    FamilyRollCore& m_core;
};

using FamilyStateFactory = std::unique_ptr<CPtrFamilyState> (*)(FamilyStateCore& core);
template <class State> std::unique_ptr<CPtrFamilyState> MakeFamilyStateOf(FamilyStateCore& core)
{
    return std::make_unique<State>(core);
}

}   // namespace printerkit

// Device core B's binding of the families' printer states (printerkit/devcore/FamilyState.h): a
// family's class is made inside FamilyStateB, the core's printer state, which hands the core's
// handlers to it and answers its calls with the core's; FamilyRollB does the same for a family's
// receipt roll over the core's roll. CoreB.cpp and FamilyStates.cpp include the core through
// here; a family's own sources include none of it (its tests may).
#pragma once

#include "outside/IoCoreB/include/PtrCommonState.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "posprinter2/devcore/CoreB.h"
#include "printerkit/devcore/FamilyState.h"
#include "printerkit/devcore/PropertyAccess.h"

#include <memory>

namespace posprinter2 {

// Device core B reads the store by its four accessors: they reach the store the kit's holder
// holds at each use, and nothing while it holds none.
using CorePropertyRelay = printerkit::AccessRelay<iocoreb::CPtrBaseProperty, printerkit::CPtrBaseProperty>;

}   // namespace posprinter2

namespace posprinter2::devcore {

// The core calls this class through the CPtrCommonState virtuals. Each of those overrides goes to
// m_family, and the family's class comes back through the privately inherited FamilyStateCore,
// whose Base handlers run the core's own code. A status record, for example, travels from SetAsb
// to m_family->SetAsb, and reaches CPtrCommonState::SetAsb only if the family calls BaseSetAsb.
// The private base keeps that return path out of reach of code that merely holds a FamilyStateB.
class FamilyStateB final : public iocoreb::CPtrCommonState, private printerkit::FamilyStateCore {
public:
    // SetPower passes its condition between core and family as a plain LONG without translating
    // it, so both enumerations must give each state the same number. A core that renumbers one of
    // them stops the build here instead of mixing up power states at run time.
    static_assert(LONG(PowerNormal) == printerkit::CPtrFamilyState::PowerNormal &&
                  LONG(PowerOnline) == printerkit::CPtrFamilyState::PowerOnline &&
                  LONG(PowerOff) == printerkit::CPtrFamilyState::PowerOff &&
                  LONG(PowerOffline) == printerkit::CPtrFamilyState::PowerOffline &&
                  LONG(PowerOffOffline) == printerkit::CPtrFamilyState::PowerOffOffline);

    // holder and events as the core's state takes them; owner: the control (null without one),
    // coreOwner its relay on the core's face.
    FamilyStateB(iocoreb::CPtrBaseProperty** holder, ::COposEvent* events, iocoreb::CPtrStateOwner* coreOwner,
                 printerkit::CPtrStateOwner* owner, printerkit::FamilyStateFactory make);
    ~FamilyStateB() override;

    // These overrides add nothing before or after the family's call, so the family decides whether
    // the core's handling runs, and when. They use m_family unchecked, so the factory has to
    // deliver an object.
    void InitInstance() override { m_family->InitInstance(); }
    LONG CheckCondition(LONG kind, LONG* extended) override { return m_family->CheckCondition(kind, extended); }
    void FireStatusUpdateAll() override { m_family->FireStatusUpdateAll(); }
    void SetAsb(const CoreBytes& record) override { m_family->SetAsb(record); }
    void SetExtAsb(const CoreBytes& record) override { m_family->SetExtAsb(record); }
    void SetPower(LONG condition) override { m_family->SetPower(condition); }
    void SetPower(const CoreBytes& record) override { m_family->SetPower(record); }
    void Set37Header(const CoreBytes& record) override { m_family->Set37Header(record); }

    // Borrowed pointer: the state keeps ownership, and the pointer dies with it.
    printerkit::CPtrFamilyState* Family() const { return m_family.get(); }

private:
    // The CPtrCommonState:: qualifier here and in the handlers below switches virtual dispatch
    // off. Without it, InitInstance() would pick the override above, which calls the family again,
    // and a family that calls its base handler would recurse without end.
    void BaseInitInstance() override { CPtrCommonState::InitInstance(); }
    LONG BaseCheckCondition(LONG station, LONG* extended) override
    {
        return CPtrCommonState::CheckCondition(station, extended);
    }
    void BaseFireStatusUpdateAll() override { CPtrCommonState::FireStatusUpdateAll(); }
    void BaseSetAsb(const CoreBytes& record) override { CPtrCommonState::SetAsb(record); }
    void BaseSetExtAsb(const CoreBytes& record) override { CPtrCommonState::SetExtAsb(record); }
    void BaseSetPower(LONG condition) override { CPtrCommonState::SetPower(condition); }
    void BaseSetPower(const CoreBytes& record) override { CPtrCommonState::SetPower(record); }
    void BaseSet37Header(const CoreBytes& record) override { CPtrCommonState::Set37Header(record); }

    printerkit::FamilyStatus StatusRecord() override;
    // Hands out the core's own mutex, so family code and core code exclude each other on the same
    // status. It is recursive, so a thread that already holds it may take it again.
    std::recursive_mutex& StateLock() const override { return CPtrCommonState::StateLock(); }
    bool HasProperty() const override { return Property() != nullptr; }
    LONG PropertyNumber(LONG id, LONG station) const override { return CPtrCommonState::PropertyNumber(id, station); }
    // Answers with the kit-side owner given to the constructor, not the core's relay; null when
    // there is no control, so a family has to test it.
    printerkit::CPtrStateOwner* Owner() const override { return m_owner; }
    void QueueEvent(LONG kind, LONG value) override { CPtrCommonState::QueueEvent(kind, value); }
    void WriteLog(LONG kind, const char* text) override { CPtrCommonState::WriteLog(kind, text); }
    void SignalStatusReceived() override { CPtrCommonState::SignalStatusReceived(); }
    LONG IsOfflineExecution() override { return CPtrCommonState::IsOfflineExecution(); }
    LONG CheckConditionSt(LONG station, LONG* extended) override
    {
        return CPtrCommonState::CheckConditionSt(station, extended);
    }
    LONG CheckConditionElse(LONG* extended) override { return CPtrCommonState::CheckConditionElse(extended); }
    LONG CheckConditionOfflineExecution(LONG* extended) override
    {
        return CPtrCommonState::CheckConditionOfflineExecution(extended);
    }
    // Replaces only the decoded automatic status; unlike BaseSetAsb it runs none of the core's
    // handling of a record.
    void TakeAutoStatus(const CoreBytes& record) override;
    // The family picks the roll's class through make, and store picks which of the two FamilyRollB
    // constructors is used; asbFlags matters only when store is not Service.
    void SetRollState(printerkit::FamilyRollFactory make, LONG station, printerkit::RollStore store,
                      LONG asbFlags) override;
    // Gives the family its own roll class back rather than the core's wrapper around it, or null
    // when there is no such roll.
    printerkit::CPtrFamilyRollState* RollState() const override;

    // Kept beside the base's copy because SetRollState may build a roll long after construction,
    // and that roll has to read the same holder and report to the same events.
    iocoreb::CPtrBaseProperty** m_holder;
    ::COposEvent* m_events;
    printerkit::CPtrStateOwner* m_owner;
    // Declared last on purpose: members are initialised in declaration order, so the factory runs
    // once the holder, events and owner are set. Destruction goes the other way, so the family's
    // object goes before the core it refers to.
    std::unique_ptr<printerkit::CPtrFamilyState> m_family;
};

// The same two-way arrangement for one receipt roll: core calls enter through the overrides and go
// to m_family, and the family reaches the core's roll through FamilyRollCore.
// FamilyStateB::SetRollState makes these objects and the core's state then owns them.
class FamilyRollB final : public iocoreb::CPtrRollCommonState, private printerkit::FamilyRollCore {
public:
    // For a roll that works over the service's property store and queues its events.
    FamilyRollB(iocoreb::CPtrBaseProperty** holder, ::COposEvent* events, LONG station,
                printerkit::FamilyRollFactory make);
    // For a roll that is given its station and status flags directly and has neither holder nor
    // events.
    FamilyRollB(LONG station, LONG asbFlags, printerkit::FamilyRollFactory make);
    ~FamilyRollB() override;

    void InitInstance() override { m_family->InitInstance(); }
    void SetAsb(const CoreBytes& record) override { m_family->SetAsb(record); }
    LONG CheckConditionOfflineExecution(LONG station, LONG* extended) override
    {
        return m_family->CheckConditionOfflineExecution(station, extended);
    }

    printerkit::CPtrFamilyRollState* Family() const { return m_family.get(); }

private:
    // Qualified for the same reason as in FamilyStateB: an unqualified call would return to the
    // override above and loop through the family.
    void BaseInitInstance() override { CPtrRollCommonState::InitInstance(); }
    void BaseSetAsb(const CoreBytes& record) override { CPtrRollCommonState::SetAsb(record); }
    LONG BaseCheckConditionOfflineExecution(LONG station, LONG* extended) override
    {
        return CPtrRollCommonState::CheckConditionOfflineExecution(station, extended);
    }

    printerkit::FamilyRoll RollRecord() override
    {
        // The values are matched to FamilyRoll by position, so a change in the order of its fields
        // has to be repeated here.
        return {m_roll.paperEmpty, m_roll.nearEnd, m_roll.offline, m_roll.cover, m_roll.initialized};
    }
    std::mutex& RollLock() const override { return CPtrRollCommonState::RollLock(); }
    bool HasProperty() const override { return Property() != nullptr; }
    LONG PropertyNumber(LONG id, LONG station) const override
    {
        return CPtrRollCommonState::PropertyNumber(id, station);
    }
    void QueueStatus(LONG status) override { CPtrRollCommonState::QueueStatus(status); }
    void WriteLog(LONG kind, const char* text) override { CPtrRollCommonState::WriteLog(kind, text); }
    void EnableEvents() override { CPtrRollCommonState::EnableEvents(); }
    void DisableEvents() override { CPtrRollCommonState::DisableEvents(); }
    LONG IsEvents() const override { return CPtrRollCommonState::IsEvents(); }
    void EnableError() override { CPtrRollCommonState::EnableError(); }
    void DisableError() override { CPtrRollCommonState::DisableError(); }
    LONG IsError() const override { return CPtrRollCommonState::IsError(); }
    LONG Station() const override { return CPtrRollCommonState::Station(); }
    LONG IsPaperEmpty() const override { return CPtrRollCommonState::IsPaperEmpty(); }
    LONG IsNearEnd() const override { return CPtrRollCommonState::IsNearEnd(); }

    // The factory receives a reference to this object, so the family's roll must not outlive it;
    // owning it here ensures that.
    std::unique_ptr<printerkit::CPtrFamilyRollState> m_family;
};

// The core's printer state inside a state MakeState or MakeFamilyState made (null for any other).
iocoreb::CPtrCommonState* CoreState(printerkit::CPtrBaseState* state);

}   // namespace posprinter2::devcore

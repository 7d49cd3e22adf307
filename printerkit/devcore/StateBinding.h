// A device core's printer state bound to the kit: the kit asks it through CPtrBaseState, and the
// core reaches the kit through faces of its own, answered by relays. CoreProperty (IsBound,
// GetPropertyNumber, SetPropertyNumber) is answered from the kit's property holder, asked at each
// use, so the state runs unbound while the holder holds no store; CoreOwner (StartStatusThread,
// CountStatistics, SaveStatistics) from the control. A service instantiates BoundState with its
// core's classes in its devcore/ folder; nothing here names a core.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"

#include <memory>

namespace printerkit {

template <class CoreProperty> class PropertyRelay final : public CoreProperty {
public:
    explicit PropertyRelay(CPtrBaseProperty** holder) : m_holder(holder) {}
    bool IsBound() override { return m_holder && *m_holder; }
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        return (*m_holder)->GetPropertyNumber(id, station, internal);
    }
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override
    {
        (*m_holder)->SetPropertyNumber(id, value, station, internal);
    }

private:
    CPtrBaseProperty** m_holder;
};

template <class CoreOwner> class OwnerRelay final : public CoreOwner {
public:
    explicit OwnerRelay(CPtrStateOwner* owner) : m_owner(owner) {}
    void StartStatusThread() override { m_owner->StartStatusThread(); }
    void CountStatistics(LONG id, LONG count) override { m_owner->CountStatistics(id, count); }
    void SaveStatistics() override { m_owner->SaveStatistics(); }

private:
    CPtrStateOwner* m_owner;
};

// The relays live before the state they are handed to.
template <class CoreProperty, class CoreOwner> struct StateRelays {
    StateRelays(CPtrBaseProperty** holder, CPtrStateOwner* owner) : propertyRelay(holder), ownerRelay(owner)
    {}
    PropertyRelay<CoreProperty> propertyRelay;
    OwnerRelay<CoreOwner> ownerRelay;
};

// A core whose printer state keeps its rolls: RollState(station) gives the core's roll of the
// receipt (0) or the journal (2), null for another station.
template <class CoreState>
concept KeepsRollStates = requires(const CoreState& state, LONG station) { state.RollState(station); };

// The core's roll of one station as the kit's station state, asked for at each use through the
// core's printer state (which owns it): a roll the core does not keep answers as one before
// InitInstance (-1, 106).
template <class CoreState> class RollFace final : public CPtrStBaseState {
public:
    RollFace(const CoreState& state, LONG station) : m_state(state), m_station(station) {}
    void InitInstance() override
    {
        if (auto* r = Roll()) r->InitInstance();
    }
    void SetState(LONG kind, const CoreBytes& record) override
    {
        if (auto* r = Roll()) r->SetState(kind, record);
    }
    LONG IsState(LONG item) override
    {
        auto* r = Roll();
        return r ? r->IsState(item) : -1;
    }
    LONG CheckCondition(LONG station, LONG* extended) override
    {
        auto* r = Roll();
        return r ? r->CheckCondition(station, extended) : NoRoll(extended);
    }
    void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) override
    {
        if (auto* r = Roll()) r->SetLogInfo(kinds, file, maxKBytes);
    }
    void SetEventSpecial() override
    {
        if (auto* r = Roll()) r->SetEventSpecial();
    }
    void ResetEventSpecial() override
    {
        if (auto* r = Roll()) r->ResetEventSpecial();
    }
    void SetUniqueEvent(LONG value) override
    {
        if (auto* r = Roll()) r->SetUniqueEvent(value);
    }
    void ResetUniqueEvent(LONG value) override
    {
        if (auto* r = Roll()) r->ResetUniqueEvent(value);
    }
    void SetStateWithoutQueueingEvent(LONG kind, const CoreBytes& record) override
    {
        if (auto* r = Roll()) r->SetStateWithoutQueueingEvent(kind, record);
    }
    LONG CheckConditionOfflineExecution(LONG station, LONG* extended) override
    {
        auto* r = Roll();
        return r ? r->CheckConditionOfflineExecution(station, extended) : NoRoll(extended);
    }

private:
    auto* Roll() const { return m_state.RollState(m_station); }
    static LONG NoRoll(LONG* extended)
    {
        if (extended) *extended = 0;
        return 106;   // OPOS_E_ILLEGAL, as a roll before InitInstance
    }

    const CoreState& m_state;
    LONG m_station;
};

// CoreState's constructor takes the core's property face, the core's event queue (a pointer) and
// the core's owner face (null without an owner).
template <class CoreState, class CoreProperty, class CoreOwner>
class BoundState final : private StateRelays<CoreProperty, CoreOwner>,
                         public CoreState,
                         public CPtrBaseState {
public:
    template <class CoreEvents>
    BoundState(CPtrBaseProperty** holder, CoreEvents events, CPtrStateOwner* owner)
        : StateRelays<CoreProperty, CoreOwner>(holder, owner),
          CoreState(&this->propertyRelay, events, owner ? &this->ownerRelay : nullptr)
    {
        if constexpr (KeepsRollStates<CoreState>) {
            m_rolls[0] = std::make_unique<RollFace<CoreState>>(*this, 0);
            m_rolls[1] = std::make_unique<RollFace<CoreState>>(*this, 2);
        }
    }
    BoundState(const BoundState&) = delete;
    BoundState& operator=(const BoundState&) = delete;

    void InitInstance() override { CoreState::InitInstance(); }
    void SetState(LONG kind, LONG value) override { CoreState::SetState(kind, value); }
    void SetState(LONG kind, const CoreBytes& record) override { CoreState::SetState(kind, record); }
    LONG IsState(LONG item, LONG station) override { return CoreState::IsState(item, station); }
    LONG CheckError(LONG* extended) override { return CoreState::CheckError(extended); }
    LONG CheckCondition(LONG kind, LONG reserved, LONG statusCode, LONG mask, LONG* extended) override
    {
        return CoreState::CheckCondition(kind, reserved, statusCode, mask, extended);
    }
    void FireStatusUpdateAll() override { CoreState::FireStatusUpdateAll(); }
    HANDLE GetActiveHandle() override { return CoreState::GetActiveHandle(); }
    void Release() override { CoreState::Release(); }
    void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) override
    {
        CoreState::SetLogInfo(kinds, file, maxKBytes);
    }
    void SetEventSpecial() override { CoreState::SetEventSpecial(); }
    void ResetEventSpecial() override { CoreState::ResetEventSpecial(); }
    void EnableBadDeviceSetting() override { CoreState::EnableBadDeviceSetting(); }
    void DisableBadDeviceSetting() override { CoreState::DisableBadDeviceSetting(); }
    void EnableInitialized() override { CoreState::EnableInitialized(); }
    void DisableInitialized() override { CoreState::DisableInitialized(); }
    LONG IsInitialized() override { return CoreState::IsInitialized(); }
    void EnableRecovering() override { CoreState::EnableRecovering(); }
    void DisableRecovering() override { CoreState::DisableRecovering(); }
    LONG IsRecovering() override { return CoreState::IsRecovering(); }
    void EnableWaitingRecoveryStart() override { CoreState::EnableWaitingRecoveryStart(); }
    void DisableWaitingRecoveryStart() override { CoreState::DisableWaitingRecoveryStart(); }
    LONG IsWaitingRecoveryStart() override { return CoreState::IsWaitingRecoveryStart(); }
    void EnableOfflineExecutionSetting() override { CoreState::EnableOfflineExecutionSetting(); }
    LONG IsOfflineExecution() override { return CoreState::IsOfflineExecution(); }
    LONG IsOfflineExecutionCommand(const CoreBytes& command) override
    {
        return CoreState::IsOfflineExecutionCommand(command);
    }
    void SetBatteryStatusHandling(LONG mode) override { CoreState::SetBatteryStatusHandling(mode); }
    LONG GetBatteryStatusHandling() override { return CoreState::GetBatteryStatusHandling(); }
    LONG GetBatteryStatus(CoreBytes* reply) override { return CoreState::GetBatteryStatus(reply); }
    void ChangeSlipState() override { CoreState::ChangeSlipState(); }
    void SetSelectMICR(LONG on) override { CoreState::SetSelectMICR(on); }
    void SetCheckScannerScanning(LONG on) override { CoreState::SetCheckScannerScanning(on); }
    CPtrStBaseState* StationState(LONG station) override
    {
        return station == 0 ? m_rolls[0].get() : station == 2 ? m_rolls[1].get() : nullptr;
    }

private:
    // The faces of the core's receipt and journal rolls (none when the core keeps no rolls).
    std::unique_ptr<CPtrStBaseState> m_rolls[2];
};

}   // namespace printerkit

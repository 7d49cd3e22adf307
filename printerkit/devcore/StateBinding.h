// A device core's printer state bound to the kit: the kit asks it through CPtrBaseState, and the
// core reaches the kit through faces of its own, answered by relays. CoreProperty (IsBound,
// GetPropertyNumber, SetPropertyNumber) is answered from the kit's property holder, asked at each
// use, so the state runs unbound while the holder holds no store; CoreOwner (StartStatusThread,
// CountStatistics, SaveStatistics) from the control. A service instantiates BoundState with its
// core's classes in its devcore/ folder; nothing here names a core.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"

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
    {}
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
};

}   // namespace printerkit

// A device core's preparation thread with a model family's preparation (FamilyPreparation.h)
// inside: BoundFamilyPreparation derives from the core's preparation class, hands each of the
// core's hooks to the family's object and answers the family's calls with the core's; the core's
// preparation IO and registered states reach the family through relays. A service instantiates it
// with its core's classes in its devcore/ folder (CorePreparation: the core's CDevicePreparation,
// CoreIO its preparation IO, CoreState the state it registers) and registers
// CreateFamilyPreparation with the core's factory. Nothing here names a core.
#pragma once

#include "printerkit/devcore/FamilyPreparation.h"

#include <concepts>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace printerkit {

// A core whose preparation makes the automatic status of the real-time status
// (CreateASBDataFromRealTimeStatus) has that hook answered by the family's.
template <class CorePreparation>
concept MakesAsbOfRealTimeStatus =
    requires(CorePreparation& preparation, const typename CorePreparation::RealTimeStatus& status) {
        { preparation.CreateASBDataFromRealTimeStatus(status) } -> std::convertible_to<CoreBytes>;
    };

template <class CorePreparation> class AsbHookLayer : public CorePreparation {
public:
    using CorePreparation::CorePreparation;

protected:
    virtual CoreBytes FamilyAsb(const RealTimeStatus& status) = 0;
    CoreBytes CoreAsb(const RealTimeStatus&) { return {}; }
};

template <class CorePreparation>
    requires MakesAsbOfRealTimeStatus<CorePreparation>
class AsbHookLayer<CorePreparation> : public CorePreparation {
public:
    using CorePreparation::CorePreparation;
    CoreBytes CreateASBDataFromRealTimeStatus(const typename CorePreparation::RealTimeStatus& status) override
    {
        return FamilyAsb({status.printer, status.offline, status.error, status.paper});
    }

protected:
    virtual CoreBytes FamilyAsb(const RealTimeStatus& status) = 0;
    CoreBytes CoreAsb(const RealTimeStatus& s)
    {
        return CorePreparation::CreateASBDataFromRealTimeStatus(
            typename CorePreparation::RealTimeStatus{s.printer, s.offline, s.error, s.paper});
    }
};

template <class CoreIO> class PreparationIORelay final : public CPtrPreparationIO {
public:
    static_assert(LONG(CoreIO::ReplyStatus) == ReplyStatus && LONG(CoreIO::ReplyBlock) == ReplyBlock &&
                  LONG(CoreIO::ReplyEqual) == ReplyEqual && LONG(CoreIO::ReplyInformation) == ReplyInformation &&
                  LONG(CoreIO::ReplyByte) == ReplyByte);
    CoreIO* to = nullptr;
    LONG Send(const CoreBytes& bytes) override { return to->Send(bytes); }
    LONG WaitReply(LONG kind, DWORD timeoutMs) override { return to->WaitReply(kind, timeoutMs); }
    CoreBytes TakeReply(LONG kind) override { return to->TakeReply(kind); }
    LONG StoreNumber(const std::u16string& name, DWORD value) override { return to->StoreNumber(name, value); }
};

template <class CoreState> class PreparationStateRelay final : public CPtrPreparationState {
public:
    explicit PreparationStateRelay(CoreState* to) : m_to(to) {}
    LONG IsInitialized() override { return m_to->IsInitialized(); }
    void SetState(LONG kind, const CoreBytes& record) override { m_to->SetState(kind, record); }
    void EnableOfflineExecutionSetting() override { m_to->EnableOfflineExecutionSetting(); }

private:
    CoreState* m_to;
};

template <class CorePreparation, class CoreIO, class CoreState>
class BoundFamilyPreparation final : public AsbHookLayer<CorePreparation>, private FamilyPreparationCore {
    using Layer = AsbHookLayer<CorePreparation>;

public:
    static_assert(int(CorePreparation::kFeatureFlags) == FamilyPreparationRecord::kFeatureFlags &&
                  int(CorePreparation::kPreparationFlags) == FamilyPreparationRecord::kPreparationFlags &&
                  int(CorePreparation::kInitBlocks) == FamilyPreparationRecord::kInitBlocks);

    using CorePreparationType = CorePreparation;

    BoundFamilyPreparation(const std::u16string& deviceName, FamilyPreparationFactory make)
        : Layer(deviceName), m_family(make(*this))
    {}
    // The core's thread stops before the family's object goes.
    ~BoundFamilyPreparation() override { CorePreparation::Stop(-1); }

    CPtrFamilyPreparation& Family() const { return *m_family; }

    void SetupRcmdCommand() override { m_family->SetupRcmdCommand(); }
    LONG SetupDeviceFeatureFlags() override { return m_family->SetupDeviceFeatureFlags(); }
    LONG InitializePreparationFlags() override { return m_family->InitializePreparationFlags(); }
    LONG GetCurrentPowerNotifySetting(LONG* on) override { return m_family->GetCurrentPowerNotifySetting(on); }
    LONG EnablePowerNotifySetting() override { return m_family->EnablePowerNotifySetting(); }
    LONG UpdateDeviceCapability() override { return m_family->UpdateDeviceCapability(); }
    LONG InitializeForCoreDevice() override { return m_family->InitializeForCoreDevice(); }
    LONG RecoverForCoreDevice() override { return m_family->RecoverForCoreDevice(); }
    void SetRealTimeASBForAllDeviceCategory() override { m_family->SetRealTimeASBForAllDeviceCategory(); }
    LONG SetBaseInitializing() override { return m_family->SetBaseInitializing(); }
    LONG CheckDeviceErrorRecovery() override { return m_family->CheckDeviceErrorRecovery(); }

private:
    CoreBytes FamilyAsb(const RealTimeStatus& status) override
    {
        return m_family->CreateASBDataFromRealTimeStatus(status);
    }

    void BaseSetupRcmdCommand() override { CorePreparation::SetupRcmdCommand(); }
    LONG BaseSetupDeviceFeatureFlags() override { return CorePreparation::SetupDeviceFeatureFlags(); }
    LONG BaseInitializePreparationFlags() override { return CorePreparation::InitializePreparationFlags(); }
    LONG BaseGetCurrentPowerNotifySetting(LONG* on) override { return CorePreparation::GetCurrentPowerNotifySetting(on); }
    LONG BaseEnablePowerNotifySetting() override { return CorePreparation::EnablePowerNotifySetting(); }
    LONG BaseUpdateDeviceCapability() override { return CorePreparation::UpdateDeviceCapability(); }
    LONG BaseInitializeForCoreDevice() override { return CorePreparation::InitializeForCoreDevice(); }
    LONG BaseRecoverForCoreDevice() override { return CorePreparation::RecoverForCoreDevice(); }
    void BaseSetRealTimeASBForAllDeviceCategory() override { CorePreparation::SetRealTimeASBForAllDeviceCategory(); }
    CoreBytes BaseCreateASBDataFromRealTimeStatus(const RealTimeStatus& status) override
    {
        return Layer::CoreAsb(status);
    }
    LONG BaseSetBaseInitializing() override { return CorePreparation::SetBaseInitializing(); }
    LONG BaseCheckDeviceErrorRecovery() override { return CorePreparation::CheckDeviceErrorRecovery(); }

    FamilyPreparationRecord PreparationRecord() override
    {
        return {this->m_devicePrefix,         this->m_powerNotifyQuery,  this->m_powerNotifySetSequence,
                this->m_settingQuery,         this->m_replyTimeoutMs,    this->m_resetWaitMs,
                this->m_featureFlags,         this->m_preparationFlags,  this->m_initBlocks,
                this->m_offlineExecutionBlock, this->m_customValue12Request, this->m_offlineExecution};
    }
    const std::u16string& DeviceName() const override { return CorePreparation::DeviceName(); }
    const std::u16string& LogicalDevice() const override { return CorePreparation::LogicalDevice(); }
    CPtrPreparationIO& PreparationIO() override
    {
        m_io.to = &CorePreparation::PreparationIO();
        return m_io;
    }
    LONG SendWithPrefix(const CoreBytes& command) override { return CorePreparation::SendWithPrefix(command); }
    bool PauseMs(DWORD ms) override { return CorePreparation::PauseMs(ms); }
    LONG SetPowerNotify() override { return CorePreparation::SetPowerNotify(); }
    LONG WaitDeviceReturnFromReset(DWORD timeoutMs) override
    {
        return CorePreparation::WaitDeviceReturnFromReset(timeoutMs);
    }
    LONG GetRealTimeStatus(LONG* status, const CoreBytes& request) override
    {
        return CorePreparation::GetRealTimeStatus(status, request);
    }
    LONG GetPrinterStatus(LONG* status) override { return CorePreparation::GetPrinterStatus(status); }
    LONG GetOfflineStatus(LONG* status) override { return CorePreparation::GetOfflineStatus(status); }
    LONG GetErrorStatus(LONG* status) override { return CorePreparation::GetErrorStatus(status); }
    LONG GetPaperStatus(LONG* status) override { return CorePreparation::GetPaperStatus(status); }
    LONG GetInkStatus(LONG* status) override { return CorePreparation::GetInkStatus(status); }
    LONG GetSecondInkStatus(LONG* status) override { return CorePreparation::GetSecondInkStatus(status); }
    LONG GetTakenSensorStatus(LONG* status) override { return CorePreparation::GetTakenSensorStatus(status); }
    std::vector<PreparationCategory> Categories() override
    {
        std::vector<PreparationCategory> out;
        for (const auto& entry : CorePreparation::Categories())
            out.push_back({entry.category, entry.flag, StateOf(entry.state)});
        return out;
    }
    CPtrPreparationState* ReportBadDeviceSettings() override
    {
        return StateOf(CorePreparation::ReportBadDeviceSettings());
    }
    CPtrPreparationState* CategoryState() override { return StateOf(CorePreparation::CategoryState()); }

    // One relay per core state, kept while the preparation lives (a relay holds nothing but the
    // state's address).
    CPtrPreparationState* StateOf(CoreState* state)
    {
        if (!state) return nullptr;
        std::lock_guard lock(m_statesLock);
        auto& relay = m_states[state];
        if (!relay) relay = std::make_unique<PreparationStateRelay<CoreState>>(state);
        return relay.get();
    }

    PreparationIORelay<CoreIO> m_io;
    std::mutex m_statesLock;
    std::map<CoreState*, std::unique_ptr<CPtrPreparationState>> m_states;
    std::unique_ptr<CPtrFamilyPreparation> m_family;
};

// A creator for the core's factory (CorePreparation* (*)(const std::u16string&)): the family's
// class the chooser names for the device's model name inside Bound, none when it names none. The
// caller owns the object.
template <class Bound, FamilyPreparationChooser choose>
auto* CreateFamilyPreparation(const std::u16string& deviceName)
{
    using Core = typename Bound::CorePreparationType;
    const FamilyPreparationFactory make = choose(deviceName);
    return make ? static_cast<Core*>(new (std::nothrow) Bound(deviceName, make)) : static_cast<Core*>(nullptr);
}

}   // namespace printerkit

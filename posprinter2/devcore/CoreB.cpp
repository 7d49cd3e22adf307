#include "posprinter2/devcore/CoreB.h"

#include "outside/FirmwareLib2/FirmwareFace.h"
#include "outside/IoCoreB/include/DevicePreparation.h"
#include "outside/IoCoreB/include/ProcessID.h"
#include "outside/IoCoreB/include/PtrInputData.h"
#include "outside/IoCoreB/include/PtrStatistics.h"
#include "outside/IoCoreB/include/ShareInfo.h"
#include "outside/IoCoreB/include/SoPort.h"
#include "platform/base/Module.h"
#include "posprinter2/control/CPtrUpdateProgress.h"
#include "printerkit/devcore/CoreFactoryCalls.inl"
#include "posprinter2/devcore/FamilyCore.h"
#include "printerkit/devcore/PortBinding.h"
#include "printerkit/devcore/ServiceBinding.h"

#include <new>

namespace posprinter2::devcore {

namespace {

// The core's port under the names the kit's face gives its claim-state property and output modes.
class PortB final : public iocoreb::CSoPort {
public:
    enum : LONG {
        PropClaimState = PropNotClaimedResult,
        ModeImmediate = OutImmediate,
        ModeReply = OutReply,
    };
};

printerkit::CoreBinding<PortB, iocoreb::CPortEvents, iocoreb::CPtrInputData> g_coreB;

class OwnerRelay final : public iocoreb::CPtrStateOwner {
public:
    explicit OwnerRelay(printerkit::CPtrStateOwner* to) : m_to(to) {}
    void StartStatusThread() override { m_to->StartStatusThread(); }
    void CountStatistics(LONG id, LONG count) override { m_to->CountStatistics(id, count); }
    void SaveStatistics() override { m_to->SaveStatistics(); }

private:
    printerkit::CPtrStateOwner* m_to;
};

// The relays are made before the core's state, which keeps pointers to them.
struct StateRelays {
    StateRelays(printerkit::CPtrBaseProperty** holder, printerkit::CPtrStateOwner* owner)
        : property(holder), propertyPtr(&property), ownerRelay(owner)
    {}
    CorePropertyRelay property;
    iocoreb::CPtrBaseProperty* propertyPtr;
    OwnerRelay ownerRelay;
};

printerkit::CPtrFamilyState* familyOf(iocoreb::CPtrCommonState* state)
{
    auto* family = dynamic_cast<FamilyStateB*>(state);
    return family ? family->Family() : nullptr;
}

class StateB final : private StateRelays, public printerkit::CPtrBaseState {
public:
    // make(holder, coreOwner) makes the core's state on the relays (coreOwner null without owner).
    template <class Make>
    StateB(printerkit::CPtrBaseProperty** holder, printerkit::CPtrStateOwner* owner, Make make)
        : StateRelays(holder, owner), m_core(make(&propertyPtr, owner ? &ownerRelay : nullptr)),
          m_state(*m_core), m_flags(dynamic_cast<ReplyFlagsOwner*>(familyOf(m_core.get())))
    {}

    void InitInstance() override { m_state.InitInstance(); }
    void SetState(LONG kind, LONG value) override { m_state.SetState(kind, value); }
    void SetState(LONG kind, const printerkit::CoreBytes& record) override { m_state.SetState(kind, record); }
    LONG IsState(LONG item, LONG station) override { return m_state.IsState(item, station); }
    LONG CheckError(LONG* extended) override { return m_state.CheckError(extended); }
    LONG CheckCondition(LONG kind, LONG, LONG, LONG, LONG* extended) override
    {
        return m_state.CheckCondition(kind, extended);
    }
    void FireStatusUpdateAll() override { m_state.FireStatusUpdateAll(); }
    HANDLE GetActiveHandle() override { return m_state.GetActiveHandle(); }
    void Release() override { m_state.Release(); }
    void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) override
    {
        m_state.SetLogInfo(kinds, file, maxKBytes);
    }
    void SetEventSpecial() override {}
    void ResetEventSpecial() override {}
    void EnableBadDeviceSetting() override { m_state.EnableBadDeviceSetting(); }
    void DisableBadDeviceSetting() override { m_state.DisableBadDeviceSetting(); }
    void EnableInitialized() override { m_state.EnableInitialized(); }
    void DisableInitialized() override { m_state.DisableInitialized(); }
    LONG IsInitialized() override { return m_state.IsInitialized(); }
    void EnableRecovering() override { m_state.EnableRecovering(); }
    void DisableRecovering() override { m_state.DisableRecovering(); }
    LONG IsRecovering() override { return m_state.IsRecovering(); }
    void EnableWaitingRecoveryStart() override { m_state.EnableWaitingRecoveryStart(); }
    void DisableWaitingRecoveryStart() override { m_state.DisableWaitingRecoveryStart(); }
    LONG IsWaitingRecoveryStart() override { return m_state.IsWaitingRecoveryStart(); }
    void EnableOfflineExecutionSetting() override { m_state.EnableOfflineExecutionSetting(); }
    LONG IsOfflineExecution() override { return m_state.IsOfflineExecution(); }
    LONG IsOfflineExecutionCommand(const printerkit::CoreBytes& command) override
    {
        return m_state.IsOfflineExecutionCommand(command);
    }
    // A family state with reply-expectation flags takes the battery handling as its flags.
    void SetBatteryStatusHandling(LONG mode) override
    {
        if (m_flags) m_flags->SetReplyFlags(mode);
    }
    LONG GetBatteryStatusHandling() override { return m_flags ? m_flags->GetReplyFlags() : 0; }
    LONG GetBatteryStatus(printerkit::CoreBytes*) override { return 0; }
    void ChangeSlipState() override {}
    void SetSelectMICR(LONG) override {}
    void SetCheckScannerScanning(LONG) override {}

    iocoreb::CPtrCommonState& Core() { return m_state; }

private:
    std::unique_ptr<iocoreb::CPtrCommonState> m_core;
    iocoreb::CPtrCommonState& m_state;
    ReplyFlagsOwner* m_flags;
};

// The core's statistics have no attributes: they read 0 and take nothing.
class StatisticsB final : public printerkit::CPtrStatistics {
public:
    explicit StatisticsB(const std::u16string& deviceKey) : m_stats(deviceKey) {}
    LONG InitStatistics() override { return m_stats.InitStatistics(); }
    LONG ExitStatistics() override { return m_stats.ExitStatistics(); }
    LONG ResetStatistics(const std::u16string& names, LONG* extended) override
    {
        return m_stats.ResetStatistics(names, extended);
    }
    LONG RetrieveStatistics(std::u16string& xml, LONG* extended) override
    {
        return m_stats.RetrieveStatistics(xml, extended);
    }
    LONG UpdateStatistics(const std::u16string& settings, LONG* extended) override
    {
        return m_stats.UpdateStatistics(settings, extended);
    }
    LONG SetValue(LONG id, const std::u16string& text) override { return m_stats.SetValue(id, text); }
    LONG SetValue(LONG id, LONG count) override { return m_stats.SetValue(id, count); }
    LONG InitInstance() override { return m_stats.InitInstance(); }
    LONG SetAttribute(LONG, LONG) override { return 0; }
    LONG GetAttribute(LONG, LONG* value) override
    {
        if (value) *value = 0;
        return 0;
    }
    LONG GetClaimedDevice() override { return m_stats.GetClaimedDevice(); }
    LONG SetDeviceInfo(const std::u16string& name, const std::u16string& value) override
    {
        return m_stats.SetDeviceInfo(name, value);
    }
    LONG PortOpen() override { return m_stats.PortOpen(); }
    LONG PortClose() override { return m_stats.PortClose(); }

private:
    iocoreb::CPtrStatistics m_stats;
};

// The core's preparation with the kit's parts: the core's thread calls them through a relay the
// binding keeps while they are the parts started last.
class PreparationB final : public printerkit::CBaseDevicePreparation {
public:
    explicit PreparationB(::CDevicePreparation* to) : m_to(to) {}
    ~PreparationB() override { m_to->Stop(-1); }
    LONG StartWithParts(LONG category, HANDLE doneEvent, printerkit::CBaseDevicePreparationParts* parts,
                        printerkit::CPtrBaseState* state) override
    {
        if (!parts) return m_to->StartWithParts(category, doneEvent, nullptr, nullptr);
        if (!m_parts || m_partsOf != parts) {
            m_to->Stop(-1);   // the core's thread lets go of the relay before it goes
            m_parts = std::make_unique<printerkit::PartsRelay<iocoreb::CDevicePreparationParts>>(parts);
            m_partsOf = parts;
        }
        m_category = category;
        return m_to->StartWithParts(category, doneEvent, m_parts.get(), CoreState(state));
    }
    LONG Stop(LONG category) override { return m_to->Stop(category); }
    LONG Suspend(LONG category) override { return m_to->Suspend(category); }
    LONG Resume(LONG category) override { return m_to->Resume(category); }
    LONG IsRunning() override { return m_to->IsRunning(m_category); }
    LONG GetLastResult(LONG* extended) override { return m_to->GetLastResult(m_category, extended); }
    void SetPollInterval(DWORD ms) override { m_to->SetPollInterval(ms); }
    LONG Initializations() override { return 0; }

private:
    ::CDevicePreparation* m_to;
    std::unique_ptr<printerkit::PartsRelay<iocoreb::CDevicePreparationParts>> m_parts;
    printerkit::CBaseDevicePreparationParts* m_partsOf = nullptr;
    LONG m_category = 0;
};

// The control's progress object as the core's progress base the firmware library reports to.
class ProgressRelay final : public ::CSetProgressBase {
public:
    explicit ProgressRelay(CPtrUpdateProgress& progress) : m_progress(progress) {}
    void SetProgress(LONG perMille) override { m_progress.SetProgress(perMille); }

private:
    CPtrUpdateProgress& m_progress;
};

using InitFirmware = InitFirmwareOf<::CSetProgressBase>;

InitFirmware firmwareEntry(HMODULE library)
{
    return library ? plat::symbol<InitFirmware>(library, "InitFirmware") : nullptr;
}

}   // namespace

void BindCoreB() { printerkit::BindDeviceCore(&g_coreB); }

printerkit::CPtrBaseState* MakeState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                     printerkit::CPtrStateOwner* owner)
{
    return new (std::nothrow) StateB(holder, owner, [events](iocoreb::CPtrBaseProperty** h, iocoreb::CPtrStateOwner* o) {
        return std::make_unique<iocoreb::CPtrCommonState>(h, events, o);
    });
}

printerkit::CPtrBaseState* MakeFamilyState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                           printerkit::CPtrStateOwner* owner, printerkit::FamilyStateFactory make)
{
    if (!make) return nullptr;
    return new (std::nothrow)
        StateB(holder, owner, [events, owner, make](iocoreb::CPtrBaseProperty** h, iocoreb::CPtrStateOwner* o) {
            return std::make_unique<FamilyStateB>(h, events, o, owner, make);
        });
}

ReplyFlagsOwner::~ReplyFlagsOwner() = default;

iocoreb::CPtrCommonState* CoreState(printerkit::CPtrBaseState* state)
{
    auto* b = dynamic_cast<StateB*>(state);
    return b ? &b->Core() : nullptr;
}

printerkit::CPtrFamilyState* FamilyOf(printerkit::CPtrBaseState* state) { return familyOf(CoreState(state)); }

std::unique_ptr<printerkit::COposEvent> BindEvents(::COposEvent* events)
{
    return events ? std::make_unique<printerkit::EventsRelay<::COposEvent>>(events) : nullptr;
}

printerkit::CPtrStatistics* MakeStatistics(const std::u16string& deviceKey)
{
    return new (std::nothrow) StatisticsB(deviceKey);
}

printerkit::IEJPtrShareAccessPtr* BindShare(const ::IEJPtrShareAccessPtr* share)
{
    if (!share || !*share) return nullptr;
    return new (std::nothrow)
        printerkit::IEJPtrShareAccessPtr(std::make_shared<printerkit::ShareRelay<::IEJPtrShareInfo>>(*share));
}

printerkit::IEJPtrStoreAccessPtr* BindStore(const ::IEJPtrStoreAccessPtr* store)
{
    if (!store || !*store) return nullptr;
    return new (std::nothrow) printerkit::IEJPtrStoreAccessPtr(
        std::make_shared<printerkit::StoreRelay<::IEJPtrStoreQueue, ::CEJTransactionData>>(*store));
}

std::unique_ptr<printerkit::CBaseDevicePreparation> BindPreparation(::CDevicePreparation* preparation)
{
    return preparation ? std::make_unique<PreparationB>(preparation) : nullptr;
}

std::unique_ptr<printerkit::CSoProperty> BindProperty(::CCommonProperty* property)
{
    return property ? std::make_unique<printerkit::CommonPropertyRelay<::CCommonProperty>>(property) : nullptr;
}

::CDeviceProcessIDManagerFactory* MakeProcessIDManagerFactory()
{
    return new (std::nothrow)::CDeviceProcessIDManagerFactory();
}

void DeleteProcessIDManagerFactory(::CDeviceProcessIDManagerFactory* factory) { delete factory; }

std::unique_ptr<printerkit::CBaseDevicePreparation> BindPreparation(::CDevicePreparationFactory* factory,
                                                                    const std::u16string& deviceKey)
{
    return BindPreparation(factory->CreateInstance(deviceKey));
}

::CDeviceProcessIDManager* CreateProcessIDManager(::CDeviceProcessIDManagerFactory* factory,
                                                  const std::u16string& deviceKey)
{
    return factory->CreateInstance(deviceKey);
}

void ReleaseProcessIDManager(::CDeviceProcessIDManagerFactory* factory, const std::u16string& deviceName)
{
    factory->ReleaseInstance(deviceName);
}

void LockProcessIds(::CDeviceProcessIDManager* manager) { manager->Lock(); }

void UnlockProcessIds(::CDeviceProcessIDManager* manager) { manager->Unlock(); }

void RegisterProcessId(::CDeviceProcessIDManager* manager, const std::u16string& text) { manager->RegisterID(text); }

std::vector<std::u16string> CompletedProcessIds(::CDeviceProcessIDManager* manager, const BYTE* reply,
                                                LONG length)
{
    std::vector<std::u16string> ids;
    manager->GetCompletedIDs(reply, length, ids);
    return ids;
}

void ReleaseProcessId(::CDeviceProcessIDManager* manager, const std::u16string& text) { manager->ReleaseID(text); }

bool MakeFirmwareObject(HMODULE library, CPtrUpdateProgress& progress, ::CFirmwareObject** object,
                        const char16_t* deviceName)
{
    ProgressRelay relay(progress);
    return ::MakeFirmwareObject<::CSetProgressBase>(firmwareEntry(library), relay, object, deviceName);
}

LONG UpdateFirmware(HMODULE library, CPtrUpdateProgress& progress, const char16_t* deviceName,
                    const char16_t* fileName, LONG* ext)
{
    ProgressRelay relay(progress);
    return UpdateFirmwareWith<::CSetProgressBase>(firmwareEntry(library), relay, deviceName, fileName, ext);
}

}   // namespace posprinter2::devcore

template struct printerkit::CoreFactoryCalls<::CShareInfoFactory, ::IEJPtrShareAccessPtr,
                                             ::IEJPtrStoreAccessPtr, ::CDevicePreparationFactory>;

#include "posprinter2/devcore/CoreB.h"

#include "outside/IoCoreB/include/PtrInputData.h"
#include "outside/IoCoreB/include/SoPort.h"
#include "printerkit/devcore/PortBinding.h"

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

class StateB final : private StateRelays, public printerkit::CPtrBaseState {
public:
    StateB(printerkit::CPtrBaseProperty** holder, ::COposEvent* events, printerkit::CPtrStateOwner* owner)
        : StateRelays(holder, owner), m_state(&propertyPtr, events, owner ? &ownerRelay : nullptr)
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
    void FireStatusUpdateAll() override {}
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
    void SetBatteryStatusHandling(LONG) override {}
    LONG GetBatteryStatusHandling() override { return 0; }
    LONG GetBatteryStatus(printerkit::CoreBytes*) override { return 0; }
    void ChangeSlipState() override {}
    void SetSelectMICR(LONG) override {}
    void SetCheckScannerScanning(LONG) override {}

private:
    iocoreb::CPtrCommonState m_state;
};

}   // namespace

void BindCoreB() { printerkit::BindDeviceCore(&g_coreB); }

printerkit::CPtrBaseState* MakeState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                     printerkit::CPtrStateOwner* owner)
{
    return new (std::nothrow) StateB(holder, events, owner);
}

}   // namespace posprinter2::devcore

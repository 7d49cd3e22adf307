// A core's state bound to the kit: the kit's calls reach the core's state, the state asks the
// property holder at each use (unbound while it holds no store) and its owner callbacks reach the
// control.
#include "printerkit/devcore/StateBinding.h"

#include "printerkit/devcore/tests/PropertyDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using printerkit::BoundState;
using printerkit::CoreBytes;
using printerkit::CPtrBaseProperty;

// A core's faces and state as a core declares them.
class CoreProperty {
public:
    // IsBound lets the state tell a missing store from a stored 0, since GetPropertyNumber alone
    // would answer 0 for both.
    virtual ~CoreProperty() = default;
    virtual bool IsBound() = 0;
    virtual LONG GetPropertyNumber(LONG id, LONG station, LONG internal) = 0;
    virtual void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) = 0;
};

class CoreOwner {
public:
    virtual ~CoreOwner() = default;
    virtual void StartStatusThread() = 0;
    virtual void CountStatistics(LONG id, LONG count) = 0;
    virtual void SaveStatistics() = 0;
};

// Empty because the state below takes the pointer without using it; the type is needed just for
// the constructor's signature.
struct CoreEvents {};

// IsState(item, station): -1 while unbound, otherwise the store's value of item; SetState(kind,
// value) stores value as PowerState and counts kind in the statistics.
class CoreState {
public:
    // Keeps plain pointers and owns neither object. The owner may be null, but the property is
    // used without a check, so the binding must hand over a property object even when there is no
    // holder, one whose IsBound answers false.
    CoreState(CoreProperty* property, CoreEvents*, CoreOwner* owner) : m_property(property), m_owner(owner) {}
    virtual ~CoreState() = default;
    void InitInstance() {}
    // Writes value under id 14 at station -1, the device level, whatever the kind. The kind goes
    // to the owner, if there is one, with a count of 1.
    void SetState(LONG kind, LONG value)
    {
        m_property->SetPropertyNumber(14, value, -1, 1);
        if (m_owner) m_owner->CountStatistics(kind, 1);
    }
    void SetState(LONG, const CoreBytes&) {}
    LONG IsState(LONG item, LONG station)
    {
        // Asks IsBound on each call and keeps no earlier answer, so a store that comes or goes
        // shows at the next call.
        return m_property->IsBound() ? m_property->GetPropertyNumber(item, station, 1) : -1;
    }
    // The calls with empty bodies or a fixed 0 have no effect these tests look at; they give the
    // binding a complete state to forward to.
    LONG CheckError(LONG*) { return 0; }
    LONG CheckCondition(LONG, LONG, LONG, LONG, LONG*) { return 0; }
    void FireStatusUpdateAll() {}
    HANDLE GetActiveHandle() { return nullptr; }
    void Release() {}
    void SetLogInfo(LONG, const std::u16string&, LONG) {}
    void SetEventSpecial() {}
    void ResetEventSpecial() {}
    void EnableBadDeviceSetting() {}
    void DisableBadDeviceSetting() {}
    void EnableInitialized() { m_initialized = 1; }
    void DisableInitialized() { m_initialized = 0; }
    LONG IsInitialized() { return m_initialized; }
    void EnableRecovering() {}
    void DisableRecovering() {}
    LONG IsRecovering() { return 0; }
    void EnableWaitingRecoveryStart() {}
    void DisableWaitingRecoveryStart() {}
    LONG IsWaitingRecoveryStart() { return 0; }
    void EnableOfflineExecutionSetting() {}
    LONG IsOfflineExecution() { return 0; }
    LONG IsOfflineExecutionCommand(const CoreBytes&) { return 0; }
    void SetBatteryStatusHandling(LONG mode) { m_battery = mode; }
    LONG GetBatteryStatusHandling() { return m_battery; }
    LONG GetBatteryStatus(CoreBytes*) { return 0; }
    void ChangeSlipState() {}
    void SetSelectMICR(LONG) {}
    void SetCheckScannerScanning(LONG) {}

private:
    CoreProperty* m_property;
    CoreOwner* m_owner;
    LONG m_initialized = 0;
    LONG m_battery = 0;
};

// Keeps the ids in the order they were counted and drops the count itself, so a test sees which
// statistic was touched but not by how much.
class Control : public printerkit::CPtrStateOwner {
public:
    std::vector<LONG> counted;
    void StartStatusThread() override {}
    void CountStatistics(LONG id, LONG) override { counted.push_back(id); }
    void SaveStatistics() override {}
};

using State = BoundState<CoreState, CoreProperty, CoreOwner>;

TEST(StateBinding, TheKitsCallsReachTheCoresStateAndItsCallbacksTheKit)
{
    printerkit::testing::PropertyDouble store;
    store.SetPropertyNumber(8527, 1, 0, 1);
    CPtrBaseProperty* holder = nullptr;
    Control control;
    // The state gets the address of the holder, not the store, so the assignments to holder below
    // take effect without making a new state. Holder, store and control are declared before it and
    // therefore outlive it.
    std::unique_ptr<printerkit::CPtrBaseState> state = std::make_unique<State>(&holder, nullptr, &control);
    EXPECT_EQ(state->IsState(8527, 0), -1);   // no store yet: unbound
    holder = &store;
    EXPECT_EQ(state->IsState(8527, 0), 1);
    state->EnableInitialized();
    EXPECT_EQ(state->IsInitialized(), 1);
    // One call has two effects: 2002 lands in the store under id 14 at device level, and kind 5
    // comes back to the control as the counted id.
    state->SetState(5, 2002);
    EXPECT_EQ(store.GetPropertyNumber(14, -1, 1), 2002);
    EXPECT_EQ(control.counted, std::vector<LONG>{5});
    // Taking the store away must show at once: the answer goes from 1 back to -1 rather than
    // repeating the last value read.
    holder = nullptr;
    EXPECT_EQ(state->IsState(8527, 0), -1);

    // Without a holder or an owner.
    State alone(nullptr, nullptr, nullptr);
    EXPECT_EQ(alone.IsState(8527, 0), -1);
    printerkit::testing::PropertyDouble other;
    CPtrBaseProperty* otherHolder = &other;
    // With nobody to count for, the write must still reach the store.
    State unowned(&otherHolder, nullptr, nullptr);
    unowned.SetState(5, 1);
    EXPECT_EQ(other.GetPropertyNumber(14, -1, 1), 1);
}

}   // namespace

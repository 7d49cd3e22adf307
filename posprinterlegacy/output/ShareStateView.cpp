#include "posprinterlegacy/output/ShareStateView.h"

#include "posprinterlegacy/devcore/ShareLibraryL.h"
#include "printerkit/devcore/CPtrBaseState.h"

namespace posprinterlegacy {

namespace {

class ShareStateView : public devicesharel::CPtrBaseState {
public:
    explicit ShareStateView(printerkit::CPtrBaseState* state) : m_state(state) {}
    void InitInstance() override { m_state->InitInstance(); }
    void SetState(LONG kind, LONG value) override { m_state->SetState(kind, value); }
    void SetState(LONG kind, const std::string& record) override { m_state->SetState(kind, record); }
    LONG IsState(LONG item, LONG station) override { return m_state->IsState(item, station); }
    LONG CheckError(LONG* extended) override { return m_state->CheckError(extended); }
    // The library's check has no status code or mask: the service's plain form.
    LONG CheckCondition(LONG kind, LONG* extended) override { return m_state->CheckCondition(kind, 0, 0, 0, extended); }
    void FireStatusUpdateAll() override { m_state->FireStatusUpdateAll(); }
    HANDLE GetActiveHandle() override { return m_state->GetActiveHandle(); }
    void Release() override { m_state->Release(); }
    void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) override
    {
        m_state->SetLogInfo(kinds, file, maxKBytes);
    }
    void SetEventSpecial(LONG) override { m_state->SetEventSpecial(); }
    void ResetEventSpecial(LONG) override { m_state->ResetEventSpecial(); }
    void EnableBadDeviceSetting() override { m_state->EnableBadDeviceSetting(); }
    void DisableBadDeviceSetting() override { m_state->DisableBadDeviceSetting(); }
    void EnableInitialized() override { m_state->EnableInitialized(); }
    void DisableInitialized() override { m_state->DisableInitialized(); }
    LONG IsInitialized() override { return m_state->IsInitialized(); }
    void EnableRecovering() override { m_state->EnableRecovering(); }
    void DisableRecovering() override { m_state->DisableRecovering(); }
    LONG IsRecovering() override { return m_state->IsRecovering(); }
    void EnableWaitingRecoveryStart() override { m_state->EnableWaitingRecoveryStart(); }
    void DisableWaitingRecoveryStart() override { m_state->DisableWaitingRecoveryStart(); }
    LONG IsWaitingRecoveryStart() override { return m_state->IsWaitingRecoveryStart(); }

private:
    printerkit::CPtrBaseState* m_state;
};

}   // namespace

std::unique_ptr<devicesharel::CPtrBaseState> StateView(printerkit::CPtrBaseState* state)
{
    if (!state) return nullptr;
    return std::make_unique<ShareStateView>(state);
}

}   // namespace posprinterlegacy

// The printer state as the legacy device-sharing library reads it: ShareStateView<ShareState>
// derives from the library's printer-state face (ShareState, its CPtrBaseState) and passes each
// operation to the kit's state (not owned), the library's event-special kind and plain check dropped
// where the kit's state takes none. The kit names no library: each user instantiates the view where
// it binds the library (the printer service's preparation, the line display, the MICR service).
#pragma once

#include "printerkit/devcore/CPtrBaseState.h"

#include <memory>
#include <string>

namespace printerkit::legacystate {

template <class ShareState> class ShareStateView : public ShareState {
public:
    explicit ShareStateView(printerkit::CPtrBaseState* state) : m_state(state) {}
    void InitInstance() override { m_state->InitInstance(); }
    void SetState(LONG kind, LONG value) override { m_state->SetState(kind, value); }
    void SetState(LONG kind, const std::string& record) override { m_state->SetState(kind, record); }
    LONG IsState(LONG item, LONG station) override { return m_state->IsState(item, station); }
    LONG CheckError(LONG* extended) override { return m_state->CheckError(extended); }
    // The library's check has no status code or mask: the kit's plain form.
    LONG CheckCondition(LONG kind, LONG* extended) override
    {
        return m_state->CheckCondition(kind, 0, 0, 0, extended);
    }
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

// The view of a state as the library's face; nullptr for no state.
template <class ShareState> std::unique_ptr<ShareState> StateView(printerkit::CPtrBaseState* state)
{
    if (!state) return nullptr;
    return std::make_unique<ShareStateView<ShareState>>(state);
}

}   // namespace printerkit::legacystate

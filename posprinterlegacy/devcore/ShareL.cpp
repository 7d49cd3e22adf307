#include "posprinterlegacy/devcore/ShareL.h"

#include "outside/DeviceShareL/include/DevicePreparation.h"
#include "platform/base/Sync.h"
#include "printerkit/devcore/CPtrBaseState.h"

namespace posprinterlegacy::devcore {

namespace {

// One factory per module: it counts the preparations of each printer.
CDevicePreparationFactory& factory()
{
    static CDevicePreparationFactory f;
    return f;
}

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

struct SharedPreparation::Impl {
    std::u16string key;
    CDevicePreparation* preparation = nullptr;
    // The printer category's parts: the library's base parts bring the category up at once.
    CDevicePreparationParts parts{CDevicePreparationParts::CategoryPrinter};
    // The state the running category reads (replaced only by a Prepare after End).
    std::unique_ptr<devicesharel::CPtrBaseState> stateView;
    plat::UniqueHandle done{plat::makeEvent(true, false)};
    bool started = false;
};

SharedPreparation::SharedPreparation(std::u16string deviceKey) : m_impl(std::make_unique<Impl>())
{
    m_impl->key = std::move(deviceKey);
}

SharedPreparation::~SharedPreparation()
{
    End();
    if (m_impl->preparation) factory().ReleaseInstance(m_impl->key);
}

LONG SharedPreparation::Prepare(DWORD limitMs, CDevicePreparationParts* parts, printerkit::CPtrBaseState* state)
{
    if (!m_impl->preparation) m_impl->preparation = factory().CreateInstance(m_impl->key);
    if (!m_impl->preparation) return 0;
    if (m_impl->started) return 0;
    ResetEvent(m_impl->done.get());
    m_impl->stateView = StateView(state);
    if (m_impl->preparation->StartWithParts(CDevicePreparationParts::CategoryPrinter, m_impl->done.get(),
                                            parts ? parts : &m_impl->parts, m_impl->stateView.get()) != 0)
        return 0;
    m_impl->started = true;
    if (WaitForSingleObject(m_impl->done.get(), limitMs) != WAIT_OBJECT_0) {
        End();
        return 0;
    }
    // The done event also comes after a failed Initialize.
    LONG ext = 0;
    if (parts && m_impl->preparation->GetLastResult(CDevicePreparationParts::CategoryPrinter, &ext) != 1) {
        End();
        return 0;
    }
    return 1;
}

void SharedPreparation::End()
{
    if (!m_impl->started || !m_impl->preparation) return;
    m_impl->preparation->Stop(CDevicePreparationParts::CategoryPrinter);
    m_impl->started = false;
}

}   // namespace posprinterlegacy::devcore

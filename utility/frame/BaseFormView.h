// The program's own page base for built-in views that run a printer request and then wait for
// the printer to come back: one worker routine handed to the request runner, and the waits after
// settings were written (a fixed restart wait, the port answering again, a format finishing).
#pragma once

#include "pagekit/CommonFormView.h"

class IDeviceInfoManager;
class ICustomizeValueManager;

namespace basewait {
constexpr int NoPortLibrary = -5000;
constexpr int NoManager = -5002;
constexpr DWORD kRoundMs = 500;
constexpr DWORD kQuickRestartMs = 5000;
constexpr DWORD kQuickPortMs = 3000;
constexpr DWORD kPortBaseMs = 120000;
constexpr DWORD kFormatLimitMs = 60000;
// The restart wait and the limit of the port wait for an interface type of the shared block.
DWORD RestartWaitMs(int interfaceType, bool quick);
DWORD PortWaitMs(int interfaceType, bool quick);
}   // namespace basewait

class CBaseFormView : public CCommonFormView {
public:
    CBaseFormView(const plat::ui::DialogTemplate& dialog, std::u16string pageSection);
    ~CBaseFormView() override;

    void OnInitialUpdate() override;
    virtual void SetRequestRoutine(LPTHREAD_START_ROUTINE routine) { m_pRoutine = routine; }
    // Runs the routine on the runner's worker with context as its argument; the communication
    // dialog is owned by owner. -25 without routine, context or owner.
    virtual int SendRequest(void* context, HWND owner);
    virtual int BeforeSend() { return 1; }
    virtual int AfterSend(int) { return 1; }

    // The waits, on the runner's worker; progress through callback.
    void WaitForRestart(CEngineCommCtrl::StepCallback callback, bool quick);
    int WaitForPort(CEngineCommCtrl::StepCallback callback, bool quick);
    int WaitForFormatDone(CEngineCommCtrl::StepCallback callback);
    int ReopenAfterRestart();

    IDeviceInfoManager* DeviceInfo() const { return m_pDeviceInfo; }

protected:
    int AcquireManagers();
    void ReleaseManagers();

    SharedAppInfo* m_pBlock = nullptr;
    HWND m_hFrame = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    ICustomizeValueManager* m_pCustomizeValue = nullptr;
    LPTHREAD_START_ROUTINE m_pRoutine = nullptr;
};

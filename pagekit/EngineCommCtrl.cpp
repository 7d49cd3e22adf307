#include "pagekit/EngineCommCtrl.h"

#include "pagekit/CommLock.h"
#include "pagekit/FormViewCtrl.h"
#include "utility/include/HostMessages.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/window/Window.h"

#include <algorithm>

namespace runner {
bool stateAllowsRequest(int state)
{
    switch (state) {
    case 0:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 33:
    case 100: return true;
    default: return false;
    }
}
}   // namespace runner

namespace {

// Waits for the worker while this thread keeps answering what the worker sends it.
bool waitForWorker(HANDLE thread, DWORD limitMs)
{
    const std::uint64_t start = plat::clock().nowMs();
    for (;;) {
        if (WaitForSingleObject(thread, 0) == WAIT_OBJECT_0) return true;
        const std::uint64_t spent = plat::clock().nowMs() - start;
        if (spent >= limitMs) return false;
        MsgWaitForMultipleObjects(1, &thread, FALSE,
                                  static_cast<DWORD>(std::min<std::uint64_t>(limitMs - spent, 1000)),
                                  QS_ALLINPUT);
        plat::win::pumpUntilIdle();
    }
}

}   // namespace

HANDLE CEngineCommCtrl::CreateWorker(LPTHREAD_START_ROUTINE proc, void* param, DWORD* id)
{
    return CreateThread(nullptr, 0, proc, param, CREATE_SUSPENDED, id);
}

void CEngineCommCtrl::OnCommStep(int position, CEngineCommCtrl* r)
{
    if (!r) return;
    if (r->m_hDialog) SendMessageW(r->m_hDialog, WM_COMMDLG_STEP, static_cast<WPARAM>(position), 0);
    if (r->m_hStepEvent) SetEvent(r->m_hStepEvent);
}

int CEngineCommCtrl::Execute(CommRequest request)
{
    const WPARAM dialogParam = m_copy == RunnerCopy::Page ? 0 : request.dialogParam;
    const int mode = m_copy == RunnerCopy::Page ? 1 : m_copy == RunnerCopy::FiscalPage ? 2 : request.nMode;
    const int delay = m_copy == RunnerCopy::FiscalPage ? kOwnerShowDelayMs : 1;
    return Run(request.pView, dialogParam, request.jobParam, mode, delay, true);
}

int CEngineCommCtrl::Execute(CPageView* view, CWnd* owner, LPARAM jobParam, int, int, int checkStatus)
{
    return Run(view, reinterpret_cast<WPARAM>(owner), jobParam, 1, kOwnerShowDelayMs, checkStatus == 1);
}

int CEngineCommCtrl::Run(CPageView* view, WPARAM dialogParam, LPARAM jobParam, int mode, int delay,
                         bool checkStatus)
{
    CFormViewCtrl* ctrl = view ? view->GetController() : nullptr;
    CWnd* hostWnd = ctrl ? ctrl->GetHostWnd() : nullptr;
    if (!hostWnd || !hostWnd->m_hWnd) return runner::NotAvailable;
    const HWND host = hostWnd->m_hWnd;

    if (checkStatus) {
        int state = 0;
        SendMessageW(host, WM_STATUS_QUERY, reinterpret_cast<WPARAM>(&state), 0);
        if (!runner::stateAllowsRequest(state)) return runner::PrinterBusy;
    }

    SharedAppInfo* block = ctrl->GetSharedInfo();
    pagekit::CommLockScope hold(block ? block->pCommLock : nullptr);

    m_hDialog = reinterpret_cast<HWND>(SendMessageW(host, WM_COMM_BEGIN, dialogParam, 0));
    if (!m_hDialog) {
        return runner::NotAvailable;
    }

    CommRunBlock run{&m_hThread, &m_hStepEvent, mode, delay};
    m_hThread = m_pThreadProc ? CreateWorker(m_pThreadProc, reinterpret_cast<void*>(jobParam), &m_dwThreadId)
                              : nullptr;
    if (!m_hThread) {
        // The host's dialog is prepared: let it go again (it ends at once without a worker), so
        // that the next request finds none in place.
        SendMessageW(host, WM_COMM_RUN, reinterpret_cast<WPARAM>(&run), jobParam);
        m_hDialog = nullptr;
        return runner::NotAvailable;
    }
    SetThreadPriority(m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
    m_hStepEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_hStepEvent) ResetEvent(m_hStepEvent);

    // A worker that did not resume as expected is not killed (it may hold locks): the job ends
    // with -24 once the worker has finished of its own accord.
    DWORD previous = ResumeWorker(m_hThread);
    const bool resumed = previous == 1;
    // Still suspended more than once: let it run so that it can finish.
    for (int i = 0; i < 16 && previous != static_cast<DWORD>(-1) && previous > 1; ++i)
        previous = ResumeWorker(m_hThread);
    HANDLE worker = m_hThread;
    if (previous == static_cast<DWORD>(-1)) m_hThread = nullptr;   // it never ran: nothing to wait for

    SendMessageW(host, WM_COMM_RUN, reinterpret_cast<WPARAM>(&run), jobParam);

    int result = runner::ResumeFailed;
    // The host's dialog returns when the worker has ended; one that could not run leaves the
    // worker to us, and the lock stays taken while it runs.
    const bool ended = previous == static_cast<DWORD>(-1) || waitForWorker(worker, kWorkerEndWaitMs);
    DWORD code = 0;
    if (resumed && ended && GetExitCodeThread(worker, &code) && code != STILL_ACTIVE)
        result = static_cast<int>(code);
    CloseHandle(worker);
    m_hThread = nullptr;
    if (m_hStepEvent) CloseHandle(m_hStepEvent);
    m_hStepEvent = nullptr;
    m_hDialog = nullptr;
    return result;
}

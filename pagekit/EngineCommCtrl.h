// The request runner: checks with the host that the printer may be used, takes the global
// printer-communication lock, lets the host prepare its communication dialog, runs the job on one
// worker thread below normal priority and lets the host show the dialog until the worker ends.
// The worker's exit code is the job's result.
#pragma once

#include "platform/base/Thread.h"
#include "platform/window/Messages.h"

class CPageView;
class CWnd;
class CEngineCommCtrl;

struct CommRequest {
    CPageView* pView;     // owner of the runner; its controller gives the host window and block
    WPARAM dialogParam;   // wParam of WM_COMM_BEGIN in the host's and the fiscal page's copies
    LPARAM jobParam;      // the thread procedure's argument; lParam of WM_COMM_RUN
    int nMode;            // dialog mode in the host's copy
    int reserved[2];
};

// wParam of WM_COMM_RUN.
struct CommRunBlock {
    HANDLE* phThread;
    HANDLE* phStepEvent;
    int nMode;   // 2: the dialog's second text
    int nShowDelayMs;
};

namespace runner {
constexpr int ResumeFailed = -24;
constexpr int NotAvailable = -25;
constexpr int PrinterBusy = -64;
// Printer states that let a job run.
bool stateAllowsRequest(int state);
}   // namespace runner

// Which copy of the runner: what it puts into the messages.
enum class RunnerCopy { Page, FiscalPage, Host };

class CEngineCommCtrl {
public:
    using StepCallback = void (*)(int position, CEngineCommCtrl* runner);

    explicit CEngineCommCtrl(RunnerCopy copy = RunnerCopy::Page) : m_copy(copy) {}
    virtual ~CEngineCommCtrl() = default;
    CEngineCommCtrl(const CEngineCommCtrl&) = delete;
    CEngineCommCtrl& operator=(const CEngineCommCtrl&) = delete;

    int Execute(CommRequest request);
    // The owner form: the communication dialog belongs to owner (null: the main frame), the
    // printer's state is asked only when checkStatus is 1, and the host shows its dialog once the
    // job has run for kOwnerShowDelayMs. The two words in between are not used.
    int Execute(CPageView* view, CWnd* owner, LPARAM jobParam, int unused1, int unused2, int checkStatus);
    // Progress from a job: to the dialog, then the step event.
    static void OnCommStep(int position, CEngineCommCtrl* runner);

    HWND m_hDialog = nullptr;
    LPTHREAD_START_ROUTINE m_pThreadProc = nullptr;
    DWORD m_dwThreadId = 0;
    HANDLE m_hThread = nullptr;
    HANDLE m_hStepEvent = nullptr;
    StepCallback m_pStepCallback = &CEngineCommCtrl::OnCommStep;

    // How long the runner keeps the lock for a worker that outlives the host's dialog.
    static constexpr DWORD kWorkerEndWaitMs = 30 * 60 * 1000;
    static constexpr int kOwnerShowDelayMs = 500;

protected:
    // Seams of the worker's start, for tests of the failure paths.
    virtual HANDLE CreateWorker(LPTHREAD_START_ROUTINE proc, void* param, DWORD* id);
    virtual DWORD ResumeWorker(HANDLE thread) { return ResumeThread(thread); }

private:
    int Run(CPageView* view, WPARAM dialogParam, LPARAM jobParam, int mode, int showDelayMs,
            bool checkStatus);

    RunnerCopy m_copy;
};

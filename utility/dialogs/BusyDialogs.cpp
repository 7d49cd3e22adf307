#include "utility/dialogs/BusyDialogs.h"

#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"

#include <atomic>

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPollTimer = 10;
constexpr UINT_PTR kLingerTimer = 11;
constexpr UINT kPollMs = 500;
constexpr UINT kLingerMs = 1000;
// Posted to itself so that the focus is taken back once the change that took it is complete.
constexpr UINT WM_RETAKE_FOCUS = WM_USER + 104;

bool focusInside(HWND dialog)
{
    HWND f = GetFocus();
    return f && (f == dialog || IsChild(dialog, f));
}

}   // namespace

bool IsDialogCloseKey(const MSG* msg)
{
    return msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
}

// ---------------------------------------------------------------- Communication state

CCommStateDlg::CCommStateDlg(CWnd* parent) : CDialog(utildlg::IDD_COMM_STATE, parent)
{
    utildlg::RegisterDialogResources();
    on(WM_COMMDLG_START, [this](WPARAM, LPARAM) { return OnStartTimers(); });
    on(WM_COMMDLG_STEP, [this](WPARAM wp, LPARAM) { return OnStep(static_cast<int>(wp)); });
    on(WM_KILLFOCUS, [this](WPARAM wp, LPARAM) {
        OnKillFocusHandler(CWnd::FromHandle(reinterpret_cast<HWND>(wp)));
        return LRESULT{0};
    });
    on(WM_RETAKE_FOCUS, [this](WPARAM, LPARAM) {
        if (m_bRunning && !focusInside(m_hWnd)) SetFocus();
        return LRESULT{0};
    });
    on(WM_CLOSE, [this](WPARAM, LPARAM) {
        m_bRunning = false;
        OnCancel();
        return LRESULT{0};
    });
    onCommand(IDOK, [this] {
        m_bRunning = false;
        OnOK();
    });
    onCommand(IDCANCEL, [this] {
        m_bRunning = false;
        OnCancel();
    });
}

BOOL CCommStateDlg::CreateHidden(CWnd* parent, LPCWSTR caption)
{
    if (!Create(utildlg::IDD_COMM_STATE, parent)) return FALSE;
    ShowWindow(SW_HIDE);
    SetWindowText(caption ? caption : u"");
    return TRUE;
}

INT_PTR CCommStateDlg::RunRequest(const CommRunBlock& block)
{
    if (!m_hWnd) return -1;
    m_phThread = block.phThread;
    m_phStepEvent = block.phStepEvent;
    m_nAnimationId = block.nMode == 2 ? utildlg::IDR_AVI_COMM_MODE2 : utildlg::IDR_AVI_COMM;
    m_dwShowDelay = block.nShowDelayMs < 0 ? 0 : static_cast<DWORD>(block.nShowDelayMs);
    SendMessage(WM_COMMDLG_START);
    EnableWindow(TRUE);
    m_ended = false;
    if (IsWindow(m_hWnd)) RunModalLoop();
    if (IsWindow(m_hWnd)) DestroyWindow();
    return m_result;
}

void CCommStateDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, utildlg::IDC_COMM_ANIMATE, m_animate);
    DDX_Control(dx, utildlg::IDC_COMM_PROGRESS, m_progress);
}

BOOL CCommStateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    SetFocus();
    m_bRunning = true;
    return FALSE;
}

BOOL CCommStateDlg::PreTranslateMessage(MSG* msg)
{
    if (IsDialogCloseKey(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CCommStateDlg::OnStartTimers()
{
    m_nShowTimer = SetTimer(kShowTimer, m_dwShowDelay);
    m_nPollTimer = SetTimer(kPollTimer, kPollMs);
    return 0;
}

LRESULT CCommStateDlg::OnStep(int position)
{
    const LRESULT result = position < m_nPos ? -1 : 0;
    if (result == 0) m_nPos = position;
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return result;
}

void CCommStateDlg::OnKillFocusHandler(CWnd*)
{
    if (m_bRunning) PostMessage(WM_RETAKE_FOCUS);
}

void CCommStateDlg::requestClose()
{
    m_ullCloseAtMs = plat::clock().nowMs();
    PostMessage(WM_CLOSE);
}

void CCommStateDlg::OnTimer(UINT_PTR id)
{
    if (id == kShowTimer) {
        KillTimer(kShowTimer);
        m_nShowTimer = 0;
        CenterWindow();
        ShowWindow(SW_SHOW);
        m_ullShownAtMs = plat::clock().nowMs();
        m_llShownTime = static_cast<std::int64_t>(m_ullShownAtMs / 1000);
        if (m_llShownTime == 0) m_llShownTime = 1;   // 0 means "not shown"
        m_animate.Close();
        m_animate.Open(m_nAnimationId);
        m_animate.Play(0, 0xFFFF, static_cast<UINT>(-1));
        return;
    }
    if (id == kLingerTimer) {
        KillTimer(kLingerTimer);
        requestClose();
        return;
    }
    if (id != kPollTimer) return;
    // The worker's end comes first: its last step, still pending then, would cost one more poll.
    HANDLE handles[2];
    DWORD count = 0;
    const bool haveThread = m_phThread && *m_phThread;
    if (haveThread) handles[count++] = *m_phThread;
    const DWORD stepIndex = count;
    if (m_phStepEvent && *m_phStepEvent) handles[count++] = *m_phStepEvent;
    if (count == 0) return;
    const DWORD r = WaitForMultipleObjects(count, handles, FALSE, 1);
    if (haveThread && r == WAIT_OBJECT_0) {
        KillTimer(kPollTimer);
        m_nPollTimer = 0;
        if (m_nShowTimer) {
            // Never shown: nothing to keep on the screen.
            KillTimer(kShowTimer);
            m_nShowTimer = 0;
        }
        const std::int64_t now = static_cast<std::int64_t>(plat::clock().nowMs() / 1000);
        if (m_llShownTime != 0 && now - m_llShownTime < 2) {
            // Stays up about a second more, without blocking the thread that paints it.
            SetTimer(kLingerTimer, kLingerMs);
            return;
        }
        requestClose();
    } else if (r == WAIT_OBJECT_0 + stepIndex && stepIndex < count) {
        m_progress.SetPos(m_nPos);
        ResetEvent(*m_phStepEvent);
    }
}

// ---------------------------------------------------------------- Plain progress

CProgressDlg::CProgressDlg(CWnd* parent) : CDialog(utildlg::IDD_COMM_STATE, parent)
{
    utildlg::RegisterDialogResources();
    on(WM_KILLFOCUS, [this](WPARAM, LPARAM) {
        if (m_bHoldFocus) PostMessage(WM_RETAKE_FOCUS);
        return Default();
    });
    on(WM_RETAKE_FOCUS, [this](WPARAM, LPARAM) {
        if (m_bHoldFocus && !focusInside(m_hWnd)) SetFocus();
        return LRESULT{0};
    });
}

BOOL CProgressDlg::Open(CWnd* owner, LPCWSTR caption)
{
    if (!Create(utildlg::IDD_COMM_STATE, owner)) return FALSE;
    SetWindowText(caption ? caption : u"");
    ShowWindow(SW_SHOW);
    SetFocus();
    return TRUE;
}

void CProgressDlg::SetPos(int position)
{
    if (m_hWnd) SendDlgItemMessage(utildlg::IDC_COMM_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(position));
}

void CProgressDlg::Close()
{
    m_bHoldFocus = false;
    if (m_hWnd) DestroyWindow();
}

void CProgressDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, utildlg::IDC_COMM_PROGRESS, m_progress);
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    m_bHoldFocus = true;
    return TRUE;
}

BOOL CProgressDlg::PreTranslateMessage(MSG* msg)
{
    if (IsDialogCloseKey(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- Waiting for a tool

// What the watch thread shares with the dialog; it outlives whichever of the two ends first.
struct CWaiteDlg::Watch {
    HWND dialog = nullptr;
    std::string program;
    DWORD maxWaitMs = 0;
    HANDLE done = nullptr;   // signalled when the thread has nothing more to do
    std::atomic<bool> abandoned{false};
    std::atomic<bool> failed{false};
    ~Watch()
    {
        if (done) CloseHandle(done);
    }
};

CWaiteDlg::CWaiteDlg(CWnd* parent) : CDialog(utildlg::IDD_WAITE, parent)
{
    utildlg::RegisterDialogResources();
    on(WM_WAITEDLG_DONE, [this](WPARAM wp, LPARAM) {
        if (wp == 1) OnCancel();
        return LRESULT{0};
    });
}

CWaiteDlg::~CWaiteDlg()
{
    if (m_watch) m_watch->abandoned = true;
    if (m_hWatchThread) CloseHandle(m_hWatchThread);
}

void CWaiteDlg::SetProgramPath(LPCWSTR path) { m_strProgramPath = path ? path : u""; }

BOOL CWaiteDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDlgItemText(utildlg::IDC_WAITE_TEXT, m_strMessage);
    m_bToolFailed = false;
    if (m_strProgramPath.IsEmpty()) return TRUE;

    auto watch = std::make_shared<Watch>();
    watch->dialog = m_hWnd;
    watch->program = plat::toUtf8(std::u16string_view(m_strProgramPath.GetString()));
    watch->maxWaitMs = m_dwMaxWaitMs;
    // Auto-reset and signalled: a close before the thread's end does not wait for it.
    watch->done = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    m_watch = watch;
    m_hWatchThread = plat::startThread([watch]() -> DWORD {
        // Only an absolute path is started, with no arguments and no shell.
        HANDLE process = plat::startProcess(watch->program, {});
        if (!process) {
            watch->failed = true;
        } else {
            const std::uint64_t deadline = plat::deadlineAfter(watch->maxWaitMs);
            constexpr DWORD kSliceMs = 200;
            while (!watch->abandoned && WaitForSingleObject(process, kSliceMs) == WAIT_TIMEOUT)
                if (plat::clock().nowMs() >= deadline) {
                    watch->failed = true;
                    break;
                }
            CloseHandle(process);
        }
        if (!watch->abandoned) SendNotifyMessageW(watch->dialog, WM_WAITEDLG_DONE, 1, 0);
        SetEvent(watch->done);
        return 0;
    });
    return TRUE;
}

void CWaiteDlg::OnCancel()
{
    if (m_hWatchThread) {
        WaitForSingleObject(m_watch->done, 0);
        m_bToolFailed = m_watch->failed;
        CloseHandle(m_hWatchThread);
        m_hWatchThread = nullptr;
        m_watch->abandoned = true;
        m_watch.reset();
    }
    CDialog::OnCancel();
}

BOOL CWaiteDlg::PreTranslateMessage(MSG* msg)
{
    if (IsDialogCloseKey(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

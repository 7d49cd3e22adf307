// The dialogs that keep the user waiting while the utility works: the communication-state dialog
// of a printer request, the plain progress dialog, and the dialog shown while an outside tool runs.
// None of them closes on Enter or Escape.
#pragma once

#include "pagekit/EngineCommCtrl.h"
#include "platform/ui/Afx.h"
#include "utility/dialogs/DialogResources.h"
#include "utility/include/HostMessages.h"

#include <cstdint>
#include <memory>
#include <string>

// WM_COMMDLG_STEP's wParam is the new position; the answer is 0 taken, -1 refused.
// The request runner's CommRunBlock (pagekit) comes with WM_COMM_RUN; both handles stay the
// runner's, the step event is signalled after each WM_COMMDLG_STEP.
constexpr UINT WM_WAITEDLG_DONE = WM_USER + 1;   // wParam 1: the tool has ended

// Swallows the key-down of Enter and Escape.
bool IsDialogCloseKey(const MSG* msg);

class CCommStateDlg : public CDialog {
public:
    explicit CCommStateDlg(CWnd* parent = nullptr);

    // The main frame's two steps: make the dialog hidden with its caption, then run it for one
    // request until the worker ends (the dialog is destroyed on return).
    BOOL CreateHidden(CWnd* parent, LPCWSTR caption);
    INT_PTR RunRequest(const CommRunBlock& block);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnTimer(UINT_PTR id) override;
    LRESULT OnStartTimers();
    LRESULT OnStep(int position);
    virtual void OnKillFocusHandler(CWnd* next);

    CAnimateCtrl m_animate;
    CProgressCtrl m_progress;
    UINT_PTR m_nShowTimer = 0;
    UINT_PTR m_nPollTimer = 0;
    DWORD m_dwShowDelay = 1;
    HANDLE* m_phThread = nullptr;
    HANDLE* m_phStepEvent = nullptr;
    UINT m_nAnimationId = utildlg::IDR_AVI_COMM;
    int m_nPos = 0;
    std::int64_t m_llShownTime = 0;   // clock seconds when it became visible; 0 until then
    bool m_bRunning = false;
    // Clock milliseconds of showing and of the close request, for whoever watches the dialog.
    std::uint64_t m_ullShownAtMs = 0;
    std::uint64_t m_ullCloseAtMs = 0;

private:
    void requestClose();
};

class CProgressDlg : public CDialog {
public:
    explicit CProgressDlg(CWnd* parent = nullptr);

    // Creates and shows the dialog modeless; the owner then sets positions and closes it.
    BOOL Open(CWnd* owner, LPCWSTR caption);
    void SetPos(int position);
    void Close();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CProgressCtrl m_progress;
    bool m_bHoldFocus = false;
};

class CWaiteDlg : public CDialog {
public:
    explicit CWaiteDlg(CWnd* parent = nullptr);
    ~CWaiteDlg() override;

    // The tool to run: an absolute path, started without arguments. Empty: the dialog only shows
    // its text and closes through its close box.
    virtual void SetProgramPath(LPCWSTR path);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CString m_strProgramPath;
    CString m_strCaption;
    CString m_strMessage;
    // The longest the dialog waits for the tool before it gives up and closes.
    DWORD m_dwMaxWaitMs = 60 * 60 * 1000;
    // Set when the tool could not be started or outlived m_dwMaxWaitMs.
    bool m_bToolFailed = false;

private:
    struct Watch;
    std::shared_ptr<Watch> m_watch;
    HANDLE m_hWatchThread = nullptr;
};

#include "utility/dialogs/Shell.h"

#include "platform/base/Sync.h"
#include "platform/base/Thread.h"

namespace {

constexpr UINT_PTR kSplashTimer = 1;
constexpr UINT kMainWindowRetryMs = 100;
// The splash thread needs only a moment to make its window; a stuck start is not waited for.
constexpr DWORD kSplashReadyMs = 5000;
constexpr DWORD kSplashEndMs = 5000;
// The splash's look: its title in the middle, the status pane's line along its bottom.
constexpr int kTitlePixels = 28;
constexpr int kLineHeight = 3;
constexpr COLORREF kLineColour = 0x8B2110;

bool applicationMainWindowExists()
{
    CWnd* main = AfxGetMainWnd();
    return main && main->m_hWnd && IsWindow(main->m_hWnd);
}

}   // namespace

// ---------------------------------------------------------------- Splash window

CSplashWnd::CSplashWnd(DWORD displayTimeMs, WORD flags, std::function<bool()> mainWindowExists,
                       std::u16string title)
    : m_dwDisplayTime(displayTimeMs), m_wFlags(flags), m_mainWindowExists(std::move(mainWindowExists)),
      m_strTitle(std::move(title))
{
    auto input = [this](WPARAM, LPARAM) {
        if (m_wFlags & kSplashCloseOnInput) PostMessage(WM_CLOSE);
        return LRESULT{0};
    };
    for (UINT msg : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN}) on(msg, input);
    // The paint covers the whole window; no erase before it.
    on(WM_ERASEBKGND, [](WPARAM, LPARAM) { return LRESULT{1}; });
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
    RECT line{rc.left, rc.bottom - kLineHeight, rc.right, rc.bottom};
    dc.FillSolidRect(&line, kLineColour);
    if (m_strTitle.empty()) return;
    HFONT font = CreateFontW(-kTitlePixels, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
    HGDIOBJ old = dc.SelectObject(font);
    SetBkMode(dc.m_hDC, TRANSPARENT);
    SetTextColor(dc.m_hDC, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(dc.m_hDC, m_strTitle.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
    DeleteObject(font);
}

bool CSplashWnd::mainWindowExists() const
{
    return m_mainWindowExists ? m_mainWindowExists() : applicationMainWindowExists();
}

BOOL CSplashWnd::CreateSplash()
{
    return CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, nullptr, 0);
}

int CSplashWnd::OnCreate(LPCREATESTRUCT)
{
    CenterWindow();
    UpdateWindow();
    SetForegroundWindow();
    if (m_dwDisplayTime != static_cast<DWORD>(-1)) SetTimer(kSplashTimer, m_dwDisplayTime);
    return 0;
}

void CSplashWnd::OnTimer(UINT_PTR id)
{
    if (id != kSplashTimer) return;
    if (!(m_wFlags & kSplashIgnoreMainWnd) && !mainWindowExists()) {
        SetTimer(kSplashTimer, kMainWindowRetryMs);
        return;
    }
    KillTimer(kSplashTimer);
    PostMessage(WM_CLOSE);
}

void CSplashWnd::OnDestroy()
{
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd && IsWindow(main->m_hWnd))
        main->SetForegroundWindow();
    PostQuitMessage(0);
}

// ---------------------------------------------------------------- Splash thread

CSplash::CSplash(CSplash** appPointer, std::function<bool()> mainWindowExists, DWORD displayTimeMs,
                 WORD flags, std::u16string title)
    : m_dwDisplayTime(displayTimeMs), m_wFlags(flags), m_ppAppPointer(appPointer),
      m_mainWindowExists(std::move(mainWindowExists))
{
    m_hReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The thread shares only this with the object, so that it never reaches a deleted object.
    auto splash = m_hSplash;
    HANDLE ready = m_hReady;
    const DWORD displayTime = m_dwDisplayTime;
    const WORD options = m_wFlags;
    auto query = m_mainWindowExists;
    m_hThread =
        plat::startThread([splash, ready, displayTime, options, query, title = std::move(title)]() -> DWORD {
            plat::setThreadName("splash");
            CSplashWnd window(displayTime, options, query, title);
            const bool created = window.CreateSplash();
            splash->store(created ? window.m_hWnd : nullptr);
            SetEvent(ready);
            if (!created) return 1;
            plat::win::runMessageLoop();
            splash->store(nullptr);
            if (window.m_hWnd) window.DestroyWindow();
            return 0;
        });
    if (m_hThread) WaitForSingleObject(m_hReady, kSplashReadyMs);
}

CSplash::~CSplash()
{
    CloseSplash();
    if (m_hThread) {
        WaitForEnd(kSplashEndMs);
        CloseHandle(m_hThread);
    }
    if (m_hReady) CloseHandle(m_hReady);
    if (m_ppAppPointer && *m_ppAppPointer == this) *m_ppAppPointer = nullptr;
}

void CSplash::CloseSplash()
{
    if (HWND h = m_hSplash->load(); h && IsWindow(h)) PostMessageW(h, WM_CLOSE, 0, 0);
}

bool CSplash::WaitForEnd(DWORD timeoutMs)
{
    return !m_hThread || WaitForSingleObject(m_hThread, timeoutMs) == WAIT_OBJECT_0;
}

// ---------------------------------------------------------------- Document and about box

IMPLEMENT_DYNCREATE(CUtlDoc, CDocument)

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(utildlg::IDD_ABOUTBOX, parent)
{
    utildlg::RegisterDialogResources();
    auto load = [](UINT id, const char16_t* fallback) {
        const std::u16string* s = plat::ui::findString(id);
        return CString(s ? s->c_str() : fallback);
    };
    m_strName = load(IDS_ABOUT_NAME, u"PosUtility");
    m_strVersion = load(IDS_ABOUT_VERSION, u"Version 1.00");
    m_strRights1 = load(IDS_ABOUT_RIGHTS1, u"Copyright (C) the PosUtility authors.");
    m_strRights2 = load(IDS_ABOUT_RIGHTS2, u"All rights reserved.");
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(utildlg::IDC_ABOUT_NAME, m_strName);
    SetDlgItemText(utildlg::IDC_ABOUT_VERSION, m_strVersion);
    SetDlgItemText(utildlg::IDC_ABOUT_RIGHTS1, m_strRights1);
    SetDlgItemText(utildlg::IDC_ABOUT_RIGHTS2, m_strRights2);
    return TRUE;
}

// Small pieces of the main program's shell: the splash window on its own thread, the empty
// document of the single-document frame, and the about box.
#pragma once

#include "platform/ui/Afx.h"
#include "utility/dialogs/DialogResources.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// Splash option flags.
constexpr WORD kSplashCloseOnInput = 0x1;    // any key or mouse button closes it
constexpr WORD kSplashIgnoreMainWnd = 0x4;   // the timer closes it even before the main window exists

class CSplashWnd : public CWnd {
public:
    // mainWindowExists: asked when the display time is over; null asks the application object.
    // title: the line it shows in its middle (the program's name and version), or none.
    CSplashWnd(DWORD displayTimeMs, WORD flags, std::function<bool()> mainWindowExists = nullptr,
               std::u16string title = {});

    BOOL CreateSplash();
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    static constexpr int kWidth = 796;
    static constexpr int kHeight = 523;
    DWORD m_dwDisplayTime;   // -1: no timer
    WORD m_wFlags;

private:
    bool mainWindowExists() const;
    std::function<bool()> m_mainWindowExists;
    std::u16string m_strTitle;
};

class CSplash {
public:
    // Starts the splash thread at once and returns when its window is up (or failed to come up).
    // The object belongs to the caller, who deletes it; the destructor ends the thread and writes
    // null to *appPointer.
    explicit CSplash(CSplash** appPointer, std::function<bool()> mainWindowExists = nullptr,
                     DWORD displayTimeMs = 10000, WORD flags = 0, std::u16string title = {});
    ~CSplash();
    CSplash(const CSplash&) = delete;
    CSplash& operator=(const CSplash&) = delete;

    void CloseSplash();
    HWND GetSplashWindow() const { return m_hSplash->load(); }
    // Whether the thread ended within timeoutMs.
    bool WaitForEnd(DWORD timeoutMs);

    UINT m_nResourceId = utildlg::IDR_SPLASH;
    DWORD m_dwDisplayTime;
    WORD m_wFlags;

private:
    CSplash** m_ppAppPointer;
    std::function<bool()> m_mainWindowExists;
    std::shared_ptr<std::atomic<HWND>> m_hSplash = std::make_shared<std::atomic<HWND>>(nullptr);
    HANDLE m_hThread = nullptr;
    HANDLE m_hReady = nullptr;
};

class CUtlDoc : public CDocument {
    DECLARE_DYNCREATE(CUtlDoc)
public:
    BOOL OnNewDocument() override { return TRUE; }
};

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    // The four lines; the defaults come from the program's string resources when registered.
    CString m_strName;
    CString m_strVersion;
    CString m_strRights1;
    CString m_strRights2;
};

// String resources of the about box's lines.
constexpr UINT IDS_ABOUT_NAME = 61200;
constexpr UINT IDS_ABOUT_VERSION = 61201;
constexpr UINT IDS_ABOUT_RIGHTS1 = 61202;
constexpr UINT IDS_ABOUT_RIGHTS2 = 61203;

#include "packagestub/ProgressWindow.h"

#include "platform/ui-qt/UiQt.h"

#include "platform/base/Locale.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Resources.h"

#include <atomic>
#include <memory>
#include <cstdlib>
#include <string>

namespace packagestub {

namespace {

constexpr UINT kShowWindow = WM_APP + 1;   // to the loop window: lParam the request
constexpr UINT kWorkDone = WM_APP + 2;     // to the loop window: the loop ends
constexpr UINT kCloseWindow = WM_APP + 3;  // to a progress window
constexpr const char16_t* kLoopClass = u"PackageProgramLoop";

constexpr UINT_PTR kPresentTimer = 1;
constexpr UINT kPresentTickMs = 10;
constexpr int kPresentTicks = 1000;      // at most this many ticks for the first picture

std::atomic<bool> g_showWindow{false};
// The main thread's message-only window that the work posts to. Messages to a window reach it
// from every loop that runs on that thread (a dialog's, the presentation's pumping while it
// carries out a person's action); a thread message would be dropped by any loop but the main one.
std::atomic<HWND> g_loopWindow{nullptr};

// A window asked for by the work thread; the main thread fills in the window and signals made.
// Shared by both threads: the work may stop waiting before the window thread is done with it.
struct Request {
    Request(UINT t, ProgressWindow::Mode m, HANDLE e)
        : textId(t), mode(m), ended(DuplicateHandle(e)), made(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~Request()
    {
        CloseHandle(ended);
        CloseHandle(made);
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    const UINT textId;
    const ProgressWindow::Mode mode;
    const HANDLE ended;
    const HANDLE made;
    std::atomic<HWND> window{nullptr};
};

class CMainDlg : public CDialog {
public:
    // The window holds its own handle of the "ended" event.
    CMainDlg(HANDLE ended) : CDialog(kProgressDialog), m_ended(DuplicateHandle(ended)) {}
    ~CMainDlg() override
    {
        if (m_ended) CloseHandle(m_ended);
    }

    // With pictures taken, the work goes on once the window has been pictured (or closed): a timer
    // looks at the count of pictures.
    void holdUntilPictured(HANDLE made)
    {
        m_made = DuplicateHandle(made);   // the work may stop waiting for it before it is set
        m_shotsBefore = plat::uiqt::screenshotsSaved();
        SetTimer(kPresentTimer, kPresentTickMs, nullptr);
    }

    void OnCancel() override
    {
        // The person cancelled: the window goes, and the work sees its "ended" event.
        DestroyWindow();
    }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kCloseWindow) {
            DestroyWindow();
            return 0;
        }
        if (msg == WM_TIMER && wParam == kPresentTimer) {
            if (plat::uiqt::screenshotsSaved() > m_shotsBefore || ++m_ticks > kPresentTicks) release();
            return 0;
        }
        return CDialog::WindowProc(msg, wParam, lParam);
    }
    void PostNcDestroy() override
    {
        // Ended before the work goes on, so that it sees the window gone.
        SetEvent(m_ended);
        CloseHandle(m_ended);
        m_ended = nullptr;
        release();
        delete this;
    }

private:
    void release()
    {
        if (!m_made) return;
        if (GetSafeHwnd()) KillTimer(kPresentTimer);
        SetEvent(m_made);
        CloseHandle(m_made);
        m_made = nullptr;
    }

    HANDLE m_ended;
    HANDLE m_made = nullptr;
    int m_shotsBefore = 0;
    int m_ticks = 0;
};

bool picturesTaken()
{
    const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR");
    return dir && *dir && plat::uiqt::mode() != plat::uiqt::Mode::Headless;
}

void show(Request* r)
{
    auto* dlg = new CMainDlg(r->ended);
    if (!dlg->Create(kProgressDialog, nullptr)) {
        delete dlg;
        SetEvent(r->ended);
        SetEvent(r->made);
        return;
    }
    const std::u16string* text = plat::ui::findString(r->textId);
    dlg->SetDlgItemText(kMessageBox, text ? text->c_str() : u"");
    HWND bar = ::GetDlgItem(dlg->GetSafeHwnd(), kProgressBar);
    if (r->mode == ProgressWindow::Mode::Determinate) {
        ::SendMessageW(bar, PBM_SETRANGE32, 0, 100);
        ::SendMessageW(bar, PBM_SETPOS, 0, 0);
    } else {
        ::SetWindowLongPtrW(bar, GWL_STYLE, ::GetWindowLongPtrW(bar, GWL_STYLE) | PBS_MARQUEE);
    }
    dlg->CenterWindow();
    dlg->ShowWindow(SW_SHOW);
    r->window = dlg->GetSafeHwnd();
    // In place of a fixed pause: with pictures taken, the window is pictured before the work goes on.
    if (picturesTaken()) {
        dlg->holdUntilPictured(r->made);
        return;
    }
    SetEvent(r->made);
}

void registerResources()
{
    const LANGID language = GetUserDefaultUILanguage();
    const bool japanese = language == 0x0411, chinese = language == 0x0804;
    plat::ui::DialogTemplate dialog;
    dialog.id = kProgressDialog;
    dialog.caption = u"TALVO Zone Raster Writer 6";
    dialog.cx = 246;
    dialog.cy = 63;
    dialog.items = {
        {kMessageBox, plat::ui::ControlKind::Edit, u"", 7, 7, 232, 14, ES_READONLY | ES_AUTOHSCROLL},
        {kProgressBar, plat::ui::ControlKind::Progress, u"", 7, 23, 232, 14},
        {IDCANCEL, plat::ui::ControlKind::PushButton, japanese ? u"キャンセル" : chinese ? u"取消" : u"Cancel", 189, 42,
         50, 14},
    };
    const HINSTANCE module = plat::ui::programModule();
    plat::ui::registerDialog(module, dialog);
    if (japanese) {
        plat::ui::registerStrings(module, {{kTextUnpacking, u"インストールの準備をしています。"},
                                           {kTextCleaningUp, u"インストールファイルを削除しています。"},
                                           {kTextSilentPackage, u"サイレントインストールアプリを作成しています。"}});
    } else if (chinese) {
        plat::ui::registerStrings(module, {{kTextUnpacking, u"解压缩用于安装的文件。"},
                                           {kTextCleaningUp, u"清除安装文件。"},
                                           {kTextSilentPackage, u"Generating Silent Install Package"}});
    } else {
        plat::ui::registerStrings(module, {{kTextUnpacking, u"Unpacking files for installation."},
                                           {kTextCleaningUp, u"Cleaning up installation files"},
                                           {kTextSilentPackage, u"Generating Silent Install Package"}});
    }
}

LRESULT loopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kShowWindow) {
        std::unique_ptr<std::shared_ptr<Request>> request(reinterpret_cast<std::shared_ptr<Request>*>(lParam));
        show(request->get());
        return 0;
    }
    if (msg == kWorkDone) {
        // A quit survives the loops nested in the main one and ends the main one.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}   // namespace

void setShowWindow(bool show) { g_showWindow = show; }
bool showWindow() { return g_showWindow; }

DWORD ProgressWindow::runProgram(int& argc, char** argv, const std::function<DWORD()>& work)
{
    registerResources();
    plat::uiqt::Attachment screen(argc, argv);
    WNDCLASSW wc{};
    wc.lpfnWndProc = loopProc;
    wc.lpszClassName = kLoopClass;
    ::RegisterClassW(&wc);
    // Made before the work thread can post to it.
    const HWND loop = ::CreateWindowExW(0, kLoopClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!loop) return GetLastError();
    g_loopWindow = loop;
    DWORD result = 0;
    plat::UniqueHandle worker(plat::startThread([&] {
        result = work();
        ::PostMessageW(loop, kWorkDone, 0, 0);
        return DWORD(0);
    }));
    if (!worker) {
        const DWORD error = GetLastError();
        g_loopWindow = nullptr;
        ::DestroyWindow(loop);
        return error;
    }
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        HWND top = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (top && ::IsDialogMessageW(top, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    WaitForSingleObject(worker.get(), INFINITE);
    g_loopWindow = nullptr;
    ::DestroyWindow(loop);
    return result;
}

ProgressWindow::ProgressWindow(UINT textId, Mode mode) : m_mode(mode)
{
    const HWND loop = g_loopWindow;
    if (!g_showWindow || !loop) {
        m_ended = CreateEventW(nullptr, TRUE, TRUE, nullptr);
        return;
    }
    m_ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto r = std::make_shared<Request>(textId, mode, m_ended);
    auto* message = new std::shared_ptr<Request>(r);
    // Waits until the window is up (in place of a fixed pause), so that the bar's first positions
    // reach it; with pictures taken, until it has been pictured or closed (the window bounds that
    // wait by its ticks). The loop window serves the request whatever loop runs meanwhile.
    if (::PostMessageW(loop, kShowWindow, 0, reinterpret_cast<LPARAM>(message))) {
        WaitForSingleObject(r->made, INFINITE);
    } else {
        delete message;
        SetEvent(m_ended);
    }
    m_window = r->window;
}

ProgressWindow::~ProgressWindow()
{
    if (m_window && WaitForSingleObject(m_ended, 0) != WAIT_OBJECT_0) {
        ::PostMessageW(m_window, kCloseWindow, 0, 0);
        WaitForSingleObject(m_ended, INFINITE);
    }
    CloseHandle(m_ended);
}

void ProgressWindow::setPosition(int position)
{
    if (!m_window || m_mode != Mode::Determinate || WaitForSingleObject(m_ended, 0) == WAIT_OBJECT_0) return;
    ::PostMessageW(::GetDlgItem(m_window, kProgressBar), PBM_SETPOS, static_cast<WPARAM>(position), 0);
    if (position >= 100) ::PostMessageW(m_window, kCloseWindow, 0, 0);
}

bool ProgressWindow::cancelled() const { return g_showWindow && WaitForSingleObject(m_ended, 0) == WAIT_OBJECT_0; }

void ProgressWindow::wait() const { WaitForSingleObject(m_ended, INFINITE); }

}   // namespace packagestub

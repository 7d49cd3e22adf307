/*
 * Keeps the process's one application object and runs the program with it. A CWinApp registers
 * itself through theApp() when constructed, so one must exist before runApplication, which
 * otherwise returns -1. runApplication installs the message filter, stores the arguments and calls
 * InitInstance before entering Run. In the loop the filter offers messages to the permanent CWnd
 * objects ahead of translation and dispatch.
 */
#include "platform/ui/App.h"

#include "platform/ui/Frame.h"

#include <atomic>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

// The one application object of the process.
__attribute__((visibility("default"))) std::atomic<CWinApp*>& theApp()
{
    // Built on the first call, so a global application object in another source can register
    // during static initialization in whatever order the sources start up.
    static std::atomic<CWinApp*> app{nullptr};
    return app;
}

namespace {

bool filterThunk(MSG* msg) { return plat::ui::preTranslate(msg); }

}   // namespace

__attribute__((visibility("default"))) CWinApp* AfxGetApp() { return theApp().load(); }
CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName ? appName : u"")
{
    m_hInstance = plat::ui::programModule();
    theApp().store(this);
}

CWinApp::~CWinApp()
{
    // A failed exchange overwrites its first argument, hence the local copy. The pointer is
    // cleared only while it still names this object; an application constructed later stays
    // registered.
    CWinApp* self = this;
    theApp().compare_exchange_strong(self, nullptr);
}

int CWinApp::Run()
{
    MSG m;
    for (;;) {
        // With an empty queue OnIdle gets 0, 1, 2 and so on until it returns FALSE; only then does
        // the loop block in GetMessageW.
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            for (LONG n = 0; OnIdle(n); ++n) {}
        }
        if (GetMessageW(&m, nullptr, 0, 0) <= 0) break;
        if (plat::win::filterMessage(&m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    m_exitCode = static_cast<int>(m.wParam);
    return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    // GetParent yields the owner of a popup, so the WS_CHILD test ends the climb at the first
    // top-level window, which is itself still asked.
    for (HWND h = msg->hwnd; h; h = (GetWindowLongW(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
        if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->PreTranslateMessage(msg)) return TRUE;
    return FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* tmpl)
{
    if (tmpl) m_templates.emplace_back(tmpl);
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* t = firstTemplate()) t->OpenDocumentFile(nullptr);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    if (info.m_nShellCommand == CCommandLineInfo::FileNew) {
        OnFileNew();
        return m_pMainWnd != nullptr;
    }
    return TRUE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (size_t i = 0; i < m_args.size(); ++i) {
        const CString& a = m_args[i];
        bool flag = !a.IsEmpty() && (a[0] == u'-' || a[0] == u'/');
        // "-x" arrives as "x" with the flag set; the last parameter is true for the final
        // argument.
        info.ParseParam(flag ? a.Mid(1).GetString() : a.GetString(), flag, i + 1 == m_args.size());
    }
}

void CCommandLineInfo::ParseParam(LPCWSTR param, BOOL isFlag, BOOL)
{
    // Only the first plain argument becomes the file name.
    if (!isFlag && m_strFileName.IsEmpty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

namespace plat::ui {

bool preTranslate(MSG* msg)
{
    if (!msg) return false;
    if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(msg);
    for (HWND h = msg->hwnd; h; h = (GetWindowLongW(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
        if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->PreTranslateMessage(msg)) return true;
    return false;
}

void installMessageFilter() { plat::win::setMessageFilter(filterThunk); }

int runApplication(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    InitCommonControls();
    installMessageFilter();
    app->m_args.clear();
    for (int i = 1; i < argc; ++i) {
        app->m_args.emplace_back(CStringW(CStringA(argv[i])));
        if (i > 1) app->m_lpCmdLine += u' ';
        app->m_lpCmdLine += app->m_args.back();
    }
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}

}   // namespace plat::ui

int AfxMessageBox(LPCWSTR text, UINT type, UINT)
{
    CWinApp* app = AfxGetApp();
    CWnd* main = AfxGetMainWnd();
    return ::MessageBoxW(main ? main->m_hWnd : nullptr, text,
                         app && !app->m_pszAppName.IsEmpty() ? app->m_pszAppName.GetString() : u"", type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    CString text;
    text.LoadString(promptId);
    return AfxMessageBox(text.GetString(), type, helpId);
}

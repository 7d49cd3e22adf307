#include "utility/frame/FrameHost.h"

#include "utility/frame/MainFrame.h"
#include "utility/frame/UtilBatchSaveView.h"
#include "utility/frame/UtilDummyView.h"
#include "utility/frame/UtilStatusView.h"
#include "utility/dialogs/DialogResources.h"
#include "utility/dialogs/Shell.h"

#include "utility/include/SharedAppInfo.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/App.h"

namespace {
constexpr UINT IDR_MAINFRAME = 128;
}

CMainFrameHost::CMainFrameHost(FrameContext context) : m_context(std::move(context)) {}

CMainFrameHost::~CMainFrameHost() = default;

void CMainFrameHost::Attach(IRequestApp* broker, SharedAppInfo* block,
                            std::function<DWORD()> connectionResult)
{
    m_context.broker = broker;
    m_context.block = block;
    m_context.connectionResult = std::move(connectionResult);
}

void CMainFrameHost::RegisterTemplate()
{
    utildlg::RegisterDialogResources();
    if (!m_template)
        m_template = std::make_unique<CSingleDocTemplate>(
            IDR_MAINFRAME, RUNTIME_CLASS(CUtlDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CUtilDummyView));
}

bool CMainFrameHost::ProcessShellCommand()
{
    RegisterTemplate();
    // The program folder the start-up settled on, else the running program's.
    if (m_context.programFolder.empty() && m_context.block && m_context.block->szProgramFolder[0])
        m_context.programFolder = plat::toUtf8(m_context.block->szProgramFolder);
    if (m_context.programFolder.empty()) m_context.programFolder = plat::programFolder();
    setFrameContext(m_context);
    if (!m_template->OpenDocumentFile(nullptr, FALSE)) return false;
    CWnd* main = AfxGetMainWnd();
    m_frame = main ? main->m_hWnd : nullptr;
    if (!m_frame) {
        // Without an application object the template still made the frame; find it as the newest window.
        for (HWND h : plat::win::topLevelWindows())
            if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CMainFrame))) {
                m_frame = h;
                break;
            }
    }
    return m_frame != nullptr;
}

CMainFrame* CMainFrameHost::Frame() const
{
    if (!m_frame || !IsWindow(m_frame)) return nullptr;
    CWnd* w = CWnd::FromHandlePermanent(m_frame);
    return w && w->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(w) : nullptr;
}

void CMainFrameHost::ShowMainFrame()
{
    CMainFrame* f = Frame();
    if (!f) return;
    f->ShowWindow(SW_SHOW);
    f->UpdateWindow();
    f->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    f->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool CMainFrameHost::HasMainFrame() { return Frame() != nullptr; }

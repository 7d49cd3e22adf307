#include "utility/frame/MainFrame.h"

#include "utility/frame/ExpandMenuView.h"
#include "utility/frame/UtilBatchSaveView.h"
#include "utility/frame/UtilDummyView.h"
#include "utility/frame/UtilStatusView.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IQVComm.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/dialogs/Shell.h"

#include "platform/ui/App.h"

#include <cmath>
#include <cstdlib>
#include <functional>

IMPLEMENT_DYNAMIC(CUtilSplitterWnd, CSplitterWnd)
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

FrameContext g_context;

constexpr UINT kIdAbout = 57664;
constexpr DWORD kAddToTitle = 0x00008000;

int displayLogPixels()
{
    if (g_context.logPixels > 0) return g_context.logPixels;
    HDC dc = CreateCompatibleDC(nullptr);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) DeleteDC(dc);
    return dpi > 0 ? dpi : 96;
}

// The window object behind lParam, when it is one of this thread's live windows: the value comes
// from a page's job parameter and is not trusted to be a window object.
CWnd* liveWindowObject(LPARAM value)
{
    if (!value) return nullptr;
    std::function<CWnd*(HWND)> search = [&](HWND h) -> CWnd* {
        if (plat::win::windowObject(h) == reinterpret_cast<void*>(value))
            return reinterpret_cast<CWnd*>(value);
        for (HWND c : plat::win::children(h))
            if (CWnd* w = search(c)) return w;
        return nullptr;
    };
    for (HWND top : plat::win::topLevelWindows())
        if (CWnd* w = search(top)) return w;
    return nullptr;
}

}   // namespace

void setFrameContext(const FrameContext& ctx) { g_context = ctx; }
FrameContext& frameContext() { return g_context; }

CUtilSplitterWnd::CUtilSplitterWnd()
{
    m_cxSplitter = m_cySplitter = 0;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxSplitterGap = m_cySplitterGap = 1;
    m_cxBorder = m_cyBorder = 0;
    // The panes are laid out by the frame, not by the user.
    on(WM_MOUSEMOVE, [](WPARAM, LPARAM) -> LRESULT { return 0; });
    on(WM_LBUTTONDOWN, [](WPARAM, LPARAM) -> LRESULT { return 0; });
}

CMainFrame::CMainFrame()
{
    const double scale = displayLogPixels() / 96.0;
    m_dScaleX = m_dScaleY = scale;
    on(WM_SIZING, [this](WPARAM, LPARAM lp) -> LRESULT {
        OnSizing(reinterpret_cast<RECT*>(lp));
        return Default();
    });
    on(WM_SYSCOMMAND, [this](WPARAM w, LPARAM) -> LRESULT {
        if ((w & 0xFFF0) == kIdAbout) {
            CAboutDlg about(this);
            about.DoModal();
            return 0;
        }
        return Default();
    });
    on(WM_COMM_BEGIN, [this](WPARAM w, LPARAM) { return OnCommBegin(w); });
    on(WM_COMM_RUN, [this](WPARAM w, LPARAM l) { return OnCommRun(w, l); });
    on(WM_STATUS_RELOAD, [this](WPARAM w, LPARAM l) -> LRESULT {
        if (CWnd* s = StatusPane()) s->PostMessage(WM_STATUS_RELOAD, w, l);
        return 0;
    });
    for (UINT m : {WM_STATUS_QUERY, WM_STATUS_LOAD_ALL, WM_STATUS_MONITOR_OFF, WM_STATUS_MONITOR_ON,
                   WM_STATUS_GET_AUX})
        on(m, [this, m](WPARAM w, LPARAM l) -> LRESULT {
            if (CWnd* s = StatusPane()) s->SendMessage(m, w, l);
            return 0;
        });
    on(WM_STATUS_READY, [this](WPARAM w, LPARAM l) -> LRESULT { return ForwardStatusReady(w, l); });
    on(WM_ACTIVE_PAGE_ACTIVATE, [this](WPARAM, LPARAM) -> LRESULT {
        CUtilExpandMenuView* tree = MenuTree();
        if (CMenuItem* item = tree ? tree->ShownItem() : nullptr) item->CallFunction(pagefn::Activate, 0);
        return 0;
    });
    on(WM_ACTIVE_PAGE_SAVE, [this](WPARAM, LPARAM) -> LRESULT {
        CUtilExpandMenuView* tree = MenuTree();
        CMenuItem* item = tree ? tree->ShownItem() : nullptr;
        return item ? item->CallFunction(pagefn::SaveIfChanged, 0) : pageresult::Done;
    });
    on(WM_GET_MENU_ITEMS, [this](WPARAM, LPARAM l) -> LRESULT {
        CUtilExpandMenuView* tree = MenuTree();
        if (l) *reinterpret_cast<const MenuItemList**>(l) = tree ? &tree->ShownItems() : nullptr;
        return 0;
    });
    for (UINT m : {WM_BATCH_SET_MODIFIED, WM_BATCH_CLEAR_MODIFIED, WM_BATCH_GET_MODIFIED, WM_BATCH_ENABLE})
        on(m, [this, m](WPARAM w, LPARAM l) -> LRESULT {
            CWnd* b = BatchSaveView();
            return b ? b->SendMessage(m, w, l) : 0;
        });
    on(WM_PAGE_CALL, [this](WPARAM w, LPARAM l) -> LRESULT { return CallPageFunction(w, l); });
    on(WM_REQUEST_INTERFACE, [this](WPARAM w, LPARAM l) -> LRESULT {
        return GetHostInterface(static_cast<unsigned>(w), reinterpret_cast<void**>(l));
    });
    on(WM_DESTROY, [this](WPARAM, LPARAM) -> LRESULT {
        // The pages' views live in the page pane: they go before the panes do.
        if (CUtilExpandMenuView* tree = MenuTree()) tree->UnbindAll();
        return Default();
    });
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::ForwardStatusReady(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* s = StatusPane()) s->SendMessage(WM_STATUS_READY, wParam, lParam);
    return 0;
}

int CMainFrame::CallPageFunction(WPARAM wParam, LPARAM lParam)
{
    CUtilExpandMenuView* tree = MenuTree();
    if (!tree) return pageresult::NoFunction;
    return tree->CallItemFunction(static_cast<int>(pageCallItem(wParam)),
                                  static_cast<int>(pageCallCode(wParam)), static_cast<INT_PTR>(lParam));
}

int CMainFrame::GetHostInterface(unsigned type, void** out)
{
    IRequestApp* broker = g_context.broker;
    return broker ? broker->GetInterface(type, out) : 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.x = 0;
    cs.y = 0;
    cs.cx = static_cast<int>(kMinWidth * m_dScaleX);
    cs.cy = static_cast<int>(kMinHeight * m_dScaleY);
    cs.style &= ~static_cast<LONG>(WS_THICKFRAME | WS_MAXIMIZEBOX | kAddToTitle);
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    IAppInfo* app = nullptr;
    ILocalizeManager* localize = nullptr;
    GetHostInterface(reqif::AppInfo, reinterpret_cast<void**>(&app));
    GetHostInterface(reqif::Localize, reinterpret_cast<void**>(&localize));
    if (localize) localize->Load(u"MAIN_WINDOW", &m_texts);
    if (app) {
        const std::u16string prop = u"QV_UTILITY_" + app->GetModelName();
        CWinApp* theApp = AfxGetApp();
        SetPropW(m_hWnd, prop.c_str(),
                 reinterpret_cast<HANDLE>(theApp && theApp->m_hInstance
                                              ? reinterpret_cast<std::uintptr_t>(theApp->m_hInstance)
                                              : 1));
        SetWindowText((app->GetUtilityName() + u" Ver." + app->GetUtilityVersion()).c_str());
    }
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        menu->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
        menu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
    }
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    RECT client;
    GetClientRect(&client);
    const int band = static_cast<int>(kBandHeight * m_dScaleY);
    if (!m_wndOuter.CreateStatic(this, 3, 1)) return FALSE;
    if (!m_wndOuter.CreateView(0, 0, RUNTIME_CLASS(CUtilStatusView), SIZE{client.right, band}, context))
        return FALSE;
    if (!m_wndInner.CreateStatic(&m_wndOuter, 1, 2, WS_CHILD | WS_VISIBLE,
                                 static_cast<UINT>(m_wndOuter.IdFromRowCol(1, 0))))
        return FALSE;
    if (!m_wndInner.CreateView(0, 0, RUNTIME_CLASS(CUtilExpandMenuView), SIZE{200, 400}, context))
        return FALSE;
    if (!m_wndInner.CreateView(0, 1, RUNTIME_CLASS(CUtilDummyView), SIZE{700, 400}, context)) return FALSE;
    if (!m_wndOuter.CreateView(2, 0, RUNTIME_CLASS(CUtilBatchSaveView), SIZE{client.right, band}, context))
        return FALSE;
    // Until the menu tree reports its size the middle row takes what the bands leave.
    m_wndOuter.SetRowInfo(1, std::abs(client.bottom - band - band - static_cast<int>(2 * m_dScaleY)), 0);
    m_wndOuter.RecalcLayout();
    m_wndInner.RecalcLayout();
    CenterWindow();
    return TRUE;
}

void CMainFrame::RecalcLayout(BOOL) { LayoutPanes(); }

void CMainFrame::LayoutPanes()
{
    if (!m_wndOuter.m_hWnd || !m_wndInner.m_hWnd || m_nMenuWidth <= 0 || m_nMenuHeight <= 0) return;
    RECT c;
    GetClientRect(&c);
    const int W = c.right, H = c.bottom;
    const int band = static_cast<int>(kBandHeight * m_dScaleY);
    m_wndOuter.MoveWindow(&c);
    m_wndOuter.SetColumnInfo(0, W, 0);
    m_wndOuter.SetRowInfo(0, band, 0);
    m_wndOuter.SetRowInfo(1, std::abs(H - band - band - static_cast<int>(2 * m_dScaleY)), 0);
    m_wndOuter.SetRowInfo(2, band, 0);
    m_wndOuter.RecalcLayout();
    m_wndInner.SetColumnInfo(0, m_nMenuWidth, 0);
    m_wndInner.SetColumnInfo(1, std::abs(W - m_nMenuWidth), 0);
    m_wndInner.SetRowInfo(0, std::abs(H - kBandHeight), 0);
    m_wndInner.RecalcLayout();
}

void CMainFrame::SetMenuSize(int width, int height)
{
    m_nMenuWidth = width;
    m_nMenuHeight = height;
    LayoutPanes();
}

void CMainFrame::OnSizing(RECT* r)
{
    if (!r) return;
    if (r->right - r->left < kMinWidth) r->right = r->left + kMinWidth;
    if (r->bottom - r->top < kMinHeight) r->bottom = r->top + kMinHeight;
}

CUtilExpandMenuView* CMainFrame::MenuTree() const
{
    if (!m_wndInner.m_hWnd) return nullptr;
    CWnd* w = CWnd::FromHandlePermanent(::GetDlgItem(m_wndInner.m_hWnd, m_wndInner.IdFromRowCol(0, 0)));
    return w && w->IsKindOf(RUNTIME_CLASS(CUtilExpandMenuView)) ? static_cast<CUtilExpandMenuView*>(w)
                                                                : nullptr;
}

CUtilStatusView* CMainFrame::StatusPane() const
{
    if (!m_wndOuter.m_hWnd) return nullptr;
    CWnd* w = CWnd::FromHandlePermanent(::GetDlgItem(m_wndOuter.m_hWnd, m_wndOuter.IdFromRowCol(0, 0)));
    return w && w->IsKindOf(RUNTIME_CLASS(CUtilStatusView)) ? static_cast<CUtilStatusView*>(w) : nullptr;
}

CUtilBatchSaveView* CMainFrame::BatchSaveView() const
{
    if (!m_wndOuter.m_hWnd) return nullptr;
    CWnd* w = CWnd::FromHandlePermanent(::GetDlgItem(m_wndOuter.m_hWnd, m_wndOuter.IdFromRowCol(2, 0)));
    return w && w->IsKindOf(RUNTIME_CLASS(CUtilBatchSaveView)) ? static_cast<CUtilBatchSaveView*>(w)
                                                               : nullptr;
}

CWnd* CMainFrame::PagePane() const
{
    if (!m_wndInner.m_hWnd) return nullptr;
    return CWnd::FromHandlePermanent(::GetDlgItem(m_wndInner.m_hWnd, m_wndInner.IdFromRowCol(0, 1)));
}

LRESULT CMainFrame::OnCommBegin(WPARAM parent)
{
    if (m_pCommDialog) return 0;
    CWnd* owner = parent ? liveWindowObject(static_cast<LPARAM>(parent)) : nullptr;
    if (!owner) owner = this;
    std::unique_ptr<IFrameCommDialog> dialog =
        g_context.makeCommDialog ? g_context.makeCommDialog() : makeStateCommDialog();
    if (!dialog) return 0;
    std::u16string caption;
    if (LookupLangText(m_texts.m_mapStr, 0, &caption) != 0) caption = u"Communicating with the printer";
    HWND hwnd = dialog->Create(owner, caption);
    if (!hwnd) return 0;
    m_pCommDialog = std::move(dialog);
    return reinterpret_cast<LRESULT>(hwnd);
}

LRESULT CMainFrame::OnCommRun(WPARAM block, LPARAM window)
{
    if (!m_pCommDialog) return -1;
    CUtilExpandMenuView* tree = MenuTree();
    if (tree) tree->SetBusy(true);
    CWnd* target = liveWindowObject(window);
    if (!target) target = this;
    const bool wasEnabled = target->IsWindowEnabled() != FALSE;
    if (wasEnabled) target->EnableWindow(FALSE);
    CUtilStatusView* status = StatusPane();
    if (status) status->PauseReports();

    m_pCommDialog->Run(static_cast<LPARAM>(block));

    m_pCommDialog.reset();
    if (status) status->ResumeReports();
    if (wasEnabled && target->m_hWnd) target->EnableWindow(TRUE);
    if (tree) tree->SetBusy(false);
    if (m_bCloseAfterRequest) {
        m_bCloseAfterRequest = false;
        PostMessage(WM_CLOSE);
    }
    return 0;
}

void CMainFrame::LoadPrinterAllSetting(const MenuItemList* items)
{
    CUtilStatusView* status = StatusPane();
    if (status) status->SendMessage(WM_STATUS_RELOAD);
    m_pItems = items;
    if (status) status->SetItems(items);
    if (CUtilBatchSaveView* batch = BatchSaveView()) batch->SetItems(this, items);
    const DWORD connection = g_context.connectionResult ? g_context.connectionResult() : QVC_NOT_BOUND;
    if (connection == 0 && status) {
        status->m_nState = 0;
        status->m_nPrevState = 0;
        status->ReadAllSettings();
    }
    if (status) status->ResumeReports();
}

bool CMainFrame::AskYesNo(const std::u16string& text)
{
    IMessageBox* box = nullptr;
    GetHostInterface(reqif::MessageBox, reinterpret_cast<void**>(&box));
    return box && box->Show(m_hWnd, msgbox::kQuestionYesNo, text, nullptr) == IDYES;
}

void CMainFrame::SaveSettingsFile()
{
    SharedAppInfo* block = g_context.block;
    if (block) block->bSavingFile = 1;
    if (g_context.saveSettingsFile) g_context.saveSettingsFile(this);
    if (block) block->bSavingFile = 0;
}

void CMainFrame::OnClose()
{
    // The window cannot go while a printer request runs below this frame (its dialog and the
    // runner's wait are on the stack): the close follows when the request has ended.
    if (m_pCommDialog) {
        m_bCloseAfterRequest = true;
        return;
    }
    ICommandLineInfo* cl = nullptr;
    IAppInfo* app = nullptr;
    GetHostInterface(reqif::CommandLine, reinterpret_cast<void**>(&cl));
    GetHostInterface(reqif::AppInfo, reinterpret_cast<void**>(&app));
    CUtilExpandMenuView* tree = MenuTree();
    if (!tree) {
        m_bClosing = true;
        CFrameWnd::OnClose();
        return;
    }
    CMenuItem* shown = tree->ShownItem();
    const int leave = shown ? shown->ChangeMenuState(pagestate::Leave) : 0;
    if (leave == pageresult::LeaveRefused) return;

    const int mode = cl ? cl->GetMode() : 0;
    if (mode == runmode::Reserved4 || mode == runmode::File || mode == runmode::FileCert) {
        ShowWindow(SW_HIDE);
        ILocalizeManager* localize = nullptr;
        GetHostInterface(reqif::Localize, reinterpret_cast<void**>(&localize));
        CLangResMgr confirm;
        std::u16string question;
        if (localize && localize->Load(u"MSG_CONFIRM_SAVE_FILE", &confirm))
            LookupLangText(confirm.m_mapMsg, 1, &question);
        if (question.empty()) question = u"Do you want to save the settings to a file?";
        if (AskYesNo(question)) SaveSettingsFile();
    } else if (CUtilBatchSaveView* batch = BatchSaveView()) {
        if (batch->GetCloseCheck() == 1) {
            m_bClosing = true;
            CFrameWnd::OnClose();
            return;
        }
        if (batch->IsChanged()) {
            std::u16string text;
            LookupLangText(m_texts.m_mapMsg, 100, &text);
            text = FormatLangText(text, app ? app->GetUtilityName() : std::u16string());
            if (!AskYesNo(text)) {
                if (shown) shown->ChangeMenuState(pagestate::Show);
                return;
            }
            m_bClosing = true;
            CFrameWnd::OnClose();
            return;
        }
    }
    if (leave != 0) {
        // A page that cannot be left stays; a hidden window would leave the program unreachable.
        if (!IsWindowVisible()) ShowWindow(SW_SHOW);
        return;
    }
    m_bClosing = true;
    CFrameWnd::OnClose();
}

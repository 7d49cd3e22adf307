#include "utility/frame/ExpandMenuView.h"

#include "utility/frame/FrameContext.h"
#include "utility/frame/MainFrame.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/frame/MenuDLLProc.h"
#include "utility/dialogs/BusyDialogs.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/App.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CUtilExpandMenuView, CTreeView)

namespace {
constexpr DWORD kTreeStyle = 0x50800000u;
constexpr COLORREF kHeadingColor = 0xA00000;
// MENU_ITEM string: the title of the progress while the pages load.
constexpr int kLoadingTitleId = 99;
// The progress ends past its end and then at it, so the bar is seen full.
constexpr int kProgressPastEnd = 101;
constexpr int kProgressEnd = 100;
}   // namespace

CUtilExpandMenuView::CUtilExpandMenuView()
{
    onReflect(WM_NOTIFY, TVN_SELCHANGEDW, [this](WPARAM, LPARAM lp, LRESULT*) {
        OnSelChanged(reinterpret_cast<NMTREEVIEW*>(lp)->itemNew.hItem);
        return true;
    });
    onReflect(WM_NOTIFY, TVN_ITEMEXPANDINGW, [this](WPARAM, LPARAM, LRESULT* r) {
        *r = m_bBusy ? TRUE : FALSE;   // refused while a request runs
        return true;
    });
    onReflect(WM_NOTIFY, NM_CUSTOMDRAW, [this](WPARAM, LPARAM lp, LRESULT* r) {
        OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(lp), r);
        return true;
    });
}

CUtilExpandMenuView::~CUtilExpandMenuView() { UnbindAll(); }

BOOL CUtilExpandMenuView::Create(LPCWSTR className, LPCWSTR windowName, DWORD, const RECT& rect, CWnd* parent,
                                 UINT id, void* context)
{
    if (!CTreeView::Create(className, windowName, kTreeStyle, rect, parent, id, context)) return FALSE;
    ModifyStyle(0, TVS_FULLROWSELECT | TVS_TRACKSELECT | TVS_NOTOOLTIPS | TVS_SHOWSELALWAYS);
    return TRUE;
}

CMainFrame* CUtilExpandMenuView::Frame() const
{
    CFrameWnd* f = GetParentFrame();
    return f && f->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(f) : nullptr;
}

std::u16string CUtilExpandMenuView::GetMenuFileName() const
{
    FrameContext& ctx = frameContext();
    ICommandLineInfo* cl = nullptr;
    if (ctx.broker) ctx.broker->GetInterface(reqif::CommandLine, reinterpret_cast<void**>(&cl));
    return ::GetMenuFileName(cl ? cl->GetMode() : 0);
}

void CUtilExpandMenuView::ApplyTitle()
{
    if (m_settings.title.empty()) return;
    std::u16string title = m_settings.title;
    FrameContext& ctx = frameContext();
    IAppInfo* app = nullptr;
    if (m_settings.titleAddVersion && ctx.broker &&
        (ctx.broker->GetInterface(reqif::AppInfo, reinterpret_cast<void**>(&app)), app))
        title += u" " + app->GetUtilityVersion();
    if (CWnd* main = AfxGetMainWnd()) main->SetWindowText(title.c_str());
}

void CUtilExpandMenuView::OnInitialUpdate()
{
    if (m_bBuilt) return;
    m_bBuilt = true;
    CTreeView::OnInitialUpdate();
    FrameContext& ctx = frameContext();
    SharedAppInfo* block = ctx.block;
    CMainFrame* frame = Frame();

    const std::u16string langFolder = block ? std::u16string(block->szLangFolder) : std::u16string();
    if (m_texts.Open(langFolder, block ? block->nLangId : kEnglishLangId, kEnglishLangId) == -1) {
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
        return;
    }
    m_texts.LoadSection(u"MENU_ITEM");

    m_menuPath = plat::toUtf16(plat::joinPath(ctx.programFolder, plat::toUtf8(GetMenuFileName())));
    m_settings = ReadMenuSettings(m_menuPath);
    ApplyTitle();

    MenuBuildHooks hooks;
    CWnd* pane = frame ? frame->PagePane() : nullptr;
    const HWND frameWnd = frame ? frame->m_hWnd : nullptr;
    const HWND paneWnd = pane ? pane->m_hWnd : nullptr;
    hooks.loadPlugin = [&](CMenuItem& item) {
        return item.LoadPlugin(ctx.programFolder, frameWnd, paneWnd, block);
    };
    hooks.menuText = [this](int id) {
        std::u16string text;
        LookupLangText(m_texts.m_mapStr, id, &text);
        return text;
    };
    // The progress while the pages load: the communication dialog's window as a plain progress.
    CProgressDlg progress;
    std::u16string title;
    LookupLangText(m_texts.m_mapStr, kLoadingTitleId, &title);
    if (progress.Open(this, (title + u"...").c_str())) {
        progress.CenterWindow();
        progress.UpdateWindow();
    }
    hooks.progress = [this, &progress](int pos) {
        m_progressTrail.push_back(pos);
        progress.SetPos(pos);
    };
    m_progressTrail.clear();
    BuildMenuItems(m_menuPath, hooks, m_items, m_hidden);

    IPluginDataMgr* store = block ? block->pPluginDataMgr : nullptr;
    RegisterPluginData(&m_items, store);
    RegisterDependPluginData(&m_items, store);
    m_progressTrail.push_back(kProgressPastEnd);
    m_progressTrail.push_back(kProgressEnd);
    progress.SetPos(kProgressEnd);
    progress.Close();

    if (frame) frame->LoadPrinterAllSetting(&m_items);

    ComputeItemLevels(m_items);
    InsertTreeItems();
    SelectFirstPage();

    ICommandLineInfo* cl = nullptr;
    if (ctx.broker) ctx.broker->GetInterface(reqif::CommandLine, reinterpret_cast<void**>(&cl));
    const int mode = cl ? cl->GetMode() : 0;
    if (mode == runmode::Reserved4 || mode == runmode::FileCert)
        for (auto& item : m_items)
            if (item->IsBound()) item->CallFunction(pagefn::Activate, 0);
}

void CUtilExpandMenuView::OnSetFocus(CWnd*)
{
    // The keyboard belongs to the page: the focus goes on to its view, else to the page pane.
    CMenuItem* shown = ShownItem();
    if (CWnd* view = shown ? shown->GetActiveView() : nullptr; view && view->m_hWnd) {
        view->SetFocus();
        return;
    }
    CMainFrame* frame = Frame();
    if (CWnd* pane = frame ? frame->PagePane() : nullptr) pane->SetFocus();
}

void CUtilExpandMenuView::InsertTreeItems()
{
    CTreeCtrl& tree = GetTreeCtrl();
    m_treeItems.assign(m_items.size(), nullptr);
    int roots = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CMenuItem& item = *m_items[i];
        HTREEITEM parent = TVI_ROOT;
        if (item.m_nLevel > 0) {
            for (size_t p = 0; p < i; ++p)
                if (m_items[p]->m_nId == item.m_nParentId && m_treeItems[p]) {
                    parent = m_treeItems[p];
                    break;
                }
        } else {
            ++roots;
        }
        m_treeItems[i] = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, item.m_strName.c_str(), 0, 0, 0, 0,
                                         static_cast<LPARAM>(i), parent, TVI_LAST);
    }
    m_nItemHeight = tree.GetItemHeight();
    m_nMenuWidth = m_settings.itemWidth != -1 ? m_settings.itemWidth : kSelectedBitmapWidth;
    if (CMainFrame* frame = Frame()) frame->SetMenuSize(m_nMenuWidth, m_nItemHeight * roots);
}

HTREEITEM CUtilExpandMenuView::TreeItemOf(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_treeItems.size()
        ? m_treeItems[static_cast<size_t>(index)]
        : nullptr;
}

CMenuItem* CUtilExpandMenuView::ShownItem() const
{
    return m_nShownItem >= 0 && static_cast<size_t>(m_nShownItem) < m_items.size()
        ? m_items[static_cast<size_t>(m_nShownItem)].get()
        : nullptr;
}

void CUtilExpandMenuView::SelectFirstPage()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        CMenuItem& item = *m_items[i];
        if (!item.m_bSelecting) continue;
        if (item.IsBound()) item.ChangeMenuState(pagestate::Show);
        m_nShownItem = static_cast<int>(i);
        item.m_bShown = 1;
        m_previousSelection = TreeItemOf(m_nShownItem);
        GetTreeCtrl().SelectItem(m_previousSelection);
        Invalidate();
        return;
    }
}

bool CUtilExpandMenuView::SetBranchHighlight(int itemId, bool on)
{
    bool found = false;
    int id = itemId;
    // Each step goes to the parent; the bound keeps a faulty file's cycle of ids from looping.
    for (size_t guard = 0; id != 0 && guard <= m_items.size(); ++guard) {
        auto it =
            std::find_if(m_items.begin(), m_items.end(), [id](const auto& p) { return p->m_nId == id; });
        if (it == m_items.end()) break;
        found = true;
        CMenuItem& e = **it;
        if (e.m_bBold != on) {
            e.m_bBold = on;
            e.m_nFontSize += on ? 1 : -1;
        }
        id = e.m_nParentId;
    }
    return found;
}

void CUtilExpandMenuView::OnSelChanged(HTREEITEM treeItem)
{
    if (m_bBusy || !treeItem) return;
    CTreeCtrl& tree = GetTreeCtrl();
    const int index = static_cast<int>(tree.GetItemData(treeItem));
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return;
    CMenuItem& next = *m_items[static_cast<size_t>(index)];
    if (!next.m_bSelecting) {
        tree.Expand(treeItem, TVE_TOGGLE);
        if (m_previousSelection && m_previousSelection != treeItem) tree.SelectItem(m_previousSelection);
        return;
    }
    if (index == m_nShownItem) {
        SetBranchHighlight(next.m_nId, true);
        m_previousSelection = treeItem;
        return;
    }
    const int oldIndex = m_nShownItem;
    CMenuItem* old = ShownItem();
    if (old) old->m_bShown = 0;
    next.m_bShown = 1;
    m_nShownItem = index;
    bool refusedByNew = false;
    bool refused =
        old && old->IsBound() && old->ChangeMenuState(pagestate::Leave) == pageresult::LeaveRefused;
    if (!refused && next.CheckMenuState() == pageresult::LeaveRefused) refused = refusedByNew = true;
    if (refused) {
        next.m_bShown = 0;
        m_nShownItem = oldIndex;
        if (old) old->m_bShown = 1;
        m_previousSelection = TreeItemOf(oldIndex);
        if (m_previousSelection) tree.SelectItem(m_previousSelection);
        if (refusedByNew && old) old->ChangeMenuState(pagestate::Show);
        Invalidate();
        return;
    }
    m_nPressedItem = -1;
    m_nHotItem = index;
    if (old) SetBranchHighlight(old->m_nId, false);
    SetBranchHighlight(next.m_nId, true);
    if (next.IsBound()) next.ChangeMenuState(pagestate::Show);
    m_previousSelection = treeItem;
    Invalidate();
}

void CUtilExpandMenuView::OnCustomDraw(NMTVCUSTOMDRAW* cd, LRESULT* result)
{
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    *result = CDRF_DODEFAULT;
    if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
    const size_t index = static_cast<size_t>(cd->nmcd.lItemlParam);
    if (index >= m_items.size()) return;
    const CMenuItem& item = *m_items[index];
    if (!item.m_bSelecting)
        cd->clrText = kHeadingColor;
    else
        cd->clrText = item.m_bShown ? item.m_selectedColor : item.m_color;
    cd->clrTextBk = RGB(255, 255, 255);
}

int CUtilExpandMenuView::CopyItemName(const CMenuItem& item, char16_t* buffer)
{
    if (!buffer) return -5000;
    std::memset(buffer, 0, 512);
    const size_t n = std::min<size_t>(item.m_strName.size(), 255);
    std::memcpy(buffer, item.m_strName.data(), n * sizeof(char16_t));
    return 1;
}

int CUtilExpandMenuView::CallItemFunction(int itemId, int code, INT_PTR argument)
{
    for (auto& p : m_items) {
        if (!p) return pageresult::NoFunction;
        if (p->m_nId != itemId) continue;
        if (code == 1) return CopyItemName(*p, reinterpret_cast<char16_t*>(argument));
        return p->CallFunction(code, argument);
    }
    return pageresult::NoFunction;
}

void CUtilExpandMenuView::UnbindAll()
{
    for (auto& p : m_items)
        if (p) p->m_proc.Unbind();
    for (auto& p : m_hidden)
        if (p) p->m_proc.Unbind();
    m_items.clear();
    m_hidden.clear();
    m_treeItems.clear();
    m_nShownItem = -1;
}

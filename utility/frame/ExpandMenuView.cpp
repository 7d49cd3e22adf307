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
#include "platform/base/Trace.h"
#include "platform/ui/App.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CUtilExpandMenuView, CTreeView)

namespace menudraw {

ItemState StateOf(const ItemFacts& facts, bool shown)
{
    if (facts.expanded) return ItemState::Expanded;
    if (shown) return ItemState::Shown;
    if (facts.focused) return ItemState::Focused;
    return ItemState::Plain;
}

Bar BarOf(const ItemFacts& facts, bool shown)
{
    if (shown) return Bar::Selected;
    if (facts.pressed) return Bar::Selecting;
    if (facts.hot) return Bar::Hot;
    return Bar::None;
}

int IndentOf(const MenuSettings& settings, int level)
{
    return settings.indents[std::clamp(level, 0, 4)];
}

int TreeFontPoints(const MenuSettings& settings)
{
    // -1 (no size) would give a 3-point font nobody can read: the window's size stays.
    return settings.defaultFontSize < 0 ? kWindowFontPoints : settings.defaultFontSize + 4;
}

ItemLook LookOf(const CMenuItem& item, const MenuSettings& settings, int treePoints, const ItemFacts& facts)
{
    ItemLook look;
    look.state = StateOf(facts, item.m_bShown != 0);
    look.bar = BarOf(facts, item.m_bShown != 0);
    look.indent = IndentOf(settings, item.m_nLevel);
    look.textLeft = look.indent + kTextOffset;
    if (!item.m_bSelecting) {
        look.bold = true;
        look.points = kHeadingPoints;
        look.color = kHeadingColor;
        look.marker = look.state == ItemState::Expanded ? menupic::kGroupOpen : menupic::kGroupClosed;
        return look;
    }
    look.bold = item.m_bBold;
    look.points = item.m_nFontSize > 0 ? item.m_nFontSize : treePoints;
    look.color = item.m_bShown ? item.m_selectedColor : item.m_color;
    return look;
}

SIZE BarSize(int width, int height, const MenuSettings& settings)
{
    if (!settings.stretch) return SIZE{width, height};
    return SIZE{std::max(width, settings.itemWidth), std::max(height, settings.itemHeight)};
}

}   // namespace menudraw

namespace {
constexpr DWORD kTreeStyle = 0x50800000u;
// The tree's fonts are made for the 96-dpi display context.
constexpr int pixelsOfPoints(int points) { return (points * 96 + 36) / 72; }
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
    onReflect(WM_NOTIFY, TVN_ITEMEXPANDEDW, [this](WPARAM, LPARAM, LRESULT*) {
        RedrawAfterExpansion();
        return true;
    });
    on(WM_MOUSEMOVE, [this](WPARAM keys, LPARAM point) {
        OnMouse(point, (keys & MK_LBUTTON) != 0);
        return Default();
    });
    on(WM_LBUTTONDOWN, [this](WPARAM, LPARAM point) {
        OnMouse(point, true);
        return m_bBusy ? 0 : Default();
    });
    on(WM_LBUTTONUP, [this](WPARAM, LPARAM) {
        if (m_nPressedItem != -1) SetHotAndPressed(m_nHotItem, -1);
        return m_bBusy ? 0 : Default();
    });
    on(WM_CAPTURECHANGED, [this](WPARAM, LPARAM) {
        m_bCaptured = false;
        SetHotAndPressed(-1, -1);
        return LRESULT(0);
    });
}

CUtilExpandMenuView::~CUtilExpandMenuView()
{
    UnbindAll();
    if (m_bCaptured && ::GetCapture() == m_hWnd) {
        m_bCaptured = false;
        ::ReleaseCapture();
    }
    for (auto& [points, font] : m_fonts) DeleteObject(font);
    if (m_treeFont) DeleteObject(m_treeFont);
}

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
    m_pictures = MenuPictures::Load(m_settings, ctx.programFolder);
    m_nTreePoints = menudraw::TreeFontPoints(m_settings);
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

    m_treeFont = CreateFontW(-pixelsOfPoints(m_nTreePoints), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             menudraw::kFace);
    SetFont(m_treeFont);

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
        // What the tree lists, for whoever watches a run (a heading has no module).
        plat::tracef("T menu item %d \"%s\" %s", item.m_nLevel, plat::toUtf8(item.m_strName).c_str(),
                     plat::toUtf8(item.GetDllName()).c_str());
    }
    // Rows as tall as the selected entry's bar, so that a bar is seen whole.
    if (m_pictures.selected.Height() > tree.GetItemHeight())
        tree.SetItemHeight(static_cast<SHORT>(m_pictures.selected.Height()));
    m_nItemHeight = tree.GetItemHeight();
    m_nMenuWidth = m_settings.itemWidth != -1 ? m_settings.itemWidth : m_pictures.selected.Width();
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
            // An entry of the tree font's size (0) is one point larger than that font, not 1 point.
            if (e.m_nFontSize <= 0) e.m_nFontSize = m_nTreePoints;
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
        RedrawAfterExpansion();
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
        RECT client;
        GetClientRect(&client);
        m_pictures.background.Draw(cd->nmcd.hdc, 0, 0, client.right, client.bottom, false);
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    *result = CDRF_DODEFAULT;
    if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
    const size_t index = static_cast<size_t>(cd->nmcd.lItemlParam);
    if (index >= m_items.size()) return;
    DrawEntry(*cd, index);
    const CMenuItem& item = *m_items[index];
    cd->clrText = !item.m_bSelecting ? menudraw::kHeadingColor : (item.m_bShown ? item.m_selectedColor : item.m_color);
    cd->clrTextBk = RGB(255, 255, 255);
    // The control's own drawing is skipped: the background, the bar and the text are ours.
    *result = CDRF_SKIPDEFAULT;
}

void CUtilExpandMenuView::DrawEntry(const NMTVCUSTOMDRAW& cd, size_t index)
{
    const CMenuItem& item = *m_items[index];
    const HTREEITEM treeItem = reinterpret_cast<HTREEITEM>(cd.nmcd.dwItemSpec);
    menudraw::ItemFacts facts;
    facts.expanded = (GetTreeCtrl().GetItemState(treeItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    facts.focused = (cd.nmcd.uItemState & CDIS_FOCUS) != 0;
    facts.pressed = static_cast<int>(index) == m_nPressedItem;
    facts.hot = static_cast<int>(index) == m_nHotItem;
    const menudraw::ItemLook look = menudraw::LookOf(item, m_settings, m_nTreePoints, facts);
    HDC dc = cd.nmcd.hdc;
    const RECT& row = cd.nmcd.rc;

    const MenuPicture* bar = nullptr;
    switch (look.bar) {
    case menudraw::Bar::Selected: bar = &m_pictures.selected; break;
    case menudraw::Bar::Selecting: bar = &m_pictures.selecting; break;
    case menudraw::Bar::Hot: bar = &m_pictures.hot; break;
    case menudraw::Bar::None: break;
    }
    if (bar) {
        const SIZE size = menudraw::BarSize(bar->Width(), bar->Height(), m_settings);
        bar->Draw(dc, look.indent, row.top, size.cx, size.cy, m_settings.transparent);
    }
    if (look.marker) {
        const MenuPicture& marker =
            look.marker == menupic::kGroupOpen ? m_pictures.groupOpen : m_pictures.groupClosed;
        const int top = row.top + (row.bottom - row.top - marker.Height()) / 2;
        marker.Draw(dc, look.indent, top, marker.Width(), marker.Height(), true);
    }
    HGDIOBJ oldFont = SelectObject(dc, FontOf(look.bold, look.points));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, look.color);
    RECT text{look.textLeft, row.top, row.right, row.bottom};
    DrawTextW(dc, item.m_strName.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

HFONT CUtilExpandMenuView::FontOf(bool bold, int points)
{
    const int key = bold ? -points : points;
    for (auto& [k, font] : m_fonts)
        if (k == key) return font;
    HFONT font = CreateFontW(-pixelsOfPoints(points), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0,
                             0, 0, 0, menudraw::kFace);
    m_fonts.emplace_back(key, font);
    return font;
}

int CUtilExpandMenuView::IndexAt(LPARAM point) const
{
    HTREEITEM item = GetTreeCtrl().HitTest(POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)});
    if (!item) return -1;
    const auto index = static_cast<size_t>(GetTreeCtrl().GetItemData(item));
    return index < m_items.size() ? static_cast<int>(index) : -1;
}

void CUtilExpandMenuView::OnMouse(LPARAM point, bool buttonDown)
{
    if (m_bBusy) return;
    RECT client;
    GetClientRect(&client);
    const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
    const bool inside = x >= 0 && y >= 0 && x < client.right && y < client.bottom;
    if (!inside) {
        // Losing the capture clears the hot and pressed entries (WM_CAPTURECHANGED).
        if (m_bCaptured) ::ReleaseCapture();
        return;
    }
    if (!m_bCaptured) {
        ::SetCapture(m_hWnd);
        m_bCaptured = true;
    }
    const int index = IndexAt(point);
    SetHotAndPressed(index, buttonDown ? index : -1);
}

void CUtilExpandMenuView::SetHotAndPressed(int hot, int pressed)
{
    const int oldHot = m_nHotItem, oldPressed = m_nPressedItem;
    m_nHotItem = hot;
    m_nPressedItem = pressed;
    // Only the entries whose look changed are drawn again.
    for (int index : {oldHot, oldPressed, hot, pressed})
        if (index != -1 && ((index == oldHot) != (index == hot) || (index == oldPressed) != (index == pressed)))
            InvalidateItem(index);
}

void CUtilExpandMenuView::InvalidateItem(int index)
{
    HTREEITEM item = TreeItemOf(index);
    RECT row;
    if (item && GetTreeCtrl().GetItemRect(item, &row, FALSE)) InvalidateRect(&row, FALSE);
}

void CUtilExpandMenuView::RedrawAfterExpansion()
{
    // One redraw of the whole tree, without the horizontal scroll bar the expansion may have asked for.
    SendMessage(WM_SETREDRAW, FALSE);
    ModifyStyle(WS_HSCROLL, 0);
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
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

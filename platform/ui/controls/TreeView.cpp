// The tree view: items under parents, expansion, selection and custom drawing.
#include "platform/ui/ControlsInternal.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <cstring>

namespace plat::ui {

// Keeps the tree as one flat collection of nodes tied together by handles: a node names its parent
// and lists its children in order, and top items stand in roots. Deleting shifts nodes, so lists
// and notifications carry handles, and pointers are looked up again after such changes. Painting,
// hit tests and item rectangles share the rows that visibleItems lists, so they agree on where an
// item is. treeSelect and treeExpandByUser ask the parent before they change anything and report
// afterwards.
TreeNode* TreeViewState::node(HTREEITEM h)
{
    if (!h) return nullptr;
    for (auto& n : nodes)
        if (n.handle == h) return &n;
    return nullptr;
}

const TreeNode* TreeViewState::node(HTREEITEM h) const { return const_cast<TreeViewState*>(this)->node(h); }

}   // namespace plat::ui

namespace plat::ui::detail {

namespace {

HTREEITEM asItem(std::uintptr_t v) { return reinterpret_cast<HTREEITEM>(v); }

void fillTreeItem(const TreeNode& n, TVITEMW* out)
{
    if ((out->mask & TVIF_TEXT) && out->pszText)
        copyOut(n.text, static_cast<WPARAM>(std::max(out->cchTextMax, 0)),
                reinterpret_cast<LPARAM>(out->pszText));
    if (out->mask & TVIF_PARAM) out->lParam = n.param;
    // A zero stateMask asks for all bits. With state 0x22, mask 0x20 gives 0x20, the expanded bit
    // alone.
    if (out->mask & TVIF_STATE) out->state = n.state & (out->stateMask ? out->stateMask : 0xFFFFFFFFu);
    if (out->mask & TVIF_IMAGE) out->iImage = n.image;
    if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = n.selectedImage;
    // A nonzero flag set by the program wins over the real list, so an item can claim children
    // that are added only when it is opened.
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = n.childrenFlag ? n.childrenFlag : (n.children.empty() ? 0 : 1);
}

void applyTreeItem(TreeNode& n, const TVITEMW& in)
{
    // LPSTR_TEXTCALLBACKW is a marker value and no pointer to text, so it must not be read; the
    // old text stays.
    if ((in.mask & TVIF_TEXT) && in.pszText && in.pszText != LPSTR_TEXTCALLBACKW) n.text = in.pszText;
    if (in.mask & TVIF_PARAM) n.param = in.lParam;
    // Only bits named in stateMask change: state 0x22 with mask 0x20 and new state 0 becomes 0x02,
    // collapsed but still selected.
    if (in.mask & TVIF_STATE) n.state = (n.state & ~in.stateMask) | (in.state & in.stateMask);
    if (in.mask & TVIF_IMAGE) n.image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE) n.selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_CHILDREN) n.childrenFlag = in.cChildren;
}

// The list in which an item with this parent stands; a null or unknown parent gives the roots. The
// reference can point into the parent's node, so use it before nodes is changed.
std::vector<HTREEITEM>& siblingsOf(TreeViewState* s, HTREEITEM parent)
{
    if (parent) {
        if (TreeNode* p = s->node(parent)) return p->children;
    }
    return s->roots;
}

// The items a person could see, top to bottom (parents expanded).
void visibleItems(const TreeViewState* s, const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& out)
{
    for (HTREEITEM h : level) {
        out.push_back(h);
        const TreeNode* n = s->node(h);
        // Children directly follow their parent. Below a collapsed item nothing is listed, even if
        // a child is itself expanded.
        if (n && (n->state & TVIS_EXPANDED)) visibleItems(s, n->children, out);
    }
}

// Steps up through the parents: 0 for a root, 1 for its child, and 0 for an unknown handle too.
int levelOf(const TreeViewState* s, HTREEITEM h)
{
    int level = 0;
    for (const TreeNode* n = s->node(h); n && n->parent; n = s->node(n->parent)) ++level;
    return level;
}

// Removes an item with all below it, children before their parent, and sends TVN_DELETEITEMW for
// each one.
void treeDelete(HWND hwnd, TreeViewState* s, HTREEITEM h)
{
    TreeNode* n = s->node(h);
    if (!n) return;
    // A copy, because each nested call erases its handle from n->children.
    std::vector<HTREEITEM> kids = n->children;
    for (HTREEITEM k : kids) treeDelete(hwnd, s, k);
    // The nested calls erased nodes and ran handlers of the parent, so the old pointer may now
    // show another node or none.
    n = s->node(h);
    if (!n) return;
    // Handle and param are saved before the node goes, as the notification is sent only when the
    // item is already out of the tree.
    NMTREEVIEW nm{};
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = h;
    nm.itemOld.lParam = n->param;
    auto& sib = siblingsOf(s, n->parent);
    sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
    if (s->selected == h) s->selected = nullptr;
    s->nodes.erase(
        std::remove_if(s->nodes.begin(), s->nodes.end(), [&](const TreeNode& x) { return x.handle == h; }),
        s->nodes.end());
    notifyParent(hwnd, &nm.hdr, TVN_DELETEITEMW);
}

void treePaint(HWND hwnd, TreeViewState* s)
{
    // Validated without drawing, or WM_PAINT would keep coming; WM_SETREDRAW invalidates the
    // window when the lock ends.
    if (s->redrawLocked) {
        ValidateRect(hwnd, nullptr);
        return;
    }
    bool parentDraws = false;
    customDrawPaint<NMTVCUSTOMDRAW>(hwnd, [&](HDC dc, const RECT& paint) {
        std::vector<HTREEITEM> shown;
        visibleItems(s, s->roots, shown);
        LONG y = 0;
        for (HTREEITEM h : shown) {
            TreeNode* n = s->node(h);
            if (!n) continue;
            auto item = itemPrePaint<NMTVCUSTOMDRAW>(dc, RECT{0, y, paint.right, y + s->itemHeight},
                                                     reinterpret_cast<DWORD_PTR>(h),
                                                     (n->state & TVIS_SELECTED) != 0, n->param);
            item.iLevel = levelOf(s, h);
            if (GetFocus() == hwnd && (n->state & TVIS_SELECTED)) item.nmcd.uItemState |= CDIS_FOCUS;
            if (notifyParent(hwnd, &item.nmcd.hdr, NM_CUSTOMDRAW) & CDRF_SKIPDEFAULT) parentDraws = true;
            // Looked up again after the notification, whose handler may have changed the nodes.
            // The colours the parent chose are kept on the item.
            if ((n = s->node(h))) {
                n->textColor = item.clrText;
                n->backColor = item.clrTextBk;
            }
            y += s->itemHeight;
        }
    });
    // The state is fetched anew since handlers have run, and changed is called only if the
    // parent's share in drawing switched, not at each paint.
    if ((s = stateAs<TreeViewState>(hwnd)) && s->parentDraws != parentDraws) {
        s->parentDraws = parentDraws;
        changed(hwnd);
    }
}

// TVM_HITTEST: the shown item whose row holds the point.
LRESULT treeHitTest(HWND hwnd, TreeViewState* s, LPARAM lp)
{
    auto* hit = reinterpret_cast<TVHITTESTINFO*>(lp);
    if (!hit) return 0;
    hit->hItem = nullptr;
    hit->flags = TVHT_NOWHERE;
    RECT client;
    GetClientRect(hwnd, &client);
    if (hit->pt.x < 0 || hit->pt.y < 0 || hit->pt.x >= client.right || s->itemHeight <= 0) return 0;
    std::vector<HTREEITEM> shown;
    visibleItems(s, s->roots, shown);
    // Rows start at y = 0 and are equally high: at 16 per row, y = 35 falls in row 2. The check
    // above keeps the height from being 0 in the division.
    const auto row = static_cast<size_t>(hit->pt.y / s->itemHeight);
    if (row >= shown.size()) return 0;
    hit->hItem = shown[row];
    hit->flags = TVHT_ONITEM;
    return reinterpret_cast<LRESULT>(hit->hItem);
}

HTREEITEM itemAt(HWND hwnd, TreeViewState* s, LPARAM point)
{
    TVHITTESTINFO hit{{GET_X_LPARAM(point), GET_Y_LPARAM(point)}, 0, nullptr};
    treeHitTest(hwnd, s, reinterpret_cast<LPARAM>(&hit));
    return hit.hItem;
}

// TVM_INSERTITEM: the new item's handle, or 0 when its parent is unknown.
LRESULT treeInsert(HWND hwnd, TreeViewState* s, LPARAM lp)
{
    auto* ins = reinterpret_cast<const TVINSERTSTRUCTW*>(lp);
    if (!ins) return 0;
    HTREEITEM parent = (ins->hParent == TVI_ROOT) ? nullptr : ins->hParent;
    if (parent && !s->node(parent)) return 0;
    TreeNode n;
    // Handles come from a counter and not from addresses, so the handle of a deleted item finds
    // nothing instead of a newer item.
    n.handle = asItem(s->nextHandle++);
    n.parent = parent;
    applyTreeItem(n, ins->item);
    // A new item cannot arrive selected: treeSelect sets this bit together with s->selected.
    n.state &= ~TVIS_SELECTED;
    auto& sib = siblingsOf(s, parent);
    // The end is the default, also for an hInsertAfter that is not among the siblings.
    auto at = sib.end();
    if (ins->hInsertAfter == TVI_FIRST) {
        at = sib.begin();
    } else if (ins->hInsertAfter == TVI_SORT) {
        // Finds the first sibling with a greater text, which presumes they are sorted already.
        // Banana goes between apple and cherry, and an equal text goes after the one there.
        at = std::find_if(sib.begin(), sib.end(), [&](HTREEITEM h) {
            const TreeNode* o = s->node(h);
            return o && plat::compareNoCase(o->text, n.text) > 0;
        });
    } else if (ins->hInsertAfter != TVI_LAST && ins->hInsertAfter) {
        auto it = std::find(sib.begin(), sib.end(), ins->hInsertAfter);
        if (it != sib.end()) at = it + 1;
    }
    HTREEITEM h = n.handle;
    // Done before push_back, because sib can lie inside the parent's node, which may move when
    // nodes grows.
    sib.insert(at, h);
    s->nodes.push_back(std::move(n));
    changed(hwnd);
    return reinterpret_cast<LRESULT>(h);
}

// TVM_GETNEXTITEM: the item in the relation wp names to lp's item.
LRESULT treeNextItem(TreeViewState* s, WPARAM wp, LPARAM lp)
{
    auto h = reinterpret_cast<HTREEITEM>(lp);
    const TreeNode* n = s->node(h);
    auto result = [](HTREEITEM x) { return reinterpret_cast<LRESULT>(x); };
    switch (static_cast<UINT>(wp)) {
    case TVGN_ROOT:
    case TVGN_FIRSTVISIBLE: return s->roots.empty() ? 0 : result(s->roots.front());
    case TVGN_CARET: return result(s->selected);
    case TVGN_PARENT: return n ? result(n->parent) : 0;
    case TVGN_CHILD:
        if (!h || h == TVI_ROOT) return s->roots.empty() ? 0 : result(s->roots.front());
        return (n && !n->children.empty()) ? result(n->children.front()) : 0;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!n) return 0;
        auto& sib = siblingsOf(s, n->parent);
        auto it = std::find(sib.begin(), sib.end(), h);
        if (it == sib.end()) return 0;
        if (static_cast<UINT>(wp) == TVGN_NEXT) return (it + 1) == sib.end() ? 0 : result(*(it + 1));
        return it == sib.begin() ? 0 : result(*(it - 1));
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        std::vector<HTREEITEM> shown;
        visibleItems(s, s->roots, shown);
        // An item under a collapsed parent is not in the list and so has no visible neighbours.
        auto it = std::find(shown.begin(), shown.end(), h);
        if (it == shown.end()) return 0;
        if (static_cast<UINT>(wp) == TVGN_NEXTVISIBLE) return (it + 1) == shown.end() ? 0 : result(*(it + 1));
        return it == shown.begin() ? 0 : result(*(it - 1));
    }
    default: return 0;
    }
}

// TVM_GETITEMRECT: the row of a shown item; with wp, only where its text is.
LRESULT treeItemRect(HWND hwnd, TreeViewState* s, WPARAM wp, LPARAM lp)
{
    auto* rc = reinterpret_cast<RECT*>(lp);
    if (!rc) return FALSE;
    HTREEITEM h;
    // The message passes the item's handle in the first bytes of the RECT that takes the answer,
    // so it is copied out before the rectangle is written.
    std::memcpy(&h, rc, sizeof h);
    std::vector<HTREEITEM> shown;
    visibleItems(s, s->roots, shown);
    auto it = std::find(shown.begin(), shown.end(), h);
    if (it == shown.end()) return FALSE;
    LONG row = static_cast<LONG>(it - shown.begin());
    RECT client;
    GetClientRect(hwnd, &client);
    LONG left = 0, right = client.right;
    if (wp) {
        const TreeNode* n = s->node(h);
        // With lines at the root the roots are indented too: level 1 and an indent of 19 give 38.
        // The width below is reckoned from a fixed width per character, not measured.
        left = (levelOf(s, h) + ((styleOf(hwnd) & TVS_LINESATROOT) ? 1 : 0)) * s->indent;
        right = left + metrics::kCharWidth * static_cast<LONG>(n ? n->text.size() : 0) +
            metrics::kItemTextPadding;
    }
    *rc = RECT{left, row * s->itemHeight, right, (row + 1) * s->itemHeight};
    return TRUE;
}

}   // namespace

// Expanding by TVM_EXPAND or TVM_ENSUREVISIBLE sends the parent no notification, unlike selecting
// and deleting, which run through treeSelect and treeDelete.
LRESULT treeViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<TreeViewState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE: attachState<TreeViewState>(hwnd); return TRUE;
    case TVM_INSERTITEMW: return treeInsert(hwnd, s, lp);
    case TVM_DELETEITEM: {
        auto h = reinterpret_cast<HTREEITEM>(lp);
        if (!h || h == TVI_ROOT) {
            // Copied, as treeDelete takes each root out of s->roots.
            std::vector<HTREEITEM> roots = s->roots;
            for (HTREEITEM r : roots) treeDelete(hwnd, s, r);
        } else {
            if (!s->node(h)) return FALSE;
            treeDelete(hwnd, s, h);
        }
        changed(hwnd);
        return TRUE;
    }
    case TVM_EXPAND: {
        TreeNode* n = s->node(reinterpret_cast<HTREEITEM>(lp));
        if (!n) return FALSE;
        // Keeps the two action bits: 1 collapses, 2 expands, 3 toggles.
        UINT code = static_cast<UINT>(wp) & 0x3;
        bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !(n->state & TVIS_EXPANDED));
        UINT before = n->state;
        n->state = expand ? (n->state | TVIS_EXPANDED) : (n->state & ~TVIS_EXPANDED);
        if (before != n->state) changed(hwnd);
        return TRUE;
    }
    case TVM_GETNEXTITEM: return treeNextItem(s, wp, lp);
    case TVM_SELECTITEM:
        if (static_cast<UINT>(wp) == TVGN_CARET)
            return detail::treeSelect(hwnd, reinterpret_cast<HTREEITEM>(lp), TVC_UNKNOWN);
        return TRUE;
    case TVM_GETITEMW: {
        auto* it = reinterpret_cast<TVITEMW*>(lp);
        const TreeNode* n = it ? s->node(it->hItem) : nullptr;
        if (!n) return FALSE;
        fillTreeItem(*n, it);
        return TRUE;
    }
    case TVM_SETITEMW: {
        auto* it = reinterpret_cast<const TVITEMW*>(lp);
        TreeNode* n = it ? s->node(it->hItem) : nullptr;
        if (!n) return FALSE;
        applyTreeItem(*n, *it);
        changed(hwnd);
        return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(s->nodes.size());
    case TVM_GETITEMSTATE: {
        const TreeNode* n = s->node(reinterpret_cast<HTREEITEM>(wp));
        return n ? (n->state & static_cast<UINT>(lp)) : 0;
    }
    case TVM_GETINDENT: return s->indent;
    case TVM_SETINDENT:
        s->indent = static_cast<int>(wp);
        changed(hwnd);
        return 0;
    case TVM_GETITEMHEIGHT: return s->itemHeight;
    case TVM_SETITEMHEIGHT: {
        int old = s->itemHeight;
        // Zero or less brings back the standard height, as hit testing divides by this value.
        s->itemHeight =
            static_cast<int>(static_cast<INT_PTR>(wp)) > 0 ? static_cast<int>(wp) : metrics::kRowHeight;
        changed(hwnd);
        return old;
    }
    case TVM_SETBKCOLOR: {
        COLORREF old = s->backColor;
        s->backColor = static_cast<COLORREF>(lp);
        changed(hwnd);
        // CLR_DEFAULT stands for no colour set and is reported as 0xFFFFFFFF.
        return static_cast<LRESULT>(old == CLR_DEFAULT ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_SETTEXTCOLOR: {
        COLORREF old = s->textColor;
        s->textColor = static_cast<COLORREF>(lp);
        changed(hwnd);
        return static_cast<LRESULT>(old == CLR_DEFAULT ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_ENSUREVISIBLE: {
        TreeNode* n = s->node(reinterpret_cast<HTREEITEM>(lp));
        if (!n) return FALSE;
        for (TreeNode* p = s->node(n->parent); p; p = s->node(p->parent)) p->state |= TVIS_EXPANDED;
        changed(hwnd);
        return TRUE;
    }
    case TVM_GETITEMRECT: return treeItemRect(hwnd, s, wp, lp);
    case TVM_HITTEST: return treeHitTest(hwnd, s, lp);
    // A click selects the row it began and ended on, as the person's selection (TVC_BYMOUSE).
    case WM_LBUTTONDOWN:
        s->pressed = itemAt(hwnd, s, lp);
        return 0;
    case WM_LBUTTONUP: {
        HTREEITEM down = s->pressed;
        // Cleared before selecting, so no later release can pair with this press.
        s->pressed = nullptr;
        if (down && down == itemAt(hwnd, s, lp)) detail::treeSelect(hwnd, down, TVC_BYMOUSE);
        return 0;
    }
    case WM_SETREDRAW:
        s->redrawLocked = wp == FALSE;
        if (!s->redrawLocked) {
            InvalidateRect(hwnd, nullptr, TRUE);
            changed(hwnd);
        }
        return 0;
    case TVM_SETIMAGELIST:
    case TVM_SETEXTENDEDSTYLE: return 0;
    case WM_PAINT: treePaint(hwnd, s); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return notifyFocus(hwnd, msg);
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Selects an item, or clears the selection when item is null, with the parent's consent. False
// means an unknown item, a missing control or a refusal; an item already selected gives true with
// no notification.
bool treeSelect(HWND hwnd, HTREEITEM item, UINT action)
{
    auto* s = treeViewState(hwnd);
    if (!s) return false;
    if (item && !s->node(item)) return false;
    if (item == s->selected) return true;
    NMTREEVIEW nm{};
    nm.action = action;
    nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    if (const TreeNode* o = s->node(s->selected)) {
        nm.itemOld.hItem = o->handle;
        nm.itemOld.state = o->state;
        nm.itemOld.lParam = o->param;
    }
    if (const TreeNode* n = s->node(item)) {
        nm.itemNew.hItem = n->handle;
        nm.itemNew.state = n->state;
        nm.itemNew.lParam = n->param;
    }
    if (notifyParent(hwnd, &nm.hdr, TVN_SELCHANGINGW)) return false;
    // The handler may have deleted items or the control, so state and nodes are looked up again.
    s = treeViewState(hwnd);
    if (!s) return false;
    if (TreeNode* o = s->node(s->selected)) o->state &= ~TVIS_SELECTED;
    s->selected = item;
    if (TreeNode* n = s->node(item)) {
        n->state |= TVIS_SELECTED;
        // Opens all ancestors, or the selected item could stay hidden in a collapsed branch.
        for (TreeNode* p = s->node(n->parent); p; p = s->node(p->parent)) p->state |= TVIS_EXPANDED;
        nm.itemNew.state = n->state;
    }
    changed(hwnd);
    notifyParent(hwnd, &nm.hdr, TVN_SELCHANGEDW);
    return true;
}

// Opens or closes an item as a person would: the parent can refuse through TVN_ITEMEXPANDINGW and
// hears of the result through TVN_ITEMEXPANDEDW. An item already in the wanted state gives true
// with no notification.
bool treeExpandByUser(HWND hwnd, HTREEITEM item, bool expand)
{
    auto* s = treeViewState(hwnd);
    TreeNode* n = s ? s->node(item) : nullptr;
    if (!n) return false;
    if (((n->state & TVIS_EXPANDED) != 0) == expand) return true;
    NMTREEVIEW nm{};
    nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    nm.itemNew.hItem = item;
    nm.itemNew.state = n->state;
    nm.itemNew.lParam = n->param;
    if (notifyParent(hwnd, &nm.hdr, TVN_ITEMEXPANDINGW)) return false;
    s = treeViewState(hwnd);
    // Programs often add the children during TVN_ITEMEXPANDINGW, which may move the nodes, so the
    // item is found again by its handle.
    n = s ? s->node(item) : nullptr;
    if (!n) return false;
    n->state = expand ? (n->state | TVIS_EXPANDED) : (n->state & ~TVIS_EXPANDED);
    nm.itemNew.state = n->state;
    changed(hwnd);
    notifyParent(hwnd, &nm.hdr, TVN_ITEMEXPANDEDW);
    return true;
}

}   // namespace plat::ui::detail

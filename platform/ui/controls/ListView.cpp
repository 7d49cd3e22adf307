// The list view: report-style rows of sub-item texts under columns, states and custom drawing.
#include "platform/ui/ControlsInternal.h"

#include "platform/base/Strings.h"
#include "platform/ui/ImageList.h"

#include <algorithm>
#include <optional>

namespace plat::ui::detail {

namespace {

LRESULT listViewNotify(HWND hwnd, UINT code, int item, UINT newState, UINT oldState, UINT changedMask,
                       LPARAM param, int subItem = 0)
{
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changedMask;
    nm.lParam = param;
    return notifyParent(hwnd, &nm.hdr, code);
}

bool lvSetState(HWND hwnd, ListViewState* s, int i, UINT state, UINT mask)
{
    if (i < 0 || i >= static_cast<int>(s->items.size())) return false;
    UINT old = s->items[static_cast<size_t>(i)].state;
    UINT now = (old & ~mask) | (state & mask);
    if (now == old) return true;
    LPARAM param = s->items[static_cast<size_t>(i)].param;
    if (listViewNotify(hwnd, LVN_ITEMCHANGING, i, now, old, LVIF_STATE, param)) return false;
    if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (styleOf(hwnd) & LVS_SINGLESEL))
        for (int k = 0; k < static_cast<int>(s->items.size()); ++k)
            if (k != i && (s->items[static_cast<size_t>(k)].state & LVIS_SELECTED))
                lvSetState(hwnd, s, k, 0, LVIS_SELECTED);
    if (i >= static_cast<int>(s->items.size())) return false;   // a handler deleted it
    s->items[static_cast<size_t>(i)].state = now;
    changed(hwnd);
    listViewNotify(hwnd, LVN_ITEMCHANGED, i, now, old, LVIF_STATE, param);
    return true;
}

void fillListItem(const ListViewItem& item, LVITEMW* out)
{
    int sub = out->iSubItem;
    if (out->mask & LVIF_TEXT)
        copyOut(sub >= 0 && sub < static_cast<int>(item.texts.size()) ? item.texts[static_cast<size_t>(sub)]
                                                                      : u"",
                static_cast<WPARAM>(std::max(out->cchTextMax, 0)), reinterpret_cast<LPARAM>(out->pszText));
    if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
    if (out->mask & LVIF_PARAM) out->lParam = item.param;
    if (out->mask & LVIF_IMAGE) out->iImage = item.image;
}

void setListText(ListViewItem& item, int sub, LPCWSTR text)
{
    if (sub < 0) return;
    if (item.texts.size() <= static_cast<size_t>(sub)) item.texts.resize(static_cast<size_t>(sub) + 1);
    item.texts[static_cast<size_t>(sub)] = (text && text != LPSTR_TEXTCALLBACKW) ? std::u16string(text) : u"";
}

// The order is left to the caller: inserting gives it a default, setting does not.
void applyColumn(ListViewColumn& col, const LVCOLUMNW* c)
{
    if (c->mask & LVCF_FMT) col.format = c->fmt;
    if (c->mask & LVCF_WIDTH) col.width = c->cx;
    if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
    if (c->mask & LVCF_SUBITEM) col.subItem = c->iSubItem;
    if (c->mask & LVCF_IMAGE) col.image = c->iImage;
}

LONG firstRowTop(HWND hwnd, const ListViewState* s)
{
    return s->columns.empty() || (styleOf(hwnd) & LVS_NOCOLUMNHEADER) ? 0 : metrics::kRowHeight;
}

// The custom-draw stages of the list-view contract: the item pre-paint of each row, and when the
// parent asks for them (CDRF_NOTIFYSUBITEMDRAW) the sub-item pre-paint of each column, with the
// cell's rectangle. What the parent draws lies on a surface cleared to the overlay key.
void listViewPaint(HWND hwnd, ListViewState* s)
{
    const LONG kRow = s->rowHeight;
    const LONG top = firstRowTop(hwnd, s);
    bool drawsOver = false;
    customDrawPaint<NMLVCUSTOMDRAW>(hwnd, [&](HDC dc, const RECT& paint) {
        HBRUSH key = CreateSolidBrush(ListViewState::kOverlayKey);
        FillRect(dc, &paint, key);
        DeleteObject(key);
        for (size_t i = 0; i < s->items.size(); ++i) {
            const LONG rowTop = top + static_cast<LONG>(i) * kRow;
            auto item = itemPrePaint<NMLVCUSTOMDRAW>(dc, RECT{0, rowTop, paint.right, rowTop + kRow}, i,
                                                     (s->items[i].state & LVIS_SELECTED) != 0, s->items[i].param);
            const LRESULT asked = notifyParent(hwnd, &item.nmcd.hdr, NM_CUSTOMDRAW);
            if (i >= s->items.size()) break;   // the parent emptied the list meanwhile
            s->items[i].textColor = item.clrText;
            s->items[i].backColor = item.clrTextBk;
            if (!(asked & CDRF_NOTIFYSUBITEMDRAW)) continue;
            drawsOver = true;
            LONG left = 0;
            for (size_t c = 0; c < s->columns.size() && i < s->items.size(); ++c) {
                const LONG right = left + s->columns[c].width;
                auto cell = itemPrePaint<NMLVCUSTOMDRAW>(dc, RECT{left, rowTop, right, rowTop + kRow}, i,
                                                         (s->items[i].state & LVIS_SELECTED) != 0,
                                                         s->items[i].param);
                cell.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
                cell.iSubItem = static_cast<int>(c);
                notifyParent(hwnd, &cell.nmcd.hdr, NM_CUSTOMDRAW);
                left = right;
            }
        }
    });
    s->parentDrawsOver = drawsOver;
}

// The column at index wp; null when there is none.
ListViewColumn* columnAt(ListViewState* s, WPARAM wp)
{
    const int i = static_cast<int>(wp);
    return i >= 0 && i < static_cast<int>(s->columns.size()) ? &s->columns[static_cast<size_t>(i)] : nullptr;
}

// The column messages; nullopt for any other.
std::optional<LRESULT> columnMessage(HWND hwnd, ListViewState* s, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case LVM_INSERTCOLUMNW: {
        auto* c = reinterpret_cast<const LVCOLUMNW*>(lp);
        if (!c) return -1;
        int at = std::clamp(static_cast<int>(wp), 0, static_cast<int>(s->columns.size()));
        ListViewColumn col;
        col.subItem = at;
        applyColumn(col, c);
        col.order = (c->mask & LVCF_ORDER) ? c->iOrder : at;
        s->columns.insert(s->columns.begin() + at, col);
        changed(hwnd);
        return at;
    }
    case LVM_GETCOLUMNW: {
        auto* c = reinterpret_cast<LVCOLUMNW*>(lp);
        const ListViewColumn* col = columnAt(s, wp);
        if (!c || !col) return FALSE;
        if (c->mask & LVCF_FMT) c->fmt = col->format;
        if (c->mask & LVCF_WIDTH) c->cx = col->width;
        if ((c->mask & LVCF_TEXT) && c->pszText)
            copyOut(col->text, static_cast<WPARAM>(std::max(c->cchTextMax, 0)),
                    reinterpret_cast<LPARAM>(c->pszText));
        if (c->mask & LVCF_SUBITEM) c->iSubItem = col->subItem;
        if (c->mask & LVCF_IMAGE) c->iImage = col->image;
        if (c->mask & LVCF_ORDER) c->iOrder = col->order;
        return TRUE;
    }
    case LVM_SETCOLUMNW: {
        auto* c = reinterpret_cast<const LVCOLUMNW*>(lp);
        ListViewColumn* col = columnAt(s, wp);
        if (!c || !col) return FALSE;
        applyColumn(*col, c);
        if (c->mask & LVCF_ORDER) col->order = c->iOrder;
        changed(hwnd);
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        if (!columnAt(s, wp)) return FALSE;
        s->columns.erase(s->columns.begin() + static_cast<int>(wp));
        changed(hwnd);
        return TRUE;
    case LVM_GETCOLUMNWIDTH: {
        const ListViewColumn* col = columnAt(s, wp);
        return col ? col->width : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
        ListViewColumn* col = columnAt(s, wp);
        if (!col) return FALSE;
        int w = static_cast<int>(lp);
        // Any negative width fits the column to its heading.
        if (w < 0) w = metrics::kColumnPadding + metrics::kCharWidth * static_cast<int>(col->text.size());
        col->width = w;
        changed(hwnd);
        return TRUE;
    }
    default: return std::nullopt;
    }
}

// The item messages; nullopt for any other.
std::optional<LRESULT> listItemMessage(HWND hwnd, ListViewState* s, UINT msg, WPARAM wp, LPARAM lp)
{
    const int count = static_cast<int>(s->items.size());
    switch (msg) {
    case LVM_INSERTITEMW: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        if (!it || it->iSubItem != 0) return -1;
        int at = std::clamp(it->iItem, 0, count);
        ListViewItem item;
        if (it->mask & LVIF_TEXT) setListText(item, 0, it->pszText);
        if (it->mask & LVIF_PARAM) item.param = it->lParam;
        if (it->mask & LVIF_IMAGE) item.image = it->iImage;
        if (it->mask & LVIF_STATE) item.state = it->state & it->stateMask;
        if ((s->extendedStyle & LVS_EX_CHECKBOXES) && !(item.state & LVIS_STATEIMAGEMASK))
            item.state |= INDEXTOSTATEIMAGEMASK(1);
        s->items.insert(s->items.begin() + at, item);
        changed(hwnd);
        listViewNotify(hwnd, LVN_INSERTITEM, at, 0, 0, 0, item.param);
        return at;
    }
    case LVM_SETITEMW: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        if (!it || it->iItem < 0 || it->iItem >= count) return FALSE;
        auto& item = s->items[static_cast<size_t>(it->iItem)];
        if (it->mask & LVIF_TEXT) setListText(item, it->iSubItem, it->pszText);
        if (it->mask & LVIF_PARAM) item.param = it->lParam;
        if (it->mask & LVIF_IMAGE) item.image = it->iImage;
        changed(hwnd);
        if (it->mask & LVIF_STATE) lvSetState(hwnd, s, it->iItem, it->state, it->stateMask);
        return TRUE;
    }
    case LVM_GETITEMW: {
        auto* it = reinterpret_cast<LVITEMW*>(lp);
        if (!it || it->iItem < 0 || it->iItem >= count) return FALSE;
        fillListItem(s->items[static_cast<size_t>(it->iItem)], it);
        return TRUE;
    }
    case LVM_SETITEMTEXTW: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        int i = static_cast<int>(wp);
        if (!it || i < 0 || i >= count) return FALSE;
        setListText(s->items[static_cast<size_t>(i)], it->iSubItem, it->pszText);
        changed(hwnd);
        return TRUE;
    }
    case LVM_GETITEMTEXTW: {
        auto* it = reinterpret_cast<LVITEMW*>(lp);
        int i = static_cast<int>(wp);
        if (!it || i < 0 || i >= count) return 0;
        const auto& texts = s->items[static_cast<size_t>(i)].texts;
        int sub = it->iSubItem;
        return copyOut(
            sub >= 0 && sub < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(sub)] : u"",
            static_cast<WPARAM>(std::max(it->cchTextMax, 0)), reinterpret_cast<LPARAM>(it->pszText));
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        if (!it) return FALSE;
        int i = static_cast<int>(static_cast<INT_PTR>(wp));
        if (i == -1) {
            for (int k = 0; k < count; ++k) lvSetState(hwnd, s, k, it->state, it->stateMask);
            return TRUE;
        }
        return lvSetState(hwnd, s, i, it->state, it->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE: {
        int i = static_cast<int>(wp);
        return (i < 0 || i >= count) ? 0 : (s->items[static_cast<size_t>(i)].state & static_cast<UINT>(lp));
    }
    case LVM_DELETEITEM: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= count) return FALSE;
        listViewNotify(hwnd, LVN_DELETEITEM, i, 0, 0, 0, s->items[static_cast<size_t>(i)].param);
        if (i < static_cast<int>(s->items.size())) s->items.erase(s->items.begin() + i);
        changed(hwnd);
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        if (!listViewNotify(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0))
            for (int k = 0; k < static_cast<int>(s->items.size()); ++k)
                listViewNotify(hwnd, LVN_DELETEITEM, k, 0, 0, 0, s->items[static_cast<size_t>(k)].param);
        s->items.clear();
        changed(hwnd);
        return TRUE;
    }
    default: return std::nullopt;
    }
}

// Rows lie below the heading (one row high while there are columns and it is not switched off);
// columns side by side in their order of insertion.
// The sub-item rectangle of LVM_GETSUBITEMRECT: rect->top the column, rect->left the kind.
LRESULT subItemRect(HWND hwnd, const ListViewState* s, int item, RECT* rect)
{
    if (!rect || item < 0 || item >= static_cast<int>(s->items.size())) return FALSE;
    const int column = rect->top;
    if (column < 0 || column >= static_cast<int>(s->columns.size())) return FALSE;
    LONG left = 0;
    for (int k = 0; k < column; ++k) left += s->columns[static_cast<size_t>(k)].width;
    const LONG top = firstRowTop(hwnd, s) + item * s->rowHeight;
    LONG right = left + s->columns[static_cast<size_t>(column)].width;
    // The bounds of column 0 are those of the whole row.
    if (column == 0 && rect->left == LVIR_BOUNDS)
        for (size_t k = 1; k < s->columns.size(); ++k) right += s->columns[k].width;
    *rect = RECT{left, top, right, top + s->rowHeight};
    return TRUE;
}

LRESULT subItemHitTest(HWND hwnd, const ListViewState* s, LVHITTESTINFO* info)
{
    if (!info) return -1;
    info->iItem = -1;
    info->iSubItem = 0;
    info->flags = LVHT_NOWHERE;
    const LONG top = firstRowTop(hwnd, s);
    if (info->pt.y < top || info->pt.x < 0) return -1;
    const LONG row = (info->pt.y - top) / s->rowHeight;
    if (row >= static_cast<LONG>(s->items.size())) return -1;
    LONG left = 0;
    for (size_t k = 0; k < s->columns.size(); ++k) {
        const LONG right = left + s->columns[k].width;
        if (info->pt.x < right) {
            info->iItem = static_cast<int>(row);
            info->iSubItem = static_cast<int>(k);
            info->flags = LVHT_ONITEMLABEL;
            return row;
        }
        left = right;
    }
    return -1;
}

}   // namespace

LRESULT listViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<ListViewState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    const int count = s ? static_cast<int>(s->items.size()) : 0;
    if (s) {
        if (auto r = columnMessage(hwnd, s, msg, wp, lp)) return *r;
        if (auto r = listItemMessage(hwnd, s, msg, wp, lp)) return *r;
    }
    switch (msg) {
    case WM_NCCREATE: attachState<ListViewState>(hwnd); return TRUE;
    case LVM_GETITEMCOUNT: return count;
    case LVM_SETITEMCOUNT: s->items.reserve(static_cast<size_t>(wp)); return TRUE;
    case LVM_GETNEXTITEM: {
        UINT flags = static_cast<UINT>(lp);
        for (int k = static_cast<int>(static_cast<INT_PTR>(wp)) + 1; k < count; ++k) {
            UINT st = s->items[static_cast<size_t>(k)].state;
            if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
            if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
            return k;
        }
        return -1;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s->items.begin(), s->items.end(),
                             [](const ListViewItem& i) { return i.state & LVIS_SELECTED; });
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = s->extendedStyle;
        DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
        s->extendedStyle = (old & ~mask) | (static_cast<DWORD>(lp) & mask);
        if ((s->extendedStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
            for (auto& i : s->items)
                if (!(i.state & LVIS_STATEIMAGEMASK)) i.state |= INDEXTOSTATEIMAGEMASK(1);
        changed(hwnd);
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(s->extendedStyle);
    case LVM_FINDITEMW: {
        auto* f = reinterpret_cast<const LVFINDINFOW*>(lp);
        if (!f) return -1;
        for (int k = static_cast<int>(static_cast<INT_PTR>(wp)) + 1; k < count; ++k) {
            const auto& item = s->items[static_cast<size_t>(k)];
            if ((f->flags & LVFI_PARAM) && item.param == f->lParam) return k;
            if ((f->flags & LVFI_STRING) && f->psz && !item.texts.empty() &&
                plat::equalsNoCase(item.texts[0], f->psz))
                return k;
        }
        return -1;
    }
    case LVM_SORTITEMS: {
        auto cmp = reinterpret_cast<PFNLVCOMPARE>(lp);
        if (!cmp) return FALSE;
        std::stable_sort(s->items.begin(), s->items.end(), [&](const ListViewItem& a, const ListViewItem& b) {
            return cmp(a.param, b.param, static_cast<LPARAM>(wp)) < 0;
        });
        changed(hwnd);
        return TRUE;
    }
    case LVM_SETBKCOLOR:
        s->backColor = static_cast<COLORREF>(lp);
        changed(hwnd);
        return TRUE;
    case LVM_SETTEXTCOLOR:
        s->textColor = static_cast<COLORREF>(lp);
        changed(hwnd);
        return TRUE;
    case LVM_SETTEXTBKCOLOR:
    case LVM_ENSUREVISIBLE: return TRUE;
    case LVM_REDRAWITEMS: InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_SETIMAGELIST: {
        if (wp == LVSIL_STATE) {
            // The state pictures are not drawn; their height makes the rows as high as they are.
            HIMAGELIST old = s->stateImages;
            s->stateImages = reinterpret_cast<HIMAGELIST>(lp);
            int cx = 0, cy = 0;
            s->rowHeight = s->stateImages && ImageList_GetIconSize(s->stateImages, &cx, &cy)
                ? std::max(metrics::kRowHeight, cy)
                : metrics::kRowHeight;
            changed(hwnd);
            return reinterpret_cast<LRESULT>(old);
        }
        if (wp != LVSIL_SMALL) return 0;   // the report view draws the small pictures only
        HIMAGELIST old = s->smallImages;
        s->smallImages = reinterpret_cast<HIMAGELIST>(lp);
        changed(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETSUBITEMRECT:
        return subItemRect(hwnd, s, static_cast<int>(static_cast<INT_PTR>(wp)), reinterpret_cast<RECT*>(lp));
    case LVM_SUBITEMHITTEST: return subItemHitTest(hwnd, s, reinterpret_cast<LVHITTESTINFO*>(lp));
    case WM_PAINT: listViewPaint(hwnd, s); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return notifyFocus(hwnd, msg);
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool listViewSetState(HWND hwnd, int item, UINT state, UINT mask)
{
    auto* s = listViewState(hwnd);
    return s && lvSetState(hwnd, s, item, state, mask);
}

}   // namespace plat::ui::detail

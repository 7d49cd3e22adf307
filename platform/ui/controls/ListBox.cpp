// The list box: items with one or several selected.
#include "platform/ui/controls/ItemStore.h"

#include <algorithm>

namespace plat::ui::detail {

LRESULT listBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<ListBoxState>(hwnd);
    const DWORD style = styleOf(hwnd);
    const bool multi = style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    if (s) {
        if (auto reply = itemMessage(*s, kListBoxItemMessages, msg, wp, lp, style & LBS_SORT)) {
            if (reply->changed) changed(hwnd);
            return reply->result;
        }
    }
    switch (msg) {
    case WM_NCCREATE: attachState<ListBoxState>(hwnd); return TRUE;
    case LB_SETCURSEL:
        if (multi) return LB_ERR;
        s->current = validItem(*s, wp) ? static_cast<int>(wp) : -1;
        changed(hwnd);
        return s->current >= 0 ? s->current : LB_ERR;
    case LB_SETSEL:
        if (!multi) return LB_ERR;
        if (static_cast<int>(lp) == -1) {
            for (auto& e : s->items) e.selected = wp != 0;
        } else if (validItem(*s, static_cast<WPARAM>(lp))) {
            s->items[static_cast<size_t>(lp)].selected = wp != 0;
            s->current = static_cast<int>(lp);
        } else {
            return LB_ERR;
        }
        changed(hwnd);
        return 0;
    case LB_GETSEL:
        if (!validItem(*s, wp)) return LB_ERR;
        return multi ? s->items[wp].selected : static_cast<int>(wp) == s->current;
    case LB_GETSELCOUNT:
        if (!multi) return LB_ERR;
        return std::count_if(s->items.begin(), s->items.end(), [](const ListEntry& e) { return e.selected; });
    case LB_GETSELITEMS: {
        if (!multi) return LB_ERR;
        int n = 0;
        auto* out = reinterpret_cast<int*>(lp);
        for (size_t i = 0; i < s->items.size() && n < static_cast<int>(wp); ++i)
            if (s->items[i].selected) out[n++] = static_cast<int>(i);
        return n;
    }
    case LB_SELECTSTRING: {
        int i = findEntry(s->items, static_cast<int>(wp), textArg(lp), false);
        if (i < 0 || multi) return LB_ERR;
        s->current = i;
        changed(hwnd);
        return i;
    }
    case LB_GETTOPINDEX: return 0;
    case WM_SETFOCUS:
        if (style & LBS_NOTIFY) notifyCommand(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (style & LBS_NOTIFY) notifyCommand(hwnd, LBN_KILLFOCUS);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool listBoxChoose(HWND hwnd, int index)
{
    auto* s = listBoxState(hwnd);
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return false;
    SetFocus(hwnd);
    DWORD style = styleOf(hwnd);
    if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        auto& e = s->items[static_cast<size_t>(index)];
        e.selected = (style & LBS_MULTIPLESEL) ? !e.selected : true;
        if (style & LBS_EXTENDEDSEL)
            for (size_t i = 0; i < s->items.size(); ++i) s->items[i].selected = static_cast<int>(i) == index;
        s->current = index;
    } else if (s->current == index) {
        return true;
    } else {
        s->current = index;
    }
    changed(hwnd);
    if (style & LBS_NOTIFY) notifyCommand(hwnd, LBN_SELCHANGE);
    return true;
}

}   // namespace plat::ui::detail

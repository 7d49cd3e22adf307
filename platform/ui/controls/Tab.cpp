// The tab control.
#include "platform/ui/ControlsInternal.h"

#include <algorithm>

namespace plat::ui::detail {

// Holds the tabs in order and the index of the current one, -1 while there are none. Inserting and
// deleting adjust that index so that the same tab stays current where it can. TCM_SETCURSEL
// switches without a notification, whereas tabChoose asks the parent first and reports afterwards.
LRESULT tabProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<TabState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    int count = s ? static_cast<int>(s->items.size()) : 0;
    int i = static_cast<int>(wp);
    switch (msg) {
    case WM_NCCREATE: attachState<TabState>(hwnd); return TRUE;
    case TCM_INSERTITEMW: {
        auto* it = reinterpret_cast<const TCITEMW*>(lp);
        if (!it) return -1;
        TabEntry e;
        if ((it->mask & TCIF_TEXT) && it->pszText) e.text = it->pszText;
        if (it->mask & TCIF_PARAM) e.param = it->lParam;
        if (it->mask & TCIF_IMAGE) e.image = it->iImage;
        // An index past the end appends and a negative one goes to the front: 99 with 3 tabs
        // becomes 3.
        int at = std::clamp(i, 0, count);
        s->items.insert(s->items.begin() + at, e);
        // The first tab becomes current by itself. Later, a tab put at or before the current one
        // pushes it along: with current 1, inserting at 0 makes it 2.
        if (s->current < 0)
            s->current = 0;
        else if (s->current >= at && count > 0)
            ++s->current;
        changed(hwnd);
        return at;
    }
    case TCM_GETITEMW: {
        auto* it = reinterpret_cast<TCITEMW*>(lp);
        if (!it || i < 0 || i >= count) return FALSE;
        const auto& e = s->items[static_cast<size_t>(i)];
        // A negative cchTextMax would turn into a huge WPARAM, so it counts as 0.
        if ((it->mask & TCIF_TEXT) && it->pszText)
            copyOut(e.text, static_cast<WPARAM>(std::max(it->cchTextMax, 0)),
                    reinterpret_cast<LPARAM>(it->pszText));
        if (it->mask & TCIF_PARAM) it->lParam = e.param;
        if (it->mask & TCIF_IMAGE) it->iImage = e.image;
        return TRUE;
    }
    case TCM_SETITEMW: {
        auto* it = reinterpret_cast<const TCITEMW*>(lp);
        if (!it || i < 0 || i >= count) return FALSE;
        auto& e = s->items[static_cast<size_t>(i)];
        if ((it->mask & TCIF_TEXT) && it->pszText) e.text = it->pszText;
        if (it->mask & TCIF_PARAM) e.param = it->lParam;
        if (it->mask & TCIF_IMAGE) e.image = it->iImage;
        changed(hwnd);
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (i < 0 || i >= count) return FALSE;
        s->items.erase(s->items.begin() + i);
        // Deleting the current tab makes the first one current; deleting tab 0 while 2 is current
        // leaves the same tab current as 1.
        if (s->current == i)
            s->current = s->items.empty() ? -1 : 0;
        else if (s->current > i)
            --s->current;
        changed(hwnd);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->items.clear();
        s->current = -1;
        changed(hwnd);
        return TRUE;
    case TCM_GETITEMCOUNT: return count;
    case TCM_GETCURSEL: return s->current;
    case TCM_SETCURSEL: {
        if (i < 0 || i >= count) return -1;
        int old = s->current;
        s->current = i;
        changed(hwnd);
        return old;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool tabChoose(HWND hwnd, int index)
{
    auto* s = tabState(hwnd);
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return false;
    if (index == s->current) return true;
    NMHDR h{};
    if (notifyParent(hwnd, &h, TCN_SELCHANGING)) return false;
    // The handler of TCN_SELCHANGING may have removed tabs or destroyed the control, so the state
    // and the range of index are checked afresh.
    s = tabState(hwnd);
    if (!s || index >= static_cast<int>(s->items.size())) return false;
    s->current = index;
    changed(hwnd);
    notifyParent(hwnd, &h, TCN_SELCHANGE);
    return true;
}

}   // namespace plat::ui::detail

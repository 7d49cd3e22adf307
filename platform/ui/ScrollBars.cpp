/*
 * Stores the range, page and position of each window's two scroll bars, keyed by window handle
 * under one mutex. SetScrollInfo changes them and tells the observer, while scrollWindow only
 * posts the scroll message and leaves the position to the program's handler.
 */
#include "platform/ui/ScrollBars.h"

#include "platform/ui/UserInput.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace plat::ui {

namespace {

struct Bars {
    ScrollBarState bar[2];
};
struct Store {
    std::mutex m;
    std::map<HWND, Bars> windows;
};
Store& store()
{
    static Store* s = new Store;
    return *s;
}

bool hasBar(HWND hwnd, int bar)
{
    // This check also keeps the index into Bars::bar within 0 and 1.
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return false;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    return style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL);
}

int clampPos(const ScrollBarState& s, int pos)
{
    // The last position shows a full page: range 0 to 99 with page 10 stops at 90. A page larger
    // than the range leaves only min.
    const int top = std::max(s.min, s.max - std::max(0, static_cast<int>(s.page) - 1));
    return std::clamp(pos, s.min, top);
}

}   // namespace

const ScrollBarState* scrollBarState(HWND hwnd, int bar)
{
    if (!hasBar(hwnd, bar)) return nullptr;
    auto& s = store();
    std::lock_guard lk(s.m);
    // A bar never set is created here with zeros, so null means only that the window lacks the
    // bar.
    return &s.windows[hwnd].bar[bar];
}

namespace user {

bool scrollWindow(HWND hwnd, int bar, WORD code, int pos)
{
    if (!hasBar(hwnd, bar) || !IsWindowEnabled(hwnd) || !IsWindowVisible(hwnd)) return false;
    PostMessageW(hwnd, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
    plat::win::pumpUntilIdle();
    return true;
}

}   // namespace user

}   // namespace plat::ui

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL)
{
    if (!info || !plat::ui::hasBar(hwnd, bar)) return 0;
    int pos;
    {
        auto& s = plat::ui::store();
        std::lock_guard lk(s.m);
        // Windows gone since are let go on the way.
        for (auto it = s.windows.begin(); it != s.windows.end();)
            it = IsWindow(it->first) ? std::next(it) : s.windows.erase(it);
        plat::ui::ScrollBarState& b = s.windows[hwnd].bar[bar];
        if (info->fMask & SIF_RANGE) {
            b.min = info->nMin;
            b.max = std::max(info->nMin, info->nMax);
        }
        if (info->fMask & SIF_PAGE) b.page = info->nPage;
        if (info->fMask & SIF_POS) b.pos = info->nPos;
        // Clamped after range and page are stored, even if no position was given: at 90 of 0 to
        // 99, a page of 20 moves it to 80.
        b.pos = plat::ui::clampPos(b, b.pos);
        pos = b.pos;
    }
    // Called after the lock is released, since an observer that reads the bar takes it again.
    plat::win::notifyChange(hwnd, plat::win::Change::State);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    const plat::ui::ScrollBarState* b = plat::ui::scrollBarState(hwnd, bar);
    if (!b || !info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = b->min;
        info->nMax = b->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = b->page;
    if (info->fMask & SIF_POS) info->nPos = b->pos;
    // No separate drag position is kept, so tracking reports the current one.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = b->pos;
    return TRUE;
}

int GetScrollPos(HWND hwnd, int bar)
{
    const plat::ui::ScrollBarState* b = plat::ui::scrollBarState(hwnd, bar);
    return b ? b->pos : 0;
}

// The slider (track bar).
#include "platform/ui/ControlsInternal.h"

#include <algorithm>

namespace plat::ui::detail {

// Keeps a slider's position within its limits and reports drags to the parent as scroll messages.
// Programs change position and limits through sliderProc, which clamps and sends no scroll
// message; sliderDrag plays a user's drag, storing the position first and then sending the parent
// the sequence of a finished drag. Both work on the RangeState that progress bars use too, but
// here step holds the page size.
LRESULT sliderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<RangeState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    auto clampPos = [&] {
        int old = s->pos;
        // With the minimum set above the maximum, say 50 and 20, the upper bound is raised to 50,
        // as std::clamp needs ordered bounds, and the position becomes 50.
        s->pos = std::clamp(s->pos, s->low, std::max(s->low, s->high));
        if (old != s->pos) changed(hwnd);
    };
    switch (msg) {
    case WM_NCCREATE:
        attachState<RangeState>(hwnd);
        stateAs<RangeState>(hwnd)->step = 20;   // page size: a fifth of the default range
        return TRUE;
    case TBM_GETPOS: return s->pos;
    case TBM_SETPOS:
        s->pos = static_cast<int>(lp);
        clampPos();
        changed(hwnd);
        return 0;
    case TBM_SETRANGE:
        s->low = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp)));
        s->high = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp)));
        clampPos();
        changed(hwnd);
        return 0;
    case TBM_SETRANGEMIN:
        s->low = static_cast<int>(lp);
        clampPos();
        changed(hwnd);
        return 0;
    case TBM_SETRANGEMAX:
        s->high = static_cast<int>(lp);
        clampPos();
        changed(hwnd);
        return 0;
    case TBM_GETRANGEMIN: return s->low;
    case TBM_GETRANGEMAX: return s->high;
    case TBM_SETPAGESIZE: {
        int old = s->step;
        s->step = static_cast<int>(lp);
        return old;
    }
    case TBM_GETPAGESIZE: return s->step;
    case TBM_SETLINESIZE: {
        int old = s->line;
        s->line = static_cast<int>(lp);
        return old;
    }
    case TBM_GETLINESIZE: return s->line;
    case TBM_SETTICFREQ:
        s->ticFrequency = static_cast<int>(wp);
        changed(hwnd);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool sliderDrag(HWND hwnd, int pos)
{
    auto* s = rangeState(hwnd);
    if (!s || kindOf(hwnd) != ControlKind::Slider) return false;
    SetFocus(hwnd);
    s->pos = std::clamp(pos, s->low, std::max(s->low, s->high));
    changed(hwnd);
    UINT scroll = (styleOf(hwnd) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    HWND parent = GetParent(hwnd);
    // The message has 16 bits for the position: 70000 would arrive as 4464, so a parent with a
    // larger range has to ask with TBM_GETPOS. Taken once, so both messages carry the same value.
    WORD p = static_cast<WORD>(s->pos);
    SendMessageW(parent, scroll, MAKEWPARAM(TB_THUMBTRACK, p), reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(parent, scroll, MAKEWPARAM(TB_THUMBPOSITION, p), reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(parent, scroll, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(hwnd));
    return true;
}

}   // namespace plat::ui::detail

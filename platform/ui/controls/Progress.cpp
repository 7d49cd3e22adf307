// The progress bar.
#include "platform/ui/ControlsInternal.h"

#include <algorithm>

namespace plat::ui::detail {

// Holds a position inside a range and lets messages set it, shift it or step it. Changes of
// position pass through setPos, which clamps to the limits, calls changed on a real move and hands
// back the old value.
LRESULT progressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<RangeState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    auto setPos = [&](int p) {
        int old = s->pos;
        // std::clamp needs its lower bound first, so a range given as 100 to 0 is sorted here.
        s->pos = std::clamp(p, std::min(s->low, s->high), std::max(s->low, s->high));
        if (old != s->pos) changed(hwnd);
        return old;
    };
    switch (msg) {
    case WM_NCCREATE: attachState<RangeState>(hwnd); return TRUE;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(static_cast<WORD>(s->low), static_cast<WORD>(s->high));
        if (msg == PBM_SETRANGE) {
            s->low = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp)));
            s->high = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp)));
        } else {
            s->low = static_cast<int>(wp);
            s->high = static_cast<int>(lp);
        }
        setPos(s->pos);
        // Called even when the position held, since new limits alone change the share of the range
        // it stands for.
        changed(hwnd);
        return old;
    }
    case PBM_GETRANGE:
        if (lp) *reinterpret_cast<PBRANGE*>(lp) = PBRANGE{s->low, s->high};
        return wp ? s->low : s->high;
    case PBM_SETPOS: return setPos(static_cast<int>(wp));
    case PBM_GETPOS: return s->pos;
    case PBM_DELTAPOS: return setPos(s->pos + static_cast<int>(wp));
    case PBM_SETSTEP: {
        int old = s->step;
        s->step = static_cast<int>(wp);
        return old;
    }
    case PBM_STEPIT: {
        int old = s->pos;
        // With 0 to 100, position 95 and step 10, next is 105 and wraps to 5.
        int next = s->pos + s->step;
        // Past the end the bar starts over from the beginning.
        if (next > s->high) next = s->low + (next - s->high);
        setPos(next);
        return old;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}   // namespace plat::ui::detail

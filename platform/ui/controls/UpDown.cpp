// The up-down control and its buddy window.
#include "platform/ui/ControlsInternal.h"

#include "platform/base/Strings.h"

#include <algorithm>

namespace plat::ui::detail {

namespace {

void upDownShow(HWND hwnd, UpDownState* s)
{
    // Without UDS_SETBUDDYINT the buddy's text is left alone, and upDownRead ignores it in the
    // same way.
    if (s->buddy && (styleOf(hwnd) & UDS_SETBUDDYINT))
        SetWindowTextW(s->buddy, plat::toUtf16(std::to_string(s->pos)).c_str());
}

int upDownClamp(const UpDownState* s, int p)
{
    // The range may be stored with low above high, so the bounds are sorted first; std::clamp is
    // undefined when its lower bound exceeds the upper one.
    return std::clamp(p, std::min(s->low, s->high), std::max(s->low, s->high));
}

// The buddy's text is the position when the buddy shows it; a text that is no number in range is
// an error and leaves the position.
bool upDownRead(HWND hwnd, UpDownState* s)
{
    if (!s->buddy || !(styleOf(hwnd) & UDS_SETBUDDYINT)) return true;
    std::u16string t = plat::win::windowText(s->buddy);
    // Commas are dropped as thousands separators, so "1,234" reads as 1234. The end pointer must
    // then sit on the terminator, which turns down "12a".
    t.erase(std::remove(t.begin(), t.end(), u','), t.end());
    char16_t* end = nullptr;
    long v = plat::wcstol16(t.c_str(), &end, 10);
    if (t.empty() || !end || *end != 0 || upDownClamp(s, static_cast<int>(v)) != v) return false;
    s->pos = static_cast<int>(v);
    return true;
}

}   // namespace

LRESULT upDownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<UpDownState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE: attachState<UpDownState>(hwnd); return TRUE;
    case WM_CREATE:
        if (styleOf(hwnd) & UDS_AUTOBUDDY) {
            // The automatic buddy is the window just before this one in Z order, so it has to be
            // created directly ahead of the control.
            s->buddy = GetWindow(hwnd, GW_HWNDPREV);
            upDownShow(hwnd, s);
        }
        return 0;
    case UDM_SETRANGE:
        // The bounds are packed as signed 16-bit words, the upper one in the low word. The cast to
        // short keeps negatives, so 0xFFFF becomes -1.
        s->high = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp)));
        s->low = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp)));
        s->pos = upDownClamp(s, s->pos);
        changed(hwnd);
        return 0;
    case UDM_SETRANGE32:
        s->low = static_cast<int>(wp);
        s->high = static_cast<int>(lp);
        s->pos = upDownClamp(s, s->pos);
        changed(hwnd);
        return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(s->high), static_cast<WORD>(s->low));
    case UDM_GETRANGE32:
        if (wp) *reinterpret_cast<int*>(wp) = s->low;
        if (lp) *reinterpret_cast<int*>(lp) = s->high;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = s->pos;
        int p =
            msg == UDM_SETPOS ? static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp))) : static_cast<int>(lp);
        s->pos = upDownClamp(s, p);
        upDownShow(hwnd, s);
        changed(hwnd);
        return old;
    }
    case UDM_GETPOS: {
        bool ok = upDownRead(hwnd, s);
        // A high word of 1 reports unreadable buddy text; the low word then still holds the last
        // good position.
        return MAKELONG(static_cast<WORD>(s->pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
        bool ok = upDownRead(hwnd, s);
        if (lp) *reinterpret_cast<BOOL*>(lp) = ok ? FALSE : TRUE;
        return s->pos;
    }
    case UDM_SETBUDDY: {
        HWND old = s->buddy;
        s->buddy = reinterpret_cast<HWND>(wp);
        upDownShow(hwnd, s);
        changed(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s->buddy);
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool upDownSpin(HWND hwnd, int delta)
{
    auto* s = upDownState(hwnd);
    if (!s || delta == 0) return false;
    // Text typed into the buddy counts first: after typing 5, a step of 1 gives 6. Unreadable text
    // is ignored and the step starts from the stored position.
    upDownRead(hwnd, s);
    NMUPDOWN nm{};
    nm.iPos = s->pos;
    nm.iDelta = delta;
    if (notifyParent(hwnd, &nm.hdr, UDN_DELTAPOS)) return true;   // the parent refused the change
    // The parent's handler may have destroyed the control or altered nm.iDelta, so the state is
    // fetched again and the step is taken from nm.
    s = upDownState(hwnd);
    if (!s) return false;
    // "Up" moves towards the upper bound of the range, whichever way round the range is.
    int step = s->high >= s->low ? nm.iDelta : -nm.iDelta;
    int lo = std::min(s->low, s->high), hi = std::max(s->low, s->high);
    int next = s->pos + step;
    // With range 1 to 9 and position 9, a step of 1 gives 10, which becomes 1 under UDS_WRAP and 9
    // otherwise. Overshoot is dropped, not carried over.
    if (next > hi) next = (styleOf(hwnd) & UDS_WRAP) ? lo : hi;
    if (next < lo) next = (styleOf(hwnd) & UDS_WRAP) ? hi : lo;
    s->pos = next;
    upDownShow(hwnd, s);
    changed(hwnd);
    UINT scroll = (styleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    HWND parent = GetParent(hwnd);
    // The word carries only the low 16 bits of the position; UDM_GETPOS32 returns it whole.
    SendMessageW(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(next)),
                 reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(next)),
                 reinterpret_cast<LPARAM>(hwnd));
    return true;
}

}   // namespace plat::ui::detail

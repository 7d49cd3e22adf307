// The splitter bar: a press and a release on it tell the parent how far the pointer went.
#include "platform/ui/ControlsInternal.h"

namespace plat::ui::detail {

namespace {

// Measures how far the pointer travels between a press and a release and notifies the parent of
// the distance; nothing here moves the bar itself. splitterDrag posts the same two messages a
// pointer would cause, so both ways share the path through splitterProc.
int xOf(LPARAM l) { return static_cast<short>(LOWORD(static_cast<DWORD>(l))); }
// The cast to short keeps the sign: a release 5 pixels above the bar arrives as 0xFFFB and reads
// as -5.
int yOf(LPARAM l) { return static_cast<short>(HIWORD(static_cast<DWORD>(l))); }

}   // namespace

LRESULT splitterProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<SplitterState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE: attachState<SplitterState>(hwnd); return TRUE;
    case WM_CREATE: s->vertical = styleOf(hwnd) & SPLS_VERTICAL; return 0;
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled(hwnd)) return 0;
        s->vertical = styleOf(hwnd) & SPLS_VERTICAL;
        s->pressed = true;
        s->from = POINT{xOf(lp), yOf(lp)};
        changed(hwnd);
        return 0;
    case WM_LBUTTONUP: {
        if (!s->pressed) return 0;
        s->pressed = false;
        const int by = s->vertical ? xOf(lp) - s->from.x : yOf(lp) - s->from.y;
        changed(hwnd);
        if (by == 0) return 0;
        // Stored before the notification, so that the parent's handler can already read it with
        // SPM_GETMOVE.
        s->lastMove = by;
        NMSPLITTER n{};
        n.delta = by;
        notifyParent(hwnd, &n.hdr, SPN_MOVED);
        return 0;
    }
    case SPM_GETMOVE: return s->lastMove;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool splitterDrag(HWND hwnd, int by)
{
    auto* s = splitterState(hwnd);
    if (!s || by == 0) return false;
    // From the bar's middle of its short side: the release point may lie outside the bar.
    RECT c{};
    GetClientRect(hwnd, &c);
    const int x = c.right / 2, y = c.bottom / 2;
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    // In a bar 6 wide, by = 40 gives a press at 3 and a release at 43, which splitterProc turns
    // back into 40. The messages are posted, so true can come back before the parent hears of the
    // move.
    const int toX = s->vertical ? x + by : x, toY = s->vertical ? y : y + by;
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(static_cast<short>(toX)),
                                                   static_cast<WORD>(static_cast<short>(toY))));
    return true;
}

}   // namespace plat::ui::detail

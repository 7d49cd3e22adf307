// The status bar: parts with their texts along the bottom of the parent.
#include "platform/ui/ControlsInternal.h"

#include <algorithm>

namespace plat::ui::detail {

namespace {

// To the bottom of the parent's client area, as wide as it.
void placeAtBottom(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    RECT c;
    if (!parent || !GetClientRect(parent, &c)) return;
    int height = metrics::kStatusBarHeight;
    // In a parent lower than the bar the difference is negative; the top then stays at 0 and the
    // bar's lower part is cut off.
    MoveWindow(hwnd, 0, std::max<LONG>(0, c.bottom - height), c.right, height, TRUE);
}

}   // namespace

// Parts and texts are kept side by side under the same index; the simple text lives apart, so
// switching SB_SIMPLE on and off loses neither.
LRESULT statusBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<StatusBarState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE: attachState<StatusBarState>(hwnd); return TRUE;
    case WM_CREATE: placeAtBottom(hwnd); return 0;
    case WM_SIZE:
        // The parent passes its own size on: the bar follows the parent, not the message.
        placeAtBottom(hwnd);
        return 0;
    case SB_SETPARTS: {
        int count = static_cast<int>(wp);
        const int* edges = reinterpret_cast<const int*>(lp);
        if (count < 1 || count > 256 || !edges) return FALSE;
        s->parts.assign(edges, edges + count);
        // Texts of parts that remain survive a new layout: going from 2 parts to 3 keeps both and
        // adds an empty one, going back drops the third.
        s->texts.resize(static_cast<size_t>(count));
        changed(hwnd);
        return TRUE;
    }
    case SB_GETPARTS: {
        int n = static_cast<int>(s->parts.size());
        // A null lp asks for the number of parts alone. Otherwise at most wp edges are written,
        // while the reply is still the full count.
        if (auto* out = reinterpret_cast<int*>(lp))
            for (int k = 0; k < std::min(n, static_cast<int>(wp)); ++k) out[k] = s->parts[static_cast<size_t>(k)];
        return n;
    }
    case SB_SETTEXTW: {
        // Only the low byte names the part; higher bits are ignored, so 0x0102 means part 2.
        int part = static_cast<int>(wp & 0xFF);
        if (part == SB_SIMPLEID) {
            s->simpleText = textArg(lp);
        } else {
            if (part >= static_cast<int>(s->texts.size())) return FALSE;
            s->texts[static_cast<size_t>(part)] = textArg(lp);
        }
        changed(hwnd);
        return TRUE;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
        int part = static_cast<int>(wp & 0xFF);
        if (part >= static_cast<int>(s->texts.size())) return 0;
        const std::u16string& t = s->texts[static_cast<size_t>(part)];
        if (msg == SB_GETTEXTW) return copyUnbounded(t, lp);
        return static_cast<LRESULT>(t.size());
    }
    case SB_SIMPLE:
        s->simple = wp != 0;
        changed(hwnd);
        return 0;
    case SB_ISSIMPLE: return s->simple;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}   // namespace plat::ui::detail

// The tool bar: picture buttons and separators in a row along the top of the parent.
#include "platform/ui/ControlsInternal.h"

#include <algorithm>

namespace plat::ui::detail {

namespace {

// Keeps a row of buttons and separators and sends the parent WM_COMMAND when a button is clicked.
// layOut gives each entry the rectangle that buttonAt reads for pointer messages, so it has to run
// after buttons are added. A click spans two messages with TBSTATE_PRESSED as the memory between
// them, and toolButtonClick takes the same road by posting both. The bar is fitted to the parent's
// width on creation, WM_SIZE and TB_AUTOSIZE.
void placeAtTop(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    RECT c;
    if (!parent || !GetClientRect(parent, &c)) return;
    MoveWindow(hwnd, 0, 0, c.right, metrics::kToolBarHeight, TRUE);
}

// The buttons side by side from the left edge, hidden ones taking no room.
void layOut(ToolBarState& s)
{
    int left = 0;
    const int top = (metrics::kToolBarHeight - metrics::kToolButtonHeight) / 2;
    for (ToolButton& b : s.buttons) {
        int width = 0;
        // A separator's image field is its width: 12 makes a gap of 12 pixels, 0 takes the
        // standard width. A hidden entry keeps width 0, so the next one starts at the same left.
        if (!(b.state & TBSTATE_HIDDEN))
            width = (b.style & BTNS_SEP) ? (b.image > 0 ? b.image : metrics::kToolSeparatorWidth)
                                         : metrics::kToolButtonWidth;
        b.rect = RECT{left, top, left + width, top + metrics::kToolButtonHeight};
        left += width;
    }
}

// Separators are passed over, so one whose id equals a button's does not hide that button. With a
// repeated id the first button is found; -1 means none.
int indexOf(const ToolBarState& s, int id)
{
    for (size_t k = 0; k < s.buttons.size(); ++k)
        if (!(s.buttons[k].style & BTNS_SEP) && s.buttons[k].id == id) return static_cast<int>(k);
    return -1;
}

int buttonAt(const ToolBarState& s, POINT p)
{
    for (size_t k = 0; k < s.buttons.size(); ++k) {
        const ToolButton& b = s.buttons[k];
        // Right and bottom edges are outside, so neighbours never share a pixel: with buttons at 0
        // to 24 and 24 to 48, x = 24 hits the second.
        if (!(b.style & BTNS_SEP) && !(b.state & TBSTATE_HIDDEN) && p.x >= b.rect.left && p.x < b.rect.right &&
            p.y >= b.rect.top && p.y < b.rect.bottom)
            return static_cast<int>(k);
    }
    return -1;
}

POINT pointOf(LPARAM lp)
{
    // Signed, since a release left of or above the bar has negative coordinates.
    return POINT{static_cast<short>(LOWORD(static_cast<DWORD>(lp))), static_cast<short>(HIWORD(static_cast<DWORD>(lp)))};
}

}   // namespace

LRESULT toolBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<ToolBarState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE: attachState<ToolBarState>(hwnd); return TRUE;
    case WM_CREATE: placeAtTop(hwnd); return 0;
    case WM_SIZE:
    case TB_AUTOSIZE:
        placeAtTop(hwnd);
        return 0;
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_SETIMAGELIST: {
        HIMAGELIST old = s->images;
        s->images = reinterpret_cast<HIMAGELIST>(lp);
        changed(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->images);
    case TB_ADDBUTTONSW: {
        const auto* in = reinterpret_cast<const TBBUTTON*>(lp);
        // Checked before the loop, so a refused call adds no button at all.
        if (!in || wp > 1024) return FALSE;
        for (WPARAM k = 0; k < wp; ++k) {
            ToolButton b;
            b.image = in[k].iBitmap;
            b.id = in[k].idCommand;
            b.state = in[k].fsState;
            b.style = in[k].fsStyle;
            s->buttons.push_back(b);
        }
        layOut(*s);
        changed(hwnd);
        return TRUE;
    }
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(s->buttons.size());
    case TB_COMMANDTOINDEX: return indexOf(*s, static_cast<int>(wp));
    case TB_GETBUTTON: {
        auto* out = reinterpret_cast<TBBUTTON*>(lp);
        // wp is an index here, not an id; TB_COMMANDTOINDEX turns one into the other.
        if (wp >= s->buttons.size() || !out) return FALSE;
        const ToolButton& b = s->buttons[wp];
        *out = TBBUTTON{};
        out->iBitmap = b.image;
        out->idCommand = b.id;
        out->fsState = b.state;
        out->fsStyle = b.style;
        return TRUE;
    }
    case TB_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lp);
        if (wp >= s->buttons.size() || !out) return FALSE;
        *out = s->buttons[wp].rect;
        return TRUE;
    }
    case TB_ENABLEBUTTON: {
        int k = indexOf(*s, static_cast<int>(wp));
        if (k < 0) return FALSE;
        BYTE& state = s->buttons[static_cast<size_t>(k)].state;
        const BYTE before = state;
        state = LOWORD(static_cast<DWORD>(lp)) ? (state | TBSTATE_ENABLED) : (state & ~TBSTATE_ENABLED);
        if (state != before) changed(hwnd);
        return TRUE;
    }
    case TB_ISBUTTONENABLED: {
        int k = indexOf(*s, static_cast<int>(wp));
        return k >= 0 && (s->buttons[static_cast<size_t>(k)].state & TBSTATE_ENABLED) ? TRUE : FALSE;
    }
    case WM_LBUTTONDOWN: {
        int k = buttonAt(*s, pointOf(lp));
        if (k < 0 || !(s->buttons[static_cast<size_t>(k)].state & TBSTATE_ENABLED)) return 0;
        s->buttons[static_cast<size_t>(k)].state |= TBSTATE_PRESSED;
        changed(hwnd);
        return 0;
    }
    case WM_LBUTTONUP: {
        // A click is a press and a release on the same enabled button.
        int pressed = -1;
        // Goes through all buttons and clears the mark before any return below, so none stays
        // pressed when the release lands elsewhere.
        for (size_t k = 0; k < s->buttons.size(); ++k)
            if (s->buttons[k].state & TBSTATE_PRESSED) {
                s->buttons[k].state &= ~TBSTATE_PRESSED;
                pressed = static_cast<int>(k);
            }
        if (pressed < 0) return 0;
        changed(hwnd);
        if (buttonAt(*s, pointOf(lp)) != pressed) return 0;
        const ToolButton& b = s->buttons[static_cast<size_t>(pressed)];
        // The button may have been disabled between press and release.
        if (!(b.state & TBSTATE_ENABLED)) return 0;
        HWND parent = GetParent(hwnd);
        if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(b.id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Checks first what the pointer would need, a shown and enabled button, then posts press and
// release at its centre. toolBarProc handles them later, so true does not mean that the parent has
// already had WM_COMMAND.
bool toolButtonClick(HWND hwnd, int id)
{
    auto* s = toolBarState(hwnd);
    if (!s) return false;
    int k = indexOf(*s, id);
    if (k < 0) return false;
    const ToolButton& b = s->buttons[static_cast<size_t>(k)];
    if (!(b.state & TBSTATE_ENABLED) || (b.state & TBSTATE_HIDDEN)) return false;
    const LPARAM at = MAKELPARAM((b.rect.left + b.rect.right) / 2, (b.rect.top + b.rect.bottom) / 2);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    return true;
}

}   // namespace plat::ui::detail

// The button: push buttons, check boxes, radio buttons and group boxes.
#include "platform/ui/ControlsInternal.h"

namespace plat::ui::detail {

namespace {

// Holds a button's check mark, pushed state and image, and turns mouse messages into clicks. A
// press takes the focus and sets the pushed flag, and the release clears it and runs the click,
// which updates the check mark by button type and then sends BN_CLICKED. BM_CLICK takes the same
// path, while BM_SETCHECK changes the mark without notifying the parent.
void buttonClicked(HWND hwnd)
{
    auto* s = stateAs<ButtonState>(hwnd);
    if (!s || !IsWindowEnabled(hwnd)) return;
    DWORD type = styleOf(hwnd) & BS_TYPEMASK;
    if (type == BS_GROUPBOX) return;
    if (type == BS_AUTOCHECKBOX) {
        s->check = s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        changed(hwnd);
    } else if (type == BS_AUTO3STATE) {
        // Cycles unchecked (0), checked (1), indeterminate (2) and back: (2 + 1) % 3 is 0.
        s->check = (s->check + 1) % 3;
        changed(hwnd);
    } else if (type == BS_AUTORADIOBUTTON) {
        // The rest of the group is cleared by BM_SETCHECK, which sends no BN_CLICKED, so the
        // parent hears from the clicked button alone.
        for (HWND other : radioGroup(hwnd))
            if (other != hwnd) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
        if (s->check != BST_CHECKED) {
            s->check = BST_CHECKED;
            changed(hwnd);
        }
    }
    // Sent last, so a handler that asks for the check state gets the new one. Types that are not
    // automatic arrive here with their mark unchanged, and an already checked radio button still
    // reports the click.
    notifyCommand(hwnd, BN_CLICKED);
}

}   // namespace

LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<ButtonState>(hwnd);
    switch (msg) {
    case WM_NCCREATE: attachState<ButtonState>(hwnd); return TRUE;
    case BM_GETCHECK: return s ? s->check : 0;
    case BM_SETCHECK: {
        DWORD type = styleOf(hwnd) & BS_TYPEMASK;
        if (!s || type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX ||
            type == BS_OWNERDRAW)
            return 0;
        int v = static_cast<int>(wp);
        // A two-state button cannot show the third state, so 2 is stored as 1.
        if (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) v = BST_CHECKED;
        if (s->check != v) {
            s->check = v;
            changed(hwnd);
        }
        return 0;
    }
    case BM_GETSTATE:
        return s ? (s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0)) : 0;
    case BM_SETSTATE:
        if (s && s->pushed != (wp != 0)) {
            s->pushed = wp != 0;
            changed(hwnd);
        }
        return 0;
    case BM_SETSTYLE:
        // The button type lives in the low word; the high word holds the general window styles and
        // is kept.
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((styleOf(hwnd) & 0xFFFF0000u) | LOWORD(wp)));
        return 0;
    case BM_SETIMAGE: {
        if (!s) return 0;
        // The former handle goes back to the caller; the control does not free it.
        HANDLE old = s->image;
        s->image = reinterpret_cast<HANDLE>(lp);
        changed(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return s ? reinterpret_cast<LRESULT>(s->image) : 0;
    case BM_CLICK:
        SendMessageW(hwnd, WM_LBUTTONDOWN, 0, 0);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case WM_LBUTTONDOWN:
        if (!s || !IsWindowEnabled(hwnd) || (styleOf(hwnd) & BS_TYPEMASK) == BS_GROUPBOX) return 0;
        SetFocus(hwnd);
        s->pushed = true;
        changed(hwnd);
        return 0;
    case WM_LBUTTONUP:
        // A release without an earlier press is no click. The flag is cleared before the click
        // runs, so handlers find the button already up.
        if (s && s->pushed) {
            s->pushed = false;
            changed(hwnd);
            buttonClicked(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        if (styleOf(hwnd) & BS_NOTIFY) notifyCommand(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (styleOf(hwnd) & BS_NOTIFY) notifyCommand(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        if ((styleOf(hwnd) & BS_TYPEMASK) == BS_OWNERDRAW) {
            ownerDraw(hwnd, ODT_BUTTON, 0, 0, (s && s->pushed) ? ODS_SELECTED : 0);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}   // namespace plat::ui::detail

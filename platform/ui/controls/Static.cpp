// The static control: text, pictures, owner-drawn frames.
#include "platform/ui/ControlsInternal.h"

namespace plat::ui::detail {

// Stores a picture handle, turns clicks into STN_CLICKED where SS_NOTIFY asks for it, and hands
// SS_OWNERDRAW painting to ownerDraw, leaving other painting to DefWindowProcW.
LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<StaticState>(hwnd);
    switch (msg) {
    case WM_NCCREATE: attachState<StaticState>(hwnd); return TRUE;
    case STM_SETIMAGE:
    case STM_SETICON: {
        if (!s) return 0;
        // The earlier handle goes back to the caller and is not destroyed here.
        HANDLE old = s->image;
        s->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? static_cast<LPARAM>(wp) : lp);
        changed(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON: return s ? reinterpret_cast<LRESULT>(s->image) : 0;
    case WM_LBUTTONUP:
        if ((styleOf(hwnd) & SS_NOTIFY) && IsWindowEnabled(hwnd)) notifyCommand(hwnd, STN_CLICKED);
        return 0;
    case WM_PAINT:
        // The type is a number within the masked bits, not a flag, so it is compared whole.
        if ((styleOf(hwnd) & SS_TYPEMASK) == SS_OWNERDRAW) {
            ownerDraw(hwnd, ODT_STATIC, 0, 0, 0);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}   // namespace plat::ui::detail

// The animation control: what it plays and whether it plays.
#include "platform/ui/ControlsInternal.h"

namespace plat::ui::detail {

// Keeps which clip an animation window has been given and whether it is playing; no frame is
// decoded or timed here. ACM_OPENW sets the source, then ACM_PLAY and ACM_STOP turn the playing
// flag on and off and report it to the parent.
LRESULT animateProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<AnimationState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE: attachState<AnimationState>(hwnd); return TRUE;
    case ACM_OPENW:
        // Stopping through the message lets the parent get ACN_STOP for the old clip before its
        // source is replaced.
        if (s->playing) SendMessageW(hwnd, ACM_STOP, 0, 0);
        s->module = reinterpret_cast<HINSTANCE>(wp);
        if (lp == 0) {
            s->open = false;
            s->resource = 0;
            s->file.clear();
        } else if (static_cast<std::uintptr_t>(lp) < 0x10000) {
            // A value below 0x10000 is a resource id, not a string pointer: 130 is stored as
            // resource 130 and must not be read as text.
            s->open = true;
            s->resource = static_cast<std::uintptr_t>(lp);
        } else {
            s->open = true;
            s->resource = 0;
            s->file = textArg(lp);
        }
        changed(hwnd);
        // The repeat count -1 means play without end.
        if (s->open && (styleOf(hwnd) & ACS_AUTOPLAY))
            SendMessageW(hwnd, ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF));
        return TRUE;
    case ACM_PLAY:
        if (!s->open) return FALSE;
        s->playing = true;
        s->repeat = static_cast<int>(static_cast<INT_PTR>(wp));
        changed(hwnd);
        notifyCommand(hwnd, ACN_START);
        return TRUE;
    case ACM_STOP:
        // Stopping an idle control succeeds but sends no second ACN_STOP.
        if (s->playing) {
            s->playing = false;
            changed(hwnd);
            notifyCommand(hwnd, ACN_STOP);
        }
        return TRUE;
    case ACM_ISPLAYING: return s->playing;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}   // namespace plat::ui::detail

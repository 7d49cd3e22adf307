// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL): a range, a page and a position per bar that
// the program sets (SetScrollInfo) and reads (GetScrollInfo); a person's scrolling arrives as
// WM_HSCROLL / WM_VSCROLL (plat::ui::user::scrollWindow), and the program moves the position.
#pragma once

#include "platform/ui/CommCtrl.h"
#include "platform/window/Window.h"

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr UINT SIF_RANGE = 0x1;
constexpr UINT SIF_PAGE = 0x2;
constexpr UINT SIF_POS = 0x4;
constexpr UINT SIF_DISABLENOSCROLL = 0x8;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;

// The position after the change; the position is kept within nMin .. nMax - nPage + 1. 0 for a
// window without that bar's style.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int GetScrollPos(HWND hwnd, int bar);

namespace plat::ui {
struct ScrollBarState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    // Whether the bar is shown: the range is larger than the page.
    bool shown() const { return max - min + 1 > static_cast<int>(page) && max > min; }
};
// The bar of a window with its style; null otherwise.
const ScrollBarState* scrollBarState(HWND hwnd, int bar);
}   // namespace plat::ui

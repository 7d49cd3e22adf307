// Between the control procedures (one file per control kind in controls/), the control registry
// and the person's actions; not part of the public face.
#pragma once

#include "platform/ui/ControlState.h"
#include "platform/window/Window.h"

#include <string>
#include <string_view>

namespace plat::ui::detail {

LRESULT notifyCommand(HWND control, WORD code);
LRESULT notifyParent(HWND control, NMHDR* hdr, UINT code);
void changed(HWND hwnd);

// The actions behind UserInput.h, with the notifications a person's input causes.
bool comboChoose(HWND hwnd, int index);
bool listBoxChoose(HWND hwnd, int index);
bool listViewSetState(HWND hwnd, int item, UINT state, UINT mask);
bool treeSelect(HWND hwnd, HTREEITEM item, UINT action);
bool treeExpandByUser(HWND hwnd, HTREEITEM item, bool expand);
bool ipTypeField(HWND hwnd, int field, std::u16string_view text);
bool sliderDrag(HWND hwnd, int pos);
bool upDownSpin(HWND hwnd, int delta);
bool tabChoose(HWND hwnd, int index);
bool datePick(HWND hwnd, const SYSTEMTIME& time, bool none);
bool calendarPick(HWND hwnd, const SYSTEMTIME& first, const SYSTEMTIME& last);
bool toolButtonClick(HWND hwnd, int id);
bool splitterDrag(HWND hwnd, int by);

// The window procedures of the standard control classes.
LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT editProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT comboProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT listBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT listViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT treeViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT ipProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT progressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT sliderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT upDownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT tabProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT dateProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT animateProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT statusBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT monthCalProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT toolBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT splitterProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// What the procedures share.
DWORD styleOf(HWND hwnd);
// The item views tell their parent of focus changes by WM_NOTIFY rather than WM_COMMAND.
LRESULT notifyFocus(HWND hwnd, UINT msg);
int textLength(HWND hwnd);
// Copies at most max - 1 characters and a terminator; the count copied.
LRESULT copyOut(const std::u16string& text, WPARAM max, LPARAM buffer);
// Copies without a size, as CB_GETLBTEXT and LB_GETTEXT do: the caller sized the buffer.
LRESULT copyUnbounded(const std::u16string& text, LPARAM buffer);
// The text an LPARAM points to; empty for null.
std::u16string textArg(LPARAM l);
// Owner-drawn controls: WM_DRAWITEM to the parent with a device context on the control's surface.
void ownerDraw(HWND hwnd, UINT ctlType, UINT itemId, ULONG_PTR data, UINT state);

template <typename T> T* stateAs(HWND hwnd) { return static_cast<T*>(plat::win::controlState(hwnd)); }

template <typename T> void attachState(HWND hwnd)
{
    plat::win::setControlState(hwnd, new T, [](void* p) { delete static_cast<T*>(p); });
}

// The list and tree views share the custom-draw stages; only their items differ.
template <typename CustomDraw>
CustomDraw itemPrePaint(HDC dc, const RECT& rc, DWORD_PTR spec, bool selected, LPARAM param)
{
    CustomDraw item{};
    item.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    item.nmcd.hdc = dc;
    item.nmcd.rc = rc;
    item.nmcd.dwItemSpec = spec;
    item.nmcd.uItemState = selected ? CDIS_SELECTED : 0;
    item.nmcd.lItemlParam = param;
    item.clrText = CLR_DEFAULT;
    item.clrTextBk = CLR_DEFAULT;
    return item;
}

template <typename CustomDraw, typename DrawItems> void customDrawPaint(HWND hwnd, DrawItems drawItems)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    CustomDraw cd{};
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = ps.rcPaint;
    LRESULT r = notifyParent(hwnd, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    if (r & CDRF_NOTIFYITEMDRAW) drawItems(dc, ps.rcPaint);
    if (r & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        notifyParent(hwnd, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    }
    EndPaint(hwnd, &ps);
}

}   // namespace plat::ui::detail

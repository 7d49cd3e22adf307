// The date and time picker.
#include "platform/ui/ControlsInternal.h"

#include "platform/base/WallClock.h"

#include "platform/base/Strings.h"

#include <cstdio>
#include <ctime>

namespace plat::ui::detail {

namespace {

// Keeps a date and time, or the choice of none, and mirrors it as the window's text. Both ways of
// changing the value, DTM_SETSYSTEMTIME from the program and datePick for the user, store it first
// and then rebuild the text. Only datePick tells the parent.
void dateSyncText(HWND hwnd, const DateTimeState* s)
{
    char buf[32] = "";
    if (!s->none) {
        // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the whole mask
        // is compared; otherwise an up-down date would show as a time. Nine hours, five minutes,
        // seven seconds gives 09:05:07.
        if ((styleOf(hwnd) & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
            std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", s->time.wHour, s->time.wMinute, s->time.wSecond);
        else
            std::snprintf(buf, sizeof buf, "%04u/%02u/%02u", s->time.wYear, s->time.wMonth, s->time.wDay);
    }
    plat::win::setStoredText(hwnd, plat::toUtf16(buf));
    changed(hwnd);
}

}   // namespace

LRESULT dateProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<DateTimeState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE: {
        attachState<DateTimeState>(hwnd);
        // The pointer read at the top is null during this message, so the state just attached is
        // fetched anew.
        auto* st = stateAs<DateTimeState>(hwnd);
        GetLocalTime(&st->time);
        return TRUE;
    }
    // The first text is built here because WM_CREATE follows WM_NCCREATE, when the state and its
    // starting time exist.
    case WM_CREATE: dateSyncText(hwnd, s); return 0;
    case DTM_GETSYSTEMTIME:
        if (s->none) return GDT_NONE;
        if (lp) *reinterpret_cast<SYSTEMTIME*>(lp) = s->time;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME:
        if (static_cast<LRESULT>(wp) == GDT_NONE) {
            // Without DTS_SHOWNONE an empty value is refused and the old one stays.
            if (!(styleOf(hwnd) & DTS_SHOWNONE)) return FALSE;
            s->none = true;
        } else {
            if (!lp) return FALSE;
            s->time = *reinterpret_cast<const SYSTEMTIME*>(lp);
            s->none = false;
        }
        dateSyncText(hwnd, s);
        return TRUE;
    case DTM_SETRANGE: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lp);
        // The array holds the minimum first and the maximum second. Each call replaces both
        // bounds: passing GDTR_MAX alone drops an earlier minimum.
        s->hasMin = (wp & GDTR_MIN) && st;
        s->hasMax = (wp & GDTR_MAX) && st;
        if (s->hasMin) s->min = st[0];
        if (s->hasMax) s->max = st[1];
        return TRUE;
    }
    case DTM_GETRANGE: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
        if (st) {
            // Only bounds that are set get written, so the caller must check the returned flags
            // before reading either entry.
            if (s->hasMin) st[0] = s->min;
            if (s->hasMax) st[1] = s->max;
        }
        return (s->hasMin ? GDTR_MIN : 0) | (s->hasMax ? GDTR_MAX : 0);
    }
    case DTM_SETFORMATW:
        s->format = textArg(lp);
        changed(hwnd);
        return TRUE;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool datePick(HWND hwnd, const SYSTEMTIME& time, bool none)
{
    auto* s = dateTimeState(hwnd);
    if (!s) return false;
    if (none && !(styleOf(hwnd) & DTS_SHOWNONE)) return false;
    s->none = none;
    if (!none) s->time = time;
    dateSyncText(hwnd, s);
    NMDATETIMECHANGE nm{};
    nm.dwFlags = none ? static_cast<DWORD>(GDT_NONE) : static_cast<DWORD>(GDT_VALID);
    // When none was picked this still carries the last kept time, so a handler must go by dwFlags.
    nm.st = s->time;
    notifyParent(hwnd, &nm.nmhdr, DTN_DATETIMECHANGE);
    return true;
}

}   // namespace plat::ui::detail

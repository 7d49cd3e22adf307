// The month calendar: a selected day or range of days, today, and the largest range it takes.
#include "platform/ui/ControlsInternal.h"

#include <ctime>

namespace plat::ui {

namespace {
// Keeps a calendar's selection as a first and a last day, plus today, as bare dates without time
// of day. Messages to monthCalProc and picks through calendarPick both go through select, which
// checks a range, puts it in order and stores it, so first never lies after last. A selection set
// by message sends no notification, while calendarPick notifies the parent twice. Day arithmetic
// uses timegm, which reads the date as UTC, so each day has 86400 seconds and no daylight change
// shifts a count.
long dayNumber(const SYSTEMTIME& t)
{
    std::tm tm{};
    tm.tm_year = t.wYear - 1900;
    tm.tm_mon = t.wMonth - 1;
    tm.tm_mday = t.wDay;
    return static_cast<long>(timegm(&tm) / 86400);
}
}   // namespace

// Negative when b is the earlier day. 28 February to 1 March 2024 gives 2, because of the leap
// day.
long daysBetween(const SYSTEMTIME& a, const SYSTEMTIME& b) { return dayNumber(b) - dayNumber(a); }

}   // namespace plat::ui

namespace plat::ui::detail {

namespace {

bool validDay(const SYSTEMTIME& t)
{
    // The month is checked before it serves as an index into kDays. 1900 divides by 100 but not by
    // 400, so its February ends on the 28th, while that of 2000 has 29 days.
    if (t.wYear < 1601 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
    return t.wDay <= kDays[t.wMonth - 1] + (t.wMonth == 2 && leap ? 1 : 0);
}

SYSTEMTIME dayOf(const SYSTEMTIME& t)
{
    SYSTEMTIME d{};
    d.wYear = t.wYear;
    d.wMonth = t.wMonth;
    d.wDay = t.wDay;
    std::tm tm{};
    tm.tm_year = t.wYear - 1900;
    tm.tm_mon = t.wMonth - 1;
    tm.tm_mday = t.wDay;
    std::time_t s = timegm(&tm);
    std::tm back{};
    gmtime_r(&s, &back);
    // The weekday is worked out from the date, whatever the caller's own field said. Both
    // structures count from Sunday as 0, so Thursday 29 February 2024 gives 4.
    d.wDayOfWeek = static_cast<WORD>(back.tm_wday);
    return d;
}

// Sets the selection when it is a range the calendar takes.
bool select(HWND hwnd, MonthCalendarState* s, SYSTEMTIME first, SYSTEMTIME last)
{
    if (!validDay(first) || !validDay(last)) return false;
    // A range given backwards is turned round before counting: 10 March to 3 March becomes 3 to 10
    // March, 8 days with both ends included.
    if (daysBetween(first, last) < 0) std::swap(first, last);
    const bool multi = styleOf(hwnd) & MCS_MULTISELECT;
    const long count = daysBetween(first, last) + 1;
    if ((!multi && count != 1) || count > s->maxSelCount) return false;
    s->first = dayOf(first);
    s->last = dayOf(last);
    changed(hwnd);
    return true;
}

}   // namespace

LRESULT monthCalProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = stateAs<MonthCalendarState>(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE: {
        attachState<MonthCalendarState>(hwnd);
        auto* st = stateAs<MonthCalendarState>(hwnd);
        SYSTEMTIME now{};
        GetLocalTime(&now);
        st->today = st->first = st->last = dayOf(now);
        return TRUE;
    }
    case MCM_GETCURSEL:
        if (lp) *reinterpret_cast<SYSTEMTIME*>(lp) = s->first;
        return lp ? TRUE : FALSE;
    case MCM_SETCURSEL:
        if (!lp || (styleOf(hwnd) & MCS_MULTISELECT)) return FALSE;
        return select(hwnd, s, *reinterpret_cast<const SYSTEMTIME*>(lp), *reinterpret_cast<const SYSTEMTIME*>(lp));
    case MCM_GETMAXSELCOUNT: return s->maxSelCount;
    case MCM_SETMAXSELCOUNT:
        if (!(styleOf(hwnd) & MCS_MULTISELECT) || static_cast<int>(wp) < 1) return FALSE;
        // A selection already longer than the new limit stays; the limit is applied at the next
        // select.
        s->maxSelCount = static_cast<int>(wp);
        return TRUE;
    case MCM_GETSELRANGE:
        if (!lp || !(styleOf(hwnd) & MCS_MULTISELECT)) return FALSE;
        reinterpret_cast<SYSTEMTIME*>(lp)[0] = s->first;
        reinterpret_cast<SYSTEMTIME*>(lp)[1] = s->last;
        return TRUE;
    case MCM_SETSELRANGE: {
        if (!lp || !(styleOf(hwnd) & MCS_MULTISELECT)) return FALSE;
        const auto* r = reinterpret_cast<const SYSTEMTIME*>(lp);
        return select(hwnd, s, r[0], r[1]);
    }
    case MCM_GETTODAY:
        if (lp) *reinterpret_cast<SYSTEMTIME*>(lp) = s->today;
        return lp ? TRUE : FALSE;
    case MCM_SETTODAY:
        if (lp && validDay(*reinterpret_cast<const SYSTEMTIME*>(lp))) {
            s->today = dayOf(*reinterpret_cast<const SYSTEMTIME*>(lp));
            changed(hwnd);
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool calendarPick(HWND hwnd, const SYSTEMTIME& first, const SYSTEMTIME& last)
{
    auto* s = monthCalendarState(hwnd);
    if (!s || !select(hwnd, s, first, last)) return false;
    NMSELCHANGE nm{};
    nm.stSelStart = s->first;
    nm.stSelEnd = s->last;
    notifyParent(hwnd, &nm.nmhdr, MCN_SELCHANGE);
    // Filled again, since the parent's handler for the first notification may have set another
    // range.
    nm.stSelStart = s->first;
    nm.stSelEnd = s->last;
    notifyParent(hwnd, &nm.nmhdr, MCN_SELECT);
    return true;
}

}   // namespace plat::ui::detail

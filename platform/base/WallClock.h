// The wall clock: today's date and the time of day, in local time. A process can be fixed to one
// moment by POSSUITE_NOW ("YYYY-MM-DDTHH:MM:SS", a space also parts date and time; read once), a
// test by a ScopedLocalTime. Tick counts and waits go through Clock.h, never through this.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <string_view>

// A calendar date and time of day.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

void GetLocalTime(SYSTEMTIME* time);

namespace plat {

// "2026-03-14T09:30:15" (or with a space, or the date alone); nothing for anything else, or a day
// the month does not have.
std::optional<SYSTEMTIME> parseLocalTime(std::string_view text);

// While it lives, GetLocalTime answers this moment on every thread.
class ScopedLocalTime {
public:
    explicit ScopedLocalTime(const SYSTEMTIME& time);
    ~ScopedLocalTime();
    ScopedLocalTime(const ScopedLocalTime&) = delete;
    ScopedLocalTime& operator=(const ScopedLocalTime&) = delete;

private:
    std::optional<SYSTEMTIME> m_previous;
};

}   // namespace plat

#include "platform/base/WallClock.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace {

struct Fixed {
    std::mutex m;
    std::optional<SYSTEMTIME> time;
};

Fixed& fixed()
{
    static Fixed* f = new Fixed;
    return *f;
}

// POSSUITE_NOW, read once for the process.
const std::optional<SYSTEMTIME>& fromEnvironment()
{
    static const std::optional<SYSTEMTIME> t = [] {
        const char* v = std::getenv("POSSUITE_NOW");
        return v ? plat::parseLocalTime(v) : std::nullopt;
    }();
    return t;
}

int digits(std::string_view s, size_t at, size_t count)
{
    if (at + count > s.size()) return -1;
    int v = 0;
    for (size_t k = at; k < at + count; ++k) {
        if (s[k] < '0' || s[k] > '9') return -1;
        v = v * 10 + (s[k] - '0');
    }
    return v;
}

WORD dayOfWeek(int year, int month, int day)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    std::time_t t = timegm(&tm);
    std::tm back{};
    gmtime_r(&t, &back);
    return static_cast<WORD>(back.tm_wday);
}

}   // namespace

namespace plat {

std::optional<SYSTEMTIME> parseLocalTime(std::string_view s)
{
    if (s.size() != 10 && s.size() != 19) return std::nullopt;
    if (s[4] != '-' || s[7] != '-') return std::nullopt;
    int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    int h = 0, mi = 0, se = 0;
    if (s.size() == 19) {
        if ((s[10] != 'T' && s[10] != ' ') || s[13] != ':' || s[16] != ':') return std::nullopt;
        h = digits(s, 11, 2);
        mi = digits(s, 14, 2);
        se = digits(s, 17, 2);
    }
    if (y < 1601 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59)
        return std::nullopt;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
    return SYSTEMTIME{static_cast<WORD>(y), static_cast<WORD>(mo), dayOfWeek(y, mo, d), static_cast<WORD>(d),
                      static_cast<WORD>(h), static_cast<WORD>(mi), static_cast<WORD>(se), 0};
}

ScopedLocalTime::ScopedLocalTime(const SYSTEMTIME& time)
{
    std::lock_guard lk(fixed().m);
    m_previous = fixed().time;
    fixed().time = time;
}

ScopedLocalTime::~ScopedLocalTime()
{
    std::lock_guard lk(fixed().m);
    fixed().time = m_previous;
}

}   // namespace plat

void GetLocalTime(SYSTEMTIME* time)
{
    if (!time) return;
    {
        std::lock_guard lk(fixed().m);
        if (fixed().time) {
            *time = *fixed().time;
            return;
        }
    }
    if (const auto& env = fromEnvironment()) {
        *time = *env;
        return;
    }
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    *time = SYSTEMTIME{static_cast<WORD>(tm.tm_year + 1900), static_cast<WORD>(tm.tm_mon + 1),
                       static_cast<WORD>(tm.tm_wday),        static_cast<WORD>(tm.tm_mday),
                       static_cast<WORD>(tm.tm_hour),        static_cast<WORD>(tm.tm_min),
                       static_cast<WORD>(tm.tm_sec),         static_cast<WORD>(ts.tv_nsec / 1000000)};
}

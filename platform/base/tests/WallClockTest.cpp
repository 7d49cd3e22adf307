#include "platform/base/WallClock.h"

#include <gtest/gtest.h>

namespace {

TEST(WallClock, ParsesTheFixedMomentAndRefusesWhatIsNoDay)
{
    struct Row {
        const char* text;
        bool valid;
        WORD year = 0, month = 0, day = 0, hour = 0, minute = 0, weekday = 0;
    };
    const Row rows[] = {
        /* 0 */ {"2026-03-14T09:30:15", true, 2026, 3, 14, 9, 30, 6},
        /* 1 */ {"2026-03-14 23:59:59", true, 2026, 3, 14, 23, 59, 6},
        /* 2 */ {"2024-02-29", true, 2024, 2, 29, 0, 0, 4},
        /* 3 */ {"2025-02-29", false},
        /* 4 */ {"2026-13-01T00:00:00", false},
        /* 5 */ {"2026-03-14T24:00:00", false},
        /* 6 */ {"2026-3-14", false},
        /* 7 */ {"", false},
        /* 8 */ {"2026-03-14X09:30:15", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto t = plat::parseLocalTime(rows[i].text);
        ASSERT_EQ(t.has_value(), rows[i].valid) << "row " << i;
        if (!t) continue;
        EXPECT_EQ(t->wYear, rows[i].year) << "row " << i;
        EXPECT_EQ(t->wMonth, rows[i].month) << "row " << i;
        EXPECT_EQ(t->wDay, rows[i].day) << "row " << i;
        EXPECT_EQ(t->wHour, rows[i].hour) << "row " << i;
        EXPECT_EQ(t->wMinute, rows[i].minute) << "row " << i;
        EXPECT_EQ(t->wDayOfWeek, rows[i].weekday) << "row " << i;
    }
}

TEST(WallClock, ScopedMomentAnswersUntilItEndsAndNests)
{
    SYSTEMTIME before{};
    GetLocalTime(&before);
    {
        // Moments far from any day the test runs on, so that the clock's own answer after them
        // can be told apart.
        plat::ScopedLocalTime outer(*plat::parseLocalTime("1998-03-14T09:30:15"));
        {
            plat::ScopedLocalTime inner(*plat::parseLocalTime("1999-01-01"));
            SYSTEMTIME t{};
            GetLocalTime(&t);
            EXPECT_EQ(t.wYear, 1999);
        }
        SYSTEMTIME t{};
        GetLocalTime(&t);
        EXPECT_EQ(t.wYear, 1998);
        EXPECT_EQ(t.wMinute, 30);
    }
    SYSTEMTIME after{};
    GetLocalTime(&after);
    EXPECT_GE(after.wYear, before.wYear);
    EXPECT_GT(after.wYear, 1999);
}

}   // namespace

// The automatic certificate update record: reading the printer's texts, what a save writes, what
// counts as a change, the time texts, and whether a save switches the update on.
#include "pages/CertRenewPage/AutoCertUpdateSettings.h"
#include "pagekit/tests/PageViewFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace certrenewpage;
using Keys = std::map<std::string, std::string>;

const std::string kV = kValidityKey, kS = kTimeSelectKey, kT = kTimeKey;

TEST(AutoCertUpdateSettings, ReadingThePrintersTexts)
{
    struct Row {
        Keys held;
        int autoUpdate, timeSelect;
        const char* time;
        bool timeKnown;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {
            {{kV, "Enable"}, {kS, "Disable"}, {kT, "07:05"}}, 1, 0, "07:05", true, "the printer's words"},
        /* 1 */
        {{{kV, "enable"}, {kS, "ENABLE"}, {kT, "23:59"}},
         1,
         1,
         "23:59",
         true,
         "the words in any case (the page description reads \"enable\" as off)"},
        /* 2 */ {{{kV, "On"}, {kS, "Disabled"}}, -1, -1, "00:00", false, "other texts stay unknown"},
        /* 3 */ {{}, 0, 0, "00:00", false, "keys that cannot be read count as \"Disable\""},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        pvtest::MapParser parser;
        parser.values = r.held;
        const pagekit::JsonParserRef data(&parser);
        AutoCertUpdateSettings s;
        s.updateTime = "stale";
        LoadAutoCertUpdate(&data, s);
        EXPECT_EQ(s.autoUpdate, r.autoUpdate) << "row " << n << ": " << r.source;
        EXPECT_EQ(s.updateTimeSelect, r.timeSelect) << "row " << n;
        EXPECT_EQ(s.updateTime, r.time) << "row " << n;
        EXPECT_EQ(s.timeKnown, r.timeKnown) << "row " << n;
    }
    AutoCertUpdateSettings none;
    none.autoUpdate = 1;
    LoadAutoCertUpdate(nullptr, none);
    EXPECT_EQ(none, AutoCertUpdateSettings{}) << "no data: the initial record";
}

TEST(AutoCertUpdateSettings, WhatASaveWrites)
{
    auto record = [](int on, int select, const char* time) {
        AutoCertUpdateSettings s;
        s.autoUpdate = on;
        s.updateTimeSelect = select;
        if (time) {
            s.updateTime = time;
            s.timeKnown = true;
        }
        return s;
    };
    struct Row {
        AutoCertUpdateSettings record;
        const char* refused;   // a key whose write fails, or nullptr
        int result;
        Keys written;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {record(0, 1, "03:30"), nullptr, 1, {{kV, "Disable"}}, "off: only the switch"},
        /* 1 */
        {record(1, 0, "03:30"),
         nullptr,
         1,
         {{kV, "Enable"}, {kS, "Disable"}, {kT, "03:30"}},
         "on with the time unchecked: \"Disable\" and the last time"},
        /* 2 */
        {record(1, 1, FormatTime(7, 5).c_str()),
         nullptr,
         1,
         {{kV, "Enable"}, {kS, "Enable"}, {kT, "07:05"}},
         "hour 7, minute 5"},
        /* 3 */
        {record(1, 0, nullptr),
         nullptr,
         1,
         {{kV, "Enable"}, {kS, "Disable"}},
         "a time the printer did not report is not sent as 00:00"},
        /* 4 */ {record(-1, 1, "03:30"), nullptr, 1, {}, "an unknown switch is not written"},
        /* 5 */
        {record(1, -1, "03:30"), nullptr, 1, {{kV, "Enable"}, {kT, "03:30"}}, "an unknown choice of time"},
        /* 6 */ {record(1, 1, "03:30"), kValidityKey, -5000, {}, "a refused write ends the save"},
        /* 7 */
        {record(1, 1, "03:30"), kTimeSelectKey, -5000, {{kV, "Enable"}}, "the time follows its choice"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        std::vector<std::string> log;
        pvtest::KeyMapDeviceInfo info(log);
        if (r.refused) info.request.refused.insert(r.refused);
        EXPECT_EQ(StoreAutoCertUpdate(r.record, &info, 1), r.result) << "row " << n << ": " << r.source;
        EXPECT_EQ(info.request.values, r.written) << "row " << n << ": " << r.source;
        EXPECT_TRUE(info.held.values.empty()) << "row " << n << ": only the kind asked for";
    }
    EXPECT_EQ(StoreAutoCertUpdate(record(1, 1, "03:30"), nullptr, 1), -5000) << "no manager";
}

TEST(AutoCertUpdateSettings, ChangesTimesAndTheSwitchOn)
{
    AutoCertUpdateSettings off, on;
    on.autoUpdate = 1;
    AutoCertUpdateSettings offOtherTime = off;
    offOtherTime.updateTime = "12:00";
    offOtherTime.updateTimeSelect = 1;
    AutoCertUpdateSettings onOtherTime = on;
    onOtherTime.updateTime = "12:00";
    EXPECT_TRUE(IsModified(on, off));
    EXPECT_FALSE(IsModified(offOtherTime, off)) << "while off, the time is no change";
    EXPECT_TRUE(IsModified(onOtherTime, on));

    struct TimeRow {
        const char* text;
        int hour, minute;
    };
    const TimeRow times[] = {
        /* 0 */ {"23:59", 23, 59}, /* 1 */ {"7:5", 7, 5}, /* 2 */ {"0930", 0, 0},
        /* 3 */ {"30:75", 23, 59}, /* 4 */ {"", 0, 0},    /* 5 */ {"ab:cd", 0, 0},
    };
    for (const TimeRow& t : times) {
        int hour = -1, minute = -1;
        SplitTime(t.text, hour, minute);
        EXPECT_EQ(std::pair(hour, minute), std::pair(t.hour, t.minute)) << "row " << int(&t - times);
    }
    EXPECT_EQ(FormatTime(7, 5), "07:05");
    EXPECT_EQ(FormatTime(23, 59), "23:59");

    // Code 38: 1 only when the record switches the update on against the printer's value.
    EXPECT_EQ(SwitchesUpdateOn(on, 0), 1) << "off to on";
    EXPECT_EQ(SwitchesUpdateOn(on, -1), 1) << "unknown to on";
    EXPECT_EQ(SwitchesUpdateOn(on, 1), 0) << "it was on";
    EXPECT_EQ(SwitchesUpdateOn(off, 1), 0) << "on to off";
    EXPECT_EQ(SwitchesUpdateOn(off, 0), 0);
}

}   // namespace

// The setting tracker over this service's builder: the command ids it asks for, in order, from a
// fresh tracker, after a capture, for single changes, a station switch, sideways and unknown
// directions and a pending line start.
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrSetting.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using posprinterlegacy::CPtrCommonProperty;
using posprinterlegacy::CPtrCommonRcmd;
using posprinterlegacy::CPtrSetting;
using posshared::CStringEx;

// The store as the open leaves it, with the character set a test chooses (0: the store's).
struct TableStore : CPtrCommonProperty {
    TableStore() : CPtrCommonProperty(nullptr) { InitProperties(u""); }
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        if (id == 8002 && characterSet != 0) return characterSet;
        return CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    }
    LONG characterSet = 0;
};

// A builder whose every command is one byte, its id: the tracker's output reads as the ids in the
// order it put them together.
struct IdRcmd : CPtrCommonRcmd {
    using CPtrCommonRcmd::CPtrCommonRcmd;
    CStringEx GetCommand(LONG id, LONG, LONG, LONG, LONG, LONG, LONG) override
    {
        const BYTE b = static_cast<BYTE>(id);
        return CStringEx(&b, 1);
    }
};

struct Tracker {
    TableStore store;
    printerkit::CPtrBaseProperty* holder = &store;
    IdRcmd rcmd{&holder};
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    CPtrSetting setting{&holder, &rcmdHolder};

    // The output went out with the station's present settings; endsLine 0 leaves a line pending.
    void capture(LONG station, LONG rotation = 1, bool endsLine = true)
    {
        printerkit::PTR_DATA_INFO info;
        info.Station = station;
        info.Rotation = rotation;
        info.Control = endsLine ? printerkit::PtrControl::EndsLine : 0;
        info.Options = printerkit::PtrOption::Settings;
        setting.CaptureStationSetting(info);
    }
    std::vector<LONG> ask(LONG station, LONG rotation, LONG flag = 0)
    {
        return ids(setting.GetSettingCommands(station, rotation, flag));
    }
    static std::vector<LONG> ids(const CStringEx& bytes)
    {
        std::vector<LONG> out;
        for (BYTE b : bytes) out.push_back(b);
        return out;
    }
};

using Ids = std::vector<LONG>;
const Ids kFull = {51, 52, 25, 26, 98, 103, 36, 105, 96, 33, 40};

TEST(LegacySetting, RequestsByTheTrackersMemory)
{
    const struct {
        const char* what;
        std::function<void(Tracker&)> before;
        LONG station, rotation, flag;
        Ids ids;
    } cases[] = {
        {"fresh: every setting", [](Tracker&) {}, 0, 1, 0, kFull},
        {"after a capture nothing", [](Tracker& t) { t.capture(0); }, 0, 1, 0, {}},
        {"the character set alone",
         [](Tracker& t) {
             t.store.characterSet = 437;
             t.capture(0);
             t.store.characterSet = 850;
         },
         0, 1, 0, {103}},
        {"the line spacing: the setting station first",
         [](Tracker& t) {
             t.capture(0);
             t.store.SetPropertyNumber(8010, 40, 0, 1);
         },
         0, 1, 0, {52, 33}},
        {"upside down: the direction alone", [](Tracker& t) { t.capture(0); }, 0, 259, 0, {98}},
        {"a switch to the slip marks the receipt", [](Tracker& t) {
             t.capture(0);
             t.setting.SetCurrentStation(1);
         },
         0, 1, 0, kFull},
        {"a switch to the slip marks the journal", [](Tracker& t) {
             t.capture(2);
             t.capture(0);
             t.setting.SetCurrentStation(1);
         },
         2, 1, 0, kFull},
        {"sideways: no justification, margin or direction", [](Tracker&) {}, 0, 258, 0,
         {51, 52, 103, 36, 105, 96, 33, 40}},
        {"an unknown direction builds nothing", [](Tracker&) {}, 0, 2, 0, {}},
        {"a pending line start before a changed station",
         [](Tracker& t) {
             t.capture(2);
             t.capture(0, 1, false);
         },
         2, 1, 0, {111, 51, 52, 25, 26, 98, 103, 36, 105, 96, 33, 40}},
        {"a pending line start before a changed direction",
         [](Tracker& t) { t.capture(0, 1, false); }, 0, 259, 0, {111, 98}},
        {"a pending line start asked for", [](Tracker& t) { t.capture(0, 1, false); }, 0, 1, 1, {111}},
        {"no station: the line start alone", [](Tracker& t) { t.capture(0, 1, false); }, 3, 1, 1, {111}},
        {"no station, no line start asked", [](Tracker& t) { t.capture(0, 1, false); }, 3, 1, 0, {}},
    };
    for (const auto& c : cases) {
        Tracker t;
        c.before(t);
        EXPECT_EQ(t.ask(c.station, c.rotation, c.flag), c.ids) << c.what;
    }
}

// The record of what the printer holds: none before a capture (106), the station's values after;
// a switch makes it stale again.
TEST(LegacySetting, CurrentSettingAndLastStation)
{
    Tracker t;
    printerkit::SettingValues record;
    EXPECT_EQ(t.setting.GetCurrentSetting(&record), 106);
    EXPECT_EQ(t.setting.GetLastStation(), -2);
    t.store.SetPropertyNumber(8010, 30, 0, 1);
    t.capture(0);
    EXPECT_EQ(t.setting.GetCurrentSetting(&record), 0);
    EXPECT_EQ(record.Station, 0);
    EXPECT_EQ(record.LineSpacing, 30);
    EXPECT_EQ(t.setting.GetLastStation(), 0);
    t.setting.SetStationSetting(1, 257, 0, 437, 0, 0, 0, 24);
    EXPECT_EQ(t.setting.GetCurrentSetting(&record), 0);
    EXPECT_EQ(record.Station, 1);
    EXPECT_EQ(record.Rotation, 1) << "sideways is remembered as normal";
    t.setting.InvalidateAll();
    EXPECT_EQ(t.setting.GetCurrentSetting(&record), 106);
    // The values given instead of the properties: with the resend mark in full.
    EXPECT_EQ(Tracker::ids(t.setting.GetSettingCommandsFor(0, 1, 0, 437, 0, 0, 0, 30, 0)), kFull);
    EXPECT_TRUE(t.setting.GetSettingCommandsFor(0, 258, 0, 437, 0, 0, 0, 30, 0).empty()) << "upright only";
}

}   // namespace

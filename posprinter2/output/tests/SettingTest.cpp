// The second service's setting part over its own command builder: the full receipt sequence
// (no station commands, which this service's builder numbers as other commands), the changed
// commands only, sideways requests, the code-table rule and an unknown rotation.
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "posprinter2/output/CPtrSetting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/CommandRows.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <future>

namespace pid = printerkit::pid;

using posshared::CStringEx;
using namespace printerkit::testing;

namespace {

namespace stid = printerkit::stid;

// A receipt with every setting command: 180 dots per inch, twice the vertical motion units.
const std::vector<printerkit::testing::Value> kReceipt = {
    {stid::FunctionFlags, 0, 0x7},   {8529, 0, 1},                 {8515, 0, 1},
    {stid::Head, 0, 1},              {stid::DpiX, 0, 180},         {stid::DpiY, 0, 180},
    {stid::BasePitchX, 0, 180},      {stid::BasePitchY, 0, 360},   {8002, -1, 437},
    {pid::InternationalSet, -1, -1}, {pid::LineStartForm, -1, 1},  {8015, 0, 0},
    {8018, 0, 30},                   {stid::HalfLineHeight, 0, 0}, {stid::FontKind, 0, 0},
};

const Bytes kJustifyLeft = {0x1B, 0x61, 0x00};
const Bytes kNoMargin = {0x1D, 0x4C, 0x00, 0x00};
const Bytes kUpright = {0x1B, 0x7B, 0x00};
const Bytes kCode437 = {0x1C, 0x43, 0x00, 0x1C, 0x2E, 0x1B, 0x74, 0x00, 0x1B, 0x52, 0x00};
const Bytes kFontA = {0x1B, 0x21, 0x00};
const Bytes kFullHeight = {0x1D, 0x4D, 0x00};
const Bytes kQualityOff = {0x1B, 0x55, 0x00};
const Bytes kColour0 = {0x1B, 0x72, 0x00};
Bytes spacing(BYTE n) { return {0x1B, 0x33, n}; }

struct Fixture {
    TableProperty store{kReceipt};
    printerkit::CPtrBaseProperty* propertyHolder = &store;
    posprinter2::CPtrCommonRcmd rcmd{&propertyHolder};
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    posprinter2::CPtrSetting setting{&propertyHolder, &rcmdHolder};

    std::string build(LONG rotation, LONG force = 0) { return hex(setting.BuildSettingCommands(false, rotation, force)); }
    // The output went out with the receipt's present settings, line start allowed.
    void remember(LONG rotation)
    {
        printerkit::PTR_DATA_INFO info;
        info.Station = 0;
        info.Rotation = rotation;
        info.Options = printerkit::PtrOption::Settings;
        setting.RememberCurrentSettings(info);
    }
    std::string lineStart() { return hex(rcmd.GetCommand(93, 0, 1)); }
};

TEST(ServiceBSetting, FullSequenceFirstThenNothingOnceRemembered)
{
    Fixture f;
    EXPECT_EQ(f.build(1), hex(cat({kJustifyLeft, kNoMargin, kUpright, kCode437, kFontA, kFullHeight, kQualityOff,
                                   spacing(60), kColour0})))
        << "every setting, the spacing of 30 dots in vertical motion units";
    printerkit::SettingValues record;
    EXPECT_EQ(f.setting.GetRecordedSettings(&record), 106) << "nothing valid recorded yet";
    f.remember(1);
    EXPECT_EQ(f.setting.GetRecordedSettings(&record), 0);
    EXPECT_EQ(record.LineSpacing, 30);
    EXPECT_EQ(record.CharacterSet, 437);
    EXPECT_EQ(f.build(1), "") << "nothing changed";
    EXPECT_EQ(f.build(1, 1), f.lineStart()) << "forced line start alone";
    f.setting.InvalidateSettings();
    EXPECT_NE(f.build(1), "") << "invalid again: the full sequence";
}

TEST(ServiceBSetting, ChangedCommandsOnly)
{
    struct Case {
        std::vector<printerkit::testing::Value> change;
        LONG rotation;
        LONG force;
        Bytes want;
        bool withLineStart;
        const char* why;
    };
    const std::vector<Case> cases = {
        /* 0 */ {{{8018, 0, 40}}, 1, 0, spacing(80), false, "the spacing alone"},
        /* 1 */ {{{8018, 0, 40}}, 1, 1, spacing(80), true, "the spacing with a forced line start"},
        /* 2 */ {{{8015, 0, 1}}, 1, 0, {0x1B, 0x55, 0x01}, false, "letter quality alone"},
        /* 3 */ {{{stid::HalfLineHeight, 0, 1}}, 1, 0, {0x1D, 0x4D, 0x01}, false, "half height alone"},
        /* 4 */ {{}, 259, 0, {0x1B, 0x7B, 0x01}, true, "a new rotation counts as changed: line start in front"},
        /* 5 */ {{{8002, -1, 850}}, 1, 0, {0x1C, 0x43, 0x00, 0x1C, 0x2E, 0x1B, 0x74, 0x02, 0x1B, 0x52, 0x00}, false,
                 "the code page"},
        /* 6 */ {{}, 258, 0, {}, false, "sideways: no upside-down command, nothing else changed"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Fixture f;
        f.build(1);
        f.remember(1);
        for (const auto& v : c.change) f.store.set(v);
        const std::string want = c.withLineStart ? f.lineStart() + hex(c.want) : hex(c.want);
        EXPECT_EQ(f.build(c.rotation, c.force), want) << "case " << i << ": " << c.why;
    }
}

TEST(ServiceBSetting, SidewaysLeavesOutLayoutAndTakesHorizontalSpacing)
{
    Fixture f;
    EXPECT_EQ(f.build(258), hex(cat({kCode437, kFontA, kFullHeight, kQualityOff, spacing(30), kColour0})))
        << "no justification, margin or upside-down; 30 dots in horizontal units";
    EXPECT_EQ(hex(f.setting.BuildSettingsFromValues(0, 258, 437, 0, 0, 0, 30, 0)), "")
        << "explicit values take normal or upside-down printing only";
}

TEST(ServiceBSetting, ThaiCodeTableSentAgainWhenItChanges)
{
    Fixture f;
    f.store.set({8002, -1, 874});
    f.store.set({pid::TableChoice, -1, 21});
    f.build(1);
    f.remember(1);
    EXPECT_EQ(f.build(1), "") << "code page and table as sent";
    f.store.set({pid::TableChoice, -1, 23});
    EXPECT_EQ(f.build(1), hex({0x1C, 0x43, 0x00, 0x1C, 0x2E, 0x1B, 0x74, 0x17, 0x1B, 0x52, 0x00}))
        << "same code page, another table";
    EXPECT_EQ(f.build(1), "") << "the table sent is remembered";
}

TEST(ServiceBSetting, UnknownRotationBuildsNothingAndFreesTheLock)
{
    Fixture f;
    EXPECT_EQ(f.build(2), "");
    // Another thread gets the part: the lock was given back.
    auto other = std::async(std::launch::async, [&f] { return hex(f.setting.BuildSettingCommands(false, 1, 0)); });
    EXPECT_NE(other.get(), "");
}

}   // namespace

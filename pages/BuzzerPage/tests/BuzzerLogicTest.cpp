// The buzzer record on the printer's keys and as customize values: the key classes' words both
// ways, what a store writes for each choice of buzzer, how a load reads it back, when two records
// count as changed, and which customize values go out.
#include "pages/BuzzerPage/BuzzerKeys.h"
#include "pages/BuzzerPage/BuzzerLogic.h"

#include "pagekit/tests/MapParser.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace B = JSONKey::Setting::Buzzer;
using namespace buzzer;

// Checks the buzzer record against an in-memory MapParser, which stands in both for the printer
// that is read and for the request that is written. The first test covers the key classes alone;
// the others fill a record by enum index, pass it through load, store, compare or customize, and
// look at the result. A record from NewSettings has -1 in a field nobody set, and much of what is
// expected here rests on -1 meaning "not known, do not send". Each test builds its own records and
// parsers, so the tests can run in any order.
TEST(BuzzerKeys, WordsBothWaysAndPaths)
{
    // The key is held by pointer to its base, so that different key classes fit in one table and
    // are tested through the same virtual calls.
    struct Case {
        std::unique_ptr<JSONKey::ISetting> key;
        const char* path;
        const char* defaultText;
        std::vector<std::pair<int, const char*>> words;
    };
    const std::vector<std::pair<int, const char*>> patterns = {
        {0, "Default"}, {1, "PatternA"}, {2, "PatternB"}, {3, "PatternC"}, {4, "PatternD"}, {5, "PatternE"}};
    const std::vector<std::pair<int, const char*>> counts = {{0, "NotSound"}, {1, "OnlyOnce"}, {65535, "ContinueSounds"}};
    // A plain array rather than a vector with an initializer list, because the cases own their
    // keys through unique_ptr and cannot be copied.
    Case cases[] = {
        {std::make_unique<B::Select>(), "Setting/Buzzer/Select", "", {{0, "Invalid"}, {1, "Valid"}, {2, "InternalBuzzer"}}},
        {std::make_unique<B::ErrorPattern>(), "Setting/Buzzer/ErrorPattern", "", patterns},
        {std::make_unique<B::ErrorCount>(), "Setting/Buzzer/ErrorCount", "ContinueSounds", counts},
        {std::make_unique<B::PulseCommand2Pattern>(), "Setting/Buzzer/PulseCommand2Pattern", "PatternB", patterns},
        {std::make_unique<B::PaperEndPattern>(), "Setting/Buzzer/PaperEndPattern", "PatternC", patterns},
        {std::make_unique<B::PowerOnPattern>(), "Setting/Buzzer/PowerOnPattern", "PatternD", patterns},
        {std::make_unique<B::WaitPaperRemovalCount>(), "Setting/Buzzer/WaitPaperRemovalCount", "OnlyOnce", counts},
        {std::make_unique<B::BatteryCount>(), "Setting/Buzzer/BatteryCount", "ContinueSounds", counts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // One string serves all the calls for a key, so each call must replace what the one before
        // left in it.
        std::string text;
        c.key->GetKeyPath(text);
        EXPECT_EQ(text, c.path);
        c.key->GetDefaultText(text);
        EXPECT_EQ(text, c.defaultText);
        for (const auto& [value, word] : c.words) {
            c.key->ToText(value, text);
            EXPECT_EQ(text, word);
            EXPECT_EQ(c.key->FromText(word), value);
        }
        EXPECT_EQ(c.key->FromText("patterna"), -1) << "letter case counts";
        // 7 is in none of the word tables. The string still holds the last word at this point, so
        // the empty result shows that ToText clears its output for an unknown value.
        c.key->ToText(7, text);
        EXPECT_EQ(text, "");
    }
    std::string text;
    // The pins have free functions instead of key classes: 1 is "InternalBuzzer", 0 is "Drawer",
    // and an unknown word gives -1 as it does for the keys.
    B::PinToText(1, text);
    EXPECT_EQ(text, "InternalBuzzer");
    EXPECT_EQ(B::PinFromText("Drawer"), 0);
    EXPECT_EQ(B::PinFromText("Buzzer"), -1);
}

// The printer's data as devsim's RC-80T holds them before any change.
pvtest::MapParser printerData()
{
    pvtest::MapParser p;
    // "Twice" is no word of the count keys and AutoCutCount is absent on purpose; the load test
    // needs both cases. The parser is returned by value, so a test may change it freely.
    p.values = {{"PrinterSpec/Device/InternalBuzzer", "1"},
                {"Setting/Buzzer/Select", "Valid"},
                {"Setting/Buzzer/ErrorPattern", "PatternB"},
                {"Setting/Buzzer/ErrorCount", "ContinueSounds"},
                {"Setting/Buzzer/PaperEndCount", "Twice"},
                {"Setting/Buzzer/Drawer2Pin", "Drawer"},
                {"Setting/Buzzer/Drawer5Pin", "Drawer"}};
    return p;
}

TEST(BuzzerRecord, LoadReadsTheReadableKeys)
{
    pvtest::MapParser p = printerData();
    BuzzerSettings r = NewSettings();
    EXPECT_EQ(LoadBuzzerSettings(&p, r), 1);
    EXPECT_EQ(r[InternalPresent], 1);
    EXPECT_EQ(r[Select], 1);
    EXPECT_EQ(r[ErrorPattern], 2);
    EXPECT_EQ(r[ErrorCount], 65535);
    EXPECT_EQ(r[PaperEndCount], -1) << "a word outside the vocabulary";
    EXPECT_EQ(r[AutoCutCount], -1) << "a key the printer lacks leaves its field";
    EXPECT_EQ(r[Pin2], 0);
    // The internal buzzer on a pin is chosen whatever Select says; no readable Select with an
    // internal buzzer is the internal buzzer too.
    p.values["Setting/Buzzer/Drawer5Pin"] = "InternalBuzzer";
    // Select still says "Valid", which alone would load as 1; the word on pin 5 turns it into 2.
    LoadBuzzerSettings(&p, r);
    EXPECT_EQ(r[Select], 2);
    p.values["Setting/Buzzer/Drawer5Pin"] = "Drawer";
    p.values.erase("Setting/Buzzer/Select");
    LoadBuzzerSettings(&p, r);
    EXPECT_EQ(r[Select], 2);
    p.values.erase("PrinterSpec/Device/InternalBuzzer");
    // A fresh record, because r still has 2 in Select from the loads above and would hide a field
    // that was not set.
    BuzzerSettings none = NewSettings();
    LoadBuzzerSettings(&p, none);
    EXPECT_EQ(none[Select], -1);
    // Loading without a parser is no error: the result is 1, as with data.
    EXPECT_EQ(LoadBuzzerSettings(nullptr, none), 1);
}

TEST(BuzzerRecord, StoreWritesPerChoiceOfBuzzer)
{
    // In a case -1 for a pin means that the printer has no such setting, and the store must then
    // leave the pin's key out.
    struct Case {
        const char* name;
        int select, pin2, pin5;
        std::map<std::string, std::string> written;
    };
    const Case cases[] = {
        {"none: Select and the pins only", 0, 0, 0,
         {{"Setting/Buzzer/Select", "Invalid"}, {"Setting/Buzzer/Drawer2Pin", "Drawer"},
          {"Setting/Buzzer/Drawer5Pin", "Drawer"}}},
        {"none without pins: Select alone", 0, -1, -1, {{"Setting/Buzzer/Select", "Invalid"}}},
        {"optional: the set fields", 1, -1, -1,
         {{"Setting/Buzzer/Select", "Valid"}, {"Setting/Buzzer/ErrorPattern", "PatternA"},
          {"Setting/Buzzer/ErrorCount", "OnlyOnce"}, {"Setting/Buzzer/PaperEndCount", "ContinueSounds"}}},
        {"internal on pin 2: Invalid and the pin", 2, 1, 0,
         {{"Setting/Buzzer/Select", "Invalid"}, {"Setting/Buzzer/ErrorPattern", "PatternA"},
          {"Setting/Buzzer/ErrorCount", "OnlyOnce"}, {"Setting/Buzzer/PaperEndCount", "ContinueSounds"},
          {"Setting/Buzzer/Drawer2Pin", "InternalBuzzer"}, {"Setting/Buzzer/Drawer5Pin", "Drawer"}}},
        {"internal built in", 2, -1, -1,
         {{"Setting/Buzzer/Select", "InternalBuzzer"}, {"Setting/Buzzer/ErrorPattern", "PatternA"},
          {"Setting/Buzzer/ErrorCount", "OnlyOnce"}, {"Setting/Buzzer/PaperEndCount", "ContinueSounds"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuzzerSettings r = NewSettings();
        // Pattern and counts are set in the same way for every case, so their absence under Select
        // 0 comes from the store and not from empty fields.
        r[Select] = c.select;
        r[ErrorPattern] = 1;
        r[ErrorCount] = 1;
        r[PaperEndCount] = 65535;
        r[Pin2] = c.pin2;
        r[Pin5] = c.pin5;
        pvtest::MapParser request;
        EXPECT_EQ(StoreBuzzerSettings(&request, r), 1);
        // The request starts empty and the whole map is compared, so one key too many fails the
        // test as well as a missing one.
        EXPECT_EQ(request.values, c.written);
    }
}

TEST(BuzzerRecord, PinOnTheInternalBuzzerReadsBackAsTheInternalBuzzer)
{
    pvtest::MapParser p = printerData();
    BuzzerSettings r = NewSettings();
    r[Select] = 2;
    r[Pin2] = 1;
    r[Pin5] = 0;
    // Stored over the printer's data, so "Valid" has to be replaced. "Invalid" alone would read
    // back as no buzzer; only the pin written beside it brings Select back as 2.
    StoreBuzzerSettings(&p, r);
    EXPECT_EQ(p.values["Setting/Buzzer/Select"], "Invalid");
    BuzzerSettings back = NewSettings();
    LoadBuzzerSettings(&p, back);
    EXPECT_EQ(back[Select], 2);
    EXPECT_EQ(back[Pin2], 1);
}

TEST(BuzzerRecord, ChangesCountUnlessNothingSounds)
{
    BuzzerSettings a = NewSettings(), b = NewSettings();
    // With Select 0 on both sides the patterns 1 and 3 do not count; the same patterns under
    // Select 1 do.
    a[Select] = b[Select] = 0;
    a[ErrorPattern] = 1;
    b[ErrorPattern] = 3;
    EXPECT_FALSE(Differ(a, b)) << "both without buzzer";
    a[Select] = b[Select] = 1;
    EXPECT_TRUE(Differ(a, b));
    // Patterns are made equal again, which leaves InternalPresent as the only difference.
    b[ErrorPattern] = 1;
    a[InternalPresent] = 1;
    EXPECT_FALSE(Differ(a, b)) << "whether the printer has an internal buzzer is no change";
    b[Select] = 2;
    EXPECT_TRUE(Differ(a, b));
}

TEST(BuzzerRecord, CustomizeValuesAreTheSetFieldsWithTheBatteryOnce)
{
    BuzzerSettings r = NewSettings();
    r[Select] = 1;
    r[ErrorCount] = 65535;
    r[ErrorPattern] = 2;
    r[AutoCutCount] = 1;
    r[BatteryCount] = 0;
    const auto groups = CustomizeGroups(r, InitialRows());
    // The groups are flattened in order, so the comparison also fixes the sequence: within the
    // error group the count (120) goes before the pattern (190).
    std::vector<std::pair<int, int>> sent;
    for (const auto& g : groups)
        for (const CustomizeItem& i : g) {
            EXPECT_EQ(i.zero, 0);
            sent.emplace_back(i.number, i.value);
        }
    // Five values in four groups, since the error count and pattern share one. The battery's 0 is
    // sent because 0 is a set value; only -1 is left out.
    const std::vector<std::pair<int, int>> expected = {{119, 1}, {120, 65535}, {190, 2}, {122, 1}, {200, 0}};
    EXPECT_EQ(sent, expected);
    ASSERT_EQ(groups.size(), 4u) << "select, error, auto-cut, battery";
    r[Select] = -1;
    // The select group stays in the result but is empty, so callers must cope with a group without
    // items.
    EXPECT_TRUE(CustomizeGroups(r, InitialRows()).front().empty()) << "an unread select is not sent";
}

}   // namespace

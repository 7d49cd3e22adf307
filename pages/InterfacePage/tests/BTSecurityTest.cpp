// The Bluetooth pane's security logic and input rules: levels and switch texts both ways, the
// JSON words, the entries of the level list, which changes ask first, the BD address as shown,
// and what the input dialog takes and when its OK is enabled.
#include "pages/InterfacePage/BTInput.h"
#include "pages/InterfacePage/BTSecurityManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace interfacepage;

namespace {

SecurityRecord record(BYTE first, const char* switchText)
{
    SecurityRecord r{};
    r[0] = first;
    std::memcpy(r.data() + kSwitchTextAt, switchText, std::strlen(switchText));
    return r;
}

std::string switchTextOf(const SecurityRecord& r)
{
    return std::string(reinterpret_cast<const char*>(r.data() + kSwitchTextAt), 8);
}

}   // namespace

TEST(BTSecurityTest, LevelsOfSwitchTexts)
{
    CBTSecurityManager fresh;
    EXPECT_EQ(fresh.GetState(), 0);
    EXPECT_EQ(fresh.SwitchTextToMode(), kLevelNone);   // no data yet, whatever the record

    struct Row {
        BYTE first;
        const char* text;
        int state, level;
    } rows[] = {
        /* 0 */ {1, "41001000", 1, kLevelLow},
        /* 1 */ {1, "41001010", 1, kLevelMiddle},
        /* 2 */ {1, "41111010", 1, kLevelHigh},
        /* 3 */ {0, "41001011", -1, kLevelLeSecure},   // the 8th position decides first
        /* 4 */ {0, "00000001", -1, kLevelLeSecure},
        /* 5 */ {0, "4100100", -1, kLevelLow},   // the 8th byte 0
        /* 6 */ {1, "41011010", 1, kLevelUnknown},
        /* 7 */ {0, "", -1, kLevelUnknown},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const SecurityRecord r = record(rows[i].first, rows[i].text);
        CBTSecurityManager m;
        m.SetRecord(r.data());
        EXPECT_EQ(m.GetState(), rows[i].state) << "row " << i;
        EXPECT_EQ(m.GetLevel(), rows[i].level) << "row " << i;
        EXPECT_EQ(LevelOfRecord(r.data()), rows[i].level) << "row " << i;
    }
}

TEST(BTSecurityTest, SwitchTextsOfLevels)
{
    struct Row {
        int level;
        const char* before;
        const char* after;
    } rows[] = {
        /* 0 */ {kLevelLow, "41111011", "41001000"},
        /* 1 */ {kLevelMiddle, "41001000", "41001010"},
        /* 2 */ {kLevelHigh, "41001001", "41111010"},
        /* 3 */ {kLevelLeSecure, "41001010", "41001011"},   // only the 8th position
        /* 4 */ {kLevelUnknown, "41011010", "41011010"},    // left as it is
        /* 5 */ {kLevelNone, "41001000", "41001000"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CBTSecurityManager m;
        m.SetLevel(rows[i].level);
        SecurityRecord target = record(7, rows[i].before);
        m.ModeToSwitchText(target.data());
        EXPECT_EQ(switchTextOf(target), rows[i].after) << "row " << i;
        EXPECT_EQ(target[0], 7) << "row " << i;   // the engine's bytes are not the level's
    }
    // The JSON kind's record of a level reads back as that level.
    for (int level : {kLevelLow, kLevelMiddle, kLevelHigh, kLevelLeSecure}) {
        const SecurityRecord r = RecordOfLevel(level);
        EXPECT_EQ(r[0], 0) << level;
        EXPECT_EQ(LevelOfRecord(r.data()), level) << level;
    }
    EXPECT_EQ(switchTextOf(RecordOfLevel(kLevelLeSecure)), std::string(7, '\0') + "1");
}

TEST(BTSecurityTest, JsonWordsBothWays)
{
    struct Row {
        const char* text;
        int level;
        const char* written;
    } rows[] = {
        /* 0 */ {"Low", kLevelLow, "Low"},
        /* 1 */ {"Middle", kLevelMiddle, "Middle"},
        /* 2 */ {"High", kLevelHigh, "High"},
        /* 3 */ {"LESecureConnections", kLevelLeSecure, "LESecureConnections"},
        /* 4 */ {"high", kLevelMiddle, "Middle"},   // exact words only
        /* 5 */ {"", kLevelMiddle, "Middle"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(SecurityLevelFromText(rows[i].text), rows[i].level) << "row " << i;
        EXPECT_EQ(SecurityLevelToText(SecurityLevelFromText(rows[i].text)), rows[i].written) << "row " << i;
    }
    EXPECT_EQ(SecurityLevelToText(kLevelUnknown), "Middle");
}

TEST(BTSecurityTest, EntriesOfTheLevelList)
{
    struct Row {
        int state, level;
        bool le;
        std::vector<int> levels, texts;
        int selected;   // the entry of the row's level
    } rows[] = {
        /* 0 */ {1, kLevelMiddle, false, {0, 1, 2}, {501, 502, 503}, 1},
        /* 1 */ {-1, kLevelLow, false, {0, 1}, {501, 502}, 0},
        /* 2 */ {1, kLevelLeSecure, true, {0, 1, 2, 3}, {506, 507, 508, 509}, 3},
        // Without High, LE Secure Connections is the third entry and still stands for its level.
        /* 3 */ {-1, kLevelLeSecure, true, {0, 1, 3}, {506, 507, 509}, 2},
        /* 4 */ {-1, kLevelHigh, false, {0, 1}, {501, 502}, -1},
        /* 5 */ {1, kLevelUnknown, true, {kLevelUnknown}, {504}, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::vector<SecurityEntry> entries = SecurityEntries(rows[i].state, rows[i].level, rows[i].le);
        std::vector<int> levels, texts;
        for (const SecurityEntry& e : entries) {
            levels.push_back(e.level);
            texts.push_back(e.text);
        }
        EXPECT_EQ(levels, rows[i].levels) << "row " << i;
        EXPECT_EQ(texts, rows[i].texts) << "row " << i;
        EXPECT_EQ(SecurityEntryIndex(entries, rows[i].level), rows[i].selected) << "row " << i;
    }
    const std::pair<int, int> descriptions[] = {{kLevelLow, 510},     {kLevelMiddle, 511},
                                                {kLevelHigh, 512},    {kLevelLeSecure, 515},
                                                {kLevelUnknown, 513}, {kLevelNone, 0}};
    for (auto [level, text] : descriptions) EXPECT_EQ(SecurityDescriptionText(level), text) << level;
}

TEST(BTSecurityTest, ChangesThatAskFirst)
{
    struct Row {
        const char* before;
        const char* after;
        bool asks;
    } rows[] = {
        /* 0 */ {"41001000", "41001010", false},   // Low to Middle
        /* 1 */ {"41001010", "41111010", true},    // Middle to High
        /* 2 */ {"41111010", "41001000", true},    // High to Low
        /* 3 */ {"41001000", "41001001", true},    // Low to LE Secure Connections
        /* 4 */ {"41001011", "41001010", false},   // LE Secure Connections to Middle
        /* 5 */ {"41111010", "41111010", false},   // High kept
        /* 6 */ {"41001010", "41011010", false},   // to a text of no level
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const SecurityRecord before = record(1, rows[i].before), after = record(1, rows[i].after);
        EXPECT_EQ(SecurityChangeNeedsConfirm(before.data(), after.data()), rows[i].asks) << "row " << i;
    }
    const SecurityRecord r = record(1, "41001000");
    EXPECT_FALSE(SecurityChangeNeedsConfirm(nullptr, r.data()));
    EXPECT_FALSE(SecurityChangeNeedsConfirm(r.data(), nullptr));
}

TEST(BTSecurityTest, BdAddressPairs)
{
    struct Row {
        const char16_t* stored;
        bool json;
        const char16_t* shown;
    } rows[] = {
        /* 0 */ {u"0011223344AB", false, u"00:11:22:33:44:AB"},
        /* 1 */ {u"0011223344AB", true, u"0011223344AB"},
        /* 2 */ {u"ABC", false, u"AB:C"},
        /* 3 */ {u"AB", false, u"AB"},
        /* 4 */ {u"", false, u""},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(ShowBdAddress(rows[i].stored, rows[i].json), rows[i].shown) << "row " << i;
}

TEST(BTSecurityTest, InputDialogOkRules)
{
    EXPECT_EQ(BtInputFieldOf(5006), &kDeviceNameInput);
    EXPECT_EQ(BtInputFieldOf(5009), &kPasskeyInput);
    EXPECT_EQ(BtInputFieldOf(5005), nullptr);

    // The device name: OK at the start even for an empty name; emptied, it is refused.
    CBTInputRules name(kDeviceNameInput, u"");
    EXPECT_TRUE(name.OkEnabled());
    EXPECT_FALSE(name.Type('"'));
    EXPECT_TRUE(name.OkEnabled());   // a refused key changes nothing
    ASSERT_TRUE(name.Type('R'));
    name.Backspace();
    EXPECT_FALSE(name.OkEnabled());
    for (int i = 0; i < 31; ++i) ASSERT_TRUE(name.Type('x')) << i;
    EXPECT_TRUE(name.OkEnabled());
    EXPECT_FALSE(name.Type('x'));   // typing stops at 31
    EXPECT_EQ(name.Text().size(), 31u);

    // A longer first text is not cut, and OK starts enabled for it.
    CBTInputRules long32(kDeviceNameInput, std::u16string(32, u'n'));
    EXPECT_TRUE(long32.OkEnabled());
    long32.Change(std::u16string(32, u'n'));
    EXPECT_FALSE(long32.OkEnabled());

    // The passkey: hexadecimal digits, a typed a as A, 4 to 16 characters.
    CBTInputRules key(kPasskeyInput, u"");
    EXPECT_FALSE(key.Type('G'));
    ASSERT_TRUE(key.Type('a'));
    EXPECT_EQ(key.Text(), u"A");
    for (UINT c : {'1', '2'}) ASSERT_TRUE(key.Type(c));
    EXPECT_FALSE(key.OkEnabled());   // 3 characters
    ASSERT_TRUE(key.Type('f'));
    EXPECT_TRUE(key.OkEnabled());
    EXPECT_EQ(key.Text(), u"A12F");
    key.Change(std::u16string(16, u'0'));
    EXPECT_TRUE(key.OkEnabled());
    EXPECT_FALSE(key.Type('0'));
    key.Change(std::u16string(17, u'0'));   // pasted past the limit
    EXPECT_FALSE(key.OkEnabled());
}

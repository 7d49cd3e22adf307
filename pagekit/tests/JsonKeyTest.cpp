// A word-list key class: its path, and its words read and written exactly, letter case and
// blanks included, with the answers for what lies outside the list.
#include "pagekit/JsonKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr JSONKey::Word kLevels[] = {{0, "Low"}, {1, "Middle"}, {2, "High"}, {32, "AutoSelect"}};

class CLevelKey : public JSONKey::CWordSetting {
public:
    CLevelKey() : CWordSetting({"Setting", "Interface", "Bluetooth", "SecurityLevel"}, kLevels, 1, "Middle")
    {}
};

class CSwitchKey : public JSONKey::CWordSetting {
public:
    static constexpr JSONKey::Word kWords[] = {{0, "OFF"}, {1, "ON"}};
    CSwitchKey() : CWordSetting({"Setting", "Interface", "USB2LAN", "Active"}, kWords, 0, "", "OFF") {}
};

}   // namespace

TEST(JsonKeyTest, KeyPathAndDefault)
{
    CLevelKey level;
    CSwitchKey active;
    const JSONKey::ISetting* keys[] = {&level, &active};
    struct Row {
        const char* path;
        const char* defaultText;
    } rows[] = {
        /* 0 */ {"Setting/Interface/Bluetooth/SecurityLevel", "Middle"},
        /* 1 */ {"Setting/Interface/USB2LAN/Active", ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::string path = "old", text = "old";
        keys[i]->GetKeyPath(path);
        keys[i]->GetDefaultText(text);
        EXPECT_EQ(path, rows[i].path) << "row " << i;
        EXPECT_EQ(text, rows[i].defaultText) << "row " << i;
    }
}

TEST(JsonKeyTest, WordsReadExactly)
{
    CLevelKey level;
    CSwitchKey active;
    struct Row {
        const JSONKey::ISetting* key;
        const char* text;
        int value;
    } rows[] = {
        /* 0 */ {&level, "Low", 0},
        /* 1 */ {&level, "High", 2},
        /* 2 */ {&level, "AutoSelect", 32},
        /* 3 */ {&level, "high", 1},    // letter case counts: the unknown text's value
        /* 4 */ {&level, "High ", 1},   // so do blanks
        /* 5 */ {&level, "", 1},
        /* 6 */ {&active, "ON", 1},
        /* 7 */ {&active, "On", 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].key->FromText(rows[i].text), rows[i].value) << "row " << i;
}

TEST(JsonKeyTest, ValuesWritten)
{
    CLevelKey level;
    CSwitchKey active;
    struct Row {
        const JSONKey::ISetting* key;
        int value;
        const char* text;
    } rows[] = {
        /* 0 */ {&level, 0, "Low"},
        /* 1 */ {&level, 32, "AutoSelect"},
        /* 2 */ {&level, 7, ""},   // outside the list: the empty text
        /* 3 */ {&level, -1, ""},
        /* 4 */ {&active, 1, "ON"},
        /* 5 */ {&active, 5, "OFF"},   // this key writes an unknown value as "OFF"
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::string text = "old";
        rows[i].key->ToText(rows[i].value, text);
        EXPECT_EQ(text, rows[i].text) << "row " << i;
    }
}

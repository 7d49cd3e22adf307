// The small readers of language-file text: numbers, key ids, pieces, file names, placeholders.
#include "pagekit/LangResMgr.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

std::string u8(std::u16string_view s) { return plat::toUtf8(s); }

TEST(LangText, NumbersAndKeyIds)
{
    struct Row {
        const char16_t* text;
        int number;   // ParseLangNumber
        int keyId;    // ParseNumberText on "KEY_" + text
    };
    const Row rows[] = {
        /*  0*/ {u"0x1F", 31, 31},
        /*  1*/ {u"1F", 1, 1},   // base 10 stops at the letter
        /*  2*/ {u"12]", 12, 12},
        /*  3*/ {u"abc", 0, 0},
        /*  4*/ {u"", -1, -1},   // empty: absent
        /*  5*/ {u"12", 12, 12},
        /*  6*/ {u"0xC", 12, 12},
        /*  7*/ {u"12abc", 12, 12},
        /*  8*/ {u"-1", -1, -1},   // a key of -1 is ignored by the parsers
        /*  9*/ {u"  +7", 7, 7},   // leading blanks and one sign
        /* 10*/ {u"0X0a]", 10, 10},
        /* 11*/ {u"1F0x", 0x1F0, 0x1F0},   // "0x" anywhere selects base 16
        /* 12*/ {u"0x", 0, 0},             // no digit after the prefix: the 0 alone
        /* 13*/ {u"99999999999", INT_MAX, INT_MAX},
        /* 14*/ {u"-99999999999", INT_MIN, INT_MIN},
        /* 15*/ {u"0xFFFFFFFF", INT_MAX, INT_MAX},
        /* 16*/ {u"--5", 0, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + " \"" + u8(rows[i].text) + "\"");
        EXPECT_EQ(ParseLangNumber(rows[i].text), rows[i].number);
        EXPECT_EQ(ParseNumberText(std::u16string(u"KEY_") + rows[i].text), rows[i].keyId);
    }
    // Only the text after the last underscore counts; no underscore means no id.
    EXPECT_EQ(ParseNumberText(u"CAP_A_12"), 12);
    EXPECT_EQ(ParseNumberText(u"TITLE"), -1);
    EXPECT_EQ(ParseNumberText(u"CAP_"), -1);
}

TEST(LangText, SplitFieldsKeepsEmptyPieces)
{
    struct Row {
        const char16_t* text;
        std::vector<std::string> pieces;
    };
    const Row rows[] = {
        /* 0*/ {u"Off", {"Off"}},
        /* 1*/ {u"On||1||2", {"On", "1", "2"}},
        /* 2*/ {u"A||||B", {"A", "", "B"}},
        /* 3*/ {u"A||", {"A", ""}},
        /* 4*/ {u"", {""}},
        /* 5*/ {u"a|||b", {"a", "|b"}},   // left to right without overlap
        /* 6*/ {u"||", {"", ""}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        std::vector<std::u16string> out{u"key"};
        EXPECT_EQ(SplitFields(rows[i].text, out, u"||"), static_cast<int>(rows[i].pieces.size() + 1));
        std::vector<std::string> got;
        for (size_t k = 1; k < out.size(); ++k) got.push_back(u8(out[k]));
        EXPECT_EQ(got, rows[i].pieces);
    }
    std::vector<std::u16string> out;
    EXPECT_EQ(SplitFields(u"x", out, u""), -3);
}

TEST(LangText, KeyValueSplitsAtFirstEquals)
{
    std::u16string key, value;
    EXPECT_TRUE(SplitKeyValue(u"CAP_1=A=B", key, value));
    EXPECT_EQ(u8(key), "CAP_1");
    EXPECT_EQ(u8(value), "A=B");
    EXPECT_FALSE(SplitKeyValue(u"=value", key, value));
    EXPECT_FALSE(SplitKeyValue(u"no separator", key, value));
}

TEST(LangText, FileNames)
{
    EXPECT_EQ(u8(LangFileName(1033)), "0409.DAT");
    EXPECT_EQ(u8(LangFileName(0x411)), "0411.DAT");
    EXPECT_EQ(u8(LangFileName(0)), "0000.DAT");
    EXPECT_EQ(u8(LangFileName(0x12345)), "12345.DAT");
}

TEST(LangText, PlaceholderIsSubstitutedNotFormatted)
{
    struct Row {
        const char16_t* text;
        const char* expected;
    };
    const Row rows[] = {
        /* 0*/ {u"%s could not start.", "RC-80T could not start."},
        /* 1*/ {u"Model %ls, 100%% sure", "Model RC-80T, 100% sure"},
        /* 2*/ {u"%s and %s", "RC-80T and %s"},   // one known placeholder only
        /* 3*/ {u"%n%p%", "%n%p%"},               // stray percent signs stay
        /* 4*/ {u"No placeholder", "No placeholder"},
        /* 5*/ {u"Width %-10d", "Width RC-80T"},
        /* 6*/ {u"%", "%"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(u8(FormatLangText(rows[i].text, u"RC-80T")), rows[i].expected);
    }
}

}   // namespace

/*
 * These tests pin down the string class and the resource lookups by comparing results with fixed
 * values. The string part covers cutting, searching, changing, formatting, splitting into tokens,
 * direct buffer access and conversion between narrow and wide text. The resource part registers
 * strings for two modules and checks which one answers, then converts dialog units to pixels.
 * Registered strings are shared beyond a single test, while the module in force is changed for one
 * block only.
 */
#include "platform/ui/CString.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

namespace {

TEST(CString, PartsAndSearchWithOutOfRangeArguments)
{
    // The characters sit at fixed places: "Pos" at 0 to 2, "Utility" at 3 to 9, the dot at 10 and
    // "exe" at 11 to 13. The string is const, so every cut below returns a new one.
    const CString s(u"PosUtility.exe");
    struct Row {
        CString got;
        const char16_t* want;
    };
    // Counts and positions outside the string are clipped: 99 gives the whole string, while -1 or
    // a start at 40 gives an empty one.
    const Row rows[] = {
        /*  0 */ {s.Left(3), u"Pos"},
        /*  1 */ {s.Left(99), u"PosUtility.exe"},
        /*  2 */ {s.Left(-1), u""},
        /*  3 */ {s.Mid(3, 7), u"Utility"},
        /*  4 */ {s.Mid(11), u"exe"},
        /*  5 */ {s.Mid(40), u""},
        /*  6 */ {s.Right(3), u"exe"},
        /*  7 */ {s.Right(99), u"PosUtility.exe"},
        /*  8 */ {s.SpanExcluding(u"."), u"PosUtility"},
        /*  9 */ {CString(u"  a b \t").Trim(), u"a b"},
        /* 10 */ {CString(u"xxaxx").Trim(u'x'), u"a"},
        /* 11 */ {CString(u"abc").MakeUpper(), u"ABC"},
        /* 12 */ {CString(u"AbC").MakeLower(), u"abc"},
        /* 13 */ {CString(u"abc").MakeReverse(), u"cba"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].got, rows[i].want) << "row " << i;
    EXPECT_EQ(s.Find(u'.'), 10);
    // "ty" begins at 8. A search from 9 starts past it and returns -1, as does any start beyond
    // the end.
    EXPECT_EQ(s.Find(u"ty"), 8);
    EXPECT_EQ(s.Find(u"ty", 9), -1);
    EXPECT_EQ(s.Find(u'P', 99), -1);
    EXPECT_EQ(s.ReverseFind(u't'), 8);
    // The earliest place of any listed character wins, whatever the order of the list: "e" at 11
    // comes before "x" at 12.
    EXPECT_EQ(s.FindOneOf(u"xe"), 11);
}

TEST(CString, ChangesFormattingAndComparison)
{
    CString s(u"a-b-c");
    EXPECT_EQ(s.Replace(u"-", u"--"), 2);   // the replacement is not searched again
    EXPECT_EQ(s, u"a--b--c");
    // Two hyphens were doubled above, so four are found now. Replace and Remove return how many
    // they changed.
    EXPECT_EQ(s.Replace(u'-', u'+'), 4);
    EXPECT_EQ(s.Remove(u'+'), 4);
    // Insert and Delete return the new length, not a count of changes: 3 + 1 = 4 here, and 4 - 2 =
    // 2 below.
    EXPECT_EQ(s.Insert(1, u"X"), 4);
    EXPECT_EQ(s, u"aXbc");
    EXPECT_EQ(s.Delete(1, 2), 2);
    EXPECT_EQ(s, u"ac");

    CString f;
    f.Format(u"%s Ver.%s", u"Setup Utility", u"5.0");
    EXPECT_EQ(f, u"Setup Utility Ver.5.0");
    f.Format(u"%s%s", u"QV_UTILITY_", u"RC-80T");
    EXPECT_EQ(f, u"QV_UTILITY_RC-80T");
    // 1033 is 0x409, padded with a zero to four digits.
    f.Format(u"%04X.DAT", 1033);
    EXPECT_EQ(f, u"0409.DAT");
    f.AppendFormat(u" %d%%", 50);
    EXPECT_EQ(f, u"0409.DAT 50%");

    EXPECT_EQ(CString(u"Menuitem_1").CompareNoCase(u"MENUITEM_1"), 0);
    EXPECT_LT(CString(u"a").Compare(u"b"), 0);

    int pos = 0;
    CString list(u"COM1, COM2,,USB");
    std::vector<CString> tokens;
    // The second argument is a set of separator characters, and a run of them counts as one, so
    // ",," yields no empty token. Tokenize moves pos forward and makes it negative when nothing is
    // left, which is why the loop tests pos right after each call.
    for (CString t = list.Tokenize(u", ", pos); pos >= 0; t = list.Tokenize(u", ", pos)) tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<CString>{u"COM1", u"COM2", u"USB"}));
}

TEST(CString, BufferWritesAndConversions)
{
    CString s;
    char16_t* buf = s.GetBuffer(10);
    buf[0] = u'h';
    buf[1] = u'i';
    // ReleaseBuffer without a length finds the end by this terminator.
    buf[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_EQ(s, u"hi");
    // The length is set to 5 first, so index 4 is the last character. Passing 5 to ReleaseBuffer
    // keeps that length without a search for a terminator.
    s.GetBufferSetLength(5)[4] = u'!';
    s.ReleaseBuffer(5);
    EXPECT_EQ(s.GetLength(), 5);

    CStringA a("Grüße €");
    CStringW w(a);
    EXPECT_EQ(w, u"Grüße €");
    EXPECT_EQ(CStringA(w), a);
    CStringA n;
    n.Format("%s=%d", "KEY", 7);
    EXPECT_EQ(n, "KEY=7");
}

TEST(Resources, StringsAndDialogsArePerModuleWithTheProgramAsFallback)
{
    // A made-up handle, used here just to tell a second module from the program.
    auto* plugin = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7000000));
    // Id 2 is registered for both modules and id 1 for the program alone, so one id tests
    // precedence and the other the fallback.
    plat::ui::registerStrings(plat::ui::programModule(), {{1, u"Device Specific Settings"}, {2, u"host"}});
    plat::ui::registerString(plugin, 2, u"plug-in");
    CString s;
    EXPECT_TRUE(s.LoadString(2));
    EXPECT_EQ(s, u"host");
    {
        // The plug-in is the current module until the closing brace; the last line of the test
        // checks that the program's module is back.
        plat::ui::ModuleStateScope scope(plugin);
        EXPECT_TRUE(s.LoadString(2));
        EXPECT_EQ(s, u"plug-in");
        EXPECT_TRUE(s.LoadString(1));   // not in the plug-in: the program's
        EXPECT_EQ(s, u"Device Specific Settings");
    }
    EXPECT_FALSE(s.LoadString(99));
    char16_t buf[5];
    // The size counts the terminator, so five places hold four characters, and the result is the
    // number copied without it.
    EXPECT_EQ(LoadStringW(plat::ui::programModule(), 1, buf, 5), 4);
    EXPECT_EQ(std::u16string(buf), u"Devi");
    EXPECT_EQ(plat::ui::thisModule(), plat::ui::programModule());
}

TEST(Resources, DialogUnitsFollowTheFontsBaseUnits)
{
    struct Row {
        int pointSize;
        RECT du;
        RECT px;
    };
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height, with fractions dropped. At 8 points the base is 6 by 13: 7 * 6 / 4 = 10.5 gives 10,
    // and 21 * 13 / 8 = 34.125 gives 34.
    const Row rows[] = {
        /* 0 */ {8, {0, 0, 4, 8}, {0, 0, 6, 13}},
        /* 1 */ {8, {7, 7, 57, 21}, {10, 11, 85, 34}},
        /* 2 */ {9, {4, 8, 8, 16}, {7, 15, 14, 30}},
        /* 3 */ {10, {4, 8, 8, 16}, {7, 16, 14, 32}},
        /* 4 */ {13, {4, 8, 8, 16}, {10, 21, 20, 42}},   // a size without a table row: the formula
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        RECT r = plat::ui::dialogUnitsToPixels(rows[i].du, rows[i].pointSize);
        EXPECT_EQ(r.left, rows[i].px.left) << "row " << i;
        EXPECT_EQ(r.top, rows[i].px.top) << "row " << i;
        EXPECT_EQ(r.right, rows[i].px.right) << "row " << i;
        EXPECT_EQ(r.bottom, rows[i].px.bottom) << "row " << i;
    }
}

}   // namespace

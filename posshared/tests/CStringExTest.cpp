// The byte string: zero bytes, the cutting operations at their limits, insertion, search and the
// repeated replacement, including the two forms that would never end if repeated.
#include "posshared/CStringEx.h"

#include <gtest/gtest.h>

#include <string>

using posshared::CStringEx;

namespace {

// Test strings enter through bytes(), which passes the length so that zero bytes survive, and come
// back through text() for comparison. Cutting and joining with + return new strings and leave
// their operand alone. Insertion, appending and replacement change the object itself, so those
// tests follow one string through several steps or make a fresh one for each row.
CStringEx bytes(const std::string& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }
std::string text(const CStringEx& b) { return b.ToCString(); }

TEST(CStringEx, HoldsZeroBytes)
{
    const CStringEx b = bytes(std::string("A\0B", 3));
    EXPECT_EQ(b.size(), 3u);
    EXPECT_EQ(b.ToCString().size(), 3u);
    EXPECT_EQ(b.Find('\0'), 1);
    CStringEx s;
    // Assigning a std::string takes its full length, including the zero byte at the end.
    s.AssignString(std::string("x\0y\0", 4));
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(CStringEx(' ', 3), bytes("   "));
    EXPECT_EQ(CStringEx('Q'), bytes("Q"));
    // A null pointer is accepted together with length 0.
    EXPECT_TRUE(CStringEx(nullptr, 0).empty());
}

TEST(CStringEx, CuttingOperations)
{
    const CStringEx abc = bytes("ABC");
    // Limits are cut to fit and never fail: a count past the end gives what is there, a negative
    // count gives nothing, and Mid may start at the size itself, 3, with an empty result.
    struct Case {
        const char* what;
        CStringEx got;
        const char* want;
    } cases[] = {
        /* 0 */ {"Left(5)", abc.Left(5), "ABC"},
        /* 1 */ {"Left(0)", abc.Left(0), ""},
        /* 2 */ {"Left(-1)", abc.Left(-1), ""},
        /* 3 */ {"Left(2)", abc.Left(2), "AB"},
        /* 4 */ {"Right(0)", abc.Right(0), ""},
        /* 5 */ {"Right(2)", abc.Right(2), "BC"},
        /* 6 */ {"Right(9)", abc.Right(9), "ABC"},
        /* 7 */ {"Mid(3)", abc.Mid(3), ""},
        /* 8 */ {"Mid(1)", abc.Mid(1), "BC"},
        /* 9 */ {"Mid(1,10)", abc.Mid(1, 10), "BC"},
        /*10 */ {"Mid(1,0)", abc.Mid(1, 0), ""},
        /*11 */ {"Mid(3,1)", abc.Mid(3, 1), ""},
        /*12 */ {"Mid(0,1)", abc.Mid(0, 1), "A"},
        /*13 */ {"+ bytes", abc + bytes("DE"), "ABCDE"},
        /*14 */ {"+ text", abc + "xy", "ABCxy"},
        /*15 */ {"+ byte", abc + 'z', "ABCz"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.got), c.want) << c.what;
    EXPECT_EQ(text(abc), "ABC");   // the operand is unchanged
}

TEST(CStringEx, InsertAndAppend)
{
    CStringEx b = bytes("ABC");
    EXPECT_EQ(b.InsertByte(4, 'x'), -1);
    EXPECT_EQ(text(b), "ABC");
    // The size itself is a valid position and appends; one further, 4 on three bytes, is refused
    // and changes nothing.
    EXPECT_EQ(b.InsertByte(3, 'D'), 0);
    EXPECT_EQ(text(b), "ABCD");
    EXPECT_EQ(b.InsertByte(0, '<'), 0);
    // The string is <ABCD at this point, so position 2 lies between A and B.
    EXPECT_EQ(b.Insert(2, bytes("--")), 0);
    EXPECT_EQ(text(b), "<A--BCD");
    EXPECT_EQ(b.Insert(99, bytes("z")), -1);
    // Source and target are the same object: the seven bytes must be doubled to fourteen even if
    // growing moves the storage they are read from.
    b.Append(b);
    EXPECT_EQ(text(b), "<A--BCD<A--BCD");
    b.AssignByte('k');
    b.AppendText("lm");
    b.Append(CStringEx());
    EXPECT_EQ(text(b), "klm");
    b.Clear();
    EXPECT_TRUE(b.empty());
    EXPECT_GE(b.capacity(), 3u);   // clearing keeps the storage
}

TEST(CStringEx, SearchAndCompare)
{
    // Empty text is found at 0 even in an empty string, so 0 does not prove that there is a byte
    // at that position.
    EXPECT_EQ(CStringEx().FindString(""), 0);
    EXPECT_EQ(bytes("ab").FindString("abc"), -1);
    EXPECT_EQ(bytes("xxab").FindString("ab"), 2);
    EXPECT_EQ(bytes("aB").FindString("ab"), -1);   // no case folding
    EXPECT_EQ(bytes("ab").Find('c'), -1);
    EXPECT_FALSE(bytes("AB") == bytes("ABC"));
    EXPECT_TRUE(CStringEx() == CStringEx());
}

TEST(CStringEx, Replace)
{
    // The search starts afresh on the changed string. Row 1 goes aaaa, aaa, aa, a in three
    // replacements; row 6 goes aabb, ab, empty, as the second ab appears once the first is gone.
    // In row 3 each original a is replaced once and the new text is not searched again, hence 2.
    struct Case {
        const char* start;
        const char* from;
        const char* to;
        const char* want;
        int count;
    } cases[] = {
        /* 0 */ {"abab", "ab", "x", "xx", 2},
        /* 1 */ {"aaaa", "aa", "a", "a", 3},      // occurrences made by a replacement count too
        /* 2 */ {"abc", "", "x", "abc", 0},       // empty old text: would repeat for ever
        /* 3 */ {"aXa", "a", "aa", "aaXaa", 2},   // new text holds the old one: would repeat for ever
        /* 4 */ {"abc", "zz", "y", "abc", 0},
        /* 5 */ {"ab ab", "ab", "cd", "cd cd", 2},
        /* 6 */ {"aabb", "ab", "", "", 2},
    };
    for (const auto& c : cases) {
        CStringEx b = bytes(c.start);
        EXPECT_EQ(b.Replace(c.from, c.to), c.count) << c.start << " " << c.from;
        EXPECT_EQ(text(b), c.want) << c.start << " " << c.from;
    }
}

}   // namespace

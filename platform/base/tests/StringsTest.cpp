/*
 * Pins down conversion between UTF-16 and code pages, along with case folding, trimming,
 * printf-style formatting and number parsing. The table-driven tests put the row number in a
 * trace, so a failure names its row. Conversions run through the plat functions and the Win32
 * calls, and byte results are compared as hex so that mismatches stay readable. The ANSI and OEM
 * pages are process-wide state, which is why the tests share a fixture that resets them.
 */
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Writes two hex digits for each byte with spaces between. The loop variable is unsigned char
// because a negative char would shift to a negative index into digits.
std::string hex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Lists UTF-16 code units, not characters: U+1F600 prints as U+D83D U+DE00. Zeros are printed too,
// which makes a missing or extra terminator visible.
std::string show(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) out += plat::format("U+%04X ", static_cast<unsigned>(c));
    return out;
}

// The process-wide pages are put back after each test that changes them.
class StringsTest : public ::testing::Test {
protected:
    // The variables go first because setting a page to 0 reads the environment again; in the other
    // order a test's POSSUITE_ACP would outlive it as the page in use.
    void TearDown() override
    {
        unsetenv("POSSUITE_ACP");
        unsetenv("POSSUITE_OEMCP");
        plat::setAnsiCodePage(0);
        plat::setOemCodePage(0);
    }
};

// One conversion with its expected bytes. lossy says that the page cannot hold some character of
// text, and such rows are not decoded back. Both strings end at their first zero, so a row cannot
// contain U+0000.
struct PageCase {
    UINT page;
    const char16_t* text;
    std::string bytes;
    bool lossy;
    const char* source;
};

// Row 8 shows the four-byte arithmetic of GB18030: U+1F600 lies 62976 above U+10000, whose form is
// 90 30 81 30. Dividing by 12600, 1260 and 10 in turn gives steps of 4, 9, 123 and 6, and so 94 39
// FC 36. Some literals are cut in two because a hex escape would swallow a following digit or a
// letter from a to f.
const PageCase kPageCases[] = {
    /*  0*/ {437, u"\u00C7\u00E9\u2591\u03B1\u00B2", "\x80\x82\xB0\xE0\xFD", false, "code page 437 table"},
    /*  1*/ {437, u"\u20AC", "?", true, "no euro in 437"},
    /*  2*/ {850, u"\u00C7\u00F8\u0131\u00A4", "\x80\x9B\xD5\xCF", false, "code page 850 table"},
    /*  3*/
    {858, u"\u20AC\u00C7\u00F8\u00A4", "\xD5\x80\x9B\xCF", false, "858: euro replaces dotless i at D5"},
    /*  4*/ {858, u"\u0131", "?", true, "858 has no dotless i"},
    /*  5*/ {874, u"\u20AC\u0E01\u2026\u0E59", "\x80\xA1\x85\xF9", false, "code page 874 table"},
    /*  6*/
    {932, u"\u3042\uFF71\u6F22\\\u2460", "\x82\xA0\xB1\x8A\xBF\x5C\x87\x40", false,
     "932: 5C is backslash, NEC row 13"},
    /*  7*/ {932, u"\u20AC", "?", true, "no euro in 932"},
    /*  8*/
    {936, u"\u4E2D\u20AC\U0001F600", "\xD6\xD0\xA2\xE3\x94\x39\xFC\x36", false,
     "GB18030 two- and four-byte forms"},
    /*  9*/ {54936, u"\u4E2D", "\xD6\xD0", false, "54936 is GB18030 too"},
    /* 10*/ {949, u"\uD55C\uB620", "\xC7\xD1\x8C\x63", false, "949 holds the extended syllables"},
    /* 11*/ {51949, u"\uD55C", "\xC7\xD1", false, "EUC-KR"},
    /* 12*/ {51949, u"\uB620", "?", true, "EUC-KR lacks the extended syllables"},
    /* 13*/ {950, u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5", false, "code page 950 table"},
    /* 14*/
    {1252, u"\u20AC\u00E9\u0178\u0081\u009D", "\x80\xE9\x9F\x81\x9D", false,
     "1252: undefined bytes pass as controls"},
    /* 15*/ {1252, u"\u0151", "?", true, "no double-acute o in 1252"},
    /* 16*/ {65001, u"\u00E9\u20AC\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", false, "UTF-8"},
    /* 17*/ {932, u"\U0001F600a", "?a", true, "a surrogate pair is one character, one replacement"},
    /* 18*/
    {932,
     u"\xD800"
     u"a",
     "?a", true, "lone surrogate"},
    /* 19*/
    {65001,
     u"\xDC00"
     u"a",
     "\xEF\xBF\xBD"
     "a",
     true, "lone surrogate becomes U+FFFD in UTF-8"},
    /* 20*/ {65001, u"TOTAL 12.34\n\x7F", "TOTAL 12.34\n\x7F", false, "UTF-8: ASCII only, up to 7F"},
    /* 21*/
    {65001, u"Receipt \u00E9 line \u20AC1",
     "Receipt \xC3\xA9 line \xE2\x82\xAC"
     "1",
     false, "UTF-8: an ASCII run, then the characters after it one by one"},
    /* 22*/
    {65001, u"\u0080abc",
     "\xC2\x80"
     "abc",
     false, "UTF-8: 80 ends the ASCII run at once"},
    /* 23*/
    {65001,
     u"ab"
     u"\xD800",
     "ab\xEF\xBF\xBD", true, "UTF-8: a lone surrogate after an ASCII run"},
};

TEST_F(StringsTest, CodePagesRoundTrip)
{
    for (size_t i = 0; i < std::size(kPageCases); ++i) {
        const PageCase& c = kPageCases[i];
        SCOPED_TRACE(plat::format("row %zu (%u): %s", i, c.page, c.source));
        ASSERT_TRUE(plat::isCodePageSupported(c.page));
        // Starts as the opposite of the expected value, so encode must write the flag in both
        // outcomes.
        bool lossy = !c.lossy;
        EXPECT_EQ(hex(plat::encode(c.page, c.text, &lossy)), hex(c.bytes));
        EXPECT_EQ(lossy, c.lossy);
        if (!c.lossy) {
            EXPECT_EQ(show(plat::decode(c.page, c.bytes)), show(c.text));
        }

        // The Win32 face gives the same bytes.
        const int n = WideCharToMultiByte(c.page, 0, c.text, static_cast<int>(plat::wcslen16(c.text)),
                                          nullptr, 0, nullptr, nullptr);
        // The length was passed explicitly, so n counts no terminator and the buffer is exactly as
        // large as the sizing call asked for.
        std::string viaWin32(static_cast<size_t>(n), '\0');
        EXPECT_EQ(WideCharToMultiByte(c.page, 0, c.text, static_cast<int>(plat::wcslen16(c.text)),
                                      viaWin32.data(), n, nullptr, nullptr),
                  n);
        EXPECT_EQ(hex(viaWin32), hex(c.bytes));
    }
}

// Each byte has to map to one code unit of its own, or the trip back could not give the same
// bytes. Undefined positions must therefore decode to something other than U+FFFD, as 81 does in
// page 1252.
TEST_F(StringsTest, EverySingleBytePageByteSurvives)
{
    for (UINT page : {437u, 850u, 858u, 1252u}) {
        std::string all;
        for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
        const std::u16string text = plat::decode(page, all);
        ASSERT_EQ(text.size(), 256u) << page;
        EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos) << page;
        EXPECT_EQ(hex(plat::encode(page, text)), hex(all)) << page;
    }
}

struct InvalidCase {
    UINT page;
    std::string bytes;
    const char16_t* expected;
};

// How many replacements come out depends on how much of the sequence was valid. E2 82 begins a
// proper three-byte form, so the pair costs one U+FFFD; after ED the byte A0 is not allowed, so
// ED, A0 and 80 cost one each. In the double-byte pages a bad second byte is read again: 82 20
// gives U+FFFD and a space.
const InvalidCase kInvalidCases[] = {
    /*  0*/ {65001,
             "a\x80"
             "b",
             u"a\uFFFDb"},
    /*  1*/ {65001, "\xC3", u"\uFFFD"},
    /*  2*/
    {65001,
     "\xE2\x82"
     "A",
     u"\uFFFDA"},                                                       // one replacement for a cut sequence
    /*  3*/ {65001, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},             // encoded surrogate
    /*  4*/ {65001, "\xC0\xAF", u"\uFFFD\uFFFD"},                       // overlong
    /*  5*/ {65001, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // above U+10FFFF
                                                                        /*  6*/
    {65001,
     "\xF0\x9F\x98"
     "A",
     u"\uFFFDA"},
    /*  7*/ {65001, "\xFF\xFE", u"\uFFFD\uFFFD"},
    /*  8*/ {932, "\x82", u"\uFFFD"},   // lead byte at the end
                                        /*  9*/
    {932,
     "\x82\x20"
     "A",
     u"\uFFFD A"},   // bad trail byte is kept
                     /* 10*/
    {936,
     "\x80"
     "a",
     u"\uFFFDa"},
    /* 11*/ {936, "\xD6", u"\uFFFD"},
    /* 12*/
    {936, "\x81\x30\x81",
     u"\uFFFD"
     "0\uFFFD"},   // cut four-byte form
    /* 13*/ {949, "\xC7", u"\uFFFD"},
    /* 14*/ {950, "\xA4\x20", u"\uFFFD "},
    /* 15*/ {874, "\xDB\xA1", u"\uFFFD\u0E01"},
    /* 16*/ {12345, "\xC3\xA9", u"\u00E9"},     // unknown pages read as UTF-8
    /* 17*/ {65001, "abc\xC3", u"abc\uFFFD"},   // a cut sequence after an ASCII run
};

TEST_F(StringsTest, InvalidBytesAreReplaced)
{
    for (size_t i = 0; i < std::size(kInvalidCases); ++i) {
        const InvalidCase& c = kInvalidCases[i];
        SCOPED_TRACE(plat::format("row %zu (%u): %s", i, c.page, hex(c.bytes).c_str()));
        EXPECT_EQ(show(plat::decode(c.page, c.bytes)), show(c.expected));
    }
    EXPECT_EQ(show(plat::toUtf16("\xE2\x82")), show(u"\uFFFD"));
    EXPECT_EQ(hex(plat::toUtf8(u"\xD83D")), "EF BF BD");
}

// Eight threads use two pages at once, so converter state shared without protection would show up
// as wrong text. The threads only count failures, which are judged after the joins.
TEST_F(StringsTest, ThreadsConvertAtTheSameTime)
{
    const std::u16string text = u"\u3042\u6F22\uFF71abc";
    const std::string bytes = "\x82\xA0\x8A\xBF\xB1"
                              "abc";
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            const UINT page = t % 2 ? 932 : 65001;
            for (int i = 0; i < 300; ++i) {
                if (page == 932 && (plat::decode(page, bytes) != text || plat::encode(page, text) != bytes))
                    ++wrong;
                if (page == 65001 && plat::decode(page, plat::encode(page, text)) != text) ++wrong;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The return value is the size needed when dstLen is 0, the units written when the buffer is large
// enough, and 0 for failure.
TEST_F(StringsTest, MultiByteToWideCharSizeRules)
{
    // One call and its outcome. text is null where the buffer is not looked at, and it leaves out
    // the terminator that a srcLen of -1 adds.
    struct Case {
        UINT page;
        DWORD flags;
        const char* src;
        int srcLen;
        int dstLen;
        int result;
        DWORD error;   // checked when result is 0
        const char16_t* text;
    };
    const Case cases[] = {
        /*  0*/ {CP_UTF8, 0, "abc", -1, 0, 4, 0, nullptr},   // -1 counts the zero
        /*  1*/ {CP_UTF8, 0, "abc", -1, 4, 4, 0, u"abc"},
        /*  2*/ {CP_UTF8, 0, "abc", 3, 0, 3, 0, nullptr},   // explicit length has no zero
        /*  3*/ {CP_UTF8, 0, "abc", -1, 3, 0, ERROR_INSUFFICIENT_BUFFER, nullptr},
        /*  4*/ {CP_UTF8, 0, "abc", 0, 4, 0, ERROR_INVALID_PARAMETER, nullptr},
        /*  5*/ {CP_UTF8, 0, nullptr, 3, 4, 0, ERROR_INVALID_PARAMETER, nullptr},
        /*  6*/ {CP_UTF8, 0, "abc", -2, 4, 0, ERROR_INVALID_PARAMETER, nullptr},
        /*  7*/ {12345, 0, "abc", 3, 4, 0, ERROR_INVALID_PARAMETER, nullptr},
        /*  8*/ {CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, 4, 0, ERROR_NO_UNICODE_TRANSLATION, nullptr},
        /*  9*/ {CP_UTF8, 0, "a\x80", 2, 4, 2, 0, u"a\uFFFD"},
        /* 10*/ {932, MB_PRECOMPOSED, "\x82\xA0\x82\xA2", 4, 0, 2, 0, nullptr},   // two bytes, one character
        /* 11*/ {932, 0, "\x82\xA0\x82\xA2", -1, 3, 3, 0, u"\u3042\u3044"},
        /* 12*/ {CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, 0, 2, 0, nullptr},   // a pair counts two
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(plat::format("row %zu", i));
        char16_t buf[16] = {};
        SetLastError(0);
        // A dstLen of 0 goes with a null buffer, the usual way to ask for the size. buf has 16
        // units, more than the largest dstLen of 4.
        const int r =
            MultiByteToWideChar(c.page, c.flags, c.src, c.srcLen, c.dstLen ? buf : nullptr, c.dstLen);
        EXPECT_EQ(r, c.result);
        if (c.result == 0) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        if (c.text) {
            // Row 1 returns 4, so the view holds abc and a zero, and the expected text gets that
            // zero added by hand. In row 9 the length is explicit and r is 2 without one.
            EXPECT_EQ(show(std::u16string_view(buf, static_cast<size_t>(r))),
                      show(std::u16string(c.text) + (c.srcLen == -1 ? std::u16string(1, u'\0') : u"")));
        }
    }
}

TEST_F(StringsTest, WideCharToMultiByteSizeRulesAndDefaultChar)
{
    char buf[16] = {};
    // U+00E9 takes two bytes in UTF-8 and the terminator one more, so a buffer of 2 is too small.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, nullptr, 0, nullptr, nullptr), 3);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, buf, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    // The UTF-8 page takes no default character.
    BOOL used = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, buf, 4, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Without this flag the lone surrogate would become U+FFFD, as in the page table; with it the
    // call fails.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, buf, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);

    // Set to TRUE first, because a call that replaces nothing has to clear it. The three bytes are
    // 82 A0 61.
    used = TRUE;
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042a", 2, buf, 16, nullptr, &used), 3);
    EXPECT_EQ(used, FALSE);
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u20ACa", 2, buf, 16, "*", &used), 2);
    EXPECT_EQ(used, TRUE);
    EXPECT_EQ(std::string(buf, 2), "*a");
}

TEST_F(StringsTest, AnsiAndOemPagesAreConfigurable)
{
    EXPECT_EQ(GetACP(), 65001u);
    EXPECT_EQ(GetOEMCP(), 437u);
    // CP_OEMCP stands for the page in force, here 437, where U+00E9 is 82.
    EXPECT_EQ(hex(plat::encode(CP_OEMCP, u"\u00E9")), "82");

    plat::setAnsiCodePage(1252);
    EXPECT_EQ(hex(plat::encode(CP_ACP, u"\u00E9")), "E9");
    char16_t w[4] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80", 1, w, 4), 1);
    EXPECT_EQ(w[0], u'\u20AC');

    setenv("POSSUITE_ACP", "932", 1);
    setenv("POSSUITE_OEMCP", "850", 1);
    plat::setAnsiCodePage(0);
    plat::setOemCodePage(0);
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(GetOEMCP(), 850u);

    setenv("POSSUITE_ACP", "12345", 1);   // unsupported: the default stays
    plat::setAnsiCodePage(0);
    // The fallback is the built-in 65001, not the 932 that was in force a moment ago.
    EXPECT_EQ(GetACP(), 65001u);
}

TEST_F(StringsTest, CaseFoldingIgnoresLocale)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Row 3 fixes the direction of folding: A becomes 61, which is above the underscore at 5F,
    // while folding to upper case would leave it at 41, below. Row 5 guards D7 and F7, which
    // differ by hex 20 as Latin-1 letter pairs do, yet are no case pair.
    const Case cases[] = {
        /* 0*/ {"SETTING.INI", "setting.ini", 0},
        /* 1*/ {"\xC3\x84pfel", "\xC3\xA4PFEL", 0},   // Latin-1 letters fold
        /* 2*/ {"a", "B", -1},
        /* 3*/ {"_", "A", -1},   // folded to lower case: '_' sorts before letters
        /* 4*/ {"ab", "ABC", -1},
        /* 5*/ {"\xC3\x97", "\xC3\xB7", -1},   // multiplication and division signs do not fold
        /* 6*/ {"", "", 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(plat::format("row %zu: %s / %s", i, c.a, c.b));
        auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
        EXPECT_EQ(sign(plat::compareNoCase(std::string_view(c.a), std::string_view(c.b))), c.sign);
        EXPECT_EQ(sign(plat::compareNoCase(plat::toUtf16(c.a), plat::toUtf16(c.b))), c.sign);
        EXPECT_EQ(sign(plat::compareNoCase(std::string_view(c.b), std::string_view(c.a))), -c.sign);
        EXPECT_EQ(plat::equalsNoCase(plat::toUtf16(c.a), plat::toUtf16(c.b)), c.sign == 0);
        EXPECT_EQ(plat::equalsNoCase(std::string_view(c.a), std::string_view(c.b)), c.sign == 0);
    }
    // Sharp s stays as it is instead of growing to SS, and the division sign is left alone.
    EXPECT_EQ(plat::toUpper(std::string_view("stra\xC3\x9F"
                                             "e \xC3\xA9\xC3\xB7")),
              "STRA\xC3\x9F"
              "E \xC3\x89\xC3\xB7");
    EXPECT_EQ(plat::toLower(std::u16string_view(u"\u00C9T\u00C9 \u00D7")), u"\u00E9t\u00E9 \u00D7");
    EXPECT_EQ(plat::trim(std::string_view(" \t a b \r\n")), "a b");
    EXPECT_EQ(plat::trim(std::u16string_view(u"  ")), u"");
}

TEST_F(StringsTest, FormatW)
{
    int untouched = -1;
    struct Case {
        const char16_t* expected;
        std::u16string got;
    };
    // The results are computed while the array is built, before the loop starts. In row 15 the
    // argument is cut to the size named: 32768 as 16 bits is -32768, and 456 as 8 bits is 456 -
    // 256 = 200. In row 13 a width of -4 means 4 with left alignment. In row 16 a precision of one
    // byte would split the two-byte U+00E9, so nothing is printed.
    const Case cases[] = {
        /*  0*/ {u"42 -0042 +5", plat::formatW(u"%d %05d %+d", 42, -42, 5)},
        /*  1*/ {u"  ab|ab  |", plat::formatW(u"%4s|%-4s|", u"ab", u"ab")},
        /*  2*/ {u"narrow \u00E9", plat::formatW(u"%S %hs", "narrow", "\xC3\xA9")},
        /*  3*/ {u"wide", plat::formatW(u"%ls", u"wide")},
        /*  4*/ {u"x\u00E9", plat::formatW(u"%c%lc", u'x', u'\u00E9')},
        /*  5*/ {u"FFFFFFFF ff 0x1f 17", plat::formatW(u"%X %lx %#x %o", 0xFFFFFFFFu, 255, 31, 15)},
        /*  6*/ {u"-1", plat::formatW(u"%ld", static_cast<LONG>(-1))},   // 'l' is the 32-bit LONG
        /*  7*/ {u"12345678901 -2", plat::formatW(u"%I64d %lld", 12345678901LL, -2LL)},
        /*  8*/ {u"18446744073709551615", plat::formatW(u"%I64u", ~0ull)},
        /*  9*/ {u"3.14 1.5e+00 0.5", plat::formatW(u"%.2f %.1e %g", 3.14159, 1.5, 0.5)},
        /* 10*/ {u"100%", plat::formatW(u"%d%%", 100)},
        /* 11*/
        {u"(null)(null)",
         plat::formatW(u"%s%S", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr))},
        /* 12*/ {u"abc", plat::formatW(u"%.3s", u"abcdef")},
        /* 13*/ {u"   7|7   |", plat::formatW(u"%*d|%*d|", 4, 7, -4, 7)},
        /* 14*/ {u"0000000000001234", plat::formatW(u"%p", reinterpret_cast<void*>(0x1234))},
        /* 15*/ {u"-32768 200", plat::formatW(u"%hd %hhu", 32768, 456)},
        /* 16*/ {u"", plat::formatW(u"%.1hs", "\xC3\xA9")},    // precision never cuts a character in two
        /* 17*/ {u"a|", plat::formatW(u"a%n|", &untouched)},   // nothing is written through %n
        /* 18*/ {u"%q %", plat::formatW(u"%q %")},             // unknown and cut conversions stay as text
        /* 19*/ {u"7 8", plat::formatW(u"%zu %Iu", static_cast<size_t>(7), static_cast<size_t>(8))},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(plat::format("row %zu", i));
        EXPECT_EQ(plat::toUtf8(cases[i].got), plat::toUtf8(cases[i].expected));
    }
    EXPECT_EQ(untouched, -1);
    EXPECT_EQ(plat::format("%s=%d", "key", 12), "key=12");
    // Long output must come back whole, not cut at some fixed buffer size.
    EXPECT_EQ(plat::format("%s", std::string(5000, 'x').c_str()).size(), 5000u);
}

TEST_F(StringsTest, NumberParsingIsThirtyTwoBit)
{
    // consumed counts from the start of text and includes blanks and the sign, so two blanks and
    // 42 give 4. It is 0 when no number was found, which tells that case from a real zero.
    struct Case {
        const char16_t* text;
        int base;
        long value;
        int consumed;
    };
    // Clamping does not stop the scan: row 12 reads through all 23 digits although the value
    // passed the limit much earlier.
    const Case cases[] = {
        /*  0*/ {u"  42x", 10, 42, 4},
        /*  1*/ {u"-17", 10, -17, 3},
        /*  2*/ {u"+7", 10, 7, 2},
        /*  3*/ {u"0x1F", 0, 31, 4},
        /*  4*/ {u"0x1F", 16, 31, 4},
        /*  5*/ {u"017", 0, 15, 3},
        /*  6*/ {u"0x", 0, 0, 1},   // only the zero is a number
        /*  7*/ {u"abc", 10, 0, 0},
        /*  8*/ {u"", 10, 0, 0},
        /*  9*/ {u"z", 36, 35, 1},
        /* 10*/ {u"2147483648", 10, 2147483647L, 10},   // clamps to the 32-bit range
        /* 11*/ {u"-2147483649", 10, -2147483648L, 11},
        /* 12*/ {u"99999999999999999999999", 10, 2147483647L, 23},
        /* 13*/ {u"12", 1, 0, 0},   // bad base
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(plat::format("row %zu", i));
        char16_t* end = nullptr;
        EXPECT_EQ(plat::wcstol16(c.text, &end, c.base), c.value);
        EXPECT_EQ(end - c.text, c.consumed);
    }
    EXPECT_EQ(plat::wcstoul16(u"4294967295", nullptr, 10), 4294967295ul);
    // Cleared so that ERANGE can only come from the overflow in the next call; 4294967296 is one
    // above the 32-bit maximum.
    errno = 0;
    EXPECT_EQ(plat::wcstoul16(u"4294967296", nullptr, 10), 4294967295ul);
    EXPECT_EQ(errno, ERANGE);
    // A minus sign is accepted and wraps in 32 bits: 2^32 - 1 is 4294967295.
    EXPECT_EQ(plat::wcstoul16(u"-1", nullptr, 10), 4294967295ul);
    EXPECT_EQ(plat::wtoi(u"123abc"), 123);
    EXPECT_EQ(plat::wtoi(u"99999999999"), 2147483647);
    EXPECT_EQ(plat::wcslen16(u"abc"), 3u);
}

}   // namespace

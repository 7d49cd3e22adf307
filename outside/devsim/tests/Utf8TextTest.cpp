// UTF-8 text: FS ( C 0x30 switches it, wide characters (East Asian width W and F) print in double
// cells from the CJK font, undecodable bytes in one narrow cell each; the font priorities of FS ( C
// 0x3C are kept and logged, FS ( A 0x30 is taken; without the CJK font the wide cells are boxes.
#include "outside/devsim/Printer.h"
#include "outside/devsim/Utf8Text.h"
#include "outside/devsim/tests/PrinterOptions.h"
#include "outside/testing/OutsideTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <wchar.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using devsim::testing::options;
using plat::testing::Bytes;
using plat::testing::operator+;
using Chars = std::vector<std::pair<int, std::uint32_t>>;   // kind, code

const Bytes kUtf8On{0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x02};
const Bytes kUtf8Off{0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x01};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Whether a column range of the page holds a black dot.
bool inkIn(const devsim::Bitmap& page, int fromX, int toX)
{
    for (int y = 0; y < page.height; ++y)
        for (int x = fromX; x < std::min(toX, page.width); ++x)
            if (page.at(x, y)) return true;
    return false;
}

struct Printed {
    Chars chars;
    devsim::Bitmap page;
    std::vector<std::string> log;
    unsigned unknown = 0;
};

Printed print(const std::vector<Bytes>& pieces, devsim::Options o = options(), const char* model = "QV-F47IIB")
{
    Printed out;
    o.bandObserver = [&](const devsim::PrintedBand& b) {
        for (const auto& c : b.chars) out.chars.emplace_back(c.kind, c.code);
    };
    auto p = devsim::Printer::create(model, o);
    if (!p) return out;
    for (const Bytes& piece : pieces) p->receive(piece.data(), piece.size());
    p->flushPage();
    const auto pages = p->pages();
    if (!pages.empty()) out.page = pages.back().picture;
    out.log = p->commandLog();
    out.unknown = p->unknownCommands();
    return out;
}

bool logHas(const std::vector<std::string>& log, const std::string& part)
{
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(DevsimUtf8Text, CharactersTakeTheirCells)
{
    struct Row {
        std::vector<Bytes> pieces;
        Chars chars;
        int lineWidth;       // the cells the line takes
        int wideInkFrom;     // a wide glyph reaches past its first narrow cell (-1: none checked)
        const char* source;
    } rows[] = {
        /* 0 */ {{kUtf8On + text("\xE3\x81\x82\xE4\xB8\x80" "A\n")}, {{2, 0x3042}, {2, 0x4E00}, {2, 'A'}}, 24 + 24 + 12, 12,
                 "hiragana A and the ideograph one are wide, A narrow"},
        /* 1 */ {{kUtf8On + text("\xEF\xBC\xA1\xEF\xBD\xB1\n")}, {{2, 0xFF21}, {2, 0xFF71}}, 24 + 12, 12,
                 "fullwidth A (F) is wide, halfwidth katakana A (H) narrow"},
        /* 2 */ {{kUtf8On + text("\xC3\xA9\xE2\x82\xAC\n")}, {{2, 0xE9}, {2, 0x20AC}}, 12 + 12, -1,
                 "e acute and the euro sign are narrow"},
        /* 3 */ {{kUtf8On + text("\xFF\xC3(\n")}, {{0, 0xFF}, {0, 0xC3}, {2, '('}}, 36, -1,
                 "a byte that starts nothing and a lead byte without its rest: one narrow cell each"},
        /* 4 */ {{kUtf8On + text("\xE0\x80\x80\xED\xA0\x80\n")}, {{0, 0xE0}, {0, 0x80}, {0, 0x80}, {0, 0xED}, {0, 0xA0}, {0, 0x80}}, 72, -1,
                 "an overlong form and a surrogate are undecodable bytes"},
        /* 5 */ {{kUtf8On + text("\xE3\x81"), text("\x82\n")}, {{2, 0x3042}}, 24, 12,
                 "a character in two pieces waits for its rest"},
        /* 6 */ {{kUtf8On + text("\xE3\x81\n")}, {{0, 0xE3}, {0, 0x81}}, 24, -1,
                 "cut short by LF: two narrow cells"},
        /* 7 */ {{kUtf8On + Bytes{0x1B, 0x40} + text("\xE3\x81\x82\n")}, {{2, 0x3042}}, 24, 12, "ESC @ keeps UTF-8"},
        /* 8 */ {{kUtf8On + kUtf8Off + text("\xE3\x81\x82\n")}, {{0, 0xE3}, {0, 0x81}, {0, 0x82}}, 36, -1,
                 "FS ( C 0x30 1: the code table again"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        const Printed out = print(r.pieces);
        EXPECT_EQ(out.chars, r.chars);
        ASSERT_GT(out.page.width, 0);
        EXPECT_TRUE(inkIn(out.page, 0, r.lineWidth));
        EXPECT_FALSE(inkIn(out.page, r.lineWidth, out.page.width)) << "nothing beyond the cells";
        if (r.wideInkFrom >= 0) {
            EXPECT_TRUE(inkIn(out.page, r.wideInkFrom, 24)) << "the wide glyph fills its cell";
        }
        EXPECT_EQ(out.unknown, 0u);
    }
}

// The compact and standard receipt models take UTF-8 text as the mobile ones do: the multi-font
// compact and standard families print on them.
TEST(DevsimUtf8Text, CompactAndStandardModelsTakeUtf8)
{
    for (const char* model : {"QV-q35", "QV-q72", "QV-q98M", "QV-C46V", "QV-C46VIM"}) {
        SCOPED_TRACE(model);
        const Printed out = print({kUtf8On + text("\xE3\x81\x82" "A\n")}, options(), model);
        EXPECT_EQ(out.chars, (Chars{{2, 0x3042}, {2, 'A'}}));
        ASSERT_GT(out.page.width, 0);
        EXPECT_TRUE(inkIn(out.page, 12, 24)) << "the wide glyph fills its 24-dot cell";
        EXPECT_TRUE(inkIn(out.page, 24, 36)) << "A in the next cell";
        EXPECT_FALSE(inkIn(out.page, 36, out.page.width));
        EXPECT_EQ(out.unknown, 0u);
    }
}

// The font commands the multi-font service sends before its data.
TEST(DevsimUtf8Text, FontPrioritiesAreKeptAndTheFontKindTaken)
{
    const Bytes commands{0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, 0x00, 0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C,
                         0x01, 0x0B, 0x1B, 0x4D, 0x00, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x00};
    const Printed out = print({kUtf8On + commands + text("A\n")});
    EXPECT_EQ(out.unknown, 0u);
    EXPECT_TRUE(logHas(out.log, "-- UTF-8 text"));
    EXPECT_TRUE(logHas(out.log, "-- font priority 0: 0"));
    EXPECT_TRUE(logHas(out.log, "-- font priority 1: 11"));
    EXPECT_TRUE(logHas(out.log, "FS ( A 02 00 30 00"));
    EXPECT_EQ(out.chars, (Chars{{2, 'A'}}));

    struct Row {
        Bytes bytes;
        const char* line;
    } others[] = {
        {{0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x03}, "-- FS ( C: function not simulated"},
        {{0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x02, 0x00}, "-- FS ( C: function not simulated"},
        {{0x1C, 0x28, 0x41, 0x02, 0x00, 0x31, 0x00}, "-- FS ( A: function not simulated"},
    };
    for (const auto& r : others) {
        SCOPED_TRACE(r.line);
        const Printed o = print({r.bytes});
        EXPECT_EQ(o.unknown, 1u);
        EXPECT_TRUE(logHas(o.log, r.line));
    }
}

// Without the CJK font the switch says so, and the wide characters print as empty boxes in their cells.
TEST(DevsimUtf8Text, WithoutTheCjkFontWideCharactersAreBoxes)
{
    devsim::Options o = options();
    o.cjkFontFile = "/nonexistent/cjk-font.ttc";
    const Printed out = print({kUtf8On + text("\xE3\x81\x82" "A\n")}, o);
    EXPECT_TRUE(logHas(out.log, "-- UTF-8: no CJK font in /nonexistent/cjk-font.ttc"));
    EXPECT_EQ(out.chars, (Chars{{2, 0x3042}, {2, 'A'}}));
    ASSERT_GE(out.page.height, 24);
    for (int x = 1; x < 23; ++x) EXPECT_TRUE(out.page.at(x, 1)) << "the box's top at " << x;
    EXPECT_TRUE(inkIn(out.page, 24, 36)) << "A still prints";
}

// The wide set against the C library's character widths (the system's own Unicode tables).
TEST(DevsimUtf8Text, WideCharactersAgreeWithTheCLibrary)
{
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    const char32_t samples[] = {0x41,   0xE9,   0x1100, 0x20AC, 0x2329, 0x3000, 0x303F, 0x3042,
                                0x4DC0, 0x4E00, 0x9FFF, 0xAC00, 0xD7A3, 0xFF21, 0xFF61, 0xFF71,
                                0xFFE0, 0x20000, 0x3248, 0x1F600, 0x1F6DD};
    for (char32_t cp : samples) {
        SCOPED_TRACE(static_cast<unsigned>(cp));
        EXPECT_EQ(devsim::detail::isWideCharacter(cp), ::wcwidth(static_cast<wchar_t>(cp)) == 2);
    }
    std::setlocale(LC_CTYPE, "C");
}

}   // namespace

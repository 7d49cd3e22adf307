// The width tables: the checked-in DispWidthTables.inc is what its generator writes from this
// system's iconv, and the lookups give the code pages' byte counts.
#include "graphicdisplay/DispWidth.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace graphicdisplay;

namespace {

TEST(WidthTables, TheCheckedInTablesAreTheGeneratorsOutput)
{
    // mkdtemp writes the unique name over the six X's in place, so the template has to be a
    // writable array and not a string literal.
    char tmpl[] = "/tmp/disp-widths-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    const std::string fresh = plat::joinPath(dir, "DispWidthTables.inc");
    std::string said;
    const auto code = plat::runProcess(POS_TOOLS_DIR "/MakeWidthTables", {fresh}, 60000, &said);
    ASSERT_TRUE(code);
    // The generator's captured output is printed only when its exit code is not zero; the
    // assertion before this one makes sure there is a code to dereference.
    ASSERT_EQ(*code, 0u) << said;
    const auto generated = plat::readFile(fresh);
    const auto checkedIn = plat::readFile(POS_SOURCE_DIR "/graphicdisplay/DispWidthTables.inc");
    // Both files are in memory by now. The directory goes before the next assertions because a
    // failing ASSERT returns from the test at once.
    plat::removeTree(dir);
    ASSERT_TRUE(generated);
    ASSERT_TRUE(checkedIn);
    // Compared inside EXPECT_TRUE so that a mismatch prints the message below and not the two
    // whole tables.
    EXPECT_TRUE(*generated == *checkedIn)
        << "graphicdisplay/DispWidthTables.inc differs from MakeWidthTables' output: run it again";
}

TEST(WidthTables, CellsAreTheBytesOfTheFontsCodePage)
{
    const struct {
        // The character's UTF-8 bytes as one number, first byte highest: 0xD096 is D0 96, and 0x10
        // << 6 | 0x16 gives U+0416.
        std::uint32_t packed;
        // Expected result for each font number. Zero means no width: the font's page lacks the
        // character, or it is a control character. Font 0 answers 1 where a single-byte page has
        // it, as in rows 3, 4 and 9.
        LONG w11, w21, w31, w41, w0;
        const char* what;
    } rows[] = {
        /* 0 */ {0x1F, 0, 0, 0, 0, 0, "a control character: the first entry"},
        /* 1 */ {0x20, 1, 1, 1, 1, 1, "ASCII: the second entry"},
        /* 2 */ {0x7F, 1, 1, 1, 1, 1, "the end of ASCII"},
        /* 3 */ {0xD096, 2, 2, 0, 2, 1, "U+0416, Cyrillic: two bytes in 932, 936 and 949, one in 866"},
        /* 4 */ {0xD790, 0, 0, 0, 0, 1, "U+05D0, Hebrew: page 862 only"},
        /* 5 */ {0xE0B881, 0, 0, 0, 0, 0, "U+0E01, Thai: in no page of the table"},
        /* 6 */ {0xE38485, 0, 2, 2, 0, 0, "U+3105, bopomofo: the Chinese pages"},
        /* 7 */ {0xE384B1, 0, 0, 0, 2, 0, "U+3131, a Hangul letter: page 949"},
        /* 8 */ {0xEFBDA1, 1, 0, 0, 0, 1, "U+FF61, half-width katakana: one byte in 932"},
        /* 9 */ {0xE2948C, 2, 2, 2, 2, 1, "U+250C, box drawing: page 437 has it in one"},
        /*10 */ {0xF0908080, 0, 0, 0, 0, 0, "U+10000: beyond every table"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        // EXPECT lets the remaining fonts and rows run after a mismatch, so one run shows every
        // wrong width with its row.
        EXPECT_EQ(WidthInFont(r.packed, 11), r.w11) << "row " << i << ": " << r.what;
        EXPECT_EQ(WidthInFont(r.packed, 21), r.w21) << "row " << i << ": " << r.what;
        EXPECT_EQ(WidthInFont(r.packed, 31), r.w31) << "row " << i << ": " << r.what;
        EXPECT_EQ(WidthInFont(r.packed, 41), r.w41) << "row " << i << ": " << r.what;
        EXPECT_EQ(WidthInFont(r.packed, 0), r.w0) << "row " << i << ": " << r.what;
    }
}

}   // namespace

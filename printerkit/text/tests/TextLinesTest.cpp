// Strike-through glyph lines, Thai cells and spacing, multi-byte characters and the justified
// composition.
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCharacterCode.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/tests/TextFixture.h"

using namespace printerkit;
using namespace printerkit::testing;
using namespace plat::opos;

namespace {

// The helpers spell out, for station 0, the size and position commands that the tests expect in
// the output.
class LinesTest : public TextTest {
public:
    // The builder takes the height before the width, so size(1, 2), which is single width and
    // double height, becomes c(37, 0, 0, 0, 0, 2, 1).
    CStringEx size(LONG w, LONG h) { return c(37, 0, 0, 0, 0, h, w); }
    CStringEx position(LONG dots) { return c(26, 0, 0, 0, 1, dots); }
    static std::string n(size_t count, char ch) { return std::string(count, ch); }
};

// Strike-through.

TEST_F(LinesTest, StruckWordGetsLineGlyphsAndTheRestBlanks)
{
    // The glyph line covers the text cell by cell: a blank for a, glyphs for bc, a blank for d.
    // ESC $ 0 0 takes the print position back to the start of the line without feeding, so the
    // line feed may come only after both passes. No table command follows the glyphs, as the text
    // is in 437 too. The position bytes hold zeros and need the explicit length; a plain literal
    // would end at the first zero.
    EXPECT_EQ(show(print("a\x1b|2stCbc\x1b|!stCd\n")),
              show(b("abcd") + b(std::string("\x1b\x24\x00\x00", 4)) + c(102, 0, 437) + b(" \xc4\xc4 ") +
                   c(28) + normalEnd()));
}

// The spans are searched as if they stood end to end in the order data, top logo, bottom logo. In
// row 3 the data ends in s and the top logo begins with tC, which neither span would show alone.
TEST(RuledLine, TheStrikeLettersAreFoundAcrossTheSpansOfAJob)
{
    struct Row {
        std::string spans[3];   // the data, the top logo, the bottom logo
        LONG expected;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {{"", "", ""}, 1, "an empty job"},
        /* 1 */ {{"ab\x1b|2stCcd", "", ""}, 1, "inside the data"},
        /* 2 */ {{"ab\ncd", "", "stC"}, 1, "inside a logo"},
        /* 3 */ {{"ab\x1b|2s", "tC", ""}, 1, "begun in the data, ended in the top logo"},
        /* 4 */ {{"xst", "", "C"}, 1, "across an empty logo"},
        /* 5 */ {{"s", "t", "C"}, 1, "a letter in each"},
        /* 6 */ {{"st", "xC", ""}, 0, "a byte between"},
        /* 7 */ {{"FastCar", "", ""}, 1, "the letters anywhere, not only in an escape"},
        /* 8 */ {{"stc STC", "s", "tc"}, 0, "case counts"},
        /* 9 */ {{"ab", "", ""}, 0, "text without them"},
    };
    auto span = [](const std::string& t) { return ByteSpan(reinterpret_cast<const BYTE*>(t.data()), t.size()); };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(CPtrRuledLine::ContainsStrike({span(r.spans[0]), span(r.spans[1]), span(r.spans[2])}),
                  r.expected)
            << "row " << i << ": " << r.why;
    }
}

TEST_F(LinesTest, WithoutStrikeThroughTheMergerAddsNothing)
{
    // The whole output is compared, so even a position command without glyphs ahead of the line
    // feed would fail here.
    EXPECT_EQ(print("ab\ncd\n"), b("ab") + c(28) + b("cd") + c(28) + normalEnd());
    // Struck nothing: no glyph line either.
    EXPECT_EQ(print("\x1b|!stCab\n"), b("ab") + c(28) + normalEnd());
    // A station without strike-through refuses it.
    value(stid::StrikeMax, 0);
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|2stCab"), 0), OPOS_E_FAILURE);
}

TEST_F(LinesTest, TwoByteCharactersGetTheTwoByteGlyph)
{
    // With 8548 at 11 and code page 932 the two bytes are one character, so they get one two-byte
    // glyph rather than two single ones. The glyph comes from the text's own page, and no command
    // to change back follows it.
    value(8548, 11, kDeviceLevel);
    value(8002, 932, kDeviceLevel);
    EXPECT_EQ(show(print("\x1b|2stC\x82\xa0\x1b|!stC\n")),
              show(b("\x82\xa0") + b(std::string("\x1b\x24\x00\x00", 4)) + c(102, 0, 932) + b("\x81\x5c") +
                   c(28) + normalEnd()));
}

TEST_F(LinesTest, DoubleHeightOnAStationThatDoesNotKeepHeight)
{
    value(stid::Head, 1);   // merged lines print at height 1, after a CR
    // The glyphs print at single height after the carriage return and come from page 850. The
    // text's page and its double height are then put back before the line feed, because the double
    // height is still in force for the text; the reset at the end of the job is what returns it to
    // single.
    const CStringEx expected = size(1, 2) + b("ab") + size(1, 1) + b("\r") + size(1, 1) + c(102, 0, 850) +
        b("\xee\xee") + c(102, 0, 437) + size(1, 2) + c(28) + c(35, 0, 0) + size(1, 1) + c(25, 0, 0);
    EXPECT_EQ(show(print("\x1b|2stC\x1b|2vCab\n")), show(expected));
}

TEST_F(LinesTest, ThePositionCommandMultipliesBeforeDividing)
{
    // At 203 dpi over a base pitch of 180, 100 dots give 18000 / 203 = 88, or 0x58, and 400 give
    // 72000 / 203 = 354, or 0x0162, sent low byte first. Dividing first in whole numbers would
    // turn 100 / 203 into 0 and 400 / 203 into 1.
    value(stid::DpiX, 203);
    value(stid::BasePitchX, 180);
    CPtrRuledLine& ruled = *m_text->GetRuledLine();
    EXPECT_EQ(ruled.BuildPositionCommand(0, 1, 100),
              b(std::string("\x1b\x24\x58\x00", 4)));   // 100 x 180 / 203
    EXPECT_EQ(ruled.BuildPositionCommand(0, 1, 400), b(std::string("\x1b\x24\x62\x01", 4)));   // 354
    value(stid::DpiY, 0);
    // DpiX is still 203 here, so the empty result shows that a sideways position is scaled by
    // DpiY, and that a zero there is caught before the division.
    EXPECT_EQ(ruled.BuildPositionCommand(0, 257, 100), CStringEx());   // no density, no command
}

TEST_F(LinesTest, AfterACutTheGlyphLineStartsWhereTheTextStopped)
{
    // "ab" is 24 dots; the cut leaves the print position there.
    const CStringEx out = print("\x1b|2stCab\x1b|Pcd\n");
    // The glyphs of ab go out before the cut, while the paper they belong to is still in place.
    // Striking stays on across the cut, so cd gets a glyph line of its own, which starts at 2 x 12
    // = 24 dots, or 0x18, and not at 0. ESC|P without a number asks for a cut of 100.
    const CStringEx expected = b("ab") + b(std::string("\x1b\x24\x00\x00", 4)) + c(102, 0, 437) +
        b("\xc4\xc4") + c(92, 0, 100) + b("cd") + b(std::string("\x1b\x24\x18\x00", 4)) + c(102, 0, 437) +
        b("\xc4\xc4") + c(28) + normalEnd();
    EXPECT_EQ(show(out), show(expected));
}

TEST_F(LinesTest, PassThroughDataChangesTheCodePageOfTheText)
{
    // The ruled line is driven directly here, without a print job. The page it holds carries over
    // from one PassThrough to the next, so the order of the checks matters.
    CPtrRuledLine& ruled = *m_text->GetRuledLine();
    ruled.Start(2, {}, 0);
    ruled.PassThrough(b("\x1bt\x01"));   // a selection at the very end counts
    EXPECT_EQ(ruled.CodePage(), 932);
    // A selection cut off before its table byte changes nothing, so the page stays at 932.
    ruled.PassThrough(b("\x1bt"));
    EXPECT_EQ(ruled.CodePage(), 932);
    ruled.PassThrough(b(std::string("\x1bt\x00\x00", 4)));
    EXPECT_EQ(ruled.CodePage(), 437);   // the CharacterSet
    ruled.PassThrough(b(std::string("\x1bt\x15.", 4)));
    EXPECT_EQ(ruled.CodePage(), 874);   // the device has chosen no table
    // The same selection byte 0x15, which is 21, gave 874 just before; with the device's choice at
    // 21 it means 121.
    value(pid::TableChoice, 21, kDeviceLevel);
    ruled.PassThrough(b(std::string("\x1bt\x15.", 4)));
    EXPECT_EQ(ruled.CodePage(), 121);
    ruled.PassThrough(b("\x1bt"));
    EXPECT_EQ(ruled.CodePage(), 121);
    ruled.Reset(2);
}

// Thai.

TEST_F(LinesTest, ThaiCodeTable)
{
    struct Row {
        int in, out;
    };
    // The rows sit on the edges of the ranges: 0xA1 to 0xDA and 0xDF to 0xFB are kept, while 0x80
    // to 0xA0, 0xDB to 0xDE and 0xFC to 0xFF become blanks.
    const Row rows[] = {{0x41, 0x41}, {0x00, 0x00}, {0x80, 0x20}, {0xA0, 0x20}, {0xA1, 0xA1}, {0xDA, 0xDA},
                        {0xDB, 0x20}, {0xDE, 0x20}, {0xDF, 0xDF}, {0xFB, 0xFB}, {0xFC, 0x20}, {0xFF, 0x20}};
    CPtr874To121CodeTable table;
    for (const Row& r : rows) EXPECT_EQ(table.ConvertByte(r.in), r.out) << std::hex << r.in;
    EXPECT_EQ(table.ConvertByte(0x1A1), 0xA1);   // only the low byte counts
    // Without a table the converter refuses and leaves the output as it was.
    CPtrCharacterCode converter;
    CStringEx out = b("kept");
    EXPECT_EQ(converter.Convert(b("\x80"), out), OPOS_E_ILLEGAL);
    EXPECT_EQ(out, b("kept"));
    converter.SetCodeTable(&table);
    CStringEx in(std::string("a\x00\x80\xa1", 4).data(), 4);
    // Input and output are the same object, so the conversion has to work in place. The zero byte
    // inside the data is converted like the others and does not end it.
    EXPECT_EQ(converter.Convert(in, in), 0);
    EXPECT_EQ(in, CStringEx(std::string("a\x00\x20\xa1", 4).data(), 4));
}

TEST_F(LinesTest, ThaiCells)
{
    EXPECT_EQ(CPtrThaiPrintAdjustment::GetCellLength(b("\xa1\xe8\xd4x")),
              3u);                                                          // base, tone mark, vowel mark
    EXPECT_EQ(CPtrThaiPrintAdjustment::GetCellLength(b("\xe8\xa1")), 1u);   // a leading mark
    EXPECT_EQ(CPtrThaiPrintAdjustment::GetCellLength(b("ab")), 1u);
    value(8002, 874, kDeviceLevel);
    // One base with three marks is one character. The next job has a lone mark and a base with its
    // mark, which makes two; a total of three would mean that the count had not started again with
    // the job.
    print("\xa1\xe8\xd4\xe8");
    EXPECT_EQ(m_text->GetStatistics().Characters, 1);
    print("\xe8\xa1\xe8");
    EXPECT_EQ(m_text->GetStatistics().Characters, 2);
}

TEST_F(LinesTest, ThaiCompositionChoice)
{
    value(8002, 874, kDeviceLevel);
    // The spacing expected below is 30 + 10 - 24 = 16. The 512 in 8020 leaves room for the line,
    // so no wrapping mixes into the three cases.
    value(stid::ThaiBase, 10);
    value(8018, 30);
    value(8017, 24);
    value(stid::LfMax, 255);
    value(8020, 512);
    // Adjusted: converted, with the line's spacing in front.
    EXPECT_EQ(show(print("\xa1\x80\n")), show(c(32, 0, 16, 1) + b("\xa1 ") + c(28) + normalEnd()));
    // One pass: converted, no spacing commands.
    value(pid::OnePassThai, 1, kDeviceLevel);
    EXPECT_EQ(show(print("\xa1\x80\n")), show(b("\xa1 ") + c(28) + normalEnd()));
    // Ordinary composition: the bytes as they are.
    value(pid::OnePassThai, 0, kDeviceLevel);
    // OnePassThai goes back to 0 first, since values stay in the store for the rest of the test
    // and would otherwise reach this case.
    value(pid::OrdinaryThai, 1, kDeviceLevel);
    EXPECT_EQ(show(print("\xa1\x80\n")), show(b("\xa1\x80") + c(28) + normalEnd()));
}

TEST_F(LinesTest, AsciiLinesOfAThaiJobGetTheirFeed)
{
    value(8002, 874, kDeviceLevel);
    value(stid::ThaiBase, 10);
    value(8018, 30);
    value(8017, 24);
    value(stid::LfMax, 255);
    value(stid::ThaiFeed, 6);
    value(8020, 36);   // three cells
    // An ASCII line splits the spacing of 30 + 10 - 24 = 16 into the feed of 6 and the remaining
    // 10.
    const CStringEx feed = c(30, 0, 6, 1), spacing = c(32, 0, 10, 1);
    // Three cells of 12 dots fill the 36, so abcde wraps after abc, and the wrapped part gets its
    // own feed and spacing.
    EXPECT_EQ(show(print("abcde\n")),
              show(feed + spacing + b("abc") + c(28) + feed + spacing + b("de") + c(28) + normalEnd()));
    // Double height: the feed and the gap grow with it.
    value(stid::ThaiGapA, 3);
    value(stid::ThaiGapB, 4);
    // The feed is 2 x 6 = 12 and the gap 2 x (3 + 4) = 14, below the limit of 255. Both stand
    // ahead of the size command, so the line's height has to be known before its first byte goes
    // out.
    EXPECT_EQ(show(print("\x1b|2vCab\n")),
              show(c(30, 0, 12, 1) + c(32, 0, 14, 1) + c(37, 0, 0, 0, 0, 2, 1) + b("ab") + c(28) +
                   c(35, 0, 0) + size(1, 1) + c(25, 0, 0)));
}

// Multi-byte characters and the justified composition.

TEST_F(LinesTest, DoubleByteCharacters)
{
    struct Row {
        LONG cap, characterSet;
        const char* bytes;
        LONG pair;
        const char* why;
    };
    const Row rows[] = {
        /*0*/ {11, 932, "\x82\xa0", 1, "932 pair"},
        /*1*/ {11, 437, "\x82\xa0", 0, "437 has no pairs"},
        /*2*/ {10, 932, "\x82\xa0", 0, "without multi-byte capability"},
        /*3*/ {11, 949, "\xb0\x41", 1, "949 takes an ASCII letter as trail byte"},
        /*4*/ {11, 950, "\xa1\x40", 1, "950 pair"},
        /*5*/ {11, 936, "\xb0\x41", 0, "936 trail bytes start at 0xA1"},
        /*6*/ {11, 932, "\x82", 0, "a lead byte alone"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << r.why);
        value(8548, r.cap, kDeviceLevel);
        value(8002, r.characterSet, kDeviceLevel);
        const CStringEx bytes = b(r.bytes);
        EXPECT_EQ(m_text->IsDoubleByteChar(ByteSpan(bytes.data(), bytes.size())), r.pair);
        print(r.bytes);
        // A pair counts as one character: row 0 has 2 - 1 = 1, row 1 has 2 - 0 = 2, and the lone
        // lead byte of row 6 counts as 1.
        EXPECT_EQ(m_text->GetStatistics().Characters, static_cast<LONG>(bytes.size()) - r.pair);
    }
}

TEST_F(LinesTest, Gb18030Characters)
{
    const CStringEx four = b("\x81\x30\x81\x30"), two = b("\x81\x30"), pair = b("\x81\x40");
    // The result is the number of bytes after the lead byte, and 0 when the sequence is
    // incomplete. These calls come before the code page is set, so they go by the bytes alone.
    EXPECT_EQ(m_text->GetGb18030TrailLength(ByteSpan(four.data(), 4), 0), 3);
    EXPECT_EQ(m_text->GetGb18030TrailLength(ByteSpan(two.data(), 2), 0), 0);
    EXPECT_EQ(m_text->GetGb18030TrailLength(ByteSpan(pair.data(), 2), 0), 1);
    value(8548, 11, kDeviceLevel);
    value(8002, 936, kDeviceLevel);
    value(pid::Gb18030, 1, kDeviceLevel);
    print("\x81\x30\x81\x30");
    EXPECT_EQ(m_text->GetStatistics().Characters, 1);
    // The four-byte form breaks off after two bytes, so 0x81 and 0x30 count singly beside the a.
    print("a\x81\x30");
    EXPECT_EQ(m_text->GetStatistics().Characters, 3);
}

TEST_F(LinesTest, AReceiptWithMixedAlignmentsIsPlacedByPositions)
{
    value(stid::Head, 3, 0);
    const std::string data = "\x1b|cATITLE\n\x1b|lAitem\x1b|rA9.99\n";
    // TITLE is 5 x 12 = 60 dots wide and starts at (512 - 60) / 2 = 226; 9.99 is 48 dots wide and
    // starts at 512 - 48 = 464.
    EXPECT_EQ(show(print(data)),
              show(position(226) + b("TITLE") + c(28) + position(0) + b("item") + position(464) + b("9.99") +
                   c(28) + normalEnd()));
    // The slip prints the same job with the printer's alignment.
    value(stid::Head, 3, 1);
    // The slip has the same Head as the receipt, so the station makes the difference: no ESC $
    // positions, but the printer's own centring, ESC a 1.
    const CStringEx slip = print(data, 1);
    EXPECT_EQ(slip.FindString("\x1b\x24"), -1);
    EXPECT_NE(slip.FindString("\x1b\x61\x01"), -1);
}

TEST_F(LinesTest, TheJustifiedCompositionIsChosenByTheAlignmentsOfTheData)
{
    value(stid::Head, 3, 0);
    struct Row {
        std::string data;
        LONG expected;
        const char* why;
    };
    // Rows 2 and 3 differ only in ESC|N, which puts the text back to the left and so counts as a
    // second alignment. In row 4 the text ahead of the first alignment counts as left-aligned.
    const Row rows[] = {
        /* 0 */ {"ab\ncd\n", 0, "no escape: left-aligned text only"},
        /* 1 */ {"\x1b|bCab\n", 0, "an escape, but no alignment"},
        /* 2 */ {"\x1b|cAab\n", 0, "one alignment without the normal control"},
        /* 3 */ {"\x1b|cAab\x1b|N", 1, "one alignment and the normal control"},
        /* 4 */ {"ab\x1b|rAcd\n", 1, "text before a second alignment"},
        /* 5 */ {"", 0, "no data"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const PTR_DATA_INFO info = job();
        EXPECT_EQ(m_text->UseJustifiedComposition(b(rows[i].data), info), rows[i].expected)
            << "row " << i << ": " << rows[i].why;
    }
}

TEST_F(LinesTest, AFullJustifiedLineWrapsOnce)
{
    value(stid::Head, 3, 0);
    // 42 characters fill 504 of the 512 dots and start at (512 - 504) / 2 = 4; the other 8 are
    // centred afresh at (512 - 96) / 2 = 208. The wrap feeds with c(27, 0, 1), the line feed of
    // the data with c(28). ESC|N and the end of the job each add a reset.
    const CStringEx out = print("\x1b|cA" + n(50, 'x') + "\x1b|N\n");
    EXPECT_EQ(show(out),
              show(position(4) + b(n(42, 'x')) + c(27, 0, 1) + position(208) + b(n(8, 'x')) + normalEnd() +
                   c(28) + normalEnd()));
    // Control bytes never reach the printer here.
    EXPECT_EQ(m_text->ValidatePrintData(0, b("a\x01"), 0), OPOS_E_ILLEGAL);
    // The dropped byte takes no width either: a alone is centred at (512 - 12) / 2 = 250, where
    // two cells would start at 244.
    EXPECT_EQ(show(print("\x1b|cAa\x01\x1b|N")), show(position(250) + b("a") + normalEnd() + normalEnd()));
}

}   // namespace

namespace {

TEST_F(LinesTest, JustifiedStruckTextGetsItsPositionInTheGlyphLineToo)
{
    value(stid::Head, 3, 0);
    const CStringEx out = print("\x1b|cA\x1b|2stCab\x1b|!stC\x1b|N\n");
    // ESC $ 0 0 has taken the print position back to the line start, so the glyph line must repeat
    // the text's position, (512 - 24) / 2 = 244, or the glyphs would print at the left edge.
    const CStringEx glyphs = position(244) + c(102, 0, 437) + b("\xc4\xc4");
    EXPECT_EQ(show(out),
              show(position(244) + b("ab") + normalEnd() + b(std::string("\x1b\x24\x00\x00", 4)) + glyphs +
                   c(28) + normalEnd()));
}

}   // namespace

// The compact printers' command bytes of both services, each as a table of cases.
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/parts/tests/CommandRows.h"

#include <gtest/gtest.h>

namespace printerkit::compact {
namespace {

using printerkit::testing::hex;

// Each row spells its command out as bytes, and the list brings its own length, so the zero bytes
// inside a command count like any other.
CStringEx bytes(std::initializer_list<BYTE> b)
{
    CStringEx out;
    out.assign(b);
    return out;
}

TEST(CompactCommandsTest, SettingWriteIsFramedByTheModelByteAndCarriesTheWidthCode)
{
    struct Row {
        // Holds the row's own __LINE__, so a failure message names the row and not the loop that
        // checks them all.
        int line;
        BYTE model, width;
        CStringEx want;
    };
    // The 29 bytes are 9 for the opening frame, 11 for GS ( C and 9 for the closing frame. The
    // width code ends the middle part, so it stands at 9 + 10 = 19, which is kWidthCodeIndex. The
    // 06 00 after GS ( C counts the six bytes from 00 to the width code.
    const Row rows[] = {
        {__LINE__, 0x01, kWidthCode80mm,
         bytes({0x1C, 0x7C, 0x7F, 0x01, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                0x01, 0x80, 0x23, 0x34, 0x42, 0x1C, 0x7C, 0x7F, 0x01, 0x02, 0xFD, 0x01, 0x00, 0x00})},
        {__LINE__, 0x20, kWidthCode58mm,
         bytes({0x1C, 0x7C, 0x7F, 0x20, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                0x01, 0x80, 0x23, 0x34, 0x43, 0x1C, 0x7C, 0x7F, 0x20, 0x02, 0xFD, 0x01, 0x00, 0x00})},
    };
    for (const Row& r : rows) {
        CStringEx out = bytes({0xEE});   // replaced, not appended to
        ProtectedSettingWrite(out, r.model, r.width);
        EXPECT_EQ(hex(out), hex(r.want)) << "line " << r.line;
        // ASSERT rather than EXPECT: a write of the wrong length ends the test here, before the
        // next line indexes byte 19 of it.
        ASSERT_EQ(out.size(), 29u) << "line " << r.line;
        EXPECT_EQ(out[kWidthCodeIndex], r.width) << "line " << r.line;
    }
    // A frame on its own is appended.
    CStringEx frame = bytes({0xEE});
    // The leading 0xEE has to survive, unlike in the loop above, because the whole write is built
    // by appending its frames one after another.
    AppendSettingModeFrame(frame, 0x0D, kCompactSettingModeCodes.leave);
    EXPECT_EQ(hex(frame), hex(bytes({0xEE, 0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00})));
}

TEST(CompactCommandsTest, PaperCharacterGivesTheWidthCodeOrNone)
{
    EXPECT_EQ(WidthCodeOfPaperCharacter('P'), kWidthCode80mm);
    EXPECT_EQ(WidthCodeOfPaperCharacter(':'), kWidthCode58mm);
    // 0x150 cut down to a byte is 0x50, 'P', so this case fails if the character is narrowed
    // before it is compared. 'B' is a width code itself, a result and not an accepted input.
    for (LONG other : {LONG{'Q'}, LONG{'B'}, LONG{0}, LONG{0x150}, LONG{-1}})   // 0x150: 'P' in a wider value
        EXPECT_EQ(WidthCodeOfPaperCharacter(other), 0) << other;
}

TEST(CompactCommandsTest, Pocket1FontSelectByTheMakerValues)
{
    struct Row {
        int line;
        LONG font, multiByteKind, fontCode;
        CStringEx want;
    };
    // With multiByteKind 2 the last byte tells only font 0 from the others: font 2 sends ESC M 2
    // but ends in 1. The row with multiByteKind 1 shows that no other value adds the second
    // command. Fonts 3 and -1 want an empty result, so the 0xEE put in beforehand must go too.
    const Row rows[] = {
        {__LINE__, 0, 2, 0, bytes({0x1B, 0x4D, 0x00, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x00})},
        {__LINE__, 1, 2, 1, bytes({0x1B, 0x4D, 0x01, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x01})},   // 0x203EA not looked at
        {__LINE__, 2, 2, 0, bytes({0x1B, 0x4D, 0x02, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x01})},
        {__LINE__, 0, 0, 1, bytes({0x1B, 0x4D, 0x61})},
        {__LINE__, 2, 1, 1, bytes({0x1B, 0x4D, 0x62})},
        {__LINE__, 2, 0, 0, bytes({0x1B, 0x4D, 0x02})},
        {__LINE__, 1, 0, 2, bytes({0x1B, 0x4D, 0x01})},   // only 1 selects the letters
        {__LINE__, 3, 2, 0, {}},
        {__LINE__, -1, 0, 0, {}},
    };
    for (const Row& r : rows) {
        CStringEx out = bytes({0xEE});
        Pocket1FontSelect(out, r.font, r.multiByteKind, r.fontCode);
        EXPECT_EQ(hex(out), hex(r.want)) << "line " << r.line;
    }
}

TEST(CompactCommandsTest, CutByTheCutterFlags)
{
    // Both forms differ only in the byte after 0x33: 0 cuts fully, 1 partially.
    const CStringEx full = bytes({0x1D, 0x28, 0x56, 0x03, 0x00, 0x33, 0x00, 0x00});
    const CStringEx partial = bytes({0x1D, 0x28, 0x56, 0x03, 0x00, 0x33, 0x01, 0x00});
    const CStringEx gsV = bytes({0x1D, 0x56, 0x61, 0x00});
    struct Row {
        int line;
        LONG flags, percentage;
        CStringEx want;
    };
    // The decimal flags split into bits: 52 is 0x20 + 0x10 + 0x04, 34 is 0x20 + 0x02 and 33 is
    // 0x20 + 0x01. 52 therefore takes GS ( V and may cut fully, while 34 takes GS V whatever the
    // percentage. Percentages 1 and 100 are the ends of the accepted range, 0 and 101 the first
    // values outside it.
    const Row rows[] = {
        {__LINE__, 52, 100, full},     // OptionCutterCmdType bit 2
        {__LINE__, 52, 90, partial},
        {__LINE__, 52, 1, partial},
        {__LINE__, 0x04, 100, partial},   // no full cut without 0x10
        {__LINE__, 0x06, 50, partial},    // GS ( V before GS V
        {__LINE__, 34, 50, gsV},          // bit 1
        {__LINE__, 34, 100, gsV},
        {__LINE__, 33, 50, {}},           // bit 0 alone has no cut command
        {__LINE__, 0, 100, {}},
        {__LINE__, 52, 0, {}},
        {__LINE__, 52, 101, {}},
        {__LINE__, 34, -1, {}},
    };
    for (const Row& r : rows) {
        CStringEx out = bytes({0xEE});   // replaced in every case
        CutCommand(out, r.flags, r.percentage);
        EXPECT_EQ(hex(out), hex(r.want)) << "line " << r.line;
    }
    // This one appends, so a line feed already waiting in the buffer stays ahead of the cut.
    CStringEx appended = bytes({0x0A});
    AppendFeedFullCut(appended);
    EXPECT_EQ(hex(appended), hex(bytes({0x0A, 0x1D, 0x56, 0x61, 0x00})));
}

TEST(CompactCommandsTest, UserSettingRequestIsGsIp)
{
    CStringEx out = bytes({0xEE});
    UserSettingRequest(out);
    EXPECT_EQ(hex(out), hex(bytes({0x1D, 0x49, 0x70})));
}

}   // namespace
}   // namespace printerkit::compact

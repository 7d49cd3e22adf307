// The standard families' command builders: the setting requests and write where their printers
// differ from the service's builder, the line start by 0x10005, C467MultiFont's fonts and its
// multi-font commands, and the receipt only.
#include "posprinter2/models/standard/CPtrStandardRcmd.h"
#include "posprinter2/models/mobile/common/tests/MobileRcmdRows.h"

#include <gtest/gtest.h>

#include <vector>

using posprinter2::CPtrC466Rcmd;
using posprinter2::CPtrC467MultiFontRcmd;
using printerkit::testing::Bytes;
using printerkit::testing::cat;
using printerkit::testing::hex;
using printerkit::testing::Value;

namespace {

enum class Family { C466, C467 };
constexpr Family C466 = Family::C466, C467 = Family::C467;

// One expected build: the values are put in the property stores, command id is built with the
// parameters p, and the bytes must equal want. An empty want means that the builder emits nothing.
// The station comes last with a default of 0, so receipt rows can leave it out.
struct Row {
    Family family;
    LONG id;
    printerkit::testing::Args p;
    std::vector<Value> values;
    Bytes want;
    const char* why;
    LONG station = 0;
};

// The builder class is a template argument and must be known at compile time, so the family of a
// row chooses between two instantiations at run time. Both sides are compared as hex text, which
// keeps a mismatch readable, and EXPECT lets the remaining rows run after a failure.
void runRows(const std::vector<Row>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const std::string got = r.family == C466 ? mobiletest::builtHex<CPtrC466Rcmd>(r)
                                                 : mobiletest::builtHex<CPtrC467MultiFontRcmd>(r);
        EXPECT_EQ(got, hex(r.want)) << "row " << i << " (" << (r.family == C466 ? "C466" : "C467MultiFont")
                                    << ", id " << r.id << "): " << r.why;
    }
}

const Value kPowerOnNotify{0x10007, -1, 1};
const Value kDeviceId32{0x10001, -1, 32};
Bytes escM(BYTE c) { return {0x1B, 0x4D, c}; }
// The bytes 02 00 are the parameter length, low byte first, and count the two bytes after them:
// 0x30 and the kind k.
Bytes fsA(BYTE k) { return {0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, k}; }
// Three commands in one write, with the model byte in the first and the last. The middle one
// carries the width letter as the last of its six parameter bytes, which its length field 06 00
// counts; adding a byte there means changing that length too.
Bytes settingWrite(BYTE model, BYTE width)
{
    return {0x1C, 0x7C, 0x7F, model, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
            0x01, 0x80, 0x23, 0x34, width, 0x1C, 0x7C, 0x7F, model, 0x02, 0xFD, 0x01, 0x00, 0x00};
}

TEST(StandardRcmd, SettingRequestsAndWrite)
{
    // Families are mixed in one table, so the two builders can be compared row by row. Rows 8 and
    // 10 send the same line-start call: with 0x10005 at 1 the result is GS T 1, and without it ESC
    // J 0. Row 6 checks the cut to a byte, 0x1A5 giving 0xA5.
    runRows({
        /* 0 */ {C466, 67, {}, {{0x4002A, 0, 0x11}}, {0x1D, 0x49, 0x70}, "GS I p with bit 0 of 0x4002A"},
        /* 1 */ {C466, 67, {}, {{0x4002A, 0, 0x10}}, {}, "bit 0 clear: nothing"},
        /* 2 */ {C467, 67, {}, {{0x4002A, -1, 0x1}}, {}, "the bit is the receipt's, not the device's"},
        /* 3 */ {C467, 68, {}, {kPowerOnNotify}, {0x1D, 0x49, 0x71}, "GS I q with the power-on notice"},
        /* 4 */ {C466, 68, {}, {}, {}, "0x10007 0: nothing"},
        /* 5 */ {C466, 70, {'Q'}, {kPowerOnNotify, kDeviceId32}, settingWrite(0x20, 0x42),
                 "any character but ':' is 'B'; the model byte is DeviceID's low byte"},
        /* 6 */ {C467, 70, {':'}, {kPowerOnNotify, {0x10001, -1, 0x1A5}}, settingWrite(0xA5, 0x43),
                 "58 mm 'C', the low byte only"},
        /* 7 */ {C466, 70, {'P'}, {kDeviceId32}, {}, "0x10007 0: nothing"},
        /* 8 */ {C466, 93, {1}, {{0x10005, -1, 1}}, {0x1D, 0x54, 0x01}, "GS T 1 by 0x10005"},
        /* 9 */ {C467, 93, {0}, {{0x10005, -1, 1}}, {0x1D, 0x54, 0x00}, "GS T 0 for 0"},
        /*10 */ {C466, 93, {1}, {}, {0x1B, 0x4A, 0x00}, "0x10005 0: ESC J 0, not the service's ESC d 1"},
    });
}

TEST(StandardRcmd, FontsAndMultiFontCommands)
{
    // The first two are written to the device store under 8002, the character set that decides
    // whether font 1 counts as double-byte; the third switches the font parameter to letters, so
    // font 0 goes out as 0x61, which is 'a'.
    const Value set949{8002, -1, 949}, set932{8002, -1, 932}, codeFonts{0x203EA, -1, 1};
    runRows({
        /* 0 */ {C467, 36, {1}, {set949}, cat({escM(1), fsA(1)}), "font 1 double-byte under 949"},
        /* 1 */ {C467, 36, {1}, {set932}, cat({escM(1), fsA(0)}), "but not under 932"},
        /* 2 */ {C467, 36, {2}, {set949}, cat({escM(0), fsA(0)}), "font 2 is unknown: ESC M 0, kind 0"},
        /* 3 */ {C467, 36, {0}, {codeFonts, set949}, cat({escM(0x61), fsA(0)}), "letters by 0x203EA"},
        /* 4 */ {C467, 120, {0, 4}, {}, {0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, 11, 0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x01, 0},
                 "the font priorities"},
        /* 5 */ {C467, 121, {1}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x02}, "UTF-8"},
        /* 6 */ {C467, 121, {7}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x01}, "any other mode 1"},
        /* 7 */ {C466, 120, {0, 4}, {}, {}, "C466 has no font priority"},
        /* 8 */ {C466, 121, {1}, {}, {}, "nor character encoding"},
        /* 9 */ {C467, 109, {100}, {{0x40026, 0, 52}}, {}, "no cut command on C467MultiFont"},
        /*10 */ {C467, 121, {1}, {}, {}, "station 1 builds nothing", 1},
        /*11 */ {C467, 68, {}, {kPowerOnNotify}, {}, "not even the service's ids", 1},
        /*12 */ {C466, 93, {1}, {}, {}, "C466 neither", 1},
        /*13 */ {C466, 0, {}, {}, {0x1B, 0x40}, "the service's ids go on"},
    });
}

}   // namespace

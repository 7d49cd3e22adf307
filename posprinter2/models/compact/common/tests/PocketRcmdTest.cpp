// The compact families' command builders: the commands where their printers differ from the
// service's builder, the paper cut by the cutter flags, the multi-font printers' fonts and their
// multi-font commands, and the receipt only.
#include "posprinter2/models/shared/CPtrPocketRcmd.h"
#include "posprinter2/models/shared/tests/PocketRcmdBytes.h"
#include "posprinter2/models/shared/tests/MobileRcmdRows.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Rcmd.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Rcmd.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Rcmd.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using posprinter2::CPtrPocket1Rcmd;
using posprinter2::CPtrPocket2MultiFontRcmd;
using posprinter2::CPtrPocket2Rcmd;
using posprinter2::CPtrPocket3Rcmd;
using posprinter2::CPtrPocketMultiFontRcmd;
using namespace printerkit::testing;

namespace {

// Names the builder class a row runs against; built() turns it into a template argument. The short
// aliases below keep each table row readable on one line.
enum class Family { Pocket2, Pocket1, Pocket3, MultiFont, Pocket2MultiFont };
constexpr Family P2 = Family::Pocket2, P1 = Family::Pocket1, P3 = Family::Pocket3, MF = Family::MultiFont,
                 P2MF = Family::Pocket2MultiFont;

const char* nameOf(Family f)
{
    switch (f) {
    case P2: return "Pocket2";
    case P1: return "Pocket1";
    case P3: return "Pocket3";
    case MF: return "multi-font";
    default: return "Pocket2 multi-font";
    }
}

// One case: the arguments of command id, the property values put in place before the build, and
// the exact bytes that must come out. An empty want is a claim too: the builder must produce
// nothing. The station stands last with a default of 0, so that only the rows about station 1 have
// to spell it out.
struct Row {
    Family family;
    LONG id;
    printerkit::testing::Args p;
    std::vector<Value> values;
    Bytes want;
    const char* why;
    LONG station = 0;
};

// The builder is a template argument and so fixed at compile time, while the family is a run-time
// value; this switch joins the two. A new family needs its own case here, otherwise it falls to
// the default and is silently tested as Pocket2's multi-font edition.
std::string built(const Row& r)
{
    switch (r.family) {
    case P2: return mobiletest::builtHex<CPtrPocket2Rcmd>(r);
    case P1: return mobiletest::builtHex<CPtrPocket1Rcmd>(r);
    case P3: return mobiletest::builtHex<CPtrPocket3Rcmd>(r);
    case MF: return mobiletest::builtHex<CPtrPocketMultiFontRcmd>(r);
    default: return mobiletest::builtHex<CPtrPocket2MultiFontRcmd>(r);
    }
}

// Compares hex text, so a failure prints both byte strings. EXPECT lets the remaining rows run
// after a failure, and the printed index is the number in the comment beside each row, so those
// numbers must follow the order of the rows.
void runRows(const std::vector<Row>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(built(r), hex(r.want)) << "row " << i << " (" << nameOf(r.family) << ", id " << r.id << "): " << r.why;
    }
}

// Ids 68 and 70 depend on this value: rows 7 and 12 of the first test leave it out and expect no
// bytes at all.
const Value kPowerOnNotify{pid::MemorySwitch, -1, 1};
using compacttest::escM;
using compacttest::fsA;
// The compact printers frame the write with model byte 1.
Bytes settingWrite(BYTE width) { return compacttest::settingWrite(0x01, width); }

TEST(PocketRcmd, SettingRequestsAndWrite)
{
    // Id 70 takes a character and writes a width byte: ':' gives 0x43, 'P' gives 0x42, and 'Q'
    // gives an empty command. The number 80 in row 11 is the character code of 'P', so it must
    // build the same write as row 9. Rows 3 and 4 differ only in the paper value and expect the
    // same request.
    runRows({
        /* 0 */ {P2, 93, {}, {}, {0x1B, 0x4A, 0x00}, "ESC J 0 where the service's builder sends ESC d 1"},
        /* 1 */ {P1, 93, {1}, {{pid::LineStartForm, -1, 1}}, {0x1B, 0x4A, 0x00},
                 "whatever the line-start value"},
        /* 2 */ {P3, 93, {}, {}, {0x1B, 0x4A, 0x00}, "Pocket3"},
        /* 3 */ {P1, 67, {}, {}, {0x1D, 0x49, 0x70}, "GS I p, 0x4002A bit 0 clear"},
        /* 4 */ {P1, 67, {}, {{stid::Paper, 0, 0x11}}, {0x1D, 0x49, 0x70}, "and set"},
        /* 5 */ {P2, 67, {}, {}, {0x1D, 0x49, 0x70}, "Pocket2"},
        /* 6 */ {P3, 68, {}, {kPowerOnNotify}, {0x1D, 0x49, 0x71}, "GS I q with the power-on notice"},
        /* 7 */ {P2, 68, {}, {}, {}, "0x10007 0: nothing"},
        /* 8 */ {P2, 70, {':'}, {kPowerOnNotify}, settingWrite(0x43), "58 mm: the 'C' write framed with model byte 1"},
        /* 9 */ {P1, 70, {'P'}, {kPowerOnNotify, {pid::ModelId, -1, 154}}, settingWrite(0x42),
                 "80 mm 'B'; the model byte is 1, not the model id"},
        /*10 */ {P2, 70, {'Q'}, {kPowerOnNotify}, {}, "any other character writes nothing"},
        /*11 */ {P3, 70, {80}, {kPowerOnNotify}, settingWrite(0x42), "the control's 80 is 'P'"},
        /*12 */ {P3, 70, {':'}, {}, {}, "0x10007 0: nothing"},
    });
}

TEST(PocketRcmd, FontSelectByFamily)
{
    // The first value affects Pocket1's second command, the second value the argument of ESC M:
    // with codeFonts, fonts 0 and 1 are sent as 0x61 and 0x62 instead of as their numbers.
    const Value multiByte{pid::MultiByteCommands, -1, 2}, codeFonts{pid::OnePassThai, -1, 1};
    // ESC M comes first and FS ( A follows it where the family sends one. Font numbers out of
    // range differ by family: Pocket1 builds nothing for font 3, while Pocket2 falls back to ESC M
    // 0 for font 2.
    runRows({
        /* 0 */ {P1, 36, {2}, {multiByte}, cat({escM(2), fsA(1)}), "Pocket1 font 2 with 0x10006 = 2"},
        /* 1 */ {P1, 36, {0}, {multiByte}, cat({escM(0), fsA(0)}), "font 0 with the one-byte kind"},
        /* 2 */ {P1, 36, {3}, {multiByte}, {}, "font 3: nothing"},
        /* 3 */ {P3, 36, {1}, {codeFonts}, escM(0x62), "Pocket3 as Pocket1: ESC M alone, the letters by 0x203EA"},
        /* 4 */ {P3, 36, {2}, {}, escM(2), "the font's number"},
        /* 5 */ {P2, 36, {0}, {codeFonts}, cat({escM(0x61), fsA(0)}), "Pocket2 always with FS ( A 0"},
        /* 6 */ {P2, 36, {1}, {multiByte}, cat({escM(1), fsA(0)}), "0x10006 changes nothing on Pocket2"},
        /* 7 */ {P2, 36, {2}, {codeFonts}, cat({escM(0), fsA(0)}), "another font: ESC M 0"},
    });
}

TEST(PocketRcmd, Pocket3CutsByTheCutterFlagsAndTheReceiptOnlyBuilds)
{
    // The return type is written out because a lambda cannot deduce one from a braced list.
    const auto flags = [](LONG v) { return std::vector<Value>{{stid::Cutter, 0, v}}; };
    // The flag values share bit 5, so that bit is not what decides: 52 is bits 2, 4 and 5, 34 is
    // bits 1 and 5, 33 is bits 0 and 5. Under 52 the percentage picks the cut, 100 giving 0x00 and
    // 90 giving 0x01 in the seventh byte, and both 0 and 101 build nothing. The rows with station
    // 1 reuse commands that do build on station 0, so only the station can explain their empty
    // result.
    runRows({
        /* 0 */ {P3, 109, {100}, flags(52), {0x1D, 0x28, 0x56, 0x03, 0x00, 0x33, 0x00, 0x00}, "full cut at 100 %"},
        /* 1 */ {P3, 109, {90}, flags(52), {0x1D, 0x28, 0x56, 0x03, 0x00, 0x33, 0x01, 0x00}, "partial below"},
        /* 2 */ {P3, 109, {50}, flags(34), {0x1D, 0x56, 0x61, 0x00}, "GS V 0x61 0 by bit 1"},
        /* 3 */ {P3, 109, {50}, flags(33), {}, "bit 0 alone: nothing"},
        /* 4 */ {P3, 109, {0}, flags(52), {}, "0 %"},
        /* 5 */ {P3, 109, {101}, flags(52), {}, "101 %"},
        /* 6 */ {P2, 109, {100}, flags(52), {}, "Pocket2 has no cut command"},
        /* 7 */ {P1, 109, {100}, flags(52), {}, "nor Pocket1"},
        /* 8 */ {P3, 120, {0, 4}, {}, {}, "no font priority on Pocket3"},
        /* 9 */ {P3, 121, {1}, {}, {}, "no character encoding"},
        /*10 */ {P3, 109, {100}, flags(52), {}, "station 1 builds nothing", 1},
        /*11 */ {P2, 93, {}, {}, {}, "on every family", 1},
        /*12 */ {P1, 67, {}, {}, {}, "Pocket1 too", 1},
        /*13 */ {P3, 0, {}, {}, {0x1B, 0x40}, "the service's ids go on"},
    });
}

TEST(PocketRcmd, MultiFontPrintersTakeTheCompactCommands)
{
    // These rows repeat cases of the single-font families to show that the multi-font builders
    // give the same bytes. Row 3 sets a model id of 32 so that a model byte taken from the id
    // would show up as a difference.
    runRows({
        /* 0 */ {MF, 93, {1}, {{pid::LineStartForm, -1, 1}}, {0x1B, 0x4A, 0x00}, "ESC J 0 whatever 0x10005"},
        /* 1 */ {P2MF, 67, {}, {}, {0x1D, 0x49, 0x70}, "GS I p always"},
        /* 2 */ {MF, 68, {}, {kPowerOnNotify}, {0x1D, 0x49, 0x71}, "GS I q"},
        /* 3 */ {MF, 70, {':'}, {kPowerOnNotify, {pid::ModelId, -1, 32}}, settingWrite(0x43), "model byte 1"},
        /* 4 */ {P2MF, 70, {'Q'}, {kPowerOnNotify}, {}, "'Q' writes nothing"},
        /* 5 */ {MF, 109, {100}, {{stid::Cutter, 0, 52}}, {0x1D, 0x28, 0x56, 0x03, 0x00, 0x33, 0x00, 0x00},
                 "the cut"},
        /* 6 */ {P2MF, 109, {50}, {{stid::Cutter, 0, 34}}, {0x1D, 0x56, 0x61, 0x00},
                 "Pocket2's edition cuts too"},
    });
}

TEST(PocketRcmd, MultiFontFontsAndCommands)
{
    // Value 8002 carries the character set that decides the double-byte kind: fonts 1 and 2 get
    // kind 1 under 949 and 932, but kind 0 under 936.
    const Value set949{8002, -1, 949}, set932{8002, -1, 932}, set936{8002, -1, 936},
        codeFonts{pid::OnePassThai, -1, 1};
    // Each priority request is two commands, one for index 0 and one for index 1. Their length
    // bytes 0x03 0x00 are low byte first and count the three bytes behind them. In row 8 priority
    // 1 becomes 41 and priority 2 becomes 20; in row 9 the unknown 9 becomes 0 in the first
    // command and 11 in the second. Font 3 falls back to font 0 here, where Pocket1 builds
    // nothing.
    runRows({
        /* 0 */ {MF, 36, {2}, {set949}, cat({escM(2), fsA(1)}), "font 2 double-byte under 949"},
        /* 1 */ {MF, 36, {1}, {set932}, cat({escM(1), fsA(1)}), "font 1 under 932"},
        /* 2 */ {MF, 36, {1}, {set936}, cat({escM(1), fsA(0)}), "not under 936"},
        /* 3 */ {MF, 36, {0}, {set949}, cat({escM(0), fsA(0)}), "font 0 never"},
        /* 4 */ {MF, 36, {2}, {codeFonts, set949}, cat({escM(0x62), fsA(1)}), "letters by 0x203EA"},
        /* 5 */ {MF, 36, {3}, {set949}, cat({escM(0), fsA(0)}), "another font: ESC M 0, kind 0"},
        /* 6 */ {P2MF, 36, {2}, {set949}, cat({escM(0), fsA(0)}), "Pocket2's edition: Pocket2's fonts"},
        /* 7 */ {P2MF, 36, {1}, {set949, codeFonts}, cat({escM(0x62), fsA(0)}), "kind 0 on both fonts"},
        /* 8 */ {MF, 120, {1, 2}, {}, {0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, 41, 0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x01, 20},
                 "the font priorities"},
        /* 9 */ {P2MF, 120, {9, 9}, {}, {0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, 0, 0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x01, 11},
                 "unknown priorities"},
        /*10 */ {MF, 121, {1}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x02}, "UTF-8"},
        /*11 */ {P2MF, 121, {0}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x01}, "mode 0"},
        /*12 */ {MF, 121, {1}, {}, {}, "station 1 builds nothing", 1},
        /*13 */ {P2MF, 120, {1, 2}, {}, {}, "on Pocket2's edition neither", 1},
    });
}

}   // namespace

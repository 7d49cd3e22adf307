// The standard families' command builders: the setting requests and write where their printers
// differ from the service's builder, the line start by 0x10005, C467MultiFont's fonts and its
// multi-font commands, and the receipt only.
#include "posprinter2/models/standard/common/CPtrStandardRcmd.h"
#include "posprinter2/models/shared/tests/PocketRcmdBytes.h"
#include "posprinter2/models/shared/tests/MobileRcmdRows.h"
#include "posprinter2/models/standard/c466/CPtrC466Rcmd.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

namespace pid = printerkit::pid;

using compacttest::escM;
using compacttest::fsA;
using compacttest::settingWrite;
using mobiletest::RcmdRow;
using mobiletest::runRcmdRows;
using posprinter2::CPtrC466Rcmd;
using posprinter2::CPtrC467MultiFontRcmd;
using namespace printerkit::testing;

namespace {

namespace stid = printerkit::stid;

// The middle field of a Value is the station: -1 for the device store, 0 for the receipt.
const Value kPowerOnNotify{pid::MemorySwitch, -1, 1};
const Value kDeviceId32{pid::ModelId, -1, 32};
const Value kLineStartGsT{pid::LineStartForm, -1, 1};

TEST(StandardRcmd, SettingRequestsWriteAndLineStart)
{
    // Rows 0 and 1 differ in bit 0 alone, 0x11 against 0x10, so the request has to follow that bit
    // and not a nonzero value. Rows 3 and 4 do the same for the power-on notice: without it the
    // setting write is dropped although the model id is there. In row 3 the id 32 becomes the byte
    // 0x20, and 0x42 is the letter 'B'.
    const RcmdRow c466[] = {
        /* 0 */ {67, {}, {{stid::Paper, 0, 0x11}}, {0x1D, 0x49, 0x70}, "GS I p with bit 0 of 0x4002A"},
        /* 1 */ {67, {}, {{stid::Paper, 0, 0x10}}, {}, "bit 0 clear: nothing"},
        /* 2 */ {68, {}, {}, {}, "0x10007 0: nothing"},
        /* 3 */ {70, {'Q'}, {kPowerOnNotify, kDeviceId32}, settingWrite(0x20, 0x42),
                 "any character but ':' is 'B'; the model byte is DeviceID's low byte"},
        /* 4 */ {70, {'P'}, {kDeviceId32}, {}, "0x10007 0: nothing"},
        /* 5 */ {93, {1}, {kLineStartGsT}, {0x1D, 0x54, 0x01}, "GS T 1 by 0x10005"},
        /* 6 */ {93, {1}, {}, {0x1B, 0x4A, 0x00}, "0x10005 0: ESC J 0, not the service's ESC d 1"},
    };
    runRcmdRows<CPtrC466Rcmd>(c466);
    // Row 2 uses an id wider than a byte: 0x1A5 is cut to 0xA5 in the written command. Row 0 puts
    // the bit in the device store, where the builder must not look for it.
    const RcmdRow c467[] = {
        /* 0 */ {67, {}, {{stid::Paper, -1, 0x1}}, {}, "the bit is the receipt's, not the device's"},
        /* 1 */ {68, {}, {kPowerOnNotify}, {0x1D, 0x49, 0x71}, "GS I q with the power-on notice"},
        /* 2 */ {70, {':'}, {kPowerOnNotify, {pid::ModelId, -1, 0x1A5}}, settingWrite(0xA5, 0x43),
                 "58 mm 'C', the low byte only"},
        /* 3 */ {93, {0}, {kLineStartGsT}, {0x1D, 0x54, 0x00}, "GS T 0 for 0"},
    };
    runRcmdRows<CPtrC467MultiFontRcmd>(c467);
}

TEST(StandardRcmd, FontsAndMultiFontCommandsAndTheReceiptOnly)
{
    const Value set949{8002, -1, 949}, set932{8002, -1, 932}, codeFonts{pid::OnePassThai, -1, 1};
    // Rows 0 and 1 keep font 1 and change just the code page, so the kind byte alone moves from 1
    // to 0. In row 4 the one call yields two commands, one for each parameter: the first carries 0
    // and 11, the second 1 and 0. Row 7 supplies a cutter value and still expects no bytes. The
    // trailing 1 in rows 8 and 9 is the station.
    const RcmdRow c467[] = {
        /* 0 */ {36, {1}, {set949}, cat({escM(1), fsA(1)}), "font 1 double-byte under 949"},
        /* 1 */ {36, {1}, {set932}, cat({escM(1), fsA(0)}), "but not under 932"},
        /* 2 */ {36, {2}, {set949}, cat({escM(0), fsA(0)}), "font 2 is unknown: ESC M 0, kind 0"},
        /* 3 */ {36, {0}, {codeFonts, set949}, cat({escM(0x61), fsA(0)}), "letters by 0x203EA"},
        /* 4 */ {120, {0, 4}, {}, {0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, 11, 0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x01, 0},
                 "the font priorities"},
        /* 5 */ {121, {1}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x02}, "UTF-8"},
        /* 6 */ {121, {7}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x01}, "any other mode 1"},
        /* 7 */ {109, {100}, {{stid::Cutter, 0, 52}}, {}, "no cut command on C467MultiFont"},
        /* 8 */ {121, {1}, {}, {}, "station 1 builds nothing", 1},
        /* 9 */ {68, {}, {kPowerOnNotify}, {}, "not even the service's ids", 1},
    };
    runRcmdRows<CPtrC467MultiFontRcmd>(c467);
    // Row 2 repeats the setting that gives GS T 1 at the receipt, so its empty result comes from
    // the station alone. Row 3 shows that an id without special treatment here still reaches the
    // inherited builder, which answers ESC @.
    const RcmdRow c466[] = {
        /* 0 */ {120, {0, 4}, {}, {}, "C466 has no font priority"},
        /* 1 */ {121, {1}, {}, {}, "nor character encoding"},
        /* 2 */ {93, {1}, {kLineStartGsT}, {}, "station 1 builds nothing", 1},
        /* 3 */ {0, {}, {}, {0x1B, 0x40}, "the service's ids go on"},
    };
    runRcmdRows<CPtrC466Rcmd>(c466);
}

}   // namespace

// The mobile families' command builders: the ids they answer themselves, the commands where their
// printers differ from the service's builder, and the builders the controls call directly.
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/shared/tests/MobileRcmdRows.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <memory>

using posprinter2::CPtrMobileRcmd;
using posprinter2::MobileFamily;
using posshared::CStringEx;
using namespace printerkit::testing;

namespace {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

// Short names keep the rows readable. They must stay constexpr, since nameOf uses them as case
// labels.
constexpr MobileFamily F172 = MobileFamily::F172, F172M = MobileFamily::F172MultiFont, F472 = MobileFamily::F472,
                       F472M = MobileFamily::F472MultiFont;

// Labels a row in failure messages. The default branch stands for F472M, so a family added to the
// enum would be reported under that name until it has a case here.
const char* nameOf(MobileFamily f)
{
    switch (f) {
    case F172: return "F172";
    case F172M: return "F172 multi-font";
    case F472: return "F472";
    default: return "F472 multi-font";
    }
}

// Rows are filled by position, so the order of the fields is part of every table below. The
// station comes last with a default of 0, the receipt, and is written out just where a row needs
// another one.
struct Row {
    MobileFamily family;
    LONG id;
    Args p;
    // What the builder finds in the property table, as id, station and value: {8554, 0, 8} is
    // property 8554 of the receipt with value 8, and station -1 is the device.
    std::vector<Value> values;
    // Empty means that the builder must produce nothing at all for this id.
    Bytes want;
    const char* why;
    LONG station = 0;
};

// builtHex makes a new table and a new builder for every row, so rows cannot influence each other
// and their order is free. A failed row does not stop the rest. The index printed is the position
// in the table, so the numbers in the row comments must be kept in step when a row is inserted.
void runRows(const std::vector<Row>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(mobiletest::builtHex<CPtrMobileRcmd>(r, r.family), hex(r.want)) << "row " << i << " (" << nameOf(r.family) << ", id " << r.id << "): " << r.why;
    }
}

const Bytes kLineEnd = {0x1B, 0x4A, 0x00};
Bytes escM(BYTE c) { return {0x1B, 0x4D, c}; }
// The two bytes after 0x41 are the length of what follows, low byte first: 2, for 0x30 and k.
Bytes fsA(BYTE k) { return {0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, k}; }
const Bytes kSwitch8Request = {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08};
// Three commands in a row, each with its own length: 3 for 0x01 and IN, 10 for 0x03, 0x08 and the
// eight digits, 4 for 0x02 and OUT. A change to the digits' number has to change the 0x0A too.
const Bytes kSwitch8Set = {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08,
                           0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x31, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02,
                           0x4F, 0x55, 0x54};

TEST(MobileRcmd, OwnIdsAndTheReceiptOnly)
{
    // The two conditions the mark position command needs. Rows 5, 7 and 8 each spoil one thing
    // against row 6: a layout code of 48, the paper bit, or no 8554 value.
    const std::vector<Value> marks = {{stid::PaperLayoutCode, 0, 51}, {8554, 0, 8}};
    // In the font priority rows the two parameters become two commands, marked 0x00 and 0x01
    // before the mapped value. The fallback depends on the place: an unknown 9 gives 0 in the
    // first and 11 in the second.
    runRows({
        /* 0 */ {F172, 30, {}, {}, kLineEnd, "ESC J 0 where the service's builder sends CR"},
        /* 1 */ {F172M, 30, {}, {}, kLineEnd, "the same on every family"},
        /* 2 */ {F472, 30, {}, {}, kLineEnd, "F472"},
        /* 3 */ {F472M, 30, {}, {}, kLineEnd, "F472 multi-font"},
        /* 4 */ {F172, 30, {}, {}, {}, "a station other than the receipt builds nothing", 1},
        /* 5 */ {F172, 10012, {}, {{stid::PaperLayoutCode, 0, 48}, {8554, 0, 8}}, {},
                 "no mark position on plain paper"},
        /* 6 */ {F172, 10012, {}, marks, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x30}, "marks and CapRecMarkFeed 8"},
        /* 7 */ {F172, 10012, {}, {{stid::PaperLayoutCode, 0, 51}, {8554, 0, 8}, {stid::Paper, 0, 0x2}}, {},
                 "0x4002A bit 0x2 skips the mark position"},
        /* 8 */ {F172, 10012, {}, {{stid::PaperLayoutCode, 0, 51}}, {}, "no MarkFeed: nothing"},
        /* 9 */ {F172M, 10012, {}, marks, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x30}, "the multi-font F172 asks the mark position as F172"},
        /*10 */ {F472, 10012, {}, marks, {}, "nor F472"},
        /*11 */ {F172, 10011, {0}, {}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x40}, "layout request, flag 0"},
        /*12 */ {F172M, 10011, {1}, {}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x50}, "a non-zero flag"},
        /*13 */ {F472, 10011, {1}, {}, {}, "F472 asks no layout"},
        /*14 */ {F172, 120, {0, 1}, {}, {}, "font priority only on the multi-font editions"},
        /*15 */ {F472M, 120, {0, 1}, {}, {0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, 11, 0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x01, 41},
                 "0 -> 11, 1 -> 41"},
        /*16 */ {F172M, 120, {3, 4}, {}, {0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, 30, 0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x01, 0},
                 "3 -> 30, 4 -> 0"},
        /*17 */ {F172M, 120, {9, 9}, {}, {0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, 0, 0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x01, 11},
                 "anything else: 0 first, 11 second"},
        /*18 */ {F172M, 121, {1}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x02}, "encoding mode 1"},
        /*19 */ {F472M, 121, {0}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x01}, "mode 0"},
        /*20 */ {F472M, 121, {7}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x01}, "mode 7"},
        /*21 */ {F172, 121, {1}, {}, {}, "F172 has no encoding command"},
    });
}

TEST(MobileRcmd, FontSelection)
{
    // Rows 1 to 4 need this value to get FS ( A on the single-font families; without it, as in
    // rows 0 and 5, ESC M goes out alone. The multi-font rows get FS ( A without it, its last byte
    // chosen by font and code page.
    const std::vector<Value> multiByte = {{pid::MultiByteCommands, -1, 2}};
    // Replaces the usual ESC M number: font 0 becomes 0x61 and the other valid fonts 0x62. FS ( A
    // is still chosen separately, so row 11 pairs 0x62 with kind 1.
    const std::vector<Value> codes = {{pid::OnePassThai, -1, 1}};
    // The F472 families renumber the fonts for ESC M: 1 to 3, 2 to 1, 3 to 4 and 4 to 2, with 0
    // unchanged. A font out of range builds nothing on F172 and F472, but the multi-font editions
    // fall back to ESC M 0 with kind 0, as rows 12 and 17 show.
    runRows({
        /* 0 */ {F172, 36, {2}, {}, escM(2), "ESC M alone"},
        /* 1 */ {F172, 36, {1}, multiByte, cat({escM(1), fsA(1)}), "0x10006 = 2 adds FS ( A with the same n"},
        /* 2 */ {F172, 36, {3}, multiByte, {}, "F172 has fonts 0 to 2 only"},
        /* 3 */ {F472, 36, {3}, multiByte, cat({escM(4), fsA(2)}), "font 3 is ESC M 4 with FS ( A 2"},
        /* 4 */ {F472, 36, {1}, multiByte, cat({escM(3), fsA(1)}), "font 1 is ESC M 3 with FS ( A 1"},
        /* 5 */ {F472, 36, {4}, {}, escM(2), "font 4 ESC M 2 alone"},
        /* 6 */ {F472, 36, {0}, codes, escM(0x61), "0x203EA 1: font 0 is 0x61"},
        /* 7 */ {F472, 36, {2}, codes, escM(0x62), "and fonts 1 to 4 0x62"},
        /* 8 */ {F472, 36, {5}, {}, {}, "F472 has fonts 0 to 4"},
        /* 9 */ {F172M, 36, {1}, {{8002, -1, 932}}, cat({escM(1), fsA(1)}), "font 1 with code page 932"},
        /*10 */ {F172M, 36, {1}, {{8002, -1, 936}}, cat({escM(1), fsA(0)}), "another code page: FS ( A 0"},
        /*11 */ {F172M, 36, {1}, {{pid::OnePassThai, -1, 1}, {8002, -1, 949}}, cat({escM(0x62), fsA(1)}),
                 "0x62 with 949"},
        /*12 */ {F172M, 36, {3}, codes, cat({escM(0), fsA(0)}), "another font: ESC M 0"},
        /*13 */ {F472M, 36, {3}, {{8002, -1, 932}}, cat({escM(4), fsA(2)}), "932: fonts 3 and 4 kind 2"},
        /*14 */ {F472M, 36, {2}, {{8002, -1, 932}}, cat({escM(1), fsA(1)}), "932: fonts 1 and 2 kind 1"},
        /*15 */ {F472M, 36, {4}, {{8002, -1, 949}}, cat({escM(2), fsA(1)}), "949: fonts 1 to 4 kind 1"},
        /*16 */ {F472M, 36, {0}, {{8002, -1, 949}}, cat({escM(0), fsA(0)}), "949: font 0 kind 0"},
        /*17 */ {F472M, 36, {7}, codes, cat({escM(0), fsA(0)}), "another font: ESC M 0, kind 0"},
    });
}

TEST(MobileRcmd, SettingsAndFeeds)
{
    // Ids 68 and 70 build their commands with this device-level value at 1; rows 5 and 7 leave it
    // out and must get no bytes.
    const std::vector<Value> notify = {{pid::MemorySwitch, -1, 1}};
    // In the mark feed rows the type picks the last two bytes: 1 gives 0x41 0x31, 2 gives 0x42
    // 0x31, 4 gives 0x43 0x32 and 8 gives 0x43 0x31. Rows 15 and 17 have the same values and
    // differ just in family: F172 stops at layout code 48, while F472 looks at 8554 and feeds.
    runRows({
        /* 0 */ {F172, 67, {}, {}, {0x1D, 0x49, 0x70}, "the F172 families ask GS I 0x70"},
        /* 1 */ {F172M, 67, {}, {}, {0x1D, 0x49, 0x70}, "multi-font too"},
        /* 2 */ {F472, 67, {}, {{stid::Paper, 0, 0x1}}, kSwitch8Request, "F472 keeps the service's request"},
        /* 3 */ {F472, 67, {}, {}, {}, "which needs 0x4002A bit 0x1"},
        /* 4 */ {F172, 68, {}, notify, kSwitch8Request, "switch 8 rather than switch 1"},
        /* 5 */ {F472M, 68, {}, {}, {}, "0x10007 = 0: no request"},
        /* 6 */ {F472, 70, {}, notify, kSwitch8Set, "IN, 22222221, OUT"},
        /* 7 */ {F172, 70, {}, {}, {}, "0x10007 = 0: no write"},
        /* 8 */ {F172, 91, {1}, {}, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x02}, "GS ( H n = 2 for 1"},
        /* 9 */ {F472, 91, {2}, {}, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x02}, "and for 2"},
        /*10 */ {F472M, 91, {0}, {}, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x00}, "else 0"},
        /*11 */ {F172, 74, {8}, {{stid::PaperLayoutCode, 0, 51}}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x31},
                 "to the next mark by the layout code, whatever CapRecMarkFeed says"},
        /*12 */ {F172M, 74, {1}, {{stid::PaperLayoutCode, 0, 49}}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x41, 0x31},
                 "type 1"},
        /*13 */ {F172, 74, {4}, {{stid::PaperLayoutCode, 0, 51}}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x32},
                 "type 4"},
        /*14 */ {F172, 74, {2}, {{stid::PaperLayoutCode, 0, 51}}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x42, 0x31},
                 "type 2"},
        /*15 */ {F172, 74, {8}, {{stid::PaperLayoutCode, 0, 48}, {8554, 0, 8}}, {}, "plain paper: nothing"},
        /*16 */ {F172, 74, {3}, {{stid::PaperLayoutCode, 0, 51}}, {}, "no such type"},
        /*17 */ {F472, 74, {8}, {{stid::PaperLayoutCode, 0, 48}, {8554, 0, 8}},
                 {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x31},
                 "F472 goes by CapRecMarkFeed"},
    });
}

TEST(MobileRcmd, DirectBuilders)
{
    // The builder works through the address of holder, so the table and the pointer are declared
    // before it and outlive it.
    TableProperty store({});
    printerkit::CPtrBaseProperty* holder = &store;
    posprinter2::CPtrF172Rcmd rcmd(&holder);
    CStringEx out;

    printerkit::PaperLayoutInfo layout;
    layout.layoutType = '3';
    layout.distance1 = 1000;
    layout.distance2 = -56;
    rcmd.MakePaperLayout(out, &layout);
    // The length 0x15 is 21: the bytes 0x21 and 0x33, the latter being the layout type '3', plus
    // 19 characters of text. The distances not set above come out as 0. The closing GS W carries
    // 0x0240, which is 576, low byte first.
    EXPECT_EQ(hex(out), hex(cat({{0x1C, 0x28, 0x4C, 0x15, 0x00, 0x21, 0x33}, text("1000;-56;0;0;0;800;"),
                                 {0x1D, 0x57, 0x40, 0x02}})));
    // out still holds the layout built above, so an empty result shows that a null record clears
    // the buffer rather than leaving old bytes in it.
    rcmd.MakePaperLayout(out, nullptr);
    EXPECT_TRUE(out.empty()) << "no record, no bytes";

    rcmd.MakeGsParenPCommand(out, 1, 203, 203, 0);
    // The length 8 covers 0x30, three two-byte values, low byte first, and one final byte. 203 is
    // 0xCB, and the first argument, 1, is sent last.
    EXPECT_EQ(hex(out), hex({0x1D, 0x28, 0x50, 0x08, 0x00, 0x30, 0xCB, 0x00, 0xCB, 0x00, 0x00, 0x00, 0x01}));
    struct Bad {
        LONG a, x, y, c;
    };
    // Each row spoils one argument of the valid call above, so a failure points at one range
    // check. 65536 is the first value that no longer fits the two bytes the command has for it.
    for (const Bad& b : {Bad{1, 433, 203, 0}, Bad{0, 203, 203, 0}, Bad{4, 203, 203, 0}, Bad{1, 203, 1201, 0},
                         Bad{1, 203, 0, 0}, Bad{1, 203, 203, 65536}}) {
        // Emptied before each call so that the valid command built above, or bytes from an earlier
        // row, cannot be taken for output of this one.
        out.clear();
        rcmd.MakeGsParenPCommand(out, b.a, b.x, b.y, b.c);
        EXPECT_TRUE(out.empty()) << b.a << " " << b.x << " " << b.y << " " << b.c;
    }
}

}   // namespace

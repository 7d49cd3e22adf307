// Command ids of text, layout, paper, page mode, stations and code pages: the exact bytes for the
// capabilities each row sets.
#include "printerkit/parts/tests/CommandRows.h"

#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

using namespace printerkit;
using namespace printerkit::testing;

namespace {

// A receipt at 180 dots per inch with twice the vertical motion units.
const std::vector<Value> kReceipt = {
    {8527, 0, 1},
    {stid::DpiX, 0, 180},
    {stid::DpiY, 0, 180},
    {stid::BasePitchX, 0, 180},
    {stid::BasePitchY, 0, 360},
};
// Densities that do not divide each other.
const std::vector<Value> kOddDensity = {
    {stid::DpiX, 0, 203},       {stid::DpiY, 0, 203}, {stid::BasePitchX, 0, 180},
    {stid::BasePitchY, 0, 360}, {8048, 0, 1},
};
// Stations 0 and 1 are both present here. Adding {8540, 1, 1} changes the slip byte of id 51 from
// 0x08 to 0x04, as rows 5 and 4 of PaperAndStations show.
const std::vector<Value> kReceiptAndSlip = {{8527, 0, 1}, {8544, 1, 1}};

// Empty wanted bytes mean that GetCommand has to return nothing at all, not a command with default
// values. Id 0 needs no property, as FixedCommands row 0 shows, so in rows 0 and 1 the station
// index alone stops it. Row 6 passes an argument and sets a property and still gets nothing.
TEST(CommandBuilder, StationAndUnknownIdsBuildNothing)
{
    runRows({
        /* 0 */ {0, 3, {}, {}, {}, "station index 3"},
        /* 1 */ {0, -1, {}, {}, {}, "device level is not a station"},
        /* 2 */ {119, 0, {}, {}, {}, "not in the table"},
        /* 3 */ {127, 0, {}, {}, {}, "not in the table"},
        /* 4 */ {140, 0, {}, {}, {}, "above the table"},
        /* 5 */ {-1, 0, {}, {}, {}, "below the table"},
        /* 6 */ {40, 0, {5}, {{8551, 0, 1}}, {}, "StoreLastStation never builds"},
    });
}

// These commands depend on no stored capability: the value lists are empty and there is no base,
// yet bytes come out. Id 71 also ignores its arguments, since the two 9s of row 10 appear nowhere
// in the result. Id 106 turns its argument round: 0 is sent as 0x01 and 1 as 0x00.
TEST(CommandBuilder, FixedCommands)
{
    runRows({
        /* 0 */ {0, 0, {}, {}, {0x1B, 0x40}, "initialise"},
        /* 1 */ {1, 1, {}, {}, {0x1B, 0x63, 0x34, 0xFC}, "stop sensors"},
        /* 2 */ {2, 2, {}, {}, {0x1B, 0x63, 0x33, 0x00}, "paper-end sensors"},
        /* 3 */ {28, 0, {}, {}, {0x0A}, "line feed"},
        /* 4 */ {29, 0, {}, {}, {0x0D}, "carriage return"},
        /* 5 */ {48, 0, {}, {}, {0x18}, "cancel page data"},
        /* 6 */ {49, 0, {}, {}, {0x1B, 0x3D, 0x01}, "select peripheral"},
        /* 7 */ {69, 0, {}, {}, {0x1B, 0x71}, "ESC q"},
        /* 8 */ {96, 0, {}, {}, {0x10, 0x05, 0x02}, "DLE ENQ 2"},
        /* 9 */ {105, 0, {}, {}, {0x09}, "tab"},
        /*10 */ {71, 0, {9, 9}, {}, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01}, "GS ( G T"},
        /*11 */ {106, 0, {0}, {}, {0x1B, 0x63, 0x35, 0x01}, "panel buttons on"},
        /*12 */ {106, 0, {1}, {}, {0x1B, 0x63, 0x35, 0x00}, "panel buttons off"},
        /*13 */ {135, 0, {}, {}, {0x1D, 0x56, 0x41, 0x00}, "feed and cut"},
    });
}

// Id 37 packs width and height, each less one, into a single byte with the width in the high half:
// height 1 (p4) and width 2 (p5) give 0x10, and 8 by 8 gives 0x77. Height 9 is over FontHeightMax,
// so row 15 gets no bytes rather than a lowered size.
TEST(CommandBuilder, TextAttributes)
{
    // Alignments are negative and go out as -1 minus p1: -2 becomes 1 and -3 becomes 2. Id 34
    // sends the characters '0' and '1', while id 36 sends plain numbers. MultiByteCommands 2 adds
    // FS - with the same thickness after ESC -, and 1 leaves it out. Row 21 sets SlipRotateFont
    // for station 1 but calls station 0, so the result matches row 8.
    runRows(
        {
            /* 0 */ {24, 0, {-2}, {{stid::FunctionFlags, 0, 0x2}}, {0x1B, 0x61, 0x01}, "centre"},
            /* 1 */ {24, 0, {-3}, {{stid::FunctionFlags, 0, 0x2}}, {0x1B, 0x61, 0x02}, "right"},
            /* 2 */ {24, 0, {0}, {{stid::FunctionFlags, 0, 0x2}}, {}, "only the OPOS values"},
            /* 3 */ {24, 0, {-1}, {}, {}, "no ESC a"},
            /* 4 */ {34, 0, {0, 1}, {{8506, 0, 1}}, {0x1B, 0x45, 0x31}, "bold on"},
            /* 5 */ {34, 0, {0, 0}, {{8506, 0, 1}}, {0x1B, 0x45, 0x30}, "bold off"},
            /* 6 */ {34, 0, {0, 1}, {}, {}, "no bold capability"},
            /* 7 */
            {35, 0, {}, {{pid::OnePassThai, -1, 1}, {stid::FontKind, 0, 1}}, {0x1B, 0x4D, 0x62}, "ESC M b"},
            /* 8 */ {35, 0, {}, {}, {0x1B, 0x21, 0x00}, "ESC ! 0"},
            /* 9 */ {35, 0, {}, {{stid::FontKind, 0, 2}}, {}, "no third font"},
            /*10 */
            {36,
             0,
             {0, 0, 2},
             {{stid::UnderlineMax, 0, 2}, {pid::MultiByteCommands, -1, 2}},
             {0x1B, 0x2D, 0x02, 0x1C, 0x2D, 0x02},
             "multi-byte underline too"},
            /*11 */
            {36,
             0,
             {0, 0, 1},
             {{stid::UnderlineMax, 0, 2}, {pid::MultiByteCommands, -1, 1}},
             {0x1B, 0x2D, 0x01},
             "single-byte"},
            /*12 */ {36, 0, {0, 0, 3}, {{stid::UnderlineMax, 0, 2}}, {}, "thicker than the limit"},
            /*13 */
            {37,
             0,
             {0, 0, 0, 1, 2},
             {{stid::FontWidthMax, 0, 8}, {stid::FontHeightMax, 0, 8}},
             {0x1D, 0x21, 0x10},
             "h1 w2"},
            /*14 */
            {37,
             0,
             {0, 0, 0, 8, 8},
             {{stid::FontWidthMax, 0, 8}, {stid::FontHeightMax, 0, 8}},
             {0x1D, 0x21, 0x77},
             "largest"},
            /*15 */
            {37,
             0,
             {0, 0, 0, 9, 1},
             {{stid::FontWidthMax, 0, 8}, {stid::FontHeightMax, 0, 8}},
             {},
             "too high"},
            /*16 */ {38, 0, {1}, {{stid::ReverseVideo, 0, 1}}, {0x1D, 0x42, 0x01}, "reverse on"},
            /*17 */ {38, 0, {1}, {}, {}, "no reverse video"},
            /*18 */ {39, 0, {1}, {{8505, 0, 1}}, {0x1B, 0x72, 0x01}, "second colour"},
            /*19 */ {39, 0, {2}, {{8505, 0, 1}}, {}, "no third colour"},
            /*20 */
            {128,
             1,
             {},
             {{stid::SlipRotateFont, 1, 1}, {stid::RotateFontIndex, 1, 1}},
             {0x1B, 0x21, 0x01},
             "slip print mode"},
            /*21 */
            {128, 0, {}, {{stid::SlipRotateFont, 1, 1}}, {0x1B, 0x21, 0x00}, "other stations as id 35"},
        },
        kReceipt);
}

// Amounts too big for one byte are handled in three ways. Ids 27, 30 and 33 split: 300 lines
// become 255 + 45, and 510 becomes two pieces with no trailing zero piece, though an asked 0 still
// sends one command. Id 31 lowers 300 to 255. Id 32 sends nothing, since a second spacing would
// replace the first instead of adding to it.
TEST(CommandBuilder, FeedsAndPositions)
{
    // For ids 30 and 32 a p2 of 1 converts dots to vertical units: 127 * 360 / 180 = 254, and 128
    // gives 256, too big for one byte. For id 26, p1 chooses relative, p2 vertical, p3 the
    // rotation and p4 the distance. Distances go low byte first, so 300 (0x012C) is 0x2C 0x01. A
    // relative 40000 is beyond the signed 16-bit limit of 32767.
    runRows(
        {
            /* 0 */ {27, 0, {300}, {}, {0x1B, 0x64, 0xFF, 0x1B, 0x64, 0x2D}, "split at 255"},
            /* 1 */ {27, 0, {510}, {}, {0x1B, 0x64, 0xFF, 0x1B, 0x64, 0xFF}, "two full pieces"},
            /* 2 */ {27, 0, {0}, {}, {0x1B, 0x64, 0x00}, "zero lines"},
            /* 3 */ {27, 0, {-1}, {}, {}, "negative"},
            /* 4 */ {30, 0, {254, 0}, {}, {0x1B, 0x4A, 0xFE}, "254 in one piece"},
            /* 5 */ {30, 0, {255, 0}, {}, {0x1B, 0x4A, 0xFE, 0x1B, 0x4A, 0x01}, "split at 254"},
            /* 6 */ {30, 0, {127, 1}, {}, {0x1B, 0x4A, 0xFE}, "vertical units are twice the dots"},
            /* 7 */ {30, 0, {300, 2}, {}, {0x1B, 0x4A, 0xFE, 0x1B, 0x4A, 0x2E}, "no axis: unchanged"},
            /* 8 */ {31, 0, {300}, {}, {0x1B, 0x65, 0xFF}, "lowered to 255"},
            /* 9 */ {32, 0, {255, 0}, {}, {0x1B, 0x33, 0xFF}, "largest spacing"},
            /*10 */ {32, 0, {128, 1}, {}, {}, "256 units: no splitting"},
            /*11 */ {33, 0, {255, 0}, {}, {0x1B, 0x4B, 0xFF}, "255 in one piece"},
            /*12 */ {33, 0, {256, 0}, {}, {0x1B, 0x4B, 0xFF, 0x1B, 0x4B, 0x01}, "split at 255"},
            /*13 */ {25, 0, {300}, {{stid::FunctionFlags, 0, 0x1}}, {0x1D, 0x4C, 0x2C, 0x01}, "left margin"},
            /*14 */ {25, 0, {300}, {}, {}, "no GS L"},
            /*15 */ {25, 0, {70000}, {{stid::FunctionFlags, 0, 0x1}}, {}, "above 16 bits"},
            /*16 */ {26, 0, {0, 0, 1, 300, -1}, {}, {0x1B, 0x24, 0x2C, 0x01}, "absolute horizontal"},
            /*17 */ {26, 0, {1, 0, 1, -1, -1}, {}, {0x1B, 0x5C, 0xFF, 0xFF}, "-1 in two's complement"},
            /*18 */ {26, 0, {1, 0, 1, -256, -1}, {}, {0x1B, 0x5C, 0x00, 0xFF}, "-256"},
            /*19 */ {26, 0, {1, 0, 1, 40000, -1}, {}, {}, "relative out of range"},
            /*20 */ {26, 0, {0, 1, 1, 300, -1}, {}, {}, "vertical needs a quarter turn"},
            /*21 */ {26, 0, {0, 1, 257, 300, -1}, {}, {0x1D, 0x24, 0x2C, 0x01}, "vertical, turned"},
            /*22 */ {26, 0, {1, 1, 258, -2, -1}, {}, {0x1D, 0x5C, 0xFE, 0xFF}, "relative vertical, turned"},
            /*23 */ {26, 1, {0, 0, 1, 300, -1}, {}, {}, "a station without densities"},
            /*24 */ {110, 0, {0}, {{pid::LineStartForm, -1, 1}}, {0x1D, 0x54, 0x00}, "GS T 0"},
            /*25 */ {110, 0, {3}, {{pid::LineStartForm, -1, 1}}, {0x1D, 0x54, 0x01}, "GS T 1"},
            /*26 */ {110, 0, {0}, {}, {0x1B, 0x64, 0x01}, "ESC d 1"},
        },
        kReceipt);
}

// Id 41 joins three commands: enter page mode, set the area with ESC W, set the direction with ESC
// T. The length is lowered to PageMax in dots first and converted afterwards: 100 gives 100 * 360
// / 180 = 200 (0xC8), while 5000 becomes 1662 and then 3324 (0x0CFC). Lowering after the
// conversion would give 1662 units, half the page.
TEST(CommandBuilder, PageMode)
{
    // While PageMax reads 0, ids 41 and 42 build nothing. For id 43 an argument of -1 takes the
    // form from PageAreaIndex, and an explicit 0 wins over the stored 1. Id 47 takes directions 1
    // to 4 but sends them as 0 to 3.
    runRows({
                /* 0 */ {41,
                         0,
                         {258, 100, 0},
                         {{stid::PageMax, 0, 1662}, {stid::LineWidthMax, 0, 512}},
                         {0x1B, 0x4C, 0x1B, 0x57, 0, 0, 0, 0, 0x00, 0x02, 0xC8, 0x00, 0x1B, 0x54, 0x31},
                         "left turn"},
                /* 1 */
                {41,
                 0,
                 {257, 5000, 1},
                 {{stid::PageMax, 0, 1662}, {stid::LineWidthMax, 0, 512}},
                 {0x1C, 0x4C, 0x1B, 0x57, 0, 0, 0, 0, 0x00, 0x02, 0xFC, 0x0C, 0x1B, 0x54, 0x33},
                 "length lowered"},
                /* 2 */ {41, 0, {1, 100, 0}, {{stid::PageMax, 0, 1662}}, {}, "not a quarter turn"},
                /* 3 */ {41, 0, {257, 100, 0}, {}, {}, "no page mode"},
                /* 4 */ {42, 0, {}, {{stid::PageMax, 0, 1662}}, {0x0C}, "print the page"},
                /* 5 */ {42, 0, {}, {}, {}, "no page mode"},
                /* 6 */ {43, 0, {-1}, {{stid::PageAreaIndex, 0, 1}}, {0x1C, 0x4C}, "the station's form"},
                /* 7 */ {43, 0, {0}, {{stid::PageAreaIndex, 0, 1}}, {0x1B, 0x4C}, "asked form"},
                /* 8 */ {43, 0, {2}, {}, {}, "no third form"},
                /* 9 */ {47, 0, {1}, {}, {0x1B, 0x54, 0x00}, "direction 1"},
                /*10 */ {47, 0, {4}, {}, {0x1B, 0x54, 0x03}, "direction 4"},
                /*11 */ {47, 0, {5}, {}, {}, "no direction 5"},
            },
            kReceipt);
}

// Multiplying before dividing keeps positions when the densities are not multiples.
TEST(CommandBuilder, PageModeUnitsMultiplyFirst)
{
    // In row 0, x is 203 * 180 / 203 = 180 (0xB4) and y is 203 * 360 / 203 = 360 (0x0168). With
    // 180 / 203 worked out first, integer division would give 0. Property 8048 holds the
    // direction, which decides the axis: for id 45, 203 dots in direction 2 give 360 with the
    // vertical pair, where the horizontal pair would give 180.
    runRows(
        {
            /* 0 */ {44,
                     0,
                     {203, 203, 406, 0, -1},
                     {},
                     {0x1B, 0x57, 0xB4, 0x00, 0x68, 0x01, 0x68, 0x01, 0x00, 0x00},
                     "area 203 dots is 180 units across, 360 down"},
            /* 1 */ {45, 0, {406}, {}, {0x1B, 0x24, 0x68, 0x01}, "direction 1: horizontal pair"},
            /* 2 */ {45, 0, {203}, {{8048, 0, 2}}, {0x1B, 0x24, 0x68, 0x01}, "direction 2: vertical pair"},
            /* 3 */ {45, 0, {203}, {{8048, 0, 0}}, {}, "no direction"},
            /* 4 */ {46, 0, {203}, {}, {0x1D, 0x24, 0x68, 0x01}, "direction 1: vertical pair"},
            /* 5 */ {46, 0, {406}, {{8048, 0, 4}}, {0x1D, 0x24, 0x68, 0x01}, "direction 4: horizontal pair"},
            /* 6 */ {44, 1, {1, 1, 1, 1, -1}, {}, {}, "no densities: nothing rather than a division by 0"},
        },
        kOddDensity);
}

// With a lone receipt there is nothing to choose between, so ids 50 and 51 build nothing. Id 51
// reads p2, and the 5 in p1 must have no effect. Id 78 falls back to ESC d 0 when the slip is the
// only station, and to nothing when LfMin is set as well.
TEST(CommandBuilder, PaperAndStations)
{
    // Id 92 takes a percentage. With Cutter bit 0x1, 79 gives ESC m and 80 gives ESC i. With bit
    // 0x2, GS V is used, and 100 is a full cut (0x00) only if bit 0x10 is set too, otherwise a
    // partial one (0x01). Id 72 divides by 100: 2500 gives 25 (0x19), while 30000 would give 300,
    // more than a byte holds.
    runRows({
        /* 0 */ {50, 0, {1}, kReceiptAndSlip, {0x1B, 0x63, 0x30, 0x0A}, "receipt with the slip"},
        /* 1 */ {50, 2, {0}, {{8513, 2, 1}, {8527, 0, 1}}, {0x1B, 0x63, 0x30, 0x01}, "journal"},
        /* 2 */
        {50, 1, {-1}, {{8527, 0, 1}, {8544, 1, 1}, {8540, 1, 1}}, {0x1B, 0x63, 0x30, 0x04}, "full slip"},
        /* 3 */ {50, 0, {-1}, {{8527, 0, 1}}, {}, "one station"},
        /* 4 */
        {51, 1, {5, -1}, {{8527, 0, 1}, {8544, 1, 1}, {8540, 1, 1}}, {0x1B, 0x63, 0x31, 0x04}, "uses p2"},
        /* 5 */ {51, 1, {5, -1}, kReceiptAndSlip, {0x1B, 0x63, 0x31, 0x08}, "not a full slip"},
        /* 6 */ {51, 0, {}, {{8527, 0, 1}}, {}, "one station"},
        /* 7 */ {68, 0, {}, {{8544, 1, 1}}, {0x0C}, "slip form feed"},
        /* 8 */ {68, 0, {}, {}, {}, "no slip"},
        /* 9 */ {70, 1, {2}, {{8555, 1, 1}}, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44}, "back side"},
        /*10 */ {70, 1, {1}, {}, {}, "one-sided slip"},
        /*11 */ {72, 0, {2500}, {{8544, 1, 1}}, {0x1B, 0x66, 0x00, 0x19}, "waiting time in tenths"},
        /*12 */ {72, 0, {30000}, {{8544, 1, 1}}, {}, "too long"},
        /*13 */ {73, 1, {10}, {{8544, 1, 1}, {stid::Else, 1, 1}}, {0x1B, 0x43, 0x0A}, "ESC C"},
        /*14 */ {73, 1, {256}, {{8544, 1, 1}, {stid::Else, 1, 1}}, {}, "above 255"},
        /*15 */ {74, 0, {1}, {{stid::FunctionFlags, 1, 0x10000}}, {0x1B, 0x46, 0x31}, "ESC F 1"},
        /*16 */ {75, 0, {1}, {{stid::FunctionFlags, 0, 0x20000}}, {0x1D, 0x73, 0x00, 0x00, 0x02}, "GS s"},
        /*17 */ {76, 1, {}, {{8544, 1, 1}}, {0x10, 0x05, 0x03}, "DLE ENQ 3"},
        /*18 */ {77, 0, {}, {{8544, 1, 1}}, {0x1D, 0x72, 0x50}, "GS r P"},
        /*19 */
        {78, 0, {}, {{8544, 1, 1}, {8527, 0, 1}, {8540, 1, 1}}, {0x1B, 0x63, 0x30, 0x04}, "select slip"},
        /*20 */ {78, 0, {}, {{8544, 1, 1}}, {0x1B, 0x64, 0x00}, "slip only"},
        /*21 */ {78, 0, {}, {{8544, 1, 1}, {stid::LfMin, 1, 1}}, {}, "slip only, unit feed set"},
        /*22 */
        {86,
         0,
         {1},
         {{stid::Paper, 0, 0x2}, {stid::PaperMode, 0, 0x1}, {8554, 0, 1}},
         {0x1D, 0x0C},
         "mark feed"},
        /*23 */
        {86, 0, {8}, {{stid::Paper, 0, 0x2}, {stid::PaperMode, 0, 0x1}, {8554, 0, 1}}, {0x0C}, "print page"},
        /*24 */ {86, 0, {1}, {{stid::Paper, 0, 0x2}}, {}, "no mark feed"},
        /*25 */ {91, 0, {}, {{8530, 0, 1}}, {0x1B, 0x6F}, "stamp"},
        /*26 */ {92, 0, {79}, {{stid::Cutter, 0, 0x1}}, {0x1B, 0x6D}, "partial below 80"},
        /*27 */ {92, 0, {80}, {{stid::Cutter, 0, 0x1}}, {0x1B, 0x69}, "full from 80"},
        /*28 */ {92, 0, {100}, {{stid::Cutter, 0, 0x2}}, {0x1D, 0x56, 0x01}, "GS V without full cut"},
        /*29 */ {92, 0, {100}, {{stid::Cutter, 0, 0x12}}, {0x1D, 0x56, 0x00}, "GS V full cut"},
        /*30 */ {92, 0, {0}, {{stid::Cutter, 0, 0x2}}, {}, "no cut"},
        /*31 */ {92, 0, {101}, {{stid::Cutter, 0, 0x2}}, {}, "above 100"},
        /*32 */
        {95, 0, {1}, {{stid::Head, 0, 4}}, {0x1B, 0x55, 0x01, 0x1D, 0x45, 0x14, 0x1D, 0x62, 0x01}, "q4 on"},
        /*33 */ {95, 0, {0}, {{stid::Head, 0, 3}}, {0x1D, 0x62, 0x00}, "q3 off"},
        /*34 */ {95, 0, {1}, {{stid::Head, 0, 2}}, {}, "unknown method"},
        /*35 */ {97, 0, {259}, {{8529, 0, 1}}, {0x1B, 0x7B, 0x01}, "upside down"},
        /*36 */ {97, 2, {1}, {}, {0x1B, 0x7B, 0x00}, "journal needs no capability"},
        /*37 */ {97, 0, {259}, {}, {}, "receipt without it"},
        /*38 */ {101, 0, {1}, {{8501, -1, 1}}, {0x1B, 0x7A, 0x01}, "concurrent on"},
        /*39 */ {104, 0, {1}, {{stid::FunctionFlags, 0, 0x4}}, {0x1D, 0x4D, 0x01}, "GS M"},
    });
}

// The order is ESC t with the table, ESC R with the international set, then the multi-byte part if
// the printer has one: 932 gives table 1, set 8 and FS C 1. A code page without a table stops the
// whole command, so no ESC R goes out alone.
TEST(CommandBuilder, CodePages)
{
    // The tail expected for a single-byte code page on a multi-byte printer: FS C 0, then FS . to
    // leave Kanji mode.
    const Bytes groupA = {0x1C, 0x43, 0x00, 0x1C, 0x2E};
    const Value single = {pid::MultiByteCommands, -1, 1};
    const Value multi = {pid::MultiByteCommands, -1, 2};
    // The -1 has to be stored, because the store answers 0 for what is not listed and 0 is a real
    // set number. With -1 the set follows the code page, for example 8 for 932; the 3 stored in
    // row 4 wins over it.
    const Value noSet = {pid::InternationalSet, -1, -1};
    // Here too -1 means no choice: 874 then gets table 21 (0x15), whereas a stored 25 gives 0x19.
    const Value noThai = {pid::TableChoice, -1, -1};
    // Row 10 maps character set 1000 to 255, which is sent as table number 0xFF. Rows 11 and 12
    // list set 3 as the one available, so 3 is sent and 16 is refused.
    runRows({
        /* 0 */ {
            102, 0, {437}, {single, noSet, noThai}, {0x1B, 0x74, 0x00, 0x1B, 0x52, 0x00}, "single-byte 437"},
        /* 1 */
        {102,
         0,
         {932},
         {multi, noSet, noThai},
         {0x1B, 0x74, 0x01, 0x1B, 0x52, 0x08, 0x1C, 0x43, 0x01},
         "Shift-JIS"},
        /* 2 */
        {102,
         0,
         {874},
         {single, noSet, {pid::TableChoice, -1, 25}},
         {0x1B, 0x74, 0x19, 0x1B, 0x52, 0x00},
         "Thai 25"},
        /* 3 */
        {102, 0, {874}, {single, noSet, noThai}, {0x1B, 0x74, 0x15, 0x1B, 0x52, 0x00}, "Thai default"},
        /* 4 */
        {102,
         0,
         {850},
         {single, {pid::InternationalSet, -1, 3}, noThai},
         {0x1B, 0x74, 0x02, 0x1B, 0x52, 0x03},
         "chosen international set"},
        /* 5 */
        {102,
         0,
         {850},
         {multi, noSet, noThai},
         cat({{0x1B, 0x74, 0x02, 0x1B, 0x52, 0x00}, groupA}),
         "JIS off on a multi-byte printer"},
        /* 6 */
        {102, 0, {949}, {multi, noSet, noThai}, {0x1B, 0x74, 0x00, 0x1B, 0x52, 0x0D, 0x1C, 0x26}, "Korean"},
        /* 7 */
        {102,
         0,
         {1258},
         {single, noSet, {pid::TableChoice, -1, 31}},
         {0x1B, 0x74, 0x1F, 0x1B, 0x52, 0x10},
         "Vietnamese table chosen"},
        /* 8 */ {102, 0, {997}, {single}, {}, "Unicode has no table"},
        /* 9 */ {102, 0, {1234}, {single}, {}, "unlisted"},
        /*10 */
        {102,
         0,
         {1000},
         {single, noSet, {kExternalFont, 1000, 255}},
         {0x1B, 0x74, 0xFF, 0x1B, 0x52, 0x00},
         "external font"},
        /*11 */ {103, 0, {3}, {{kInternationalAvailable, 3, 0}}, {0x1B, 0x52, 0x03}, "available set"},
        /*12 */ {103, 0, {16}, {{kInternationalAvailable, 3, 0}}, {}, "not in the list"},
    });
}

// Capabilities are read at each build, so a changed value counts at the next command.
TEST(CommandBuilder, ReadsCapabilitiesAtEachBuild)
{
    // The same builder is used before and after the change, so a value kept from its constructor
    // or from the first build would make the second build come out empty again.
    TableProperty store({{stid::ReverseVideo, 0, 0}});
    CPtrBaseProperty* holder = &store;
    CPtrCommonRcmd rcmd(&holder);
    EXPECT_TRUE(rcmd.GetCommand(38, 0, 1).empty());
    store.set({stid::ReverseVideo, 0, 1});
    EXPECT_EQ(hex(rcmd.GetCommand(38, 0, 1)), hex({0x1D, 0x42, 0x01}));
    // The two-argument form passes -1 for every argument.
    EXPECT_EQ(hex(rcmd.GetCommand(27, 0)), "");
    // The address passed on is valid, but the pointer behind it is null. Id 0 needs no property
    // and still builds ESC @, while id 38 has to treat the absent store like an unset capability.
    CPtrBaseProperty* none = nullptr;
    CPtrCommonRcmd unbound(&none);
    EXPECT_EQ(hex(unbound.GetCommand(0, 0)), hex({0x1B, 0x40}));
    EXPECT_TRUE(unbound.GetCommand(38, 0, 1).empty());
}

}   // namespace

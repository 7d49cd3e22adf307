// The stations of the slip and validation printers: receipts, slip faces, reverse sides and the
// Y3k slip against their tables; page areas, the family value, the full-slip step, the Y8k5
// characters-per-line rule and the endorsement font sets.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/SlipIds.h"
#include "posprinter/models/slip/common/CPtrY8kStSlipProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/tests/TableExpect.h"

#include <functional>
#include <memory>
#include <ostream>

using namespace posprinter;
using namespace posprinter::testing;
using namespace posprinter::stid;
using namespace plat::opos;

namespace {

using Make = std::function<std::unique_ptr<CPtrStCommonProperty>()>;

// Gives a factory, not a station: the table of rows holds closures, and a station is built only
// when a test calls one, so each call starts from a fresh object.
template <class T> Make make(LONG station)
{
    return [station] { return std::make_unique<T>(station); };
}

// Pairs two cells into one entry of a font list. The first two numbers of a cell are the ones
// cells() prints as its size: {6, 9, ...} with {18, 16, ...} corresponds to "6x9/18x16" in the
// endorsement test below.
CellExpect cellWords(FontCell a, FontCell b) { return {a, b}; }

// A receipt: the reference table's common values with a near-end sensor, 1024 x 4095 raster images
// and the model's row.
TableExpect receipt(LONG width, const char16_t* list, LONG paper1, const char16_t* paper1List, LONG dpi,
                    LONG pitchY, LONG barcode, LONG pageMax, LONG bitmap, LONG paper, LONG toCutter)
{
    // Starts from the reference table, so a number not named below keeps its common value; a
    // change to the reference table therefore reaches every receipt row.
    TableExpect e = referenceTable();
    // Two resolutions are in use, 180 and 203, and whatever is not 180 takes the 203 values. The
    // speed resolutions are the half and the third of them: 180 gives 90 and 60, 203 gives 101 and
    // 67.
    const bool at180 = dpi == 180;
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, width)
        .setAll({PageMax, PageAreaY}, pageMax)
        .setAll(
            {DpiX, DpiY, BasePitchX, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY},
            dpi)
        .setAll({BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, at180 ? 90 : 101)
        .set({{BmpSpeedDpiY, at180 ? 60 : 67},
              {CapNearEndSensor, 1},
              {BmpRasterX, 1024},
              {BmpRasterY, 4095},
              {EndorsementSelectable, 0},
              {BasePitchY, pitchY},
              {Barcode, barcode},
              {Bitmap, bitmap},
              {Paper, paper},
              {HeadToCutter, toCutter},
              {RasterBandX, at180 ? 0 : 1024},
              {RasterBandY, at180 ? 0 : 256},
              {GraphicsNVX, at180 ? 0 : 8192},
              {GraphicsNVY, at180 ? 0 : 2304},
              // Derived: the first list entry, (width - 21) / 30 + 1 sideways lines of PageMax / 12.
              {RecLinesToPaperCut, (toCutter + 29) / 30},
              {SidewaysMaxLines, (width - 21) / 30 + 1},
              {SidewaysMaxChars, pageMax / 12}});
    // Worked for the derived numbers above: 512 dots give (512 - 21) / 30 + 1 = 17 sideways lines
    // and 576 give 19; a page of 831 gives 69 characters and 1662 gives 138; a cutter distance of
    // 109 or 96 rounds up to 4 lines.
    e.lineCharsList = list;
    // Takes the first two characters of the list as the starting line length, "42,56" giving 42,
    // so the first entry must have exactly two digits.
    e.numbers[LineChars] = std::stoi(std::string(list, list + 2));
    // The paper texts are composed from the same arguments as the numbers, for example "79.5[mm] :
    // 512[dot] : 42,56", so the width and the list cannot disagree between the two.
    e.papers[0] = u"79.5[mm] : " + plat::toUtf16(std::to_string(width)) + u"[dot] : " + list;
    e.papers[1] = u"57.5[mm] : " + plat::toUtf16(std::to_string(paper1)) + u"[dot] : " + paper1List;
    return e;
}

// The rows that share this differ in three numbers only: the Mlt rows lack bit 0x10 in the barcode
// value, the Y8k2 and Y8k3 rows add 0x200 to the paper value, and Y8k3 doubles the page from 831
// to 1662.
TableExpect y8kReceipt(LONG barcode, LONG pageMax, LONG paper)
{
    return receipt(512, u"42,56", 360, u"30,40", 180, 360, barcode, pageMax, 0x20A, paper, 109);
}

// The slip face: 270 dots, "45,60", (270 - 9) / 12 + 1 = 22 sideways lines of 704 / 6 = 117.
TableExpect slipFace(LONG bothSides, LONG endorsement, LONG barcode, LONG bitmap, LONG nvX, LONG nvY)
{
    // Unlike the receipts this table starts empty, so every expected number has to be listed here;
    // nothing comes from the reference table.
    TableExpect e;
    // Only the six arguments vary between the models. LineChars is the line width over the first
    // cell's width, 270 / 6 = 45, and LineHeight is that cell's height, 9.
    e.numbers = {{LineSpacing, 12},
                 {LineWidth, 270},
                 {LineWidthMax, 270},
                 {PageAreaX, 270},
                 {CapBarCode, 1},
                 {CapBitmap, 1},
                 {CapBold, 1},
                 {CapDhigh, 1},
                 {CapDwide, 1},
                 {CapDwideDhigh, 1},
                 {CapEmptySensor, 1},
                 {CapSlpFullslip, 1},
                 {CapLeft90, 1},
                 {CapNearEndSensor, 1},
                 {CapPresent, 1},
                 {CapRight90, 1},
                 {CapRotate180, 1},
                 {CapUnderline, 1},
                 {CapPageMode, 1},
                 {LetterQuality, 0},
                 {SlpLinesNearEndToEnd, 0},
                 {Cap2Color, 0},
                 {CapItalic, 0},
                 {CapRecPapercut, 0},
                 {CapRecStamp, 0},
                 {CapRecMarkFeed, 0},
                 {SlpPrintSide, 0},
                 {CapCartridgeSensor, 0},
                 {CapColor, 1},
                 {CurrentCartridge, 1},
                 {PageModeDescriptor, 5},
                 {PageModePrintDirection, 1},
                 {PageModeHorizontalPosition, 0},
                 {PageModeVerticalPosition, 0},
                 {DpiX, 80},
                 {DpiY, 72},
                 {BasePitchX, 160},
                 {BasePitchY, 144},
                 {LfDpi, 72},
                 {LfMin, 0},
                 {LfMax, 127},
                 {UnderlineMax, 1},
                 {ReverseFeedMax, 255},
                 {ReverseVideo, 0},
                 {Shade, 0},
                 {PageMax, 704},
                 {PageAreaY, 704},
                 {BmpDownloadX, 2040},
                 {BmpDownloadY, 2040},
                 {BmpDownloadXY, 32768},
                 {BmpRasterX, 1024},
                 {BmpRasterY, 4095},
                 {BmpVariableX, 0},
                 {BmpVariableY, 0},
                 {RasterBandX, 0},
                 {RasterBandY, 0},
                 {GraphicsDownloadX, 0},
                 {GraphicsDownloadY, 0},
                 {BmpQualityDpiX, 80},
                 {BmpQualityDpiY, 72},
                 {BmpSpeedDpiX, 80},
                 {BmpSpeedDpiY, 72},
                 {DBmpQualityDpiX, 80},
                 {DBmpQualityDpiY, 72},
                 {DBmpSpeedDpiX, 80},
                 {DBmpSpeedDpiY, 72},
                 {DownloadMemorySize, 3072},
                 {Head, 1},
                 {Cutter, 0},
                 {HeadToCutter, 0},
                 {StampToCutter, 0},
                 {BaseLine, 9},
                 {Paper, 0x20},
                 {ValidationPrintLen, 0},
                 {Else, 0},
                 {FunctionFlags, 0x30003},
                 {PageAreaSelectable, 1},
                 {FontSizeSelectable, 0},
                 {FontIndex, 0},
                 {StationSide, 1},
                 {HalfLineHeight, 0},
                 {PaperMode, 0},
                 {PrintAreaX, 0},
                 {PrintAreaY, 0},
                 {PrintAreaWidth, 0},
                 {PrintAreaHeight, 0},
                 {PageAreaIndex, 0},
                 {StrikeMax, 1},
                 {CapSlpBothSidesPrint, bothSides},
                 {EndorsementSelectable, endorsement},
                 {Barcode, barcode},
                 {Bitmap, bitmap},
                 {GraphicsNVX, nvX},
                 {GraphicsNVY, nvY},
                 // Derived.
                 {LineChars, 45},
                 {LineHeight, 9},
                 {RecLinesToPaperCut, 0},
                 {SidewaysMaxLines, 22},
                 {SidewaysMaxChars, 117},
                 {SlpMaxLines, 0}};
    e.cells = {cellWords({6, 9, 1, 0, 2, 2, -1, 0, 0}, {18, 16, 2, 0, 2, 2, -1, 0, 0}),
               cellWords({9, 9, 2, 1, 2, 2, -1, 0, 0}, {18, 16, 2, 1, 2, 2, -1, 0, 0})};
    // The first entry is also the default font; reverseSide has to set this again after it
    // replaces the cells, or the 6 x 9 font would stay as its default.
    e.defaults = e.cells[0];
    e.lineCharsList = u"45,60";
    e.barCodeRotations = u"0,180";
    // Runs from 40 to 1240 in steps of 40, 31 entries. The reverse sides inherit this list, as
    // reverseSide does not replace it.
    e.lengthSteps = u"40,80,120,160,200,240,280,320,360,400,440,480,520,560,600,640,680,720,760,800,840,880,"
                    u"920,960,1000,1040,1080,1120,1160,1200,1240";
    return e;
}

// The reverse side and the Y3k slip: the 6 x 7 font and an empty cell on 240 dots.
TableExpect reverseSide(LONG bothSides, LONG bitmap, LONG side, LONG endorsement)
{
    // Begins as a slip face with no barcodes and no stored graphics, then overwrites what differs.
    // A number that is not named below, such as FontIndex or the print area, is the slip face's,
    // so an edit to slipFace can change these rows too.
    TableExpect e = slipFace(bothSides, endorsement, 0, bitmap, 0, 0);
    // These two are taken out and not set again below, so the table holds no expected number for
    // them.
    e.numbers.erase(StrikeMax);
    e.numbers.erase(PageModeHorizontalPosition);
    // These are 1 on the slip face already; the first list restates what the two kinds share, and
    // the lists after it clear what this side lacks, page mode and barcodes among them.
    e.setAll({CapBitmap, CapEmptySensor, CapSlpFullslip, CapNearEndSensor, CapPresent, CapRotate180, CapColor,
              CurrentCartridge},
             1)
        .setAll({Cap2Color,
                 CapBarCode,
                 CapBold,
                 CapDhigh,
                 CapDwide,
                 CapDwideDhigh,
                 CapItalic,
                 CapLeft90,
                 CapRecPapercut,
                 CapRight90,
                 CapRecStamp,
                 CapUnderline,
                 CapCartridgeSensor,
                 CapRecMarkFeed,
                 CapPageMode,
                 PageModeDescriptor,
                 PageModePrintDirection,
                 LetterQuality,
                 SlpLinesNearEndToEnd,
                 SlpPrintSide},
                0)
        .setAll({BmpDownloadX, BmpDownloadY, BmpDownloadXY, BmpRasterX, BmpRasterY, BmpVariableX,
                 BmpVariableY, RasterBandX, RasterBandY, GraphicsDownloadX, GraphicsDownloadY, GraphicsNVX,
                 GraphicsNVY, DownloadMemorySize, PageMax, PageAreaX, PageAreaY, PageAreaSelectable},
                0)
        .setAll({DBmpQualityDpiX, DBmpQualityDpiY, DBmpSpeedDpiX, DBmpSpeedDpiY}, 0)
        .set({{LineSpacing, 10},
              {LineWidth, 240},
              {LineWidthMax, 240},
              {DpiX, 127},
              {DpiY, 72},
              {BasePitchX, 127},
              {BasePitchY, 144},
              {LfDpi, 72},
              {LfMin, 10},
              {LfMax, 10},
              {UnderlineMax, 0},
              {ReverseFeedMax, 255},
              {BmpQualityDpiX, 127},
              {BmpSpeedDpiX, 127},
              {BmpQualityDpiY, 72},
              {BmpSpeedDpiY, 72},
              {Head, 2},
              {BaseLine, 9},
              {Paper, 0x20},
              {FunctionFlags, 0x30000},
              {StationSide, side},
              {LineChars, 40},
              {LineHeight, 7},
              {SidewaysMaxLines, 0},
              {SidewaysMaxChars, 0}});
    // The second entry is the empty cell, 0 x 0. The first gives the numbers above: 240 dots / 6 =
    // 40 characters in a line and a line height of 7.
    e.cells = {cellWords({6, 7, 1, 0, 0, 0, -1, 0, 0}, {0, 0, 1, 0, 0, 0, -1, 0, 0}),
               cellWords({0, 0, 1, 1, 0, 0, -1, 0, 0}, {0, 0, 1, 1, 0, 0, -1, 0, 0})};
    e.defaults = e.cells[0];
    e.lineCharsList = u"40";
    e.barCodeRotations = u"";
    e.bitmapRotations = u"0,180";
    return e;
}

// One station class with the table it must match. The INSTANTIATE line below turns each row into a
// test of its own.
struct Row {
    // Becomes part of the gtest name, so it must be unique among the rows and keep to characters
    // gtest accepts there; letters and digits are what the rows use.
    const char* name;
    Make make;
    // A function rather than a finished table, so the expected values are built when the row's
    // test runs and not while the rows are being initialised.
    std::function<TableExpect()> expect;
    // Only shown in the trace of a failure; no check depends on it.
    const char* source;
};

// Failures name the row.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Receipts are built as station 0 and slips as station 1. The Mlt slips expect neither printing on
// both sides nor a selectable endorsement. The three reverse sides share one expectation, and the
// Y3k slip uses the same table with 0 for both of those, its own bitmap value and side 1.
const Row kRows[] = {
    /* 0 */ {"Y8kReceipt", make<CPtrY8kStReceiptProperty>(0), [] { return y8kReceipt(0x13, 831, 0x11); },
             "Y8k row"},
    /* 1 */
    {"Y8kReceiptMlt", make<CPtrY8kStReceiptMltProperty>(0), [] { return y8kReceipt(0x3, 831, 0x11); },
     "Y8k Mlt row"},
    /* 2 */
    {"Y8k2Receipt", make<CPtrY8k2StReceiptProperty>(0), [] { return y8kReceipt(0x13, 831, 0x211); },
     "Y8k2 row"},
    /* 3 */
    {"Y8k2ReceiptMlt", make<CPtrY8k2StReceiptMltProperty>(0), [] { return y8kReceipt(0x3, 831, 0x211); },
     "Y8k2 Mlt row"},
    /* 4 */
    {"Y8k3Receipt", make<CPtrY8k3StReceiptProperty>(0), [] { return y8kReceipt(0x13, 1662, 0x211); },
     "Y8k3 row"},
    /* 5 */
    {"Y8k4Receipt", make<CPtrY8k4StReceiptProperty>(0),
     [] { return receipt(512, u"42,56", 360, u"30,40", 180, 360, 0x7F7, 1662, 0x67A, 0x11, 109); },
     "Y8k4 row"},
    /* 6 */
    {"Y8k5Receipt", make<CPtrY8k5StReceiptProperty>(0),
     [] {
         // The lists follow from the three cell widths: 512 dots hold 42, 51 and 56 characters of
         // 12, 10 and 9 dots, and 360 dots hold 30, 36 and 40.
         TableExpect e =
             receipt(512, u"42,51,56", 360, u"30,36,40", 180, 360, 0x1FF7, 1662, 0x67A, 0x11, 109);
         // Replaces the reference table's font list after receipt() has filled the rest; the last
         // argument numbers the fonts from 0, the order of the character list.
         e.cells = {cellOf(12, 24, 0), cellOf(10, 20, 1), cellOf(9, 17, 2)};
         return e;
     },
     "Y8k5 row, three fonts"},
    /* 7 */
    {"Y3kReceipt", make<CPtrY3kStReceiptProperty>(0),
     [] { return receipt(576, u"48,64", 420, u"35,46", 203, 406, 0x7F7, 1476, 0x67A, 0x11, 96); }, "Y3k row"},
    /* 8 */
    {"Y8kSlip", make<CPtrY8kStSlipProperty>(1), [] { return slipFace(1, 0, 0x3, 0x209, 0, 0); }, "Y8k"},
    /* 9 */
    {"Y8kSlipMlt", make<CPtrY8kStSlipMltProperty>(1), [] { return slipFace(0, 0, 0x3, 0x209, 0, 0); },
     "Y8k Mlt"},
    /*10 */
    {"Y8k2Slip", make<CPtrY8k2StSlipProperty>(1), [] { return slipFace(1, 1, 0x3, 0x67B, 2304, 8192); },
     "Y8k2"},
    /*11 */
    {"Y8k2SlipMlt", make<CPtrY8k2StSlipMltProperty>(1), [] { return slipFace(0, 0, 0x3, 0x67B, 2304, 8192); },
     "Y8k2 Mlt"},
    /*12 */
    {"Y8k3Slip", make<CPtrY8k3StSlipProperty>(1), [] { return slipFace(1, 1, 0x3, 0x67B, 2304, 8192); },
     "Y8k3"},
    /*13 */
    {"Y8k3SlipMlt", make<CPtrY8k3StSlipMltProperty>(1), [] { return slipFace(0, 0, 0x3, 0x67B, 2304, 8192); },
     "Y8k3 Mlt"},
    /*14 */
    {"Y8k4Slip", make<CPtrY8k4StSlipProperty>(1), [] { return slipFace(1, 1, 0x607, 0x67B, 2304, 8192); },
     "Y8k4"},
    /*15 */
    {"Y8k4MltSlip", make<CPtrY8k4MltStSlipProperty>(1),
     [] { return slipFace(0, 0, 0x607, 0x67B, 2304, 8192); }, "Y8k4 Mlt"},
    /*16 */
    {"Y8k5Slip", make<CPtrY8k5StSlipProperty>(1), [] { return slipFace(1, 1, 0x607, 0x67B, 2304, 8192); },
     "Y8k5"},
    /*17 */
    {"Y8k5MltSlip", make<CPtrY8k5MltStSlipProperty>(1),
     [] { return slipFace(0, 0, 0x607, 0x67B, 2304, 8192); }, "Y8k5 Mlt"},
    /*18 */
    {"Y8kSlipRev", make<CPtrY8kStSlipRevProperty>(1), [] { return reverseSide(1, 0x1, 2, 1); }, "reverse"},
    /*19 */
    {"Y8k4SlipRev", make<CPtrY8k4StSlipRevProperty>(1), [] { return reverseSide(1, 0x1, 2, 1); }, "reverse"},
    /*20 */
    {"Y8k5SlipRev", make<CPtrY8k5StSlipRevProperty>(1), [] { return reverseSide(1, 0x1, 2, 1); }, "reverse"},
    /*21 */
    {"Y3kSlip", make<CPtrY3kStSlipProperty>(1), [] { return reverseSide(0, 0x67B, 1, 0); }, "Y3k slip"},
};

// Joins the station fixture to the row parameter. The single tests further down use StationTest
// directly, so they run once and not once for each row.
class SlipTablesTest : public StationTest, public ::testing::WithParamInterface<Row> {};

// Follows the order the stations are used in here: built, InitValues, which must answer 1, then
// Initialise for the test device, and only then the comparison, so the table describes the state
// after both steps.
TEST_P(SlipTablesTest, AgainstTheirTables)
{
    const Row& row = GetParam();
    SCOPED_TRACE(::testing::Message() << row.name << " (" << row.source << ")");
    auto st = row.make();
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    expectTable(*st, row.expect());
}

INSTANTIATE_TEST_SUITE_P(AllClasses, SlipTablesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // Names the tests after their rows instead of by index, so inserting
                             // a row does not rename the others.
                             return std::string(info.param.name);
                         });

// Writes through the overload that reports an extended code, unlike setRaw, whose writes the same
// station may treat differently: the slip emphasis below is refused here and accepted there.
LONG appSet(CPtrStCommonProperty& st, LONG id, LONG value, LONG* ext)
{
    *ext = -1;
    // The -1 put in ext beforehand is no result any test expects, so a check against 0 or a range
    // code also proves that the call wrote it.
    return st.SetPropertyNumber(id, value, ext, 0, 1);
}

// A requested line length selects the smallest listed one that holds it, and the font with it, so
// several properties have to move together.
TEST_F(StationTest, Y8k5ReceiptLineCharsPicksTheFontKind)
{
    CPtrY8k5StReceiptProperty st(0);
    st.Initialise(kStationDevice);
    LONG ext = 0;
    // 45 is not in "42,51,56" and goes up to 51, the second entry; the font index becomes 1 and
    // the cell 10 x 20.
    EXPECT_EQ(appSet(st, LineChars, 45, &ext), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineChars), 51);
    EXPECT_EQ(raw(st, FontIndex), 1);
    EXPECT_EQ(raw(st, FontCellWidth), 10);
    EXPECT_EQ(raw(st, LineHeight), 20);
    // 57 is above the largest entry, 56, so no font can hold it.
    EXPECT_EQ(appSet(st, LineChars, 57, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);
    EXPECT_EQ(appSet(st, LineChars, 0, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);
    // After both refusals the earlier choice is still whole: neither the line length nor the font
    // index has moved.
    EXPECT_EQ(raw(st, LineChars), 51);
    EXPECT_EQ(raw(st, FontIndex), 1);
}

// Each slip has two page areas, 0 and 1, of the same width. Choosing the other one changes the
// height and index and clears the positions and the print area; choosing the current one leaves
// them.
TEST_F(StationTest, SlipPageAreas)
{
    const struct {
        Make make;
        // The height of area 1 in dots. The first two models halve the page, 704 / 2 = 352; on the
        // others both areas are 704, so there only the index and the cleared values show the
        // change.
        LONG secondHeight;
        const char* source;
    } rows[] = {
        /* 0 */ {make<CPtrY8kStSlipProperty>(1), 352, "Y8k area 1"},
        /* 1 */ {make<CPtrY8k2StSlipProperty>(1), 352, "Y8k2 as Y8k"},
        /* 2 */ {make<CPtrY8k3StSlipProperty>(1), 704, "Y8k3 both 704"},
        /* 3 */ {make<CPtrY8k4StSlipProperty>(1), 704, "Y8k4 both 704"},
        /* 4 */ {make<CPtrY8k5MltStSlipProperty>(1), 704, "Y8k5 both 704"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        auto st = rows[i].make();
        st->Initialise(kStationDevice);
        // The current area changes nothing, not even the positions.
        ASSERT_EQ(setRaw(*st, PageModeHorizontalPosition, 5), OPOS_SUCCESS);
        EXPECT_EQ(setRaw(*st, PageAreaIndex, 0), OPOS_SUCCESS);
        EXPECT_EQ(raw(*st, PageModeHorizontalPosition), 5);
        // Something other than 0 has to be in place first, here 100 beside the position 5 set
        // above, or the clearing checked below would pass without having happened.
        ASSERT_EQ(setRaw(*st, PrintAreaWidth, 100), OPOS_SUCCESS);
        EXPECT_EQ(st->SelectPageArea(1), OPOS_SUCCESS);
        EXPECT_EQ(raw(*st, PageAreaX), 270);
        EXPECT_EQ(raw(*st, PageAreaY), rows[i].secondHeight);
        EXPECT_EQ(raw(*st, PageAreaIndex), 1);
        EXPECT_EQ(raw(*st, PageModeHorizontalPosition), 0);
        EXPECT_EQ(raw(*st, PrintAreaWidth), 0);
        // Index 2 is one past the last area and is refused; the next call then returns from area 1
        // to area 0 and its 704 dots.
        EXPECT_EQ(st->SelectPageArea(2), OPOS_E_ILLEGAL);
        EXPECT_EQ(st->SelectPageArea(0), OPOS_SUCCESS);
        EXPECT_EQ(raw(*st, PageAreaY), 704);
    }
}

// Covers two rules of the later slips against the first generation: a value that one kind of write
// may not change, and a page height that follows the full-slip switch.
TEST_F(StationTest, SlipFamilyValueAndFullSlipStep)
{
    CPtrY8k4StSlipProperty st(1);
    st.Initialise(kStationDevice);
    const LONG id = slipid::SlipEmphasis;
    LONG ext = 0;
    // The refusal comes with extended code 0, not an out-of-range code, and the stored value stays
    // 0; the raw write after it is accepted.
    EXPECT_EQ(appSet(st, id, 1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(raw(st, id), 0);
    EXPECT_EQ(setRaw(st, id, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, id), 1);
    LONG value = -1;
    // The read through a pointer succeeds but answers 0 although 1 is stored, so the stored value
    // shows only in the raw read. The -1 set before proves that the 0 was written by the call.
    EXPECT_EQ(st.GetPropertyNumber(id, &value, 0, 1), 0);
    EXPECT_EQ(value, 0);

    // Validation paper of length 0: no page, no sideways characters.
    ASSERT_EQ(setRaw(st, PrintAreaHeight, 50), OPOS_SUCCESS);
    // ValidationPrintLen is still 0 here, which is why the page height and the sideways characters
    // drop to 0; the print area height of 50 set just before is cleared as well.
    EXPECT_EQ(setRaw(st, CapSlpFullslip, 0), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, PageAreaY), 0);
    EXPECT_EQ(raw(st, SidewaysMaxChars), 0);
    EXPECT_EQ(raw(st, PrintAreaHeight), 0);
    // A 600-dot validation length counts 600 / 6 = 100 characters; the full slip 704 again.
    ASSERT_EQ(setRaw(st, ValidationPrintLen, 600), OPOS_SUCCESS);
    // The switch is 0 already, yet writing 0 again must take up the new length. An early return
    // for an unchanged value would leave the page at 0 and fail here.
    EXPECT_EQ(setRaw(st, CapSlpFullslip, 0), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, PageAreaY), 600);
    EXPECT_EQ(raw(st, SidewaysMaxChars), 100);
    // Back on full slips the validation length of 600 no longer counts: 704 / 6 gives 117
    // characters again.
    EXPECT_EQ(setRaw(st, CapSlpFullslip, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, PageAreaY), 704);
    EXPECT_EQ(raw(st, SidewaysMaxChars), 117);

    // The first generation keeps the store's rules for the id.
    CPtrY8kStSlipProperty y8k(1);
    y8k.Initialise(kStationDevice);
    EXPECT_EQ(setRaw(y8k, id, 1), OPOS_SUCCESS);
    // On this class the same write leaves the page at 704, so the recalculation must not move into
    // code that the first generation shares.
    EXPECT_EQ(setRaw(y8k, CapSlpFullslip, 0), OPOS_SUCCESS);
    EXPECT_EQ(raw(y8k, PageAreaY), 704);
}

// Two registry options choose the endorsement font set when a station is initialised, and
// SelectEndorseFont changes it later. The checks compare width, line length, cells, resolution and
// bitmap value, since a set replaces them together.
TEST_F(StationTest, EndorsementFontSetsFromTheRegistry)
{
    // Both options have to be written before Initialise, as the station picks up its starting set
    // there.
    regNumber(u"OptionEndorseMultiFont", 1);
    regNumber(u"OptionEndorseFont", 1);
    CPtrY8k4StSlipRevProperty y8k4(1);
    y8k4.Initialise(kStationDevice);
    // The second set has the 6-dot cell on 150 dots, so a line holds 150 / 6 = 25 characters,
    // against 240 / 6 = 40 with the first set.
    EXPECT_EQ(raw(y8k4, LineChars), 25);
    EXPECT_EQ(raw(y8k4, LineWidth), 150);
    EXPECT_EQ(text(y8k4, RecLineCharsList), u"25,33");
    EXPECT_EQ(cells(y8k4), "6x9/18x16 k0 9x9/18x16 k1");
    EXPECT_EQ(raw(y8k4, Bitmap), 0x67B);
    EXPECT_EQ(raw(y8k4, DpiX), 80);

    // The first generation's reverse side is initialised under the same two options and still has
    // 40 characters on 240 dots: it does not follow them.
    CPtrY8kStSlipRevProperty y8k(1);
    y8k.Initialise(kStationDevice);
    EXPECT_EQ(raw(y8k, LineChars), 40);
    EXPECT_EQ(raw(y8k, LineWidth), 240);

    // SelectEndorseFont switches the sets back and forth.
    LONG ext = 0;
    // Set 0 has to bring back every number of the plain reverse side, the empty second font
    // included, not just the line length.
    EXPECT_EQ(y8k4.SelectEndorseFont(0, &ext), OPOS_SUCCESS);
    EXPECT_EQ(raw(y8k4, LineChars), 40);
    EXPECT_EQ(raw(y8k4, LineWidth), 240);
    EXPECT_EQ(raw(y8k4, DpiX), 127);
    EXPECT_EQ(raw(y8k4, Bitmap), 0x1);
    EXPECT_EQ(cells(y8k4), "6x7/0x0 k0 0x0/0x0 k1");
    EXPECT_EQ(y8k4.SelectEndorseFont(1, &ext), OPOS_SUCCESS);
    EXPECT_EQ(raw(y8k4, LineChars), 25);

    // Without the multi-font option the set stays.
    freshKey();
    // Built only after the key was renewed, so the two options written at the start of this test
    // do not reach it.
    CPtrY3kStSlipProperty y3k(1);
    y3k.Initialise(kStationDevice);
    // The refused call must leave the 6 x 7 font's 40 characters in place, not switch first and
    // report afterwards.
    EXPECT_EQ(y3k.SelectEndorseFont(1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(raw(y3k, LineChars), 40);
}

}   // namespace

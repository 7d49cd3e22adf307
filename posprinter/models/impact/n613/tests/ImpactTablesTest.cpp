// The receipt tables of the impact models (N576, N613, N613II) and the black-mark paper switch of
// the N613 and N613II MltBM stations.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "posprinter/models/impact/common/CPtrN613StReceiptProperty.h"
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

// The station is built only when the returned function is called, so filling kRows constructs no
// station and each test run gets a fresh one.
template <class T> Make make()
{
    return [] { return std::make_unique<T>(0); };
}

// An impact cell: magnifications 2 in both records, record A's CharType as given, record B's 1.
CellExpect impact(LONG w, LONG h, LONG kind, LONG charType, LONG dw, LONG dh)
{
    // The parameters run kind, charType but each record takes CharType before kind: impact(10, 9,
    // 1, 2, 16, 9) yields {10, 9, 2, 1, 2, 2, -1, 0, 0} and {16, 9, 1, 1, 2, 2, -1, 0, 0}.
    return {{w, h, charType, kind, 2, 2, -1, 0, 0}, {dw, dh, 1, kind, 2, 2, -1, 0, 0}};
}

// The N613 table as the Part lists it; 33 characters of the 12 x 9 cell, 86 dots to the cutter in
// 12-dot lines (8), no sideways printing.
TableExpect n613()
{
    // n576() and the N613 and N613II rows all start from this table, so a changed number here
    // moves every row that does not override it.
    TableExpect e;
    e.numbers = {{LetterQuality, 0},
                 {SlpLinesNearEndToEnd, 0},
                 {LineSpacing, 12},
                 {LineWidth, 200},
                 {Cap2Color, 1},
                 {CapBitmap, 1},
                 {CapBold, 1},
                 {CapDhigh, 1},
                 {CapDwide, 1},
                 {CapDwideDhigh, 1},
                 {CapEmptySensor, 1},
                 {CapPresent, 1},
                 {CapRotate180, 1},
                 {CapUnderline, 1},
                 {CapRecPapercut, 1},
                 {CapBarCode, 0},
                 {CapSlpFullslip, 0},
                 {CapItalic, 0},
                 {CapLeft90, 0},
                 {CapNearEndSensor, 0},
                 {CapRight90, 0},
                 {CapRecStamp, 0},
                 {CapRecMarkFeed, 0},
                 {CapSlpBothSidesPrint, 0},
                 {CapCartridgeSensor, 0},
                 {CapPageMode, 0},
                 {CapColor, 3},
                 {CurrentCartridge, 1},
                 {SlpPrintSide, 0},
                 {PageModeDescriptor, 0},
                 {PageModeHorizontalPosition, 0},
                 {PageModePrintDirection, 0},
                 {PageModeVerticalPosition, 0},
                 {DpiX, 80},
                 {DpiY, 72},
                 {BasePitchX, 160},
                 {BasePitchY, 144},
                 {LineWidthMax, 200},
                 {LfMin, 0},
                 {LfMax, 127},
                 {LfDpi, 72},
                 {UnderlineMax, 1},
                 {ReverseFeedMax, 48},
                 {ReverseVideo, 0},
                 {Shade, 0},
                 {Barcode, 0},
                 {BaseLine, 0},
                 {PageMax, 0},
                 {Bitmap, 0x201},
                 {BmpDownloadX, 0},
                 {BmpDownloadY, 0},
                 {BmpDownloadXY, 0},
                 {BmpRasterX, 0},
                 {BmpRasterY, 0},
                 {BmpVariableX, 0},
                 {BmpVariableY, 0},
                 {RasterBandX, 0},
                 {RasterBandY, 0},
                 {GraphicsDownloadX, 0},
                 {GraphicsDownloadY, 0},
                 {GraphicsNVX, 0},
                 {GraphicsNVY, 0},
                 {DownloadMemorySize, 0},
                 {BmpQualityDpiX, 80},
                 {BmpSpeedDpiX, 80},
                 {DBmpQualityDpiX, 80},
                 {DBmpSpeedDpiX, 80},
                 {BmpQualityDpiY, 72},
                 {BmpSpeedDpiY, 72},
                 {DBmpQualityDpiY, 72},
                 {DBmpSpeedDpiY, 72},
                 {Head, 1},
                 {Cutter, 0x22},
                 {HeadToCutter, 86},
                 {StampToCutter, 0},
                 {Paper, 0x11},
                 {ValidationPrintLen, 0},
                 {Else, 0},
                 {FunctionFlags, 2},
                 {PageAreaX, 0},
                 {PageAreaY, 0},
                 {PageAreaSelectable, 0},
                 {FontSizeSelectable, 0},
                 {PaperLayoutSelectable, 0},
                 {PeelerSelectable, 0},
                 {AutoCutterSelectable, 0},
                 {FontIndex, 0},
                 {StationSide, 1},
                 {HalfLineHeight, 0},
                 {PaperMode, 0},
                 {stid::SpareValue4, 0},
                 {stid::SpareValue5, 0},
                 {PrintAreaX, 0},
                 {PrintAreaY, 0},
                 {PrintAreaWidth, 0},
                 {PrintAreaHeight, 0},
                 {PageAreaIndex, 0},
                 {stid::HriFont, 0},
                 {StrikeMax, 1},
                 // Derived.
                 {LineChars, 33},
                 {LineHeight, 9},
                 {RecLinesToPaperCut, 8},
                 {SidewaysMaxLines, 0},
                 {SidewaysMaxChars, 0},
                 {SlpMaxLines, 0}};
    e.cells = {impact(12, 9, 0, 2, 16, 9), impact(10, 9, 1, 2, 16, 9)};
    e.defaults = impact(12, 9, 0, 2, 16, 9);
    // The entries follow the order of the cells and agree with widths counted at the 160 pitch,
    // two units to a dot: 200 dots are 400 units, 400 / 12 gives 33 and 400 / 10 gives 40.
    e.lineCharsList = u"33,40";
    e.barCodeRotations = u"";
    e.bitmapRotations = u"0,180";
    e.lengthSteps = u"";
    // The index is the number a test writes to LineWidthMax to choose a roll; 1 is the 69.5 mm
    // one. The same sum holds here: 150 dots are 300 units, giving 25 and 30.
    e.papers[0] = u"76.0[mm] : 200[dot] : 33,40";
    e.papers[1] = u"69.5[mm] : 180[dot] : 30,36";
    e.papers[2] = u"57.5[mm] : 150[dot] : 25,30";
    return e;
}

// The N576 table: 9 x 24 and 7 x 24 cells on 450 dots at 180 dpi, 215 dots (8 lines of 30).
TableExpect n576()
{
    // What is not replaced below comes from the N613 table, among it Paper 0x11, Cutter 0x22,
    // CapColor 3 and the bitmap rotations.
    TableExpect e = n613();
    e.cells = {impact(9, 24, 0, 1, 24, 24), impact(7, 24, 1, 1, 24, 24)};
    e.defaults = impact(9, 24, 0, 1, 24, 24);
    e.setAll({LineWidth, LineWidthMax}, 450)
        .setAll({DpiX, DpiY, BasePitchX, BasePitchY, LfDpi, BmpQualityDpiX, BmpQualityDpiY, BmpSpeedDpiX,
                 BmpSpeedDpiY, DBmpQualityDpiX, DBmpQualityDpiY, DBmpSpeedDpiX, DBmpSpeedDpiY},
                180)
        .set({{LineSpacing, 30},
              {CapBarCode, 1},
              {ReverseFeedMax, 60},
              {Barcode, 0x43},
              {HeadToCutter, 215},
              {StrikeMax, 0},
              {LineHeight, 24},
              {RecLinesToPaperCut, 8}});
    e.lineCharsList = u"33,42";
    e.barCodeRotations = u"0,180";
    // The rolls have the N613's printable widths at the finer pitch: 450 / 180 and 200 / 80 are
    // both 2.5 inches. For the 57.5 mm roll 150 / 80 * 180 is 337.5, listed as 337.
    e.papers[0] = u"76.0[mm] : 450[dot] : 33,42";
    e.papers[1] = u"69.5[mm] : 405[dot] : 30,38";
    e.papers[2] = u"57.5[mm] : 337[dot] : 25,32";
    return e;
}

// None marks a station without the paper switch, Full one with three records for each kind of
// paper, and A one whose switch fills record 0 only.
enum class Marks { None, Full, A };

// One station class with the table it must show. make and expect are functions, so both the
// station and its table are created inside the running test.
struct Row {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    Make make;
    std::function<TableExpect()> expect;
    Marks marks;
    const char* source;
};

// Failures name the row.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Works on its own copy of the table and returns it, so a row's overrides do not reach another
// row.
TableExpect with(TableExpect e, std::initializer_list<std::pair<const LONG, LONG>> rows)
{
    e.set(rows);
    return e;
}

const Row kRows[] = {
    /* 0 */ {"N576B", make<CPtrN576BStReceiptProperty>(), n576, Marks::None, "the N576 table"},
    /* 1 */
    {"N576BAnk", make<CPtrN576BAnkStReceiptProperty>(),
     [] {
         return with(n576(), {{Barcode, 0x40}});
     },
     Marks::None, "Barcode 64"},
    /* 2 */
    {"N576BMltBM", make<CPtrN576BMltBMStReceiptProperty>(),
     [] {
         // Black-mark models with a cutter expect mark feed 2; the D models, which have no cutter,
         // expect 1.
         return with(n576(), {{CapRecMarkFeed, 2}});
     },
     Marks::None, "mark feed 2"},
    /* 3 */
    {"N576D", make<CPtrN576DStReceiptProperty>(),
     [] {
         // Lines to the cutter are rounded up: 189 dots in 30-dot lines are 6.3, so 7.
         return with(n576(),
                     {{CapRecPapercut, 0}, {Cutter, 0}, {HeadToCutter, 189}, {RecLinesToPaperCut, 7}});
     },
     Marks::None, "no cutter, 189 dots"},
    /* 4 */
    {"N576DMltBM", make<CPtrN576DMltBMStReceiptProperty>(),
     [] {
         return with(n576(),
                     {{CapRecPapercut, 0},
                      {Cutter, 0},
                      {HeadToCutter, 189},
                      {RecLinesToPaperCut, 7},
                      {CapRecMarkFeed, 1}});
     },
     Marks::None, "the D model, mark feed 1"},
    /* 5 */ {"N613B", make<CPtrN613BStReceiptProperty>(), n613, Marks::None, "the N613 table"},
    /* 6 */
    {"N613A", make<CPtrN613AStReceiptProperty>(),
     [] {
         return with(n613(), {{Paper, 16}});
     },
     Marks::None, "Paper 16"},
    /* 7 */
    {"N613D", make<CPtrN613DStReceiptProperty>(),
     [] {
         return with(n613(),
                     {{CapRecPapercut, 0}, {Cutter, 0}, {HeadToCutter, 100}, {RecLinesToPaperCut, 9}});
     },
     Marks::None, "no cutter, 100 dots"},
    /* 8 */
    {"N613BMltBM", make<CPtrN613BMltBMStReceiptProperty>(),
     [] {
         return with(n613(), {{CapRecMarkFeed, 2}});
     },
     Marks::Full, "mark feed 2, full set"},
    /* 9 */
    {"N613AMltBM", make<CPtrN613AMltBMStReceiptProperty>(),
     [] {
         return with(n613(), {{Paper, 16}, {CapRecMarkFeed, 2}});
     },
     Marks::A, "the A model, A set"},
    /*10 */
    {"N613DMltBM", make<CPtrN613DMltBMStReceiptProperty>(),
     [] {
         return with(n613(),
                     {{CapRecPapercut, 0},
                      {Cutter, 0},
                      {HeadToCutter, 100},
                      {RecLinesToPaperCut, 9},
                      {CapRecMarkFeed, 1}});
     },
     Marks::Full, "the D model, mark feed 1, full set"},
    /*11 */ {"N613IIB", make<CPtrN613IIBStReceiptProperty>(), n613, Marks::None, "equal to N613B"},
    /*12 */
    {"N613IIA", make<CPtrN613IIAStReceiptProperty>(),
     [] {
         return with(n613(), {{Paper, 16}});
     },
     Marks::None, "Paper 16"},
    /*13 */
    {"N613IID", make<CPtrN613IIDStReceiptProperty>(),
     [] {
         // The distance is shorter than the N613D's 100 dots: 69 / 12 is 5.75, so 6 lines.
         return with(n613(), {{CapRecPapercut, 0}, {Cutter, 0}, {HeadToCutter, 69}, {RecLinesToPaperCut, 6}});
     },
     Marks::None, "69 dots to the cutter"},
    /*14 */
    {"N613IIBMltBM", make<CPtrN613IIBMltBMStReceiptProperty>(),
     [] {
         // Unlike N613BMltBM, which keeps Paper 0x11, this B model expects 16 as the A models do.
         return with(n613(), {{CapRecMarkFeed, 2}, {Paper, 16}});
     },
     Marks::Full, "full set and Paper 16"},
    /*15 */
    {"N613IIAMltBM", make<CPtrN613IIAMltBMStReceiptProperty>(),
     [] {
         return with(n613(), {{Paper, 16}, {CapRecMarkFeed, 2}});
     },
     Marks::A, "the A set"},
    /*16 */
    {"N613IIDMltBM", make<CPtrN613IIDMltBMStReceiptProperty>(),
     [] {
         return with(n613(),
                     {{CapRecPapercut, 0},
                      {Cutter, 0},
                      {HeadToCutter, 69},
                      {RecLinesToPaperCut, 6},
                      {CapRecMarkFeed, 1},
                      {Paper, 16}});
     },
     Marks::Full, "the D model, full set and Paper 16"},
};

class ImpactTablesTest : public StationTest, public ::testing::WithParamInterface<Row> {};

// Checks the black-mark lists and widths of a station if it is a T. The test calls this for six
// switch classes, and for the ones the station does not derive from nothing is compared.
template <class T> void expectMarks(CPtrStCommonProperty& st, Marks marks)
{
    auto* m = dynamic_cast<T*>(&st);
    // A failed cast is no failure here; the comparison of switching with row.marks catches a
    // station that matches none of the six.
    if (!m) return;
    // These are the mark-paper lists: 180, 171 and 141 dots are 360, 342 and 282 units, which give
    // 30,36, then 28,34, then 23,28 for the 12 and 10 wide cells. The A set has text for record 0
    // only.
    const std::vector<std::u16string> lists = marks == Marks::Full
        ? std::vector<std::u16string>{u"30,36", u"28,34", u"23,28"}
        : std::vector<std::u16string>{u"30,36", u"", u""};
    EXPECT_EQ(m->MarkCharsLists(), lists);
    // Dots on plain paper by record. For the A set records 1 and 2 are 0, although its table still
    // lists the 69.5 and 57.5 mm rolls until the first switch.
    const LONG normal[3] = {200, marks == Marks::Full ? 180 : 0, marks == Marks::Full ? 150 : 0};
    const LONG mark[3] = {180, marks == Marks::Full ? 171 : 0, marks == Marks::Full ? 141 : 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m->NormalPaperDots(k), normal[k]) << k;
        EXPECT_EQ(m->MarkPaperDots(k), mark[k]) << k;
    }
}

TEST_P(ImpactTablesTest, AgainstTheirTables)
{
    const Row& row = GetParam();
    SCOPED_TRACE(::testing::Message() << row.name << " (" << row.source << ")");
    auto st = row.make();
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    const TableExpect e = row.expect();
    expectTable(*st, e);
    auto* impactStation = dynamic_cast<CPtrImpactStReceiptProperty*>(st.get());
    ASSERT_NE(impactStation, nullptr);
    // Ten entries are compared, so the seven after the three rolls must be empty strings.
    std::vector<std::u16string> normal(10);
    // The family is told from the expected table, not from the class: every N576 row keeps "33,42"
    // and every N613 and N613II row "33,40".
    const bool n576Lists = e.lineCharsList == u"33,42";
    normal[0] = n576Lists ? u"33,42" : u"33,40";
    normal[1] = n576Lists ? u"30,38" : u"30,36";
    normal[2] = n576Lists ? u"25,32" : u"25,30";
    EXPECT_EQ(impactStation->NormalCharsLists(), normal);
    // True if the station derives from the switch over any of the six bases. Rows marked None, the
    // plain N613 and N613II models and all N576 ones, must match none of them.
    const bool switching = dynamic_cast<CPtrMarkPaperStReceipt<CPtrN613BStReceiptProperty>*>(st.get()) ||
        dynamic_cast<CPtrMarkPaperStReceipt<CPtrN613AStReceiptProperty>*>(st.get()) ||
        dynamic_cast<CPtrMarkPaperStReceipt<CPtrN613DStReceiptProperty>*>(st.get()) ||
        dynamic_cast<CPtrMarkPaperStReceipt<CPtrN613IIBStReceiptProperty>*>(st.get()) ||
        dynamic_cast<CPtrMarkPaperStReceipt<CPtrN613IIAStReceiptProperty>*>(st.get()) ||
        dynamic_cast<CPtrMarkPaperStReceipt<CPtrN613IIDStReceiptProperty>*>(st.get());
    EXPECT_EQ(switching, row.marks != Marks::None);
    expectMarks<CPtrMarkPaperStReceipt<CPtrN613BStReceiptProperty>>(*st, row.marks);
    expectMarks<CPtrMarkPaperStReceipt<CPtrN613AStReceiptProperty>>(*st, row.marks);
    expectMarks<CPtrMarkPaperStReceipt<CPtrN613DStReceiptProperty>>(*st, row.marks);
    expectMarks<CPtrMarkPaperStReceipt<CPtrN613IIBStReceiptProperty>>(*st, row.marks);
    expectMarks<CPtrMarkPaperStReceipt<CPtrN613IIAStReceiptProperty>>(*st, row.marks);
    expectMarks<CPtrMarkPaperStReceipt<CPtrN613IIDStReceiptProperty>>(*st, row.marks);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, ImpactTablesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StationTest, MarkPaperSwitchKeepsThePaperInUse)
{
    CPtrN613BMltBMStReceiptProperty st(0);
    st.Initialise(kStationDevice);
    // LineWidthMax takes a roll index when written but reads back as dots, as the 171 below shows.
    ASSERT_EQ(setRaw(st, LineWidthMax, 1), OPOS_SUCCESS);   // the 69.5 mm roll, "30,36"
    ASSERT_EQ(text(st, RecLineCharsList), u"30,36");

    // The roll in use is found by its list among the plain records: "30,36" is record 1, so the
    // mark record 1 with 171 dots follows. Searching the new records instead would give record 0,
    // whose mark list is also "30,36", and 180 dots.
    EXPECT_EQ(setRaw(st, impactid::PaperKind, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineWidth), 171);
    EXPECT_EQ(raw(st, LineWidthMax), 171);
    // The page area and the line characters have to follow the new width; 28 is the first entry of
    // "28,34".
    EXPECT_EQ(raw(st, PageAreaX), 171);
    EXPECT_EQ(text(st, RecLineCharsList), u"28,34");
    EXPECT_EQ(raw(st, LineChars), 28);
    EXPECT_EQ(text(st, PaperText + 0), u"76.0[mm] : 180[dot] : 30,36");
    EXPECT_EQ(text(st, PaperText + 2), u"57.5[mm] : 141[dot] : 23,28");
    EXPECT_EQ(raw(st, impactid::PaperKind), 0);   // the value is not kept

    // Plain paper gives the table's records back; the application may switch as well.
    LONG ext = -1;
    EXPECT_EQ(st.SetPropertyNumber(impactid::PaperKind, 0, &ext, 0, 1), OPOS_SUCCESS);
    EXPECT_EQ(text(st, PaperText + 0), u"76.0[mm] : 200[dot] : 33,40");
    EXPECT_EQ(text(st, PaperText + 1), u"69.5[mm] : 180[dot] : 30,36");
    EXPECT_EQ(text(st, PaperText + 2), u"57.5[mm] : 150[dot] : 25,30");
    // Now the search goes from mark to plain paper: "28,34" is mark record 1, so the 69.5 mm roll
    // comes back with 180 dots, not the widest roll.
    EXPECT_EQ(raw(st, LineWidth), 180);
    EXPECT_EQ(text(st, RecLineCharsList), u"30,36");

    // Kind 2 is refused and changes nothing.
    EXPECT_EQ(st.SetPropertyNumber(impactid::PaperKind, 2, &ext, 1, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(raw(st, LineWidth), 180);
    EXPECT_EQ(text(st, PaperText + 1), u"69.5[mm] : 180[dot] : 30,36");
}

TEST_F(StationTest, MarkPaperSwitchEdges)
{
    // A list that matches no record takes record 0.
    CPtrN613DMltBMStReceiptProperty d(0);
    d.Initialise(kStationDevice);
    LONG ext = 0;
    // The list itself is accepted, and only the later switch looks for it among the records.
    ASSERT_EQ(d.SetPropertyString(RecLineCharsList, u"1,2", &ext, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(setRaw(d, impactid::PaperKind, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(d, LineWidth), 180);
    EXPECT_EQ(text(d, RecLineCharsList), u"30,36");

    // The A set leaves only record 0 selectable after any switch.
    CPtrN613IIAMltBMStReceiptProperty a(0);
    a.Initialise(kStationDevice);
    EXPECT_EQ(text(a, PaperText + 2), u"57.5[mm] : 150[dot] : 25,30");
    EXPECT_EQ(setRaw(a, impactid::PaperKind, 1), OPOS_SUCCESS);
    EXPECT_EQ(text(a, PaperText + 1), u"");
    EXPECT_EQ(text(a, PaperText + 2), u"");
    // Record 1 is blank now, so its index is refused as a width.
    EXPECT_EQ(setRaw(a, LineWidthMax, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(setRaw(a, impactid::PaperKind, 0), OPOS_SUCCESS);
    // Going back to plain paper restores record 0 alone; the 69.5 mm roll stays blank.
    EXPECT_EQ(text(a, PaperText + 1), u"");
    EXPECT_EQ(raw(a, LineWidth), 200);

    // The N576 black-mark stations have no switch: the base rules hold.
    CPtrN576BMltBMStReceiptProperty n576(0);
    n576.Initialise(kStationDevice);
    // The same id and value are refused in this call but stored through setRaw. The stored 1 can
    // be read back, unlike on the switching stations, and the width stays 450.
    EXPECT_EQ(n576.SetPropertyNumber(impactid::PaperKind, 1, &ext, 0, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(setRaw(n576, impactid::PaperKind, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(n576, impactid::PaperKind), 1);
    EXPECT_EQ(raw(n576, LineWidth), 450);
}

}   // namespace

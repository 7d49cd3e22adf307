// The receipt stations of the mobile and label printers and of the F47: every class against its table, the
// paper-width rules, and the special font.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/CPtrF17StReceiptProperty.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "posprinter/models/mobile/f47/CPtrF47StReceiptProperty.h"
#include "posprinter/models/mobile/f47/F47Ids.h"
#include "printerkit/station/StationIds.h"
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

// Rows store this function rather than a station, so building the static tables constructs no
// station and each test gets a new one at station number 0, with nothing left over from another
// row.
template <class T> Make make()
{
    return [] { return std::make_unique<T>(0); };
}

// A single-byte cell: record B all zero.
CellExpect ank(LONG w, LONG h, LONG kind)
{
    return {{w, h, 1, kind, 8, 8, -1, 0, 0}, {0, 0, 0, 0, 0, 0, -1, 0, 0}};
}

// The values in which the mobile tables differ; mobile() spreads them over the property ids. The
// constants below fill it by position and nearly all members are LONG, so the compiler won't
// notice two swapped values: a new member needs its value at the same place in every constant.
struct Model {
    LONG width;
    // Characters per line for each font cell, the width divided by the cell width and rounded
    // down: 388 dots give 388 / 12 = 32, 388 / 10 = 38 and 388 / 8 = 48.
    const char16_t* list;
    // The text of paper record 0. It repeats the width in dots and the list, so the three must be
    // changed together.
    const char16_t* paper0;
    // toCutter is in dots. The line counts derived from it below agree with 30-dot lines rounded
    // up: 100 / 30 gives 4, 136 / 30 gives 5 and 72 / 30 gives 3.
    LONG fontIndex, papercut, cutter, toCutter, markFeed, pageMax, bitmap, rasterX, rasterY, bandX, nvX, nvY,
        speedY, paper, autoCutter, value8000F;
    // Derived: characters at FontIndex, lines to the cutter, sideways lines and characters.
    LONG lineChars, linesToCut, sidewaysLines, sidewaysChars;
};

// F17: 576 dots, 100 dots (4 lines) to the cutter, (576 - 21) / 30 + 1 = 19 sideways lines of
// 1662 / 12 = 138.
constexpr Model kF17 = {576,   u"48,64", u"79.5[mm] : 576[dot] : 48,64",
                        0,     0,        0,
                        100,   0,        1662,
                        0x47A, 1024,     4095,
                        1024,  1024,     1200,
                        101,   0x10,     1,
                        0,     48,       4,
                        19,    138};
// F17 42 columns: 546 dots, 18 sideways lines of 1662 / 13 = 127.
constexpr Model kMode42C = {546,   u"42,60", u"79.5[mm] : 546[dot] : 42,60",
                            0,     0,        0,
                            100,   0,        1662,
                            0x27A, 16384,    2303,
                            2048,  8192,     2304,
                            67,    0x10,     1,
                            0,     42,       4,
                            18,    127};
// Label single-byte: 388 dots on 58 mm, the 10-dot cell: 38 characters, 136 dots (5 lines),
// (388 - 21) / 30 + 1 = 13 sideways lines of 1624 / 10 = 162.
constexpr Model kLabel = {388,  u"32,38,48", u"58.0[mm] : 388[dot] : 32,38,48",
                          1,    0,           0,
                          136,  0xD,         1624,
                          0x7A, 1,           1,
                          1024, 1024,        1200,
                          101,  0x10,        0,
                          1,    38,          5,
                          13,   162};
// F25II: 420 dots, 72 dots (3 lines), 14 sideways lines of 162.
constexpr Model kF25II = {420,   u"35,42,52", u"57.5[mm] : 420[dot] : 35,42,52",
                          1,     1,           0x22,
                          72,    0,           1624,
                          0x47A, 1024,        4095,
                          1024,  1024,        1200,
                          101,   0x11,        0,
                          1,     42,          3,
                          14,    162};

// Builds the expectation for a whole table: the model's numbers, the cells of its font list in
// order, and the default cell, which is passed separately because it need not be the cell at
// FontIndex.
TableExpect mobile(const Model& m, std::vector<CellExpect> cells, CellExpect defaults)
{
    // Everything not overridden below keeps the reference value and is compared too, so a model
    // that departs from the reference in another id needs an entry here or in its row.
    TableExpect e = referenceTable();
    // One width stands under three ids and one page length under two: a freshly initialised
    // station uses its full paper width, and its page area covers the whole page.
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, m.width)
        .setAll({PageMax, PageAreaY}, m.pageMax)
        .set({{BasePitchY, 203},
              {Barcode, 0x1FF7},
              {FontIndex, m.fontIndex},
              {CapRecPapercut, m.papercut},
              {Cutter, m.cutter},
              {HeadToCutter, m.toCutter},
              {CapRecMarkFeed, m.markFeed},
              {Bitmap, m.bitmap},
              {BmpRasterX, m.rasterX},
              {BmpRasterY, m.rasterY},
              {RasterBandX, m.bandX},
              {GraphicsNVX, m.nvX},
              {GraphicsNVY, m.nvY},
              {BmpSpeedDpiY, m.speedY},
              {Paper, m.paper},
              {AutoCutterSelectable, m.autoCutter},
              {stid::HriFont, m.value8000F},
              {LineChars, m.lineChars},
              {RecLinesToPaperCut, m.linesToCut},
              {SidewaysMaxLines, m.sidewaysLines},
              {SidewaysMaxChars, m.sidewaysChars}});
    e.cells = std::move(cells);
    e.defaults = defaults;
    e.lineCharsList = m.list;
    e.lengthSteps = u"";
    // One paper record is the normal case; f25II() fills in the second afterwards.
    e.papers[0] = m.paper0;
    e.papers[1] = u"";
    return e;
}

// The cell widths are the divisors behind the list: 576 / 12 = 48 and 576 / 9 = 64.
TableExpect f17() { return mobile(kF17, {ank(12, 24, 0), ank(9, 17, 1)}, ank(12, 24, 0)); }
// The 13-dot cell is what makes 42 columns: 546 / 13 = 42, and 546 / 9 = 60 for the small font.
TableExpect mode42C() { return mobile(kMode42C, {ank(13, 24, 0), ank(9, 17, 1)}, ank(13, 24, 0)); }
// The order matters: FontIndex and the entries of the characters-per-line list both count by
// position here, so index 1 is the 10-dot cell.
std::vector<CellExpect> threeCells() { return {cellOf(12, 24, 0), cellOf(10, 24, 1), cellOf(8, 16, 2)}; }
TableExpect f25II()
{
    TableExpect e = mobile(kF25II, threeCells(), cellOf(12, 24, 0));
    // The wider second paper has its own list for the same cells: 432 / 12 = 36, 432 / 10 = 43 and
    // 432 / 8 = 54.
    e.papers[1] = u"59.5[mm] : 432[dot] : 36,43,54";
    return e;
}

// One class and the table it must show. The expectation is a function, so it is built while the
// test runs and a row can start from another row's table and change a few values.
struct Row {
    const char* name;
    Make make;
    std::function<TableExpect()> expect;
    const char* source;
};

// Failures name the row.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    /* 0 */ {"F17", make<CPtrF17StReceiptProperty>(), f17, "the F17 row"},
    /* 1 */ {"F17Ank", make<CPtrF17StReceiptAnkProperty>(), f17, "the F17 table"},
    /* 2 */
    {"F17Mlt", make<CPtrF17StReceiptMltProperty>(),
     [] {
         // Only the font list is replaced; the default cell stays the single-byte one that f17()
         // set.
         TableExpect e = f17();
         e.cells = {cellOf(12, 24, 0, 24, 24, 2), cellOf(10, 24, 1, 24, 24, 2)};
         return e;
     },
     "F17 with its own cells, default cells kept"},
    /* 3 */ {"F17Mode42C", make<CPtrF17Mode42CStReceiptProperty>(), mode42C, "the 42-column row"},
    /* 4 */
    {"F17Mode42CMlt", make<CPtrF17Mode42CStReceiptMltProperty>(),
     [] {
         TableExpect e = mode42C();
         e.cells = {cellOf(13, 24, 0, 24, 24, 2), cellOf(9, 17, 1, 24, 24, 2)};
         return e;
     },
     "the 42-column table with its own cells"},
    /* 5 */ {"F17Label", make<CPtrF17LabelStRecProperty>(), f17, "uses the F17 table"},
    /* 6 */
    {"F17LabelAnk", make<CPtrF17LabelStRecAnkProperty>(),
     [] { return mobile(kLabel, threeCells(), cellOf(8, 16, 2)); }, "the label row, default cells 8 x 16"},
    /* 7 */ {"F25II", make<CPtrF25IIStReceiptProperty>(), f25II, "the F25II row"},
    /* 8 */ {"F25IILabel", make<CPtrF25IILabelStRecProperty>(), f25II, "uses the F25II table"},
    /* 9 */
    {"F25IILabelAnk", make<CPtrF25IILabelStRecAnkProperty>(),
     [] {
         // A copy, so the label constant stays as it is for row 6. Besides Bitmap this row differs
         // from row 6 in its default cell, 12 x 24 instead of 8 x 16.
         Model m = kLabel;
         m.bitmap = 0x47A;
         return mobile(m, threeCells(), cellOf(12, 24, 0));
     },
     "the label row with Bitmap 0x47A"},
};

class MobileTablesTest : public StationTest, public ::testing::WithParamInterface<Row> {};

TEST_P(MobileTablesTest, AgainstTheirTables)
{
    const Row& row = GetParam();
    SCOPED_TRACE(::testing::Message() << row.name << " (" << row.source << ")");
    auto st = row.make();
    // Called directly just to check its result. Initialise is enough to load the table, as the
    // tests further down show by calling it alone.
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    TableExpect e = row.expect();
    // Leaves out the plain F25II station, the one class here without the special-font layer. The
    // label stations derive from it as well, so the first cast alone would drop them; the second
    // brings them back. The expected 49 is the character '1', the paper type a new station starts
    // with.
    if (!dynamic_cast<CPtrF25IIStReceiptProperty*>(st.get()) ||
        dynamic_cast<CPtrF25IILabelStRecProperty*>(st.get()))
        e.set({{stid::PaperLayoutCode, 49}, {f17id::SpecialFontMode, 0}, {f17id::SpecialFontPageMode, 0}});
    expectTable(*st, e);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, MobileTablesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // GoogleTest builds the test's name from this, so row names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// A write as an application makes it: the internal argument is 0. The extended code starts at -1,
// so a later check for 0 also proves that the call wrote it.
LONG appSet(CPtrStCommonProperty& st, LONG id, LONG value, LONG* ext)
{
    *ext = -1;
    return st.SetPropertyNumber(id, value, ext, 0, 1);
}

// The same write with the internal argument 1, which the paper type needs: the station refuses
// that value from an application.
LONG internalSet(CPtrStCommonProperty& st, LONG id, LONG value, LONG* ext)
{
    *ext = -1;
    return st.SetPropertyNumber(id, value, ext, 1, 1);
}

TEST_F(StationTest, MobilePaperWidthRules)
{
    // Each row sets a paper type, then reports a width in tenths of a millimetre. For a refused
    // width the expected line width and list are those of the class's own table, which shows that
    // nothing changed. Row 2 in numbers: 800 tenths are 80 mm, 80 x 8 - 40 = 600 dots, and 600 /
    // 12, 600 / 10 and 600 / 8 give 50, 60 and 75.
    const struct {
        Make make;
        LONG paperType, tenths, result, lineWidth;
        const char16_t* list;
        const char* source;
    } rows[] = {
        /* 0 */ {make<CPtrF17LabelStRecAnkProperty>(), '1', 580, OPOS_SUCCESS, 388, u"32,38,48",
                 "575-584 on '1'"},
        /* 1 */
        {make<CPtrF17LabelStRecAnkProperty>(), '0', 580, OPOS_SUCCESS, 420, u"35,42,52", "575-584 on '0'"},
        /* 2 */
        {make<CPtrF25IILabelStRecAnkProperty>(), '0', 800, OPOS_SUCCESS, 600, u"50,60,75", "80 x 8 - 40"},
        /* 3 */
        {make<CPtrF25IILabelStRecProperty>(), '2', 595, OPOS_SUCCESS, 400, u"33,40,50", "590-600 on '2'"},
        /* 4 */
        {make<CPtrF17LabelStRecAnkProperty>(), '1', 50, OPOS_E_ILLEGAL, 388, u"32,38,48", "5 x 8 - 72 < 0"},
        /* 5 */
        {make<CPtrF17LabelStRecAnkProperty>(), '4', 580, OPOS_E_ILLEGAL, 388, u"32,38,48", "no such paper"},
        /* 6 */
        {make<CPtrF17StReceiptProperty>(), '1', 580, OPOS_E_ILLEGAL, 576, u"48,64", "receipt on '1': 0"},
        /* 7 */
        {make<CPtrF17StReceiptProperty>(), '3', 580, OPOS_SUCCESS, 576, u"48,64", "receipt on '3': 576"},
        /* 8 */
        {make<CPtrF17Mode42CStReceiptProperty>(), '2', 580, OPOS_E_ILLEGAL, 546, u"42,60", "0 on '2'"},
        /* 9 */
        {make<CPtrF17Mode42CStReceiptProperty>(), '0', 580, OPOS_SUCCESS, 546, u"42,60", "546 on '0'"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        auto st = rows[i].make();
        st->Initialise(kStationDevice);
        LONG ext = 0;
        // The type has to come first, because the width is worked out for the type in force at
        // that moment. Storing a type succeeds even when it has no printable width, as '4' in row
        // 5; the refusal comes with the width.
        ASSERT_EQ(internalSet(*st, stid::PaperLayoutCode, rows[i].paperType, &ext), OPOS_SUCCESS);
        EXPECT_EQ(internalSet(*st, f17id::PaperWidthTenths, rows[i].tenths, &ext), rows[i].result);
        EXPECT_EQ(ext, rows[i].result == OPOS_SUCCESS ? 0 : OPOS_EX_OUT_OF_RANGE);
        EXPECT_EQ(raw(*st, LineWidth), rows[i].lineWidth);
        // The page area must follow the line width, or page mode would keep the extent of the
        // previous paper.
        EXPECT_EQ(raw(*st, PageAreaX), rows[i].lineWidth);
        EXPECT_EQ(text(*st, RecLineCharsList), rows[i].list);
    }

    // The label single-byte table on '1' and 58 mm: the special counts follow the cells.
    CPtrF17LabelStRecAnkProperty label(0);
    label.Initialise(kStationDevice);
    LONG ext = 0;
    // No paper type is written first, since a new station already has '1'.
    internalSet(label, f17id::PaperWidthTenths, 580, &ext);
    // FontIndex is 1 in this table, so the count is that of the 10-dot cell: 388 / 10 = 38.
    EXPECT_EQ(raw(label, LineChars), 38);
    // One count for each special font mode. The first three equal those of the normal cells; mode
    // 3 has a 24-dot cell, so 388 / 24 = 16.
    const LONG want[] = {32, 38, 48, 16};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(label.SpecialFontChars(m), want[m]) << m;
    // The width under 0x80019 is accepted and changes nothing.
    EXPECT_EQ(internalSet(label, f17id::PaperWidth, 80, &ext), OPOS_SUCCESS);
    EXPECT_EQ(raw(label, LineWidth), 388);
    // The paper kind is the printer's, not the application's.
    EXPECT_EQ(appSet(label, stid::PaperLayoutCode, '0', &ext), OPOS_E_ILLEGAL);
    // The extended code tells the two refusals apart: 0 when the caller may not write the value,
    // out of range when the value itself is unusable.
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(raw(label, stid::PaperLayoutCode), '1');
    // The 42-column F17 has one paper record.
    CPtrF17Mode42CStReceiptProperty narrow(0);
    narrow.Initialise(kStationDevice);
    EXPECT_EQ(setRaw(narrow, LineWidthMax, 1), OPOS_E_ILLEGAL);
}

TEST_F(StationTest, MobileSpecialFont)
{
    CPtrF17LabelStRecAnkProperty st(0);
    st.Initialise(kStationDevice);
    LONG ext = 0;
    // Two mode writes leave one special cell, sized for the last mode; a mode past 3 is refused.
    EXPECT_EQ(appSet(st, f17id::SpecialFontMode, 2, &ext), OPOS_SUCCESS);
    // The first mode write appended a cell at position 3; this one must resize that cell.
    // Appending again would leave five cells and make the index of the special cell wrong.
    EXPECT_EQ(appSet(st, f17id::SpecialFontMode, 3, &ext), OPOS_SUCCESS);
    EXPECT_EQ(cells(st), "12x24/24x24 k0 10x24/24x24 k1 8x16/24x24 k2 24x48/24x24 k3");
    EXPECT_EQ(appSet(st, f17id::SpecialFontMode, 5, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);
    // The refused 5 left both the stored mode and the font list alone.
    EXPECT_EQ(raw(st, f17id::SpecialFontMode), 3);
    EXPECT_EQ(st.FontCount(), 4u);
    // Not in mode 3 with the special font on: the page-mode value is ignored.
    EXPECT_EQ(appSet(st, f17id::SpecialFontPageMode, 7, &ext), OPOS_SUCCESS);
    // The write reports success all the same, so only reading the value back shows that it was
    // ignored.
    EXPECT_EQ(raw(st, f17id::SpecialFontPageMode), 0);

    // Switching on saves the normal characters, height, font index and list, then puts the special
    // cell's values in their place. In mode 3 that cell is 24 x 48, hence 16 characters, height 48
    // and index 3, the cell appended above.
    EXPECT_EQ(appSet(st, f17id::SpecialFontSwitch, 1, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(st.SpecialFontOn());
    EXPECT_EQ(raw(st, LineChars), 16);
    EXPECT_EQ(raw(st, LineHeight), 48);
    EXPECT_EQ(raw(st, LineSpacing), 48);
    EXPECT_EQ(raw(st, FontIndex), 3);
    EXPECT_EQ(text(st, RecLineCharsList), u"16");
    // Switching on in mode 3 sets the page mode to 1 by itself; the 7 written earlier was not kept
    // for later.
    EXPECT_EQ(raw(st, f17id::SpecialFontPageMode), 1);
    // A second "on" keeps the saved state.
    EXPECT_EQ(appSet(st, f17id::SpecialFontSwitch, 1, &ext), OPOS_SUCCESS);
    // This off shows why the repeated on must do nothing: had it saved again, it would have stored
    // 16, 48 and 3 as the normal state, and the 38 characters expected below could not come back.
    EXPECT_EQ(appSet(st, f17id::SpecialFontSwitch, 0, &ext), OPOS_SUCCESS);
    EXPECT_FALSE(st.SpecialFontOn());
    EXPECT_EQ(raw(st, LineChars), 38);
    EXPECT_EQ(raw(st, LineHeight), 24);
    EXPECT_EQ(raw(st, FontIndex), 1);
    EXPECT_EQ(text(st, RecLineCharsList), u"32,38,48");
    // The line spacing is not among the restored values: it stays at the 48 dots the special font
    // gave it, while the line height returns to 24.
    EXPECT_EQ(raw(st, LineSpacing), 48);
    EXPECT_EQ(raw(st, f17id::SpecialFontPageMode), 0);
    // A second off must not restore again either.
    EXPECT_EQ(appSet(st, f17id::SpecialFontSwitch, 0, &ext), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineChars), 38);

    // On a two-cell table the special cell is the third one, and that cell is selected.
    CPtrF17StReceiptProperty receipt(0);
    receipt.Initialise(kStationDevice);
    EXPECT_EQ(appSet(receipt, f17id::SpecialFontSwitch, 1, &ext), OPOS_SUCCESS);
    // No mode was written on this station, so the switch itself adds the cell, for mode 0. The
    // table has cells 0 and 1, which makes the new one 2.
    EXPECT_EQ(raw(receipt, FontIndex), 2);
    EXPECT_EQ(raw(receipt, FontCellWidth), 12);
    // Still the count a new station starts with for mode 0, not 576 / 12 = 48: the special counts
    // are recomputed when a paper width is applied, and none has been so far.
    EXPECT_EQ(raw(receipt, LineChars), 32);
    // A paper width set while it is on recomputes the normal list and switches back on.
    ASSERT_EQ(internalSet(receipt, stid::PaperLayoutCode, '0', &ext), OPOS_SUCCESS);
    // The paper type was changed to '0' first because this station has no printable width on '1'
    // and would refuse any width.
    EXPECT_EQ(internalSet(receipt, f17id::PaperWidthTenths, 800, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(receipt.SpecialFontOn());
    EXPECT_EQ(raw(receipt, LineChars), 48);   // 576 / 12
    EXPECT_EQ(appSet(receipt, f17id::SpecialFontSwitch, 0, &ext), OPOS_SUCCESS);
    // The list that comes back is the one computed for the new paper, so the width change must
    // have refreshed the saved normal state and not only the special font's.
    EXPECT_EQ(text(receipt, RecLineCharsList), u"48,64");
    EXPECT_EQ(raw(receipt, FontIndex), 0);

    // Page texts.
    EXPECT_EQ(receipt.SetPropertyString(f17id::PageText1, u"1,2,3,4,5", &ext, 0, 1), OPOS_SUCCESS);
    EXPECT_EQ(text(receipt, f17id::PageText1), u"1,2,3,4,5");
    // The two page texts are stored apart; writing the first leaves the second alone.
    EXPECT_EQ(text(receipt, f17id::PageText2), u"");
}

TEST_F(StationTest, MobileZeroWidthCellFromCustom)
{
    // "Custom" leaves the second and third cells 0 dots wide: they count 0 characters.
    regNumber(u"Custom", 1);
    // Both registry values must be in place before Initialise, which reads them while it builds
    // the cells.
    regNumber(u"RecCharWidth", 12);
    CPtrF17LabelStRecAnkProperty st(0);
    st.Initialise(kStationDevice);
    LONG ext = 0;
    EXPECT_EQ(internalSet(st, f17id::PaperWidthTenths, 580, &ext), OPOS_SUCCESS);
    // The first cell is 12 dots wide, so 388 / 12 = 32. For the other two the width must be
    // checked before dividing, or applying the paper would divide by zero.
    EXPECT_EQ(text(st, RecLineCharsList), u"32,0,0");
    // FontIndex 1 selects one of the zero-width cells, so the current count is 0 too, and the
    // write still succeeds.
    EXPECT_EQ(raw(st, LineChars), 0);
    EXPECT_EQ(st.SpecialFontChars(1), 0);
}

}   // namespace

// ---- The F47 receipt: the F25II table on 384 dots with one font in two heights ----

namespace {

// 42 characters of the 9 x 24 cell, 103 dots (4 lines) to the cutter, (384 - 21) / 30 + 1 = 13
// sideways lines of 2400 / 9 = 266.
TableExpect f47()
{
    // Starts from the F25II expectation, so a change to kF25II reaches this table wherever it
    // isn't overridden below.
    TableExpect e = f25II();
    // Five cells but four list entries: the last cell is the 9 x 17 form of the 9 x 24 cell at
    // index 2, marked by the kind -2, and both print 384 / 9 = 42 characters. The others give 384
    // / 12 = 32, 384 / 10 = 38 and 384 / 8 = 48.
    e.cells = {cellOf(12, 24, 0), cellOf(10, 24, 1), cellOf(9, 24, 2), cellOf(8, 16, 3), cellOf(9, 17, -2)};
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 384)
        .setAll({PageMax, PageAreaY}, 2400)
        .set({{FontIndex, 2},
              {CapRecPapercut, 0},
              {Cutter, 0},
              {HeadToCutter, 103},
              {Paper, 0x10},
              {stid::HriFont, 0},
              {f47id::PaperType, '0'},
              {LineChars, 42},
              {RecLinesToPaperCut, 4},
              {SidewaysMaxLines, 13},
              {SidewaysMaxChars, 266}});
    e.lineCharsList = u"32,38,42,48";
    e.papers[0] = u"57.5[mm] : 384[dot] : 32,38,42,48";
    // Clears the second paper record taken over from the F25II.
    e.papers[1] = u"";
    return e;
}

const Row kF47Rows[] = {
    /* 0 */ {"F47", make<CPtrF47StReceiptProperty>(), f47, "the F25II table with the F47 values"},
};

// A fixture class of its own, because GoogleTest ties the rows to the class: sharing
// MobileTablesTest would run each test on both row sets, and its special-font values don't belong
// to this station.
class F47TableTest : public StationTest, public ::testing::WithParamInterface<Row> {};

TEST_P(F47TableTest, AgainstItsTable)
{
    const Row& row = GetParam();
    SCOPED_TRACE(row.source);
    auto st = row.make();
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    expectTable(*st, row.expect());
}

INSTANTIATE_TEST_SUITE_P(AllClasses, F47TableTest, ::testing::ValuesIn(kF47Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

// Sets the line height as an application would. The value is in dots by default; map mode 4 takes
// hundredths of a millimetre.
LONG lineHeight(CPtrStCommonProperty& st, LONG value, LONG mapMode = 1)
{
    LONG ext = -1;
    return st.SetPropertyNumber(LineHeight, value, &ext, 0, mapMode);
}

TEST_F(StationTest, F47TwoHeights)
{
    CPtrF47StReceiptProperty st(0);
    st.Initialise(kStationDevice);
    EXPECT_EQ(lineHeight(st, 17), OPOS_SUCCESS);
    // The height chooses between the two forms of one font: 17 moves from index 2 to its low form
    // at index 4, and 24 moves back.
    EXPECT_EQ(raw(st, FontIndex), 4);
    EXPECT_EQ(raw(st, LineHeight), 17);
    EXPECT_EQ(lineHeight(st, 24), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, FontIndex), 2);
    EXPECT_EQ(raw(st, LineHeight), 24);
    // 213 hundredths of a millimetre are 17 dots at 203 dpi.
    EXPECT_EQ(lineHeight(st, 213, 4), OPOS_SUCCESS);
    // 2.13 mm x 203 / 25.4 = 17.02, so the height is converted to dots before a cell is chosen.
    EXPECT_EQ(raw(st, FontIndex), 4);

    // The paper width keeps the characters of the kind in use, whichever height.
    LONG ext = 0;
    // Index 4 is in use here and has no entry of its own in the list, so the count must be found
    // through the kind it shares with index 2.
    EXPECT_EQ(st.SetPropertyNumber(f17id::PaperWidthTenths, 580, &ext, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(text(st, RecLineCharsList), u"32,38,42,48");
    EXPECT_EQ(raw(st, LineChars), 42);

    // 40 characters: the 9 x 24 cell, never its 9 x 17 form.
    EXPECT_EQ(st.SetPropertyNumber(LineChars, 40, &ext, 0, 1), OPOS_SUCCESS);
    // A request between two counts takes the next larger one: 40 lies between 38 and 42 and
    // becomes 42. The 17-dot height in use before is given up for the 24-dot cell.
    EXPECT_EQ(raw(st, LineChars), 42);
    EXPECT_EQ(raw(st, FontIndex), 2);
    // The 12 x 24 font has no second height.
    EXPECT_EQ(st.SetPropertyNumber(LineChars, 32, &ext, 0, 1), OPOS_SUCCESS);
    // The call succeeds and changes nothing, so a caller has to read LineHeight back to learn the
    // height in force.
    EXPECT_EQ(lineHeight(st, 17), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, FontIndex), 0);
    EXPECT_EQ(raw(st, LineHeight), 24);
    // The narrowest cell gives 48 characters, so 49 fits no font and is refused instead of being
    // cut down to 48.
    EXPECT_EQ(st.SetPropertyNumber(LineChars, 49, &ext, 0, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);

    // A paper kind without a width changes nothing.
    EXPECT_EQ(st.SetPropertyNumber(f47id::PaperType, '1', &ext, 0, 1), OPOS_E_ILLEGAL);
    // The internal write stores the kind without checking that it has a width, so it is the next
    // width report that fails. The same 580 was accepted above while the kind was '0'.
    EXPECT_EQ(st.SetPropertyNumber(f47id::PaperType, '1', &ext, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(st.SetPropertyNumber(f17id::PaperWidthTenths, 580, &ext, 1, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);
    EXPECT_EQ(raw(st, LineWidth), 384);
    EXPECT_EQ(text(st, RecLineCharsList), u"32,38,42,48");
    // Accepted even on a paper kind without a width, because nothing is computed from this value.
    EXPECT_EQ(st.SetPropertyNumber(f17id::PaperWidth, 580, &ext, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineWidth), 384);
}

}   // namespace

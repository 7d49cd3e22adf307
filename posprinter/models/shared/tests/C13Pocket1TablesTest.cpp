// The receipt tables of the C13 models and of the Pocket1 model, and the Pocket1 station's paper
// selection with its cell and its head-to-cutter distance.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/pocket1/CPtrPocket1StReceiptProperty.h"
#include "posprinter/models/wide/c13/CPtrC13StReceiptProperty.h"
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

template <class T> Make make()
{
    return [] { return std::make_unique<T>(0); };
}

// The C13 tables: record B magnified twice at most, small raster images, 136 dots (5 lines) to
// the cutter; the model's symbols, bitmap kinds, paper value and page length.
TableExpect c13(LONG barcode, LONG bitmap, LONG paper, LONG pageAreaY)
{
    TableExpect e = standardTable180();
    e.cells = {cellOf(12, 24, 0, 24, 24, 2), cellOf(9, 17, 1, 24, 24, 2)};
    e.defaults = cellOf(12, 24, 0, 24, 24, 2);
    e.setAll({BmpRasterX, RasterBandX}, 1024)
        .set({{Barcode, barcode},
              {Bitmap, bitmap},
              {BmpRasterY, 4095},
              {Cutter, 50},
              {HeadToCutter, 136},
              {Paper, paper},
              {PageAreaY, pageAreaY}});
    return e;
}

// Pocket1: three cells, starting on the 58 mm record with the 10 x 24 cell: 42 characters,
// (420 - 21) / 30 + 1 = 14 sideways lines of 2400 / 10 = 240 characters, 115 dots (4 lines) to
// the cutter.
TableExpect pocket1()
{
    TableExpect e = referenceTable();
    e.cells = {cellOf(12, 24, 0), cellOf(10, 24, 1), cellOf(9, 17, 1)};
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 420)
        .setAll({PageMax, PageAreaY}, 2400)
        .set({{FontIndex, 1},
              {Barcode, 8183},
              {Bitmap, 1658},
              {BmpDownloadXY, 65536},
              {BmpRasterX, 19200},
              {BmpRasterY, 2400},
              {HeadToCutter, 115},
              {Paper, 16},
              {LineChars, 42},
              {SidewaysMaxLines, 14},
              {SidewaysMaxChars, 240}});
    e.lineCharsList = u"35,42,46";
    e.papers[0] = u"79.5[mm] : 576[dot] : 48,57,64";
    e.papers[1] = u"57.5[mm] : 420[dot] : 35,42,46";
    return e;
}

struct Row {
    const char* name;
    Make make;
    std::function<TableExpect()> expect;
    const char* source;
};

// Failures name the row.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    /* 0 */
    {"C13", make<CPtrC13StReceiptProperty>(),
     [] {
         TableExpect e = c13(19, 1642, 529, 831);
         e.papers[1] = u"59.5[mm] : 384[dot] : 32,42";
         e.papers[2] = u"57.5[mm] : 360[dot] : 30,40";
         return e;
     },
     "three papers"},
    /* 1 */
    {"C132", make<CPtrC132StReceiptProperty>(), [] { return c13(2039, 1658, 17, 831); }, "two papers"},
    /* 2 */
    {"C13KP", make<CPtrC13KPStReceiptProperty>(),
     [] {
         TableExpect e = c13(19, 1642, 16, 1662);
         e.papers[1] = u"";
         return e;
     },
     "one paper"},
    /* 3 */ {"Pocket1", make<CPtrPocket1StReceiptProperty>(), pocket1, "the Pocket1 table"},
};

class C13TablesTest : public StationTest, public ::testing::WithParamInterface<Row> {};

TEST_P(C13TablesTest, AgainstTheirTables)
{
    const Row& row = GetParam();
    SCOPED_TRACE(::testing::Message() << row.name << " (" << row.source << ")");
    auto st = row.make();
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    expectTable(*st, row.expect());
}

INSTANTIATE_TEST_SUITE_P(AllClasses, C13TablesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

LONG cellWidth(CPtrStCommonProperty& st) { return raw(st, FontCellWidth); }

TEST_F(StationTest, Pocket1PaperSelectsItsCell)
{
    CPtrPocket1StReceiptProperty st(0);
    st.Initialise(kStationDevice);
    EXPECT_EQ(cellWidth(st), 10);
    // The paper in use: nothing changes.
    EXPECT_EQ(setRaw(st, LineWidthMax, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, FontIndex), 1);

    EXPECT_EQ(setRaw(st, LineWidthMax, 0), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineWidth), 576);
    EXPECT_EQ(raw(st, LineChars), 48);
    EXPECT_EQ(cellWidth(st), 12);
    EXPECT_EQ(text(st, RecLineCharsList), u"48,57,64");

    // The application picks the small cell; the narrow paper brings the 10 x 24 cell back.
    LONG ext = -1;
    EXPECT_EQ(st.SetPropertyNumber(LineChars, 64, &ext, 0, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, FontIndex), 2);
    EXPECT_EQ(raw(st, LineHeight), 17);
    EXPECT_EQ(setRaw(st, LineWidthMax, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineWidth), 420);
    EXPECT_EQ(raw(st, FontIndex), 1);
    EXPECT_EQ(raw(st, LineChars), 42);
    EXPECT_EQ(cellWidth(st), 10);
    EXPECT_EQ(raw(st, LineHeight), 24);   // the height of the cell in use

    // RecLineChars 46 on the narrow paper takes the third cell; the wide paper and the narrow one
    // again bring back 42 characters with the 10 x 24 cell.
    EXPECT_EQ(st.SetPropertyNumber(LineChars, 46, &ext, 0, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, FontIndex), 2);
    EXPECT_EQ(cellWidth(st), 9);
    EXPECT_EQ(setRaw(st, LineWidthMax, 0), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineChars), 48);
    EXPECT_EQ(setRaw(st, LineWidthMax, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, FontIndex), 1);
    EXPECT_EQ(raw(st, LineChars), 42);
    EXPECT_EQ(cellWidth(st), 10);
    EXPECT_EQ(setRaw(st, LineWidthMax, 2), OPOS_E_ILLEGAL);
}

TEST_F(StationTest, Pocket1HeadToCutterFromAnyCaller)
{
    CPtrPocket1StReceiptProperty pocket(0);
    pocket.Initialise(kStationDevice);
    LONG ext = -1;
    EXPECT_EQ(pocket.SetPropertyNumber(HeadToCutter, 120, &ext, 0, 1), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(raw(pocket, HeadToCutter), 120);
    EXPECT_EQ(raw(pocket, RecLinesToPaperCut), 4);   // 120 / 30

    const Make others[] = {make<CPtrC13StReceiptProperty>(), make<CPtrC132StReceiptProperty>(),
                           make<CPtrC13KPStReceiptProperty>()};
    for (size_t i = 0; i < std::size(others); ++i) {
        auto st = others[i]();
        st->Initialise(kStationDevice);
        EXPECT_EQ(st->SetPropertyNumber(HeadToCutter, 120, &ext, 0, 1), OPOS_E_ILLEGAL) << i;
        EXPECT_EQ(raw(*st, HeadToCutter), 136) << i;
    }
}

}   // namespace

// The receipt tables of the standard thermal models: every class against the standard table (the
// 203 dpi reference with the 180 dpi values) and the values it changes, the Japanese 203 dpi
// replacement, the classes without paper records and the Tackpad model's paper-kind value.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CPtrC465StReceiptProperty.h"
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

template <class T> Make make()
{
    return [] { return std::make_unique<T>(0); };
}

// C462 (and C463): few symbols, an 831-dot page (831 / 12 = 69 sideways characters), no band.
TableExpect c462()
{
    TableExpect e = standardTable180();
    e.setAll({PageMax, PageAreaY}, 831)
        .setAll({RasterBandX, RasterBandY, GraphicsNVX, GraphicsNVY}, 0)
        .set({{Barcode, 3}, {Bitmap, 651}, {BmpRasterX, 524280}, {SidewaysMaxChars, 69}});
    return e;
}

TableExpect c463x()
{
    TableExpect e = c462();
    e.set({{Paper, 16}});
    e.papers[0] = e.papers[1] = u"";
    return e;
}

// The Japanese 203 dpi replacement: two cells, 416 dots, "34,41", a 1200-dot page (100 sideways
// characters, (416 - 21) / 30 + 1 = 14 lines) and 160 dots (6 lines) to the cutter.
TableExpect japanese(TableExpect e, LONG paper)
{
    e.cells = {cellOf(12, 24, 0), cellOf(10, 24, 1, 20, 24)};
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 416)
        .setAll(
            {DpiX, DpiY, BasePitchX, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY},
            203)
        .setAll({BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 101)
        .setAll({PageMax, PageAreaY}, 1200)
        .set({{BasePitchY, 406},
              {BmpSpeedDpiY, 67},
              {HeadToCutter, 160},
              {Paper, paper},
              {LineChars, 34},
              {RecLinesToPaperCut, 6},
              {SidewaysMaxLines, 14},
              {SidewaysMaxChars, 100}});
    e.lineCharsList = u"34,41";
    return e;
}

TableExpect c464()
{
    TableExpect e = c462();
    e.setAll({PageMax, PageAreaY}, 1662)
        .set({{Barcode, 83},
              {Bitmap, 634},
              {BmpRasterX, 16384},
              {BmpRasterY, 2303},
              {RasterBandX, 2048},
              {RasterBandY, 256},
              {GraphicsNVX, 8192},
              {GraphicsNVY, 2304},
              {Paper, 529},
              {SidewaysMaxChars, 138}});
    return e;
}

// Tackpad: three cells at 203 dpi on 576 dots, 165 dots (6 lines) to the cutter.
TableExpect tackpad()
{
    TableExpect e = c464();
    e.cells = {cellOf(12, 24, 0), cellOf(10, 24, 2), cellOf(9, 17, 1)};
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 576)
        .setAll(
            {DpiX, DpiY, BasePitchX, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY},
            203)
        .setAll({BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 101)
        .set({{BasePitchY, 406},
              {BmpSpeedDpiY, 67},
              {CapNearEndSensor, 0},
              {CapColor, 1},
              {HeadToCutter, 165},
              {Paper, 2065},
              {Bitmap, 1658},
              {PaperMode, 0},
              {LineChars, 48},
              {RecLinesToPaperCut, 6},
              {SidewaysMaxLines, 19}});
    e.lineCharsList = u"48,57,64";
    e.papers[0] = u"79.5[mm] : 576[dot] : 48,57,64";
    e.papers[1] = u"57.5[mm] : 420[dot] : 35,42,46";
    return e;
}

// C38: a 16 x 16 double-byte record in the second cell, left rotation first, one 80 mm paper,
// 122 dots (5 lines) to the cutter.
TableExpect c38()
{
    TableExpect e = standardTable180();
    e.cells[1] = cellOf(9, 17, 1, 16, 16);
    e.barCodeRotations = e.bitmapRotations = kLeftFirst;
    e.set({{BasePitchY, 180},
           {Barcode, 83},
           {Bitmap, 1146},
           {BmpRasterX, 2047},
           {BmpRasterY, 1662},
           {RasterBandX, 2047},
           {BmpSpeedDpiY, 90},
           {HeadToCutter, 122},
           {Paper, 16}});
    e.papers[0] = u"80.0[mm] : 512[dot] : 42,56";
    e.papers[1] = u"";
    return e;
}

// The C38 203 dpi table: 576 dots, "48,64", 127 dots (5 lines) to the cutter.
TableExpect c38At203()
{
    TableExpect e = c38();
    e.cells[1] = cellOf(9, 17, 1);
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 576)
        .setAll({DpiX, DpiY, BasePitchX, BasePitchY, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX,
                 DBmpQualityDpiY},
                203)
        .setAll({BmpSpeedDpiX, BmpSpeedDpiY, DBmpSpeedDpiX, DBmpSpeedDpiY}, 101)
        .set({{HeadToCutter, 127}, {LineChars, 48}, {SidewaysMaxLines, 19}});
    e.lineCharsList = u"48,64";
    e.papers[0] = u"79.5[mm] : 576[dot] : 48,64";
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
    /* 0 */ {"C465", make<CPtrC465StReceiptProperty>(), standardTable180, "the standard table"},
    /* 1 */ {"C465Mlt", make<CPtrC465MltStReceiptProperty>(), standardTable180, "the same table"},
    /* 2 */ {"C462", make<CPtrC462StReceiptProperty>(), c462, "few symbols, 831-dot page"},
    /* 3 */
    {"C462R274Jpn", make<CPtrC462R274StReceiptJpnProperty>(), [] { return japanese(c462(), 17); },
     "C462 and the Japanese replacement, base papers kept"},
    /* 4 */ {"C463", make<CPtrC463StReceiptProperty>(), c462, "C462 with its setup values again"},
    /* 5 */ {"C463Mlt", make<CPtrC463MltStReceiptProperty>(), c462, "the papers and Paper again"},
    /* 6 */ {"C463X", make<CPtrC463XStReceiptProperty>(), c463x, "no paper record, Paper 16"},
    /* 7 */ {"C463XMlt", make<CPtrC463XMltStReceiptProperty>(), c463x, "equal to C463X"},
    /* 8 */
    {"C463X274Jpn", make<CPtrC463X274JpnStReceiptProperty>(), [] { return japanese(c463x(), 16); },
     "C463X and the Japanese replacement"},
    /* 9 */ {"C464", make<CPtrC464StReceiptProperty>(), c464, "the full images of the reference"},
    /*10 */ {"C464Mlt", make<CPtrC464MltStReceiptProperty>(), c464, "the papers again"},
    /*11 */ {"C464Tackpad", make<CPtrC464TackpadStReceiptProperty>(), tackpad, "the Tackpad adjustment"},
    /*12 */ {"C38", make<CPtrC38StReceiptProperty>(), c38, "the C38 table"},
    /*13 */ {"C38Mlt", make<CPtrC38MltStReceiptProperty>(), c38At203, "the C38 203 dpi table"},
    /*14 */
    {"C382", make<CPtrC382StReceiptProperty>(),
     [] {
         return c38().set({{Barcode, 2039}});
     },
     "C38, Barcode 2039"},
    /*15 */
    {"C382Mlt", make<CPtrC382MltStReceiptProperty>(),
     [] {
         TableExpect e = c38At203().set({{Barcode, 2039}, {Paper, 17}});
         e.papers[1] = u"57.5[mm] : 416[dot] : 34,46";
         return e;
     },
     "the C38 203 dpi table, Barcode 2039, a 58 mm record"},
};

class StandardTablesTest : public StationTest, public ::testing::WithParamInterface<Row> {};

TEST_P(StandardTablesTest, AgainstTheStandardTable)
{
    const Row& row = GetParam();
    SCOPED_TRACE(::testing::Message() << row.name << " (" << row.source << ")");
    auto st = row.make();
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    expectTable(*st, row.expect());
}

INSTANTIATE_TEST_SUITE_P(AllClasses, StandardTablesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StationTest, JapaneseReplacementPapers)
{
    // The 416-dot line keeps its base's records: record 0 gives 512 dots and "42,56".
    CPtrC462R274StReceiptJpnProperty jpn(0);
    jpn.Initialise(kStationDevice);
    EXPECT_EQ(setRaw(jpn, LineWidthMax, 0), OPOS_SUCCESS);
    EXPECT_EQ(raw(jpn, LineWidth), 512);
    EXPECT_EQ(text(jpn, RecLineCharsList), u"42,56");
    // Two cells however often the table is applied.
    jpn.InitValues();
    EXPECT_EQ(cells(jpn), "12x24/24x24 k0 10x24/20x24 k1");

    // The classes without paper records refuse every record and keep their line.
    const Make noPaper[] = {make<CPtrC463XStReceiptProperty>(), make<CPtrC463XMltStReceiptProperty>(),
                            make<CPtrC463X274JpnStReceiptProperty>()};
    for (size_t i = 0; i < std::size(noPaper); ++i) {
        auto st = noPaper[i]();
        st->Initialise(kStationDevice);
        const LONG width = raw(*st, LineWidth);
        for (LONG k = 0; k < 10; ++k)
            EXPECT_EQ(setRaw(*st, LineWidthMax, k), OPOS_E_ILLEGAL) << i << " record " << k;
        EXPECT_EQ(raw(*st, LineWidth), width) << i;
    }
}

TEST_F(StationTest, TackpadCellsAndPaperKind)
{
    CPtrC464TackpadStReceiptProperty st(0);
    st.Initialise(kStationDevice);
    // 50 characters need the second cell, 57 of them.
    LONG ext = -1;
    EXPECT_EQ(st.SetPropertyNumber(LineChars, 50, &ext, 0, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineChars), 57);
    EXPECT_EQ(raw(st, FontIndex), 1);

    const LONG kind = stid::LinerFreePaper;
    EXPECT_EQ(raw(st, kind), 1);
    EXPECT_EQ(setRaw(st, kind, 2), OPOS_SUCCESS);   // ignored
    EXPECT_EQ(raw(st, kind), 1);
    EXPECT_EQ(setRaw(st, kind, 0), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, kind), 0);
    EXPECT_EQ(st.SetPropertyNumber(kind, 1, &ext, 0, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(raw(st, kind), 0);
    // Not answered to a converted read.
    LONG value = -1;
    EXPECT_EQ(st.GetPropertyNumber(kind, &value, 0, 1), 0);
    EXPECT_EQ(value, 0);
    // A new table sets it back to 1.
    st.InitValues();
    EXPECT_EQ(raw(st, kind), 1);
}

}   // namespace

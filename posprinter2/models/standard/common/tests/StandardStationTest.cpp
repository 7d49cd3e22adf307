// The receipt stations of the standard families: the table with its derived values on every class,
// the 58 mm record and the refused one, C467MultiFont's code-page cells and its head-to-cutter
// distance from any caller.
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/standard/common/CPtrStandardStReceiptProperty.h"
#include "posprinter2/models/standard/c466/CPtrC466StReceiptProperty.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontStReceiptProperty.h"
#include "printerkit/station/tests/TableExpect.h"

#include <functional>
#include <memory>

namespace {

using namespace printerkit::testing;
using namespace printerkit::stid;
using namespace plat::opos;
using posprinter2::CPtrC466MltStReceiptProperty;
using posprinter2::CPtrC466StReceiptProperty;
using posprinter2::CPtrC467MultiFontStReceiptProperty;
using Station = printerkit::CPtrStCommonProperty;
using Make = std::function<std::unique_ptr<Station>()>;

template <class T> Make make()
{
    return [] { return std::unique_ptr<Station>(new T()); };
}

const Make kC466 = make<CPtrC466StReceiptProperty>();
const Make kC466Mlt = make<CPtrC466MltStReceiptProperty>();
const Make kC467 = make<CPtrC467MultiFontStReceiptProperty>();

// The kit's 180 dpi table with this service's bar codes and images: 42 characters of 24 dots, 5
// lines to the cutter, sideways 1662 / 12 = 138 characters on 17 lines.
TableExpect standard()
{
    TableExpect e = standardTable180();
    e.setAll({PageMax, PageAreaY}, 1662)
        .set({{CapRecPapercut, 1},
              {Barcode, 8183},
              {Bitmap, 1658},
              {BmpDownloadY, 384},
              {BmpDownloadXY, 98304},
              {BmpRasterX, 19200},
              {BmpRasterY, 2400},
              {RasterBandX, 2400},
              {RasterBandY, 256},
              {GraphicsNVX, 8192},
              {GraphicsNVY, 2304},
              {Cutter, 34},
              {Paper, 17},
              {FontIndex, 0},
              {LineHeight, 24},
              {SidewaysMaxChars, 138}});
    e.cells = {cellOf(12, 24, 0), cellOf(9, 17, 1)};
    e.defaults = cellOf(12, 24, 0);
    return e;
}

class StandardStationTest : public StationTest {
protected:
    Station& init(const Make& make)
    {
        m_station = make();
        m_station->Initialise(kStationDevice);
        return *m_station;
    }

    std::unique_ptr<Station> m_station;
};

TEST_F(StandardStationTest, TheTableAndItsDerivedValues)
{
    const std::pair<const char*, Make> rows[] = {
        /* 0 */ {"C466", kC466},
        /* 1 */ {"C466 multilingual", kC466Mlt},
        /* 2 */ {"C467MultiFont", kC467},
    };
    for (const auto& [name, maker] : rows) {
        SCOPED_TRACE(name);
        Station& st = init(maker);
        expectTable(st, standard());
        EXPECT_EQ(st.InitValues(), 1);
    }
}

// The paper width the printer reports goes in as record 1; record 0 is the width in use already;
// record 2 is empty. Both records keep the two fonts.
TEST_F(StandardStationTest, PaperRecords)
{
    struct Row {
        int line;
        LONG record, result;
        LONG lineWidth;
        const char16_t* list;
        LONG lineChars;
    };
    const Row rows[] = {
        {__LINE__, 1, OPOS_SUCCESS, 360, u"30,40", 30},   // the printer reports 58 mm
        {__LINE__, 0, OPOS_SUCCESS, 512, u"42,56", 42},
        {__LINE__, 2, OPOS_E_ILLEGAL, 512, u"42,56", 42},
    };
    for (const Make& maker : {kC466, kC466Mlt, kC467}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
            Station& st = init(maker);
            EXPECT_EQ(setRaw(st, LineWidthMax, row.record), row.result);
            EXPECT_EQ(raw(st, LineWidth), row.lineWidth);
            EXPECT_EQ(raw(st, PageAreaX), row.lineWidth);
            EXPECT_EQ(text(st, RecLineCharsList), row.list);
            EXPECT_EQ(raw(st, LineChars), row.lineChars);
            EXPECT_EQ(cells(st), "12x24/24x24 k0 9x17/24x24 k1");
        }
    }
}

// C467MultiFont: a code page written to any id with 0x100000 sets the double-byte cells; one
// without double-byte cells leaves them as they were.
TEST_F(StandardStationTest, TheCodePageCellsOfC467MultiFont)
{
    struct Row {
        int line;
        LONG codePage;
        const char* cells;
    };
    const Row rows[] = {
        {__LINE__, 949, "12x24/24x24 k0 9x17/16x16 k1"},
        {__LINE__, 437, "12x24/24x24 k0 9x17/16x16 k1"},
        {__LINE__, 932, "12x24/24x24 k0 9x17/24x24 k1"},
        {__LINE__, 949, "12x24/24x24 k0 9x17/16x16 k1"},
        {__LINE__, 950, "12x24/24x24 k0 9x17/24x24 k1"},
    };
    Station& st = init(kC467);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        LONG ext = -1;
        EXPECT_EQ(st.SetPropertyNumber(FontDualCellWidth, row.codePage, &ext, 0, 1), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(cells(st), row.cells);
    }
}

TEST_F(StandardStationTest, C467MultiFontTakesTheCutterDistanceFromAnyCaller)
{
    Station& st = init(kC467);
    LONG ext = -1;
    EXPECT_EQ(st.SetPropertyNumber(HeadToCutter, 200, &ext, 0, 1), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(raw(st, HeadToCutter), 200);
    EXPECT_EQ(raw(st, RecLinesToPaperCut), 7);   // 200 / 30 rounded up
}

}   // namespace

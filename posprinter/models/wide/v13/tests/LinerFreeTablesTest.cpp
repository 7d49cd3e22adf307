// The liner-free receipt stations: their table and the layouts their column modes choose at each
// paper selection.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/CPtrV13LinerFreeStReceiptProperty.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/station/tests/TableExpect.h"

#include <functional>
#include <memory>
#include <ostream>

using namespace posprinter;
using namespace posprinter::testing;
using namespace posprinter::stid;
using namespace plat::opos;

namespace {

using LinerFree = CPtrV13LinerFreeStReceiptProperty;
using LinerFreeMlt = CPtrV13LinerFreeMltStReceiptProperty;

// The reference table with the liner-free limits; 153 dots (6 lines) to the cutter, 1476 / 12 =
// 123 sideways characters, three papers without lists.
TableExpect linerFree()
{
    TableExpect e = referenceTable();
    e.setAll({PageMax, PageAreaY}, 1476)
        .set({{Barcode, 115},
              {Bitmap, 0x66A},
              {BmpDownloadY, 368},
              {BmpRasterX, 1024},
              {BmpRasterY, 4095},
              {RasterBandX, 1024},
              {RasterBandY, 831},
              {Cutter, 50},
              {HeadToCutter, 153},
              {v13id::FullLineWidth, 576},
              {v13id::ColumnMode, 6},
              {v13id::ColumnModeWidth, 0},
              {RecLinesToPaperCut, 6},
              {SidewaysMaxChars, 123}});
    e.papers[0] = u"80.0[mm] : 576[dot] : ";
    e.papers[1] = u"58.0[mm] : 420[dot] : ";
    e.papers[2] = u"40.0[mm] : 280[dot] : ";
    return e;
}

struct Row {
    const char* name;
    std::function<std::unique_ptr<LinerFree>()> make;
    const char* source;
};

// Failures name the row.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    /* 0 */ {"LinerFree", [] { return std::make_unique<LinerFree>(0); }, "the liner-free table"},
    /* 1 */ {"LinerFreeMlt", [] { return std::make_unique<LinerFreeMlt>(0); }, "the same table"},
};

class LinerFreeTablesTest : public StationTest, public ::testing::WithParamInterface<Row> {};

TEST_P(LinerFreeTablesTest, AgainstItsTable)
{
    const Row& row = GetParam();
    SCOPED_TRACE(row.source);
    auto st = row.make();
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    expectTable(*st, linerFree());
    EXPECT_EQ(st->AppliedColumnMode(), 6);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, LinerFreeTablesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

LONG internalSet(CPtrStCommonProperty& st, LONG id, LONG value)
{
    LONG ext = -1;
    return st.SetPropertyNumber(id, value, &ext, 1, 1);
}

TEST_F(StationTest, LinerFreeLayouts)
{
    const struct {
        bool mlt;
        LONG mode, paper, pendingChars, pendingSpacing;
        LONG lineWidth;
        const char16_t* list;
        const char* cells;
        LONG lineChars, spacing;
        const char* source;
    } rows[] = {
        /* 0 */ {false, 6, 0, -1, -1, 576, u"48,64", "12x24/24x24 k0 9x17/24x24 k1", 48, 30,
                 "first selection: width only"},
        /* 1 */
        {false, 6, 1, -1, -1, 420, u"48,64", "12x24/24x24 k0 9x17/24x24 k1", 48, 30, "58 mm: width only"},
        /* 2 */ {false, 0, 0, -1, -1, 576, u"44,57", "13x24/26x24 k0 10x17/26x24 k1", 44, 30, "mode 0"},
        /* 3 */
        {false, 0, 0, 57, 20, 576, u"44,57", "13x24/26x24 k0 10x17/26x24 k1", 57, 20, "pending 57 and 20"},
        /* 4 */
        {false, 0, 0, -1, 20, 576, u"44,57", "13x24/26x24 k0 10x17/26x24 k1", 44, 30, "20 is below 24"},
        /* 5 */
        {false, 1, 0, -1, -1, 552, u"42,55", "13x24/26x24 k0 10x17/26x24 k1", 42, 30, "mode 1 on 80 mm"},
        /* 6 */ {false, 3, 2, -1, 100, 280, u"40", "7x17/14x17 k0", 40, 17, "one cell, 100 above 62"},
        /* 7 */
        {true, 3, 2, -1, 100, 280, u"23,31", "12x24/24x24 k0 9x17/24x24 k1", 23, 100, "two cells, 100 kept"},
        /* 8 */ {false, 5, 1, -1, -1, 420, u"42,60", "10x24/20x24 k0 7x17/20x24 k1", 42, 30, "mode 5"},
        /* 9 */
        {true, 5, 1, -1, -1, 420, u"32,42", "13x24/24x24 k0 10x17/24x24 k1", 32, 30, "mode 5 multilingual"},
        /*10 */
        {true, 0, 0, -1, -1, 576, u"48,64", "12x24/24x24 k0 9x17/24x24 k1", 48, 30, "mode 0 multilingual"},
        /*11 */
        {false, 9, 2, -1, -1, 280, u"48,64", "12x24/24x24 k0 9x17/24x24 k1", 48, 30, "mode 9: width only"},
        /*12 */ {false, 4, 2, -1, 20, 280, u"23,31", "12x24/24x24 k0 9x17/24x24 k1", 23, 30, "mode 4"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        std::unique_ptr<LinerFree> st =
            rows[i].mlt ? std::make_unique<LinerFreeMlt>(0) : std::make_unique<LinerFree>(0);
        st->Initialise(kStationDevice);
        ASSERT_EQ(internalSet(*st, v13id::ColumnMode, rows[i].mode), OPOS_SUCCESS);
        ASSERT_EQ(internalSet(*st, v13id::PendingLineChars, rows[i].pendingChars), OPOS_SUCCESS);
        ASSERT_EQ(internalSet(*st, v13id::PendingLineSpacing, rows[i].pendingSpacing), OPOS_SUCCESS);
        EXPECT_EQ(setRaw(*st, LineWidthMax, rows[i].paper), OPOS_SUCCESS);
        EXPECT_EQ(raw(*st, LineWidth), rows[i].lineWidth);
        EXPECT_EQ(text(*st, RecLineCharsList), rows[i].list);
        EXPECT_EQ(cells(*st), rows[i].cells);
        EXPECT_EQ(raw(*st, LineChars), rows[i].lineChars);
        EXPECT_EQ(raw(*st, LineSpacing), rows[i].spacing);
    }
}

TEST_F(StationTest, LinerFreeOwnValues)
{
    LinerFree st(0);
    st.Initialise(kStationDevice);
    LONG ext = -1;
    EXPECT_EQ(st.SetPropertyNumber(v13id::ColumnMode, 1, &ext, 0, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0);
    LONG value = -1;
    EXPECT_EQ(st.GetPropertyNumber(v13id::ColumnMode, &value, 0, 1), 0);
    EXPECT_EQ(value, 0);
    // Mode 5 widens the full line to 512; a write of 0x4003C sets LineWidthMax only.
    ASSERT_EQ(internalSet(st, v13id::ColumnMode, 5), OPOS_SUCCESS);
    ASSERT_EQ(setRaw(st, LineWidthMax, 0), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, v13id::FullLineWidth), 512);
    EXPECT_EQ(internalSet(st, v13id::FullLineWidth, 512), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineWidthMax), 512);
    EXPECT_EQ(raw(st, LineWidth), 420);
    EXPECT_EQ(st.AppliedColumnMode(), 5);
    // Pending values are used once.
    ASSERT_EQ(internalSet(st, v13id::PendingLineChars, 60), OPOS_SUCCESS);
    ASSERT_EQ(setRaw(st, LineWidthMax, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineChars), 60);
    ASSERT_EQ(setRaw(st, LineWidthMax, 0), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineChars), 60);   // nothing pending, same mode: width only
    EXPECT_EQ(raw(st, LineWidth), 576);
    EXPECT_EQ(setRaw(st, LineWidthMax, 3), OPOS_E_ILLEGAL);
}

}   // namespace

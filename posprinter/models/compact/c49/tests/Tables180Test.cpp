// The receipt tables of the 180 dpi compact models (C49 and C25 families): every class against the
// 203 dpi reference table and the values it changes.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/common/CPtrC49StReceiptProperty.h"
#include "printerkit/station/tests/TableExpect.h"

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

using namespace posprinter;
using namespace posprinter::testing;
using namespace posprinter::stid;

namespace {

using Make = std::function<std::unique_ptr<CPtrStCommonProperty>()>;

template <class T> Make make()
{
    return [] { return std::make_unique<T>(0); };
}

// The 180 dpi table: the kit's standard table with one paper record; 109 dots to the cutter are 4
// lines.
TableExpect table180()
{
    TableExpect e = standardTable180();
    e.set({{Barcode, 83}, {Bitmap, 1658}, {HeadToCutter, 109}, {Paper, 16}, {RecLinesToPaperCut, 4}});
    e.papers[1] = u"";
    return e;
}

// The second-generation multilingual values: the reference table except these.
TableExpect tableII()
{
    TableExpect e = referenceTable();
    e.set({{CapNearEndSensor, 1}, {Barcode, 83}, {Bitmap, 1658}, {BmpSpeedDpiY, 101}, {Paper, 16}});
    e.papers[1] = u"";
    return e;
}

// The first multilingual models: BasePitchY 203 and 124 dots (5 lines) to the cutter.
TableExpect tableMlt()
{
    TableExpect e = tableII();
    e.set({{BasePitchY, 203}, {HeadToCutter, 124}, {RecLinesToPaperCut, 5}});
    return e;
}

// The third generation differs from the reference in three values only.
TableExpect tableIII()
{
    TableExpect e = referenceTable();
    e.set({{Barcode, 83}, {Bitmap, 1658}, {BmpSpeedDpiY, 101}});
    return e;
}

// The 42-column table (546 dots, 13-dot cells: 18 sideways lines of 1662 / 13 = 127 characters)
// with the 180 dpi models' sensor, symbols, bitmaps and paper value, and record 0 only.
TableExpect table42()
{
    TableExpect e = referenceTable();
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 546)
        .set({{BasePitchY, 203},
              {CapNearEndSensor, 1},
              {Barcode, 83},
              {Bitmap, 1658},
              {Paper, 16},
              {LineChars, 42},
              {SidewaysMaxLines, 18},
              {SidewaysMaxChars, 127}});
    e.cells = {cellOf(13, 24, 0), cellOf(9, 17, 1)};
    e.defaults = cellOf(13, 24, 0);
    e.lineCharsList = u"42,60";
    e.papers[0] = u"79.5[mm] : 546[dot] : 42,60";
    e.papers[1] = u"";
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
    /* 0 */ {"C49", make<CPtrC49StReceiptProperty>(), table180, "the 180 dpi table"},
    /* 1 */ {"C49Mlt", make<CPtrC49MltStReceiptProperty>(), tableMlt, "180 dpi, then back to 203 dpi"},
    /* 2 */ {"C49IIMlt", make<CPtrC49IIMltStReceiptProperty>(), tableII, "the reference but five values"},
    /* 3 */ {"C49IIIMlt", make<CPtrC49IIIMltStReceiptProperty>(), tableIII, "the reference but three values"},
    /* 4 */
    {"C49IIMode42CMlt", make<CPtrC49IIMode42CMltStReceiptProperty>(), table42,
     "the 42-column table, own values"},
    /* 5 */ {"C25Base", make<CPtrC25BaseStReceiptProperty>(), table180, "as C49"},
    /* 6 */ {"C25BaseMlt", make<CPtrC25BaseMltStReceiptProperty>(), tableMlt, "as C49Mlt"},
    /* 7 */ {"C25Mlt", make<CPtrC25MltStReceiptProperty>(), tableII, "as C49IIMlt"},
    /* 8 */ {"C25Mode42CMlt", make<CPtrC25Mode42CMltStReceiptProperty>(), table42, "as C49IIMode42CMlt"},
};

class Tables180Test : public StationTest, public ::testing::WithParamInterface<Row> {};

TEST_P(Tables180Test, AgainstTheReferenceTable)
{
    const Row& row = GetParam();
    SCOPED_TRACE(::testing::Message() << row.name << " (" << row.source << ")");
    auto st = row.make();
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    expectTable(*st, row.expect());
}

INSTANTIATE_TEST_SUITE_P(AllClasses, Tables180Test, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

// The adjustments apply after their base's whole table: the 203 dpi adjustment of the first
// multilingual class sets BasePitchY 203, and the second generation sets 406 over it.
TEST_F(StationTest, Tables180AdjustmentsFollowTheirBase)
{
    const std::pair<const char*, std::function<std::unique_ptr<CPtrC49MltStReceiptProperty>()>> classes[] = {
        {"C49IIMlt", [] { return std::make_unique<CPtrC49IIMltStReceiptProperty>(0); }},
        {"C49IIIMlt", [] { return std::make_unique<CPtrC49IIIMltStReceiptProperty>(0); }},
    };
    for (const auto& [name, makeStation] : classes) {
        SCOPED_TRACE(name);
        auto st = makeStation();
        st->Initialise(kStationDevice);
        // The first multilingual class's steps alone, then the class's whole chain again.
        st->CPtrC49MltStReceiptProperty::InitValues();
        EXPECT_EQ(raw(*st, BasePitchY), 203) << "after the 203 dpi adjustment";
        EXPECT_EQ(raw(*st, HeadToCutter), 124);
        st->InitValues();
        EXPECT_EQ(raw(*st, BasePitchY), 406) << "after the second generation's values";
        EXPECT_EQ(raw(*st, HeadToCutter), 100);
    }
}

// The 42-column classes of these models keep their cells: the only paper is the one in use, and
// the narrow record they lack is refused.
TEST_F(StationTest, Tables180FortyTwoColumnsSwapNoCells)
{
    CPtrC49IIMode42CMltStReceiptProperty st(0);
    st.Initialise(kStationDevice);
    EXPECT_EQ(setRaw(st, LineWidthMax, 0), plat::opos::OPOS_SUCCESS);
    EXPECT_EQ(setRaw(st, LineWidthMax, 1), plat::opos::OPOS_E_ILLEGAL);
    EXPECT_EQ(cells(st), "13x24/24x24 k0 9x17/24x24 k1");
    EXPECT_EQ(raw(st, LineWidth), 546);
}

}   // namespace

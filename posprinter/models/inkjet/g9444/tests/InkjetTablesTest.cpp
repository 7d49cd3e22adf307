// The receipt and slip stations of the inkjet printers: their tables, the two character pitches,
// the receipt's page length per paper and the typeface values.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444StReceiptProperty.h"
#include "posprinter/models/inkjet/g9444/G9444Ids.h"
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

template <class T> Make make(LONG station)
{
    return [station] { return std::make_unique<T>(station); };
}

// The common values: the reference table at 180 dpi with the inkjet limits, cartridges and pitches.
TableExpect inkjet(LONG width, const char16_t* list, LONG pageMax)
{
    TableExpect e = referenceTable();
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, width)
        .setAll({PageMax, PageAreaY}, pageMax)
        .setAll({DpiX, DpiY, BasePitchX, BasePitchY, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX,
                 DBmpQualityDpiY},
                180)
        .setAll({BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 90)
        .set({{BmpSpeedDpiY, 60},
              {CapNearEndSensor, 1},
              {CapCartridgeSensor, 0xF},
              {LfMin, 0},
              {LfMax, 255},
              {Barcode, 0x1FF7},
              {Bitmap, 0x43C},
              {BmpRasterX, 255},
              {BmpRasterY, 4607},
              {BmpVariableX, 2048},
              {BmpVariableY, 64},
              {RasterBandX, 2048},
              {RasterBandY, 64},
              {GraphicsDownloadX, 8192},
              {GraphicsDownloadY, 2304},
              {GraphicsNVX, 8192},
              {GraphicsNVY, 2304},
              {DownloadMemorySize, 0},
              {Head, 4},
              {FontSizeSelectable, 1},
              // Derived: (width - 21) / 30 + 1 sideways lines of PageMax / 12.
              {SidewaysMaxLines, (width - 21) / 30 + 1},
              {SidewaysMaxChars, pageMax / 12}});
    e.cells = {cellOf(12, 24, 0, 24, 24, 2), cellOf(9, 17, 1, 24, 24, 2)};
    e.defaults = e.cells[0];
    e.lineCharsList = list;
    e.fontSizes = u"0:Standard,1:Increased";
    e.papers[0] = e.papers[1] = u"";
    return e;
}

// The receipt: 480 dots, 194 dots (7 lines) to the cutter, four papers.
TableExpect receipt()
{
    TableExpect e = inkjet(480, u"40,53", 880);
    e.set({{CapSlpFullslip, 0},
           {CapRecPapercut, 1},
           {ReverseFeedMax, 0},
           {Cutter, 0x22},
           {HeadToCutter, 194},
           {Paper, 0x11},
           {FunctionFlags, 3},
           {LineChars, 40},
           {RecLinesToPaperCut, 7}});
    e.papers[0] = u"76.0[mm] : 480[dot] : 40,53";
    e.papers[1] = u"82.5[mm] : 512[dot] : 42,56";
    e.papers[2] = u"69.5[mm] : 432[dot] : 36,48";
    e.papers[3] = u"57.5[mm] : 360[dot] : 30,40";
    return e;
}

TableExpect slip(LONG width, const char16_t* list, LONG pageMax, LONG lineChars)
{
    TableExpect e = inkjet(width, list, pageMax);
    e.set({{CapSlpFullslip, 1},
           {CapRecPapercut, 0},
           {ReverseFeedMax, 255},
           {Cutter, 0},
           {HeadToCutter, 0},
           {Paper, 0x20},
           {FunctionFlags, 0x10003},
           {EndorsementSelectable, 0},
           {LineChars, lineChars},
           {RecLinesToPaperCut, 0}});
    e.barCodeRotations = u"0,180";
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
    /* 0 */ {"G9444Receipt", make<CPtrG9444StReceiptProperty>(0), receipt, "the receipt column"},
    /* 1 */
    {"G9444Slip", make<CPtrG9444StSlipProperty>(1), [] { return slip(576, u"48,64", 736, 48); },
     "G9444 slip"},
    /* 2 */
    {"G9555Slip", make<CPtrG9555StSlipProperty>(1), [] { return slip(960, u"80,106", 440, 80); },
     "G9555 slip"},
};

class InkjetTablesTest : public StationTest, public ::testing::WithParamInterface<Row> {};

TEST_P(InkjetTablesTest, AgainstTheirTables)
{
    const Row& row = GetParam();
    SCOPED_TRACE(::testing::Message() << row.name << " (" << row.source << ")");
    auto st = row.make();
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    expectTable(*st, row.expect());
}

INSTANTIATE_TEST_SUITE_P(AllClasses, InkjetTablesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

std::string widths(const CPtrStCommonProperty& st)
{
    std::string out;
    for (size_t i = 0; i < 2; ++i) {
        FontCell a{}, b{};
        st.Font(i)->GetMetrics(&a, &b);
        out += (i ? " " : "") + std::to_string(a[kCellWidth]) + "/" + std::to_string(b[kCellWidth]);
    }
    return out;
}

TEST_F(StationTest, InkjetPitchesAndPapers)
{
    CPtrG9444StReceiptProperty st(0);
    st.Initialise(kStationDevice);
    LONG ext = 0;
    ASSERT_EQ(st.SetPropertyNumber(LineChars, 53, &ext, 0, 1), OPOS_SUCCESS);
    ASSERT_EQ(raw(st, FontIndex), 1);
    EXPECT_EQ(st.SelectCharacterPitch(1), 1);
    EXPECT_EQ(widths(st), "11/22 8/22");
    EXPECT_EQ(text(st, RecLineCharsList), u"43,60");
    EXPECT_EQ(raw(st, LineChars), 60);
    EXPECT_EQ(st.SelectCharacterPitch(2), 0);
    EXPECT_EQ(widths(st), "11/22 8/22");
    EXPECT_EQ(st.SelectCharacterPitch(0), 1);
    EXPECT_EQ(widths(st), "12/24 9/24");
    EXPECT_EQ(text(st, RecLineCharsList), u"40,53");
    EXPECT_EQ(raw(st, LineChars), 53);

    // A paper keeps the pitch last chosen and brings its page length.
    EXPECT_EQ(st.SelectCharacterPitch(1), 1);
    EXPECT_EQ(setRaw(st, LineWidthMax, 3), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineWidth), 360);
    EXPECT_EQ(text(st, RecLineCharsList), u"32,45");
    EXPECT_EQ(raw(st, PageMax), 1176);
    EXPECT_EQ(raw(st, PageAreaY), 1176);
    EXPECT_EQ(st.SelectCharacterPitch(0), 1);
    EXPECT_EQ(setRaw(st, LineWidthMax, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineWidth), 512);
    EXPECT_EQ(raw(st, PageMax), 832);
    EXPECT_EQ(raw(st, PageAreaX), 512);
    EXPECT_EQ(raw(st, PageAreaY), 832);
    EXPECT_EQ(raw(st, SidewaysMaxChars), 832 / 9);
    EXPECT_EQ(setRaw(st, LineWidthMax, 4), OPOS_E_ILLEGAL);

    CPtrG9555StSlipProperty g9555(1);
    g9555.Initialise(kStationDevice);
    EXPECT_EQ(g9555.SelectCharacterPitch(1), 1);
    EXPECT_EQ(text(g9555, SlpLineCharsList), u"87,120");
    EXPECT_EQ(raw(g9555, LineChars), 87);
}

TEST_F(StationTest, InkjetTypefaceValues)
{
    CPtrG9444StReceiptProperty receipt(0);
    CPtrG9444StSlipProperty slip(1);
    CPtrStCommonProperty* stations[] = {&receipt, &slip};
    for (CPtrStCommonProperty* st : stations) {
        st->Initialise(kStationDevice);
        for (LONG id : {g9444id::TypefaceState, g9444id::TypefaceStateSaved}) {
            LONG ext = -1;
            EXPECT_EQ(st->SetPropertyNumber(id, 1, &ext, 0, 1), OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, 0);
            EXPECT_EQ(setRaw(*st, id, id == g9444id::TypefaceState ? 1 : 2), OPOS_SUCCESS);
            LONG value = -1;
            EXPECT_EQ(st->GetPropertyNumber(id, &value, 0, 1), 0);
            EXPECT_EQ(value, 0);
        }
        EXPECT_EQ(raw(*st, g9444id::TypefaceState), 1);
        EXPECT_EQ(raw(*st, g9444id::TypefaceStateSaved), 2);
    }
}

}   // namespace

// The receipt tables of the 203 dpi compact models: every class against the reference table and
// the values in which it differs.
#include "posprinter/models/compact/c362/CPtrC362StReceiptProperty.h"
#include "posprinter/models/compact/c472/CPtrC472StReceiptProperty.h"
#include "posprinter/models/compact/c47/CPtrC47StReceiptProperty.h"
#include "posprinter/models/compact/kx362/CPtrKX362StReceiptProperty.h"
#include "printerkit/station/tests/StationFixture.h"

#include <functional>
#include <memory>

using namespace posprinter;
using namespace posprinter::testing;

namespace {

// The reference table's numbers , read back raw.
struct Expect {
    LONG id, value;
};
const Expect kReference[] = {
    {stid::LetterQuality, 0},
    {stid::SlpLinesNearEndToEnd, 0},
    {stid::LineSpacing, 30},
    {stid::LineWidth, 576},
    {stid::CapBarCode, 1},
    {stid::CapBitmap, 1},
    {stid::CapBold, 1},
    {stid::CapDhigh, 1},
    {stid::CapDwide, 1},
    {stid::CapDwideDhigh, 1},
    {stid::CapEmptySensor, 1},
    {stid::CapLeft90, 1},
    {stid::CapPresent, 1},
    {stid::CapRight90, 1},
    {stid::CapRotate180, 1},
    {stid::CapUnderline, 1},
    {stid::CapRecPapercut, 1},
    {stid::CapPageMode, 1},
    {stid::Cap2Color, 0},
    {stid::CapSlpFullslip, 0},
    {stid::CapItalic, 0},
    {stid::CapNearEndSensor, 0},
    {stid::CapRecStamp, 0},
    {stid::CapRecMarkFeed, 0},
    {stid::CapSlpBothSidesPrint, 0},
    {stid::CapCartridgeSensor, 0},
    {stid::CapColor, 1},
    {stid::CurrentCartridge, 1},
    {stid::SlpPrintSide, 0},
    {stid::PageModeDescriptor, 15},
    {stid::PageModeHorizontalPosition, 0},
    {stid::PageModePrintDirection, 1},
    {stid::PageModeVerticalPosition, 0},
    {stid::DpiX, 203},
    {stid::DpiY, 203},
    {stid::BasePitchX, 203},
    {stid::BasePitchY, 406},
    {stid::LineWidthMax, 576},
    {stid::LfMin, -1},
    {stid::LfMax, 127},
    {stid::LfDpi, 203},
    {stid::UnderlineMax, 2},
    {stid::ReverseFeedMax, 0},
    {stid::ReverseVideo, 1},
    {stid::Shade, 0},
    {stid::Barcode, 0x7F7},
    {stid::BaseLine, 21},
    {stid::PageMax, 1662},
    {stid::Bitmap, 0x27A},
    {stid::BmpDownloadX, 2040},
    {stid::BmpDownloadY, 384},
    {stid::BmpDownloadXY, 0x18000},
    {stid::BmpRasterX, 16384},
    {stid::BmpRasterY, 2303},
    {stid::BmpVariableX, 0},
    {stid::BmpVariableY, 0},
    {stid::RasterBandX, 2048},
    {stid::RasterBandY, 256},
    {stid::GraphicsDownloadX, 0},
    {stid::GraphicsDownloadY, 0},
    {stid::GraphicsNVX, 8192},
    {stid::GraphicsNVY, 2304},
    {stid::DownloadMemorySize, 0x3000},
    {stid::BmpQualityDpiX, 203},
    {stid::BmpQualityDpiY, 203},
    {stid::BmpSpeedDpiX, 101},
    {stid::BmpSpeedDpiY, 67},
    {stid::DBmpQualityDpiX, 203},
    {stid::DBmpQualityDpiY, 203},
    {stid::DBmpSpeedDpiX, 101},
    {stid::DBmpSpeedDpiY, 101},
    {stid::Head, 3},
    {stid::Cutter, 0x22},
    {stid::HeadToCutter, 100},
    {stid::StampToCutter, 0},
    {stid::Paper, 0x11},
    {stid::ValidationPrintLen, 0},
    {stid::Else, 0},
    {stid::FunctionFlags, 3},
    {stid::PageAreaX, 576},
    {stid::PageAreaY, 1662},
    {stid::PageAreaSelectable, 0},
    {stid::FontSizeSelectable, 0},
    {stid::PaperLayoutSelectable, 0},
    {stid::PeelerSelectable, 0},
    {stid::AutoCutterSelectable, 0},
    {stid::FontIndex, 0},
    {stid::StationSide, 1},
    {stid::HalfLineHeight, 0},
    {stid::PaperMode, 0},
    {stid::PrintAreaX, 0},
    {stid::PrintAreaY, 0},
    {stid::PrintAreaWidth, 0},
    {stid::PrintAreaHeight, 0},
    {stid::PageAreaIndex, 0},
    {stid::StrikeMax, 1},
};

enum class Cells { Normal, Mode42C, Mode42CWideDual };

struct TableRow {
    const char* name;
    std::function<std::unique_ptr<CPtrStCommonProperty>()> make;
    Cells cells;
    LONG nearEnd, barcode, bitmap, paper;   // the values the classes change
    const char* source;
};

template <class T> std::function<std::unique_ptr<CPtrStCommonProperty>()> make()
{
    return [] { return std::make_unique<T>(0); };
}

constexpr LONG kBar = 0x7F7, kBar2 = 0x1FF7, kBmp = 0x27A, kBmp2 = 0x67A;

const TableRow kTables[] = {
    /* 0 */ {"C472", make<CPtrC472StReceiptProperty>(), Cells::Normal, 0, kBar, kBmp, 0x11, "the reference"},
    /* 1 */ {"C473", make<CPtrC473StReceiptProperty>(), Cells::Normal, 0, kBar2, kBmp, 0x11, "Barcode"},
    /* 2 */
    {"C532Ank", make<CPtrC532AnkStReceiptProperty>(), Cells::Normal, 1, kBar, kBmp2, 0x11,
     "near-end sensor, more bitmap kinds"},
    /* 3 */
    {"C532Mlt", make<CPtrC532MltStReceiptProperty>(), Cells::Normal, 1, kBar, kBmp2, 0x11,
     "equal to the single-byte table"},
    /* 4 */
    {"C533Ank", make<CPtrC533AnkStReceiptProperty>(), Cells::Normal, 1, kBar2, kBmp2, 0x11,
     "over C532, more symbols"},
    /* 5 */
    {"C533Mlt", make<CPtrC533MltStReceiptProperty>(), Cells::Normal, 1, kBar2, kBmp2, 0x11,
     "over C532, more symbols"},
    /* 6 */
    {"C53IIILAnk", make<CPtrC53IIILAnkStReceiptProperty>(), Cells::Normal, 0, kBar, kBmp2, 0x10, "resets"},
    /* 7 */ {"C53Mlt", make<CPtrC53MltStReceiptProperty>(), Cells::Normal, 1, kBar, kBmp2, 0x11, "over C47"},
    /* 8 */ {"C53XMlt", make<CPtrC53XMltStReceiptProperty>(), Cells::Normal, 0, kBar, kBmp2, 0x11, "resets"},
    /* 9 */
    {"C61IIIMlt", make<CPtrC61IIIMltStReceiptProperty>(), Cells::Normal, 0, kBar, kBmp2, 0x10,
     "over C53, no near-end sensor, no width read"},
    /*10 */
    {"C47X_IIILAnk", make<CPtrC47X_IIILAnkStReceiptProperty>(), Cells::Normal, 0, kBar, kBmp, 0x10,
     "over C47, no width read"},
    /*11 */
    {"C47X_IIILMlt", make<CPtrC47X_IIILMltStReceiptProperty>(), Cells::Normal, 0, kBar, kBmp2, 0x10,
     "over C53, no near-end sensor, no width read"},
    /*12 */ {"KX362", make<CPtrKX362StReceiptProperty>(), Cells::Normal, 0, kBar, kBmp, 0x11, "full"},
    /*13 */ {"C362", make<CPtrC362StReceiptProperty>(), Cells::Normal, 0, kBar, kBmp, 0x10, "Paper 16"},
    /*14 */
    {"C362Mlt", make<CPtrC362MltStReceiptProperty>(), Cells::Normal, 0, kBar, kBmp2, 0x10,
     "over C362, more bitmap kinds"},
    /*15 */
    {"C473Mode42C", make<CPtrC473Mode42CStReceiptProperty>(), Cells::Mode42C, 0, kBar2, kBmp, 0x11,
     "the 42-column table"},
    /*16 */
    {"C532Mode42CAnk", make<CPtrC532Mode42CAnkStReceiptProperty>(), Cells::Mode42CWideDual, 1, kBar, kBmp2,
     0x11, "record B 26 x 24"},
    /*17 */
    {"C532Mode42CMlt", make<CPtrC532Mode42CMltStReceiptProperty>(), Cells::Mode42CWideDual, 1, kBar, kBmp2,
     0x11, "the 42-column table"},
    /*18 */
    {"C533Mode42CAnk", make<CPtrC533Mode42CAnkStReceiptProperty>(), Cells::Mode42CWideDual, 1, kBar2, kBmp2,
     0x11, "the 42-column table"},
    /*19 */
    {"C533Mode42CMlt", make<CPtrC533Mode42CMltStReceiptProperty>(), Cells::Mode42CWideDual, 1, kBar2, kBmp2,
     0x11, "the 42-column table"},
    /*20 */
    {"C53Mode42CMlt", make<CPtrC53Mode42CMltStReceiptProperty>(), Cells::Mode42CWideDual, 1, kBar, kBmp2,
     0x11, "over the C47 42-column class"},
};

class ReceiptTableTest : public StationTest, public ::testing::WithParamInterface<TableRow> {};

TEST_P(ReceiptTableTest, AgainstTheReferenceTable)
{
    const TableRow& row = GetParam();
    SCOPED_TRACE(::testing::Message() << row.name << " (" << row.source << ")");
    auto st = row.make();
    ASSERT_EQ(st->InitValues(), 1);
    EXPECT_TRUE(st->Initialised());
    const bool narrow = row.cells != Cells::Normal;
    for (const Expect& e : kReference) {
        LONG want = e.value;
        if (narrow && (e.id == stid::LineWidth || e.id == stid::LineWidthMax || e.id == stid::PageAreaX))
            want = 546;
        if (narrow && e.id == stid::BasePitchY) want = 203;
        if (e.id == stid::CapNearEndSensor) want = row.nearEnd;
        if (e.id == stid::Barcode) want = row.barcode;
        if (e.id == stid::Bitmap) want = row.bitmap;
        if (e.id == stid::Paper) want = row.paper;
        EXPECT_EQ(raw(*st, e.id), want) << "id 0x" << std::hex << e.id;
    }
    const std::string dual = row.cells == Cells::Mode42CWideDual ? "26x24" : "24x24";
    const std::string first = (narrow ? "13x24/" : "12x24/") + dual + " k0";
    EXPECT_EQ(cells(*st), first + " 9x17/" + dual + " k1");
    FontCell a{}, b{};
    st->DefaultFont()->GetMetrics(&a, &b);
    EXPECT_EQ(a, CPtrFont::Cell(narrow ? 13 : 12, 24, 0));
    EXPECT_EQ(b[kCellWidth], row.cells == Cells::Mode42CWideDual ? 26 : 24);
    st->DefaultFont2()->GetMetrics(&a, nullptr);
    EXPECT_EQ(a[kCellWidth], narrow ? 13 : 12);

    EXPECT_EQ(text(*st, stid::RecLineCharsList), narrow ? u"42,60" : u"48,64");
    EXPECT_EQ(text(*st, stid::RecBarCodeRotationList), u"0,R90,L90,180");
    EXPECT_EQ(text(*st, stid::RecBitmapRotationList), u"0,R90,L90,180");
    EXPECT_EQ(
        text(*st, stid::LengthStepList),
        u"80,160,240,320,400,480,560,640,720,800,880,960,1040,1120,1200,1280,1360,1440,1520,1600,1680,1760,"
        u"1840,1920,2000,2080,2160,2240,2320,2400,2480");
    EXPECT_EQ(text(*st, stid::FontSizeList), u"");
    EXPECT_EQ(text(*st, stid::PaperLayoutList), u"");
    EXPECT_EQ(text(*st, 0x200000), narrow ? u"79.5[mm] : 546[dot] : 42,60" : u"79.5[mm] : 576[dot] : 48,64");
    EXPECT_EQ(text(*st, 0x200001), narrow ? u"57.5[mm] : 378[dot] : 31,42" : u"57.5[mm] : 420[dot] : 35,46");
    for (LONG k = 2; k < 10; ++k) EXPECT_EQ(text(*st, 0x200000 + k), u"") << "record " << k;

    // A table applied again starts from an empty FontList.
    st->InitValues();
    EXPECT_EQ(st->FontCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, ReceiptTableTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableRow>& info) {
                             return std::string(info.param.name);
                         });

}   // namespace

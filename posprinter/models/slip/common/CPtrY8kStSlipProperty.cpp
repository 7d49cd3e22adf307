#include "posprinter/models/slip/common/CPtrY8kStSlipProperty.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/SlipIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter {

using namespace tables;
using namespace plat::opos;

namespace {

using namespace stid;

FontCell record(LONG width, LONG height, LONG charType, LONG kind, LONG magnification)
{
    return {width, height, charType, kind, magnification, magnification, -1, 0, 0};
}

// The slip face cells, also the endorsement set: 6 x 9 and 9 x 9 (counted double), 18 x 16
// double-byte records, magnified twice at most.
std::vector<CellRow> slipCells()
{
    return {{record(6, 9, 1, 0, 2), record(18, 16, 2, 0, 2)},
            {record(9, 9, 2, 1, 2), record(18, 16, 2, 1, 2)}};
}

// The endorsement head's normal set: one 6 x 7 font and an empty second cell.
std::vector<CellRow> normalCells()
{
    return {{record(6, 7, 1, 0, 0), record(0, 0, 1, 0, 0)}, {record(0, 0, 1, 1, 0), record(0, 0, 1, 1, 0)}};
}

const std::u16string kSlipLengthSteps = u"40,80,120,160,200,240,280,320,360,400,440,480,520,560,600,640,680,"
                                        u"720,760,800,840,880,920,960,1000,1040,"
                                        u"1080,1120,1160,1200,1240";

struct ReceiptModel {
    LONG width;
    const char16_t* list;
    LONG paper1Dots;
    const char16_t* paper1List;
    LONG dpi, basePitchY, barcode, pageMax, bitmap, paper, headToCutter;
};

constexpr ReceiptModel kY8k = {512, u"42,56", 360, u"30,40", 180, 360, 0x13, 831, 0x20A, 0x11, 109};
constexpr ReceiptModel kY8k4 = {512, u"42,56", 360, u"30,40", 180, 360, 0x7F7, 1662, 0x67A, 0x11, 109};
constexpr ReceiptModel kY8k5 = {512, u"42,51,56", 360, u"30,36,40", 180, 360, 0x1FF7, 1662, 0x67A, 0x11, 109};
constexpr ReceiptModel kY3k = {576, u"48,64", 420, u"35,46", 203, 406, 0x7F7, 1476, 0x67A, 0x11, 96};

// The receipts: the 203 dpi reference table with a near-end sensor, small raster images and the
// model's widths, resolutions, limits and papers.
Table receiptTable(const ReceiptModel& m)
{
    Table t = compact203::ReceiptTable(compact203::Layout::Normal);
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, m.width);
    SetAll(t, {PageMax, PageAreaY}, m.pageMax);
    SetAll(t, {DpiX, DpiY, BasePitchX, LfDpi}, m.dpi);
    Set(t,
        {{CapNearEndSensor, 1},
         {BmpRasterX, 1024},
         {BmpRasterY, 4095},
         {EndorsementSelectable, 0},
         {BasePitchY, m.basePitchY},
         {Barcode, m.barcode},
         {Bitmap, m.bitmap},
         {Paper, m.paper},
         {HeadToCutter, m.headToCutter}});
    const bool at180 = m.dpi == 180;
    SetAll(t, {BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY}, m.dpi);
    SetAll(t, {BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, at180 ? 90 : 101);
    Set(t, {{BmpSpeedDpiY, at180 ? 60 : 67}});
    if (at180)
        SetAll(t, {RasterBandX, RasterBandY, GraphicsNVX, GraphicsNVY}, 0);
    else
        Set(t, {{RasterBandX, 1024}, {RasterBandY, 256}, {GraphicsNVX, 8192}, {GraphicsNVY, 2304}});
    SetText(t, RecLineCharsList, m.list);
    t.papers = {{0, 79.5, m.width, m.list}, {1, 57.5, m.paper1Dots, m.paper1List}};
    return t;
}

Table y8k5Receipt()
{
    Table t = receiptTable(kY8k5);
    t.cells = {Cell(12, 24, 0), Cell(10, 20, 1), Cell(9, 17, 2)};
    return t;
}

Table slipFaceTable()
{
    Table t;
    t.cells = slipCells();
    t.numbers = {{LineSpacing, 12},
                 {LineWidth, 270},
                 {LineWidthMax, 270},
                 {PageAreaX, 270},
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
                 {StrikeMax, 1}};
    SetAll(t,
           {CapBarCode, CapBitmap, CapBold, CapDhigh, CapDwide, CapDwideDhigh, CapEmptySensor, CapSlpFullslip,
            CapLeft90, CapNearEndSensor, CapPresent, CapRight90, CapRotate180, CapUnderline, CapPageMode},
           1);
    SetAll(t,
           {LetterQuality, SlpLinesNearEndToEnd, Cap2Color, CapItalic, CapRecPapercut, CapRecStamp,
            CapRecMarkFeed, SlpPrintSide, CapCartridgeSensor},
           0);
    SetAll(t, {BmpVariableX, BmpVariableY, RasterBandX, RasterBandY, GraphicsDownloadX, GraphicsDownloadY},
           0);
    SetAll(t, {BmpQualityDpiX, BmpSpeedDpiX, DBmpQualityDpiX, DBmpSpeedDpiX}, 80);
    SetAll(t, {BmpQualityDpiY, BmpSpeedDpiY, DBmpQualityDpiY, DBmpSpeedDpiY}, 72);
    SetAll(t, {PrintAreaX, PrintAreaY, PrintAreaWidth, PrintAreaHeight, PageAreaIndex}, 0);
    t.texts = {{RecLineCharsList, u"45,60"},
               {RecBarCodeRotationList, u"0,180"},
               {RecBitmapRotationList, u"0,R90,L90,180"},
               {LengthStepList, kSlipLengthSteps},
               {FontSizeList, u""}};
    return t;
}

// The values of the normal set, which the reverse-side table starts with.
Table normalSetValues()
{
    Table t;
    SetAll(t, {CapBold, CapDhigh, CapDwide, CapDwideDhigh, CapUnderline, UnderlineMax}, 0);
    SetAll(t, {LineWidth, LineWidthMax}, 240);
    Set(t,
        {{LineSpacing, 10},
         {LineChars, 40},
         {DpiX, 127},
         {DpiY, 72},
         {BasePitchX, 127},
         {BasePitchY, 144},
         {LfDpi, 72},
         {LfMin, 10},
         {LfMax, 10},
         {Bitmap, 0x1},
         {DownloadMemorySize, 0},
         {Head, 2},
         {FunctionFlags, 0x30000}});
    SetAll(t,
           {BmpDownloadX, BmpDownloadY, BmpDownloadXY, BmpRasterX, BmpRasterY, BmpVariableX, BmpVariableY,
            RasterBandX, RasterBandY, GraphicsDownloadX, GraphicsDownloadY, GraphicsNVX, GraphicsNVY},
           0);
    SetAll(t, {BmpQualityDpiX, BmpSpeedDpiX}, 127);
    SetAll(t, {BmpQualityDpiY, BmpSpeedDpiY}, 72);
    SetAll(t, {DBmpQualityDpiX, DBmpQualityDpiY, DBmpSpeedDpiX, DBmpSpeedDpiY}, 0);
    SetText(t, RecLineCharsList, u"40");
    return t;
}

Table endorseSetValues()
{
    Table t;
    SetAll(t, {LineWidth, LineWidthMax}, 150);
    SetAll(t, {CapBold, CapDhigh, CapDwide, CapDwideDhigh, CapUnderline, UnderlineMax}, 1);
    Set(t,
        {{LineSpacing, 12},
         {LineChars, 25},
         {DpiX, 80},
         {DpiY, 72},
         {BasePitchX, 160},
         {BasePitchY, 144},
         {LfDpi, 72},
         {LfMin, 0},
         {LfMax, 127},
         {Bitmap, 0x67B},
         {BmpDownloadX, 2040},
         {BmpDownloadY, 2040},
         {BmpDownloadXY, 0x8000},
         {BmpRasterX, 1024},
         {BmpRasterY, 4095},
         {GraphicsNVX, 2304},
         {GraphicsNVY, 8192},
         {DownloadMemorySize, 3072},
         {Head, 1},
         {Cutter, 0},
         {FunctionFlags, 0x30003}});
    SetAll(t, {BmpVariableX, BmpVariableY, RasterBandX, RasterBandY, GraphicsDownloadX, GraphicsDownloadY},
           0);
    SetAll(t, {BmpQualityDpiX, BmpSpeedDpiX, DBmpQualityDpiX, DBmpSpeedDpiX}, 80);
    SetAll(t, {BmpQualityDpiY, BmpSpeedDpiY, DBmpQualityDpiY, DBmpSpeedDpiY}, 72);
    SetText(t, RecLineCharsList, u"25,33");
    return t;
}

// The reverse side (and, with the differences below, the Y3k slip).
Table reverseTable(bool y3kSlip)
{
    Table t = normalSetValues();
    t.cells = normalCells();
    SetAll(t,
           {CapBitmap, CapEmptySensor, CapSlpFullslip, CapNearEndSensor, CapPresent, CapRotate180, CapColor,
            CurrentCartridge},
           1);
    SetAll(t,
           {Cap2Color, CapBarCode, CapItalic, CapLeft90, CapRecPapercut, CapRight90, CapRecStamp,
            CapCartridgeSensor, CapRecMarkFeed, CapPageMode, PageModeDescriptor, PageModePrintDirection,
            LetterQuality, SlpLinesNearEndToEnd, SlpPrintSide},
           0);
    SetAll(t, {Barcode, PageMax, Cutter, HeadToCutter, PageAreaX, PageAreaY, PageAreaSelectable}, 0);
    Set(t,
        {{ReverseFeedMax, 255},
         {BaseLine, 9},
         {Paper, 0x20},
         {CapSlpBothSidesPrint, y3kSlip ? 0 : 1},
         {Bitmap, y3kSlip ? 0x67B : 0x1},
         {StationSide, y3kSlip ? 1 : 2},
         {EndorsementSelectable, y3kSlip ? 0 : 1}});
    t.texts.push_back({RecBarCodeRotationList, u""});
    t.texts.push_back({RecBitmapRotationList, u"0,180"});
    t.texts.push_back({LengthStepList, kSlipLengthSteps});
    return t;
}

Table rowsOf(std::initializer_list<NumberRow> numbers)
{
    Table t;
    t.numbers = numbers;
    return t;
}

enum Rows {
    kY8kReceipt,
    kY8k4Receipt,
    kY8k5Receipt,
    kY3kReceipt,
    kBarcodeFew,
    kPaperWithFlags,
    kLongPage,
    kSlipFace,
    kMltSlip,
    kNormalSet,
    kEndorseSet,
    kReverse,
    kY3kSlip,
};

const Table& rows(Rows which)
{
    static const Table all[] = {
        receiptTable(kY8k),
        receiptTable(kY8k4),
        y8k5Receipt(),
        receiptTable(kY3k),
        rowsOf({{Barcode, 0x3}}),
        rowsOf({{Paper, 0x211}}),
        rowsOf({{PageMax, 1662}, {PageAreaY, 1662}}),
        slipFaceTable(),
        rowsOf({{CapSlpBothSidesPrint, 0}, {EndorsementSelectable, 0}}),
        normalSetValues(),
        endorseSetValues(),
        reverseTable(false),
        reverseTable(true),
    };
    return all[which];
}

}   // namespace

// ---- Receipts ----

LONG CPtrY8kStReceiptProperty::InitValues()
{
    ApplyTable(rows(kY8kReceipt));
    return 1;
}

LONG CPtrY8kStReceiptMltProperty::InitValues()
{
    const LONG result = CPtrY8kStReceiptProperty::InitValues();
    ApplyValues(rows(kBarcodeFew));
    return result;
}

LONG CPtrY8k2StReceiptProperty::InitValues()
{
    const LONG result = CPtrY8kStReceiptProperty::InitValues();
    ApplyValues(rows(kPaperWithFlags));
    return result;
}

LONG CPtrY8k2StReceiptMltProperty::InitValues()
{
    const LONG result = CPtrY8k2StReceiptProperty::InitValues();
    ApplyValues(rows(kBarcodeFew));
    return result;
}

LONG CPtrY8k3StReceiptProperty::InitValues()
{
    const LONG result = CPtrY8k2StReceiptProperty::InitValues();
    ApplyValues(rows(kLongPage));
    return result;
}

LONG CPtrY8k4StReceiptProperty::InitValues()
{
    ApplyTable(rows(kY8k4Receipt));
    return 1;
}

LONG CPtrY8k5StReceiptProperty::InitValues()
{
    ApplyTable(rows(kY8k5Receipt));
    return 1;
}

LONG CPtrY8k5StReceiptProperty::SetLineChars(LONG value, LONG* extended, LONG raw)
{
    return SetLineCharsByKind(value, extended, raw);
}

LONG CPtrY3kStReceiptProperty::InitValues()
{
    ApplyTable(rows(kY3kReceipt));
    return 1;
}

// ---- Slip faces ----

void CPtrSlipFaceStProperty::ApplySlipTable(LONG bothSides, LONG endorsement, LONG barcode, LONG bitmap,
                                            LONG graphicsNV)
{
    ApplyTable(rows(kSlipFace));
    AssignNumber(CapSlpBothSidesPrint, bothSides);
    AssignNumber(EndorsementSelectable, endorsement);
    AssignNumber(Barcode, barcode);
    AssignNumber(Bitmap, bitmap);
    AssignNumber(GraphicsNVX, graphicsNV ? 2304 : 0);
    AssignNumber(GraphicsNVY, graphicsNV ? 8192 : 0);
    m_familyValue = 0;
}

void CPtrSlipFaceStProperty::ApplyMltValues() { ApplyValues(rows(kMltSlip)); }

LONG CPtrSlipFaceStProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    if (m_form == Form::PageAreas || id != slipid::SlipEmphasis)
        return CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
    *value = 0;
    if (!raw) return 0;
    *value = m_familyValue;
    return 1;
}

LONG CPtrSlipFaceStProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                               LONG mapMode)
{
    if (m_form == Form::PageAreas)
        return CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
    if (extended) *extended = 0;
    if (id == slipid::SlipEmphasis) {
        if (!internal) return OPOS_E_ILLEGAL;
        m_familyValue = value;
        return OPOS_SUCCESS;
    }
    const LONG result = CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
    if (id == CapSlpFullslip) {
        UpdateSlpMaxLines();
        UpdateSidewaysMaxChars();
        for (LONG area : {PrintAreaX, PrintAreaY, PrintAreaWidth, PrintAreaHeight}) AssignNumber(area, 0);
        AssignNumber(PageAreaY, Number(CapSlpFullslip) == 1 ? Number(PageMax) : Number(ValidationPrintLen));
    }
    return result;
}

void CPtrSlipFaceStProperty::UpdateSidewaysMaxChars()
{
    if (m_form == Form::PageAreas) {
        CPtrStCommonProperty::UpdateSidewaysMaxChars();
        return;
    }
    if (Number(CapLeft90) == 0 && Number(CapRight90) == 0) {
        AssignNumber(SidewaysMaxChars, 0);
        return;
    }
    LONG rotate = 0, rotateIndex = 0;
    CPtrStCommonProperty::GetPropertyNumber(SlipRotateFont, &rotate, 1, 1);
    CPtrStCommonProperty::GetPropertyNumber(RotateFontIndex, &rotateIndex, 1, 1);
    const bool rotated = m_form == Form::RotatedFont && rotate == 1;
    const LONG position = rotated ? (rotateIndex == 1 ? 1 : 0) : Number(FontIndex);
    if (position < 0 || !Font(static_cast<size_t>(position))) return;
    FontCell cell{};
    Font(static_cast<size_t>(position))->GetMetrics(&cell, nullptr);
    const LONG head = Number(Head);
    if ((head == 1 || head == 2) && cell[kCharType] == 2 && !rotated) {
        for (size_t i = 0; i < FontCount(); ++i) {
            Font(i)->GetMetrics(&cell, nullptr);
            if (cell[kCharType] == 1) break;
        }
    }
    const LONG width = cell[kCellWidth];
    if (width == 0) return;
    const LONG m = cell[kCharType] == 2 ? 2 : 1;
    const LONG length = Number(CapSlpFullslip) == 1 ? Number(PageMax) : Number(ValidationPrintLen);
    AssignNumber(SidewaysMaxChars, static_cast<LONG>(static_cast<long long>(m) * length / width));
}

LONG CPtrSlipFaceStProperty::SelectPageArea(LONG index)
{
    if (Number(PageAreaSelectable) == 0 || (index != 0 && index != 1)) return OPOS_E_ILLEGAL;
    if (index == Number(PageAreaIndex)) return OPOS_SUCCESS;
    const Area& area = m_areas[index];
    AssignNumber(PageAreaX, area.width);
    AssignNumber(PageAreaY, area.height);
    AssignNumber(PageAreaIndex, index);
    AssignNumber(PageModeHorizontalPosition, 0);
    AssignNumber(PageModeVerticalPosition, 0);
    AssignNumber(PageModePrintDirection, 1);
    for (LONG a : {PrintAreaX, PrintAreaY, PrintAreaWidth, PrintAreaHeight}) AssignNumber(a, 0);
    return OPOS_SUCCESS;
}

LONG CPtrY8kStSlipProperty::InitValues()
{
    ApplySlipTable(1, 0, 0x3, 0x209, 0);
    return 1;
}

LONG CPtrY8kStSlipMltProperty::InitValues()
{
    const LONG result = CPtrY8kStSlipProperty::InitValues();
    ApplyMltValues();
    return result;
}

LONG CPtrY8k2StSlipProperty::InitValues()
{
    CPtrY8kStSlipProperty::InitValues();
    ApplySlipTable(1, 1, 0x3, 0x67B, 1);
    return 1;
}

LONG CPtrY8k2StSlipMltProperty::InitValues()
{
    const LONG result = CPtrY8k2StSlipProperty::InitValues();
    ApplyMltValues();
    return result;
}

LONG CPtrY8k3StSlipProperty::InitValues() { return CPtrY8k2StSlipProperty::InitValues(); }

LONG CPtrY8k3StSlipMltProperty::InitValues()
{
    const LONG result = CPtrY8k3StSlipProperty::InitValues();
    ApplyMltValues();
    return result;
}

LONG CPtrY8k4StSlipProperty::InitValues()
{
    ApplySlipTable(1, 1, 0x607, 0x67B, 1);
    return 1;
}

LONG CPtrY8k4MltStSlipProperty::InitValues()
{
    const LONG result = CPtrY8k4StSlipProperty::InitValues();
    ApplyMltValues();
    return result;
}

LONG CPtrY8k5StSlipProperty::InitValues()
{
    ApplySlipTable(1, 1, 0x607, 0x67B, 1);
    return 1;
}

LONG CPtrY8k5MltStSlipProperty::InitValues()
{
    const LONG result = CPtrY8k5StSlipProperty::InitValues();
    ApplyMltValues();
    return result;
}

// ---- Reverse sides and the Y3k slip ----

LONG CPtrY8kStSlipRevProperty::InitValues()
{
    ApplyTable(rows(kReverse));
    return 1;
}

LONG CPtrEndorseStProperty::SetNormalFonts()
{
    const std::vector<CellRow> cells = normalCells();
    ReplaceFonts(cells, cells.front());
    ApplyValues(rows(kNormalSet));
    return 1;
}

LONG CPtrEndorseStProperty::SetEndorseFonts()
{
    const std::vector<CellRow> cells = slipCells();
    ReplaceFonts(cells, cells.front());
    ApplyValues(rows(kEndorseSet));
    return 1;
}

LONG CPtrY8k4StSlipRevProperty::InitValues()
{
    ApplyTable(rows(kReverse));
    return 1;
}

LONG CPtrY8k5StSlipRevProperty::InitValues()
{
    ApplyTable(rows(kReverse));
    return 1;
}

LONG CPtrY3kStSlipProperty::InitValues()
{
    ApplyTable(rows(kY3kSlip));
    return 1;
}

}   // namespace posprinter

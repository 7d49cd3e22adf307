#include "posprinterlegacy/models/impact/common/N124ReceiptTable.h"

#include "posprinterlegacy/models/shared/FontRows.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinterlegacy {

using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

constexpr char16_t kLengthSteps[] =
    u"28,56,84,112,140,168,196,224,252,280,308,336,364,392,420,448,476,504,532,560,588,616,644,672,700,728,756,"
    u"784,812,840,868";

Table n124Receipt()
{
    Table t;
    t.cells = {FontRow({6, 9, 1, 0, 2, 2, 18, 9, 2, 0, 2, 2}), FontRow({10, 9, 2, 1, 2, 2, 18, 9, 2, 1, 2, 2})};
    t.numbers = {
        {stid::LetterQuality, 0}, {stid::SlpLinesNearEndToEnd, 0}, {stid::LineSpacing, 12}, {stid::LineWidth, 200},
        {stid::Cap2Color, 0}, {stid::CapBarCode, 0}, {stid::CapBitmap, 1}, {stid::CapBold, 1}, {stid::CapDhigh, 1},
        {stid::CapDwide, 1}, {stid::CapDwideDhigh, 1}, {stid::CapEmptySensor, 0}, {stid::CapSlpFullslip, 0},
        {stid::CapItalic, 0}, {stid::CapLeft90, 1}, {stid::CapNearEndSensor, 1}, {stid::CapPresent, 1},
        {stid::CapRight90, 1}, {stid::CapRotate180, 1}, {stid::CapUnderline, 1}, {stid::CapRecPapercut, 0},
        {stid::CapRecStamp, 0}, {stid::CapRecMarkFeed, 0}, {stid::CapSlpBothSidesPrint, 0}, {stid::SlpPrintSide, 0},
        {stid::CapCartridgeSensor, 0}, {stid::CapColor, 1}, {stid::CurrentCartridge, 1}, {stid::CapPageMode, 1},
        {stid::PageModeDescriptor, 5}, {stid::PageModeHorizontalPosition, 0}, {stid::PageModePrintDirection, 1},
        {stid::PageModeVerticalPosition, 0},
        {stid::DpiX, 80}, {stid::DpiY, 72}, {stid::BasePitchX, 160}, {stid::BasePitchY, 144},
        {stid::LineWidthMax, 200}, {stid::LfMin, 0}, {stid::LfMax, 127}, {stid::LfDpi, 72},
        {stid::UnderlineMax, 1}, {stid::ReverseFeedMax, 0}, {stid::ReverseVideo, 0}, {stid::Shade, 0},
        {stid::Barcode, 0}, {stid::PageMax, 704}, {stid::Bitmap, 9}, {stid::BmpDownloadX, 2040},
        {stid::BmpDownloadY, 2040}, {stid::BmpDownloadXY, 32768}, {stid::BmpRasterX, 0},
        {stid::BmpRasterY, 0}, {stid::BmpVariableX, 0}, {stid::BmpVariableY, 0}, {stid::RasterBandX, 0},
        {stid::RasterBandY, 0}, {stid::GraphicsDownloadX, 0}, {stid::GraphicsDownloadY, 0},
        {stid::GraphicsNVX, 0}, {stid::GraphicsNVY, 0}, {stid::BmpQualityDpiX, 80},
        {stid::BmpQualityDpiY, 72}, {stid::BmpSpeedDpiX, 80}, {stid::BmpSpeedDpiY, 72},
        {stid::DBmpQualityDpiX, 80}, {stid::DBmpQualityDpiY, 72}, {stid::DBmpSpeedDpiX, 80},
        {stid::DBmpSpeedDpiY, 72}, {stid::DownloadMemorySize, 512}, {stid::Head, 1}, {stid::Cutter, 0},
        {stid::HeadToCutter, 103}, {stid::StampToCutter, 0}, {stid::BaseLine, 9}, {stid::Paper, 16},
        {stid::ValidationPrintLen, 0}, {stid::Else, 0}, {stid::FunctionFlags, 3}, {stid::PageAreaX, 200},
        {stid::PageAreaY, 704}, {stid::PageAreaSelectable, 0}, {stid::FontSizeSelectable, 0},
        {stid::PaperLayoutSelectable, 0}, {stid::PeelerSelectable, 0}, {stid::AutoCutterSelectable, 0},
        {stid::FontIndex, 0}, {stid::StationSide, 1}, {stid::HalfLineHeight, 0}, {stid::PaperMode, 0},
        {stid::SpareValue4, 0}, {stid::SpareValue5, 0}, {stid::PrintAreaX, 0}, {stid::PrintAreaY, 0},
        {stid::PrintAreaWidth, 0}, {stid::PrintAreaHeight, 0}, {stid::PageAreaIndex, 0}, {stid::HriFont, 0},
    };
    t.texts = {{stid::RecLineCharsList, u"33,40"}, {stid::RecBarCodeRotationList, u""},
               {stid::RecBitmapRotationList, u"0,R90,L90,180"}, {stid::LengthStepList, kLengthSteps},
               {stid::FontSizeList, u""}, {stid::PaperLayoutList, u""}};
    return t;
}

}   // namespace

const CPtrTableStation::Table& N124ReceiptTable()
{
    static const CPtrTableStation::Table t = n124Receipt();
    return t;
}

}   // namespace posprinterlegacy

/*
 * Builds the station tables as plain data: one function fills in what the stations share, and the
 * receipt function takes a fresh table from it and lays its own cells, numbers and texts on top.
 * The tables are returned by value, so a caller can go on editing its own without touching
 * another's. The shared values have to be in place before the receipt's edits, since both name
 * some of the same ids.
 */
#include "posprinterlegacy/models/shared/Y4111Tables.h"

#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

using namespace printerkit::tables;
namespace stid = printerkit::stid;

// The index comes first in the arguments but fourth in each record, and the limit fills two
// neighbouring fields. Y4111Font(0, 12, 24, 1, 24, 24, 1, 8) gives {12, 24, 1, 0, 8, 8, -1, 0, 0}
// and {24, 24, 1, 0, 8, 8, -1, 0, 0}.
CellRow Y4111Font(LONG index, LONG width, LONG height, LONG type, LONG dualWidth, LONG dualHeight, LONG dualType,
                  LONG most)
{
    return {{width, height, type, index, most, most, -1, 0, 0},
            {dualWidth, dualHeight, dualType, index, most, most, -1, 0, 0}};
}

// A count of zero or less gives an empty string. The comma goes before each step but the first, so
// none trails.
std::u16string LengthSteps(int count, int step)
{
    std::u16string list;
    for (int k = 1; k <= count; ++k) {
        if (k > 1) list += u',';
        // The digits are plain ASCII, so each char widens to one char16_t without a conversion.
        const std::string n = std::to_string(k * step);
        list.append(n.begin(), n.end());
    }
    return list;
}

// What both QV-Y4111II stations share.
Table Y4111StationTable()
{
    Table t;
    t.numbers = {
        {stid::LetterQuality, 0}, {stid::SlpLinesNearEndToEnd, 0}, {stid::Cap2Color, 0}, {stid::CapBarCode, 1},
        {stid::CapBitmap, 1}, {stid::CapBold, 1}, {stid::CapDhigh, 1}, {stid::CapDwide, 1}, {stid::CapDwideDhigh, 1},
        {stid::CapEmptySensor, 1}, {stid::CapItalic, 0}, {stid::CapLeft90, 1}, {stid::CapNearEndSensor, 1},
        {stid::CapPresent, 1}, {stid::CapRight90, 1}, {stid::CapRotate180, 1}, {stid::CapUnderline, 1},
        {stid::CapRecStamp, 0}, {stid::CapRecMarkFeed, 0}, {stid::CapSlpBothSidesPrint, 0}, {stid::SlpPrintSide, 0},
        {stid::CapCartridgeSensor, 0}, {stid::CapColor, 1}, {stid::CurrentCartridge, 1}, {stid::CapPageMode, 1},
        {stid::PageModeHorizontalPosition, 0}, {stid::PageModePrintDirection, 1}, {stid::PageModeVerticalPosition, 0},
        {stid::LfMax, 127}, {stid::ReverseVideo, 0}, {stid::Shade, 0}, {stid::Barcode, 3}, {stid::BmpDownloadX, 2040},
        {stid::BmpVariableX, 0}, {stid::BmpVariableY, 0}, {stid::RasterBandX, 0}, {stid::RasterBandY, 0},
        {stid::GraphicsDownloadX, 0}, {stid::GraphicsDownloadY, 0}, {stid::GraphicsNVX, 0}, {stid::GraphicsNVY, 0},
        {stid::StampToCutter, 0}, {stid::ValidationPrintLen, 0}, {stid::PageAreaSelectable, 0},
        {stid::FontSizeSelectable, 0}, {stid::FontIndex, 0}, {stid::StationSide, 1},
        {stid::HalfLineHeight, 0},
        {stid::PaperMode, 0}, {stid::SpareValue4, 0}, {stid::SpareValue5, 0}, {stid::PrintAreaX, 0},
        {stid::PrintAreaY, 0}, {stid::PrintAreaWidth, 0}, {stid::PrintAreaHeight, 0},
        {stid::PageAreaIndex, 0}, {stid::HriFont, 0},
    };
    t.texts = {{stid::RecBitmapRotationList, kY4111Rotations}, {stid::FontSizeList, u""}};
    return t;
}

Table Y4111ReceiptTable()
{
    // ReverseVideo is 0 in the shared table and 1 in the edits below, so the shared table must
    // come first.
    Table t = Y4111StationTable();
    t.cells = {Y4111Font(0, 12, 24, 1, 24, 24, 1, 8), Y4111Font(1, 9, 17, 1, 24, 24, 1, 8)};
    SetAll(t, {stid::LineWidth, stid::LineWidthMax, stid::PageAreaX}, 512);
    SetAll(t, {stid::PageMax, stid::PageAreaY}, 831);
    SetAll(t, {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::LfDpi, stid::BmpQualityDpiX, stid::BmpQualityDpiY,
               stid::DBmpQualityDpiX, stid::DBmpQualityDpiY}, 180);
    SetAll(t, {stid::DBmpSpeedDpiX, stid::DBmpSpeedDpiY, stid::BmpSpeedDpiX}, 90);
    Set(t, {{stid::LineSpacing, 30}, {stid::CapSlpFullslip, 0}, {stid::CapRecPapercut, 1},
            {stid::PageModeDescriptor, 15}, {stid::BasePitchY, 360}, {stid::LfMin, -1}, {stid::UnderlineMax, 2},
            {stid::ReverseFeedMax, 0}, {stid::ReverseVideo, 1}, {stid::Bitmap, 651}, {stid::BmpDownloadY, 384},
            {stid::BmpDownloadXY, 0x18000}, {stid::BmpRasterX, 0x7FFF8}, {stid::BmpRasterY, 2303},
            {stid::BmpSpeedDpiY, 60}, {stid::DownloadMemorySize, 0x3000}, {stid::Head, 3}, {stid::Cutter, 34},
            {stid::HeadToCutter, 145}, {stid::BaseLine, 21}, {stid::Paper, 16}, {stid::Else, 0},
            {stid::FunctionFlags, 3}, {stid::PaperLayoutSelectable, 0},
            {stid::PeelerSelectable, 0},
            {stid::AutoCutterSelectable, 0}});
    // Follows from LineWidth and the two font widths: 512 / 12 gives 42 whole characters and 512 /
    // 9 gives 56. Change them together.
    SetText(t, stid::RecLineCharsList, u"42,56");
    SetText(t, stid::RecBarCodeRotationList, kY4111Rotations);
    // Runs "80,160,240" and so on up to 31 * 80 = 2480.
    SetText(t, stid::LengthStepList, LengthSteps(31, 80));
    SetText(t, stid::PaperLayoutList, u"");
    return t;
}

}   // namespace posprinterlegacy

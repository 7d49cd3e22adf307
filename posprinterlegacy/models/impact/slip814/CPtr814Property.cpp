/*
 * Fills the slip printers' property stores from constant tables. The model step writes the
 * device's values; the SA store runs that step first and then replaces the character sets and the
 * international list. The slip station draws its values from one table, built at the first request
 * and shared by every slip station after that. Numbers written to the slip go on to the common
 * station, except the two page-mode positions, which are settled here.
 */
#include "posprinterlegacy/models/impact/slip814/CPtr814Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/shared/FontRows.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <memory>

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace plat::opos;
using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

// kDevice is passed as the station for values that belong to the device as a whole.
enum : LONG { kSlip = 1, kDevice = -1 };

// 437 is the character set at the start and 998 the capability; both appear in the list in front
// of them.
constexpr CPtrTableModelProperty::ModelValues k814Values = {
    u"437,850,858,998", 437, 998, 0, {1, 2, 1, 1, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0}, u"0,1,2,3,4,5,6,7,8,9,10"};

constexpr char16_t kSaCharacterSets[] = u"120,121,126,437,998";
constexpr char16_t kAllRotations[] = u"0,R90,L90,180";
constexpr char16_t kLengthSteps[] =
    u"40,80,120,160,200,240,280,320,360,400,440,480,520,560,600,640,680,720,760,800,840,880,920,960,1000,1040,"
    u"1080,1120,1160,1200,1240";

// The widths hang together: 210 dots over the first cell's 6 give 35 characters, and the 42 of the
// second font leave 5 dots each. A new line width therefore also touches LineWidthMax, PageAreaX
// and the "35,42" list.
Table slipTable()
{
    Table t;
    t.cells = {FontRow({6, 7, 1, 0, 2, 2, 0, 0, 1, 0, 0, 0}), FontRow({10, 7, 2, 1, 2, 2, 0, 0, 1, 1, 0, 0})};
    t.numbers = {
        {stid::LetterQuality, 0}, {stid::SlpLinesNearEndToEnd, 0}, {stid::LineSpacing, 10}, {stid::LineWidth, 210},
        {stid::Cap2Color, 0}, {stid::CapBarCode, 0}, {stid::CapBitmap, 1}, {stid::CapBold, 0}, {stid::CapDhigh, 1},
        {stid::CapDwide, 1}, {stid::CapDwideDhigh, 1}, {stid::CapEmptySensor, 1}, {stid::CapSlpFullslip, 1},
        {stid::CapItalic, 0}, {stid::CapLeft90, 1}, {stid::CapNearEndSensor, 0}, {stid::CapPresent, 1},
        {stid::CapRight90, 1}, {stid::CapRotate180, 1}, {stid::CapUnderline, 1}, {stid::CapRecPapercut, 0},
        {stid::CapRecStamp, 0}, {stid::CapRecMarkFeed, 0}, {stid::CapSlpBothSidesPrint, 0}, {stid::SlpPrintSide, 0},
        {stid::CapCartridgeSensor, 0}, {stid::CapColor, 1}, {stid::CurrentCartridge, 1}, {stid::CapPageMode, 1},
        {stid::PageModeDescriptor, 5}, {stid::PageModeHorizontalPosition, 0}, {stid::PageModePrintDirection, 1},
        {stid::PageModeVerticalPosition, 0}, {stid::DpiX, 80}, {stid::DpiY, 60}, {stid::BasePitchX, 80},
        {stid::BasePitchY, 60}, {stid::LineWidthMax, 210}, {stid::LfMin, 7}, {stid::LfMax, 255}, {stid::LfDpi, 60},
        {stid::UnderlineMax, 1}, {stid::ReverseFeedMax, 255}, {stid::ReverseVideo, 0}, {stid::Shade, 0},
        {stid::Barcode, 0}, {stid::PageMax, 480}, {stid::Bitmap, 1}, {stid::BmpQualityDpiX, 80},
        {stid::BmpQualityDpiY, 60}, {stid::BmpSpeedDpiX, 80}, {stid::BmpSpeedDpiY, 60}, {stid::DBmpQualityDpiX, 80},
        {stid::DBmpQualityDpiY, 60}, {stid::DBmpSpeedDpiX, 80}, {stid::DBmpSpeedDpiY, 60},
        {stid::DownloadMemorySize, 0}, {stid::Head, 2}, {stid::Cutter, 0}, {stid::HeadToCutter, 0},
        {stid::StampToCutter, 0},
        {stid::BaseLine, 7}, {stid::Paper, 32}, {stid::ValidationPrintLen, 0}, {stid::Else, 127},
        {stid::FunctionFlags, 0x10000}, {stid::PageAreaX, 210},
        {stid::PageAreaY, 480}, {stid::PageAreaSelectable, 0}, {stid::FontIndex, 0}, {stid::StationSide, 1},
        {stid::HalfLineHeight, 0},
        {stid::PaperMode, 0}, {stid::SpareValue4, 0}, {stid::SpareValue5, 0}, {stid::PrintAreaX, 0},
        {stid::PrintAreaY, 0}, {stid::PrintAreaWidth, 0}, {stid::PrintAreaHeight, 0},
        {stid::PageAreaIndex, 0}, {stid::HriFont, 0},
    };
    // Both ends are included, and the loop counts on the ids between them being consecutive
    // station ids.
    for (LONG id = stid::BmpDownloadX; id <= stid::GraphicsNVY; ++id) t.numbers.push_back({id, 0});
    // The ids say Rec, but in this table they hold the slip's own lists.
    t.texts = {{stid::RecLineCharsList, u"35,42"}, {stid::RecBarCodeRotationList, u""},
               {stid::RecBitmapRotationList, kAllRotations}, {stid::LengthStepList, kLengthSteps}};
    return t;
}

}   // namespace

// ---- the slip

const CPtrTableStation::Table& CPtr814StSlipProperty::Values() const
{
    // Built once, also when several threads ask first; the reference stays good until the program
    // ends.
    static const Table table = slipTable();
    return table;
}

// For the two positions the internal flag and the map mode play no part, so an internal write of
// -1 is refused like an application's.
LONG CPtr814StSlipProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode)
{
    if (id == stid::PageModeHorizontalPosition || id == stid::PageModeVerticalPosition) {
        if (value < 0) {
            *extended = OPOS_EX_OUT_OF_RANGE;
            return OPOS_E_ILLEGAL;
        }
        *extended = 0;
        // The given value is dropped: 100 returns success and the property then reads 0.
        AssignNumber(id, 0);
        return OPOS_SUCCESS;
    }
    return CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
}

// ---- the model

std::unique_ptr<CPtrTableStation> CPtr814Property::MakeModelStation(LONG index)
{
    // Null leaves the receipt and the journal to the common stations.
    if (index == kSlip) return std::make_unique<CPtr814StSlipProperty>(index);
    return nullptr;
}

void CPtr814Property::SetModelValues()
{
    SetModelTable(k814Values);
    SetPropertyNumber(PIDXPtr_CapCoverSensor, 0, kDevice, 1);
}

void CPtr814SAProperty::SetModelValues()
{
    // Has to run first, since it writes the list and default that the next two lines replace.
    CPtr814Property::SetModelValues();
    // 437 is in this list too, so the default stays a valid choice.
    SetCharacterSets(kSaCharacterSets, 437);
    SetPropertyString(pid::InternationalList, u"0", kDevice, 1);
}

}   // namespace posprinterlegacy

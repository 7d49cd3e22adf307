/*
 * Holds the starting values of the receipt, the slip and the printer as a whole, and keeps
 * dependent values in step when a page area or the slip's form kind changes. The slip's table is a
 * copy of the receipt's with edits, and each station is constructed from its shared table. The M
 * store first takes the common model values and then lays its own over them.
 */
#include "posprinterlegacy/models/impact/n219/CPtrN219Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/shared/FontRows.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <memory>

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace plat::opos;
using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

// kDevice addresses the values of the printer as a whole instead of one station's.
enum : LONG { kReceipt = 0, kSlip = 1, kDevice = -1 };

constexpr CPtrTableModelProperty::ModelValues kN219Values = {
    u"255,437,850,852,858,860,863,865,866,998,999,1252", 437, 998, 0,
    {2, 37, 0x1101, 3, 1, 1, 1, 1, 1, 0x60000, 10, 0, 1, 0, 0, 1}, u"0,1,2,3,4,5,6,7,8,9,10,11,12,13"};
// The M names' changes.
constexpr printerkit::PropertyValue kMltValues[] = {{pid::MultiByteCommands, 3}, {pid::NvGraphics, 0x40000},
                                                    {pid::MultilingualFont, 1}};

// The same list as in kN219Values with 932 added; SetModelValues hands both the list and 932 to
// SetCharacterSets, so they must agree.
constexpr char16_t kMltCharacterSets[] = u"255,437,850,852,858,860,863,865,866,932,998,999,1252";
constexpr char16_t kAllRotations[] = u"0,R90,L90,180";
// Multiples of 28, from 28 to 31 x 28 = 868.
constexpr char16_t kLengthSteps[] =
    u"28,56,84,112,140,168,196,224,252,280,308,336,364,392,420,448,476,504,532,560,588,616,644,672,700,728,756,784,"
    u"812,840,868";

// Each index's page area (width, length) of a station.
struct PageArea {
    LONG width, length;
};
// Row 0 must equal the table's starting PageAreaX and PageAreaY (225 and 704; 270 and 704 on the
// slip). PageAreaIndex starts at 0, so selecting area 0 on a new station writes nothing. Row 1
// halves the length to 352.
constexpr PageArea kReceiptAreas[] = {{225, 704}, {225, 352}};
constexpr PageArea kSlipAreas[] = {{270, 704}, {270, 352}};

// Also the base of the slip's table: a value changed here reaches the slip too, unless slipTable
// sets or drops it.
Table receiptTable()
{
    Table t;
    t.cells = {FontRow({6, 9, 1, 0, 2, 2, 18, 16, 2, 0, 2, 2}), FontRow({9, 9, 2, 1, 2, 2, 18, 16, 2, 1, 2, 2})};
    t.numbers = {
        {stid::LetterQuality, 0}, {stid::SlpLinesNearEndToEnd, 0}, {stid::LineSpacing, 12}, {stid::LineWidth, 225},
        {stid::LineWidthMax, 225}, {stid::Cap2Color, 0}, {stid::CapBarCode, 1}, {stid::CapBitmap, 1},
        {stid::CapBold, 1}, {stid::CapDhigh, 1}, {stid::CapDwide, 1}, {stid::CapDwideDhigh, 1},
        {stid::CapEmptySensor, 1}, {stid::CapSlpFullslip, 0}, {stid::CapItalic, 0}, {stid::CapLeft90, 1},
        {stid::CapNearEndSensor, 1}, {stid::CapPresent, 1}, {stid::CapRight90, 1}, {stid::CapRotate180, 1},
        {stid::CapUnderline, 1}, {stid::CapRecPapercut, 1}, {stid::CapRecStamp, 0}, {stid::CapRecMarkFeed, 0},
        {stid::CapSlpBothSidesPrint, 0}, {stid::SlpPrintSide, 0}, {stid::CapCartridgeSensor, 0}, {stid::CapColor, 1},
        {stid::CurrentCartridge, 1}, {stid::CapPageMode, 1}, {stid::PageModeDescriptor, 5},
        {stid::PageModePrintDirection, 1}, {stid::PageModeHorizontalPosition, 0}, {stid::PageModeVerticalPosition, 0},
        {stid::DpiX, 80}, {stid::DpiY, 72}, {stid::BasePitchX, 160}, {stid::BasePitchY, 144}, {stid::LfMin, 0},
        {stid::LfMax, 127}, {stid::LfDpi, 72}, {stid::UnderlineMax, 1}, {stid::ReverseFeedMax, 0},
        {stid::ReverseVideo, 0}, {stid::Shade, 0}, {stid::Barcode, 3}, {stid::PageMax, 704}, {stid::Bitmap, 521},
        {stid::BmpDownloadX, 2040}, {stid::BmpDownloadY, 2040}, {stid::BmpDownloadXY, 0x8000},
        {stid::BmpRasterX, 1024}, {stid::BmpRasterY, 4095}, {stid::BmpQualityDpiX, 80}, {stid::BmpQualityDpiY, 72},
        {stid::BmpSpeedDpiX, 80}, {stid::BmpSpeedDpiY, 72}, {stid::DBmpQualityDpiX, 80}, {stid::DBmpQualityDpiY, 72},
        {stid::DBmpSpeedDpiX, 80}, {stid::DBmpSpeedDpiY, 72}, {stid::DownloadMemorySize, 512}, {stid::Head, 1},
        {stid::Cutter, 34}, {stid::HeadToCutter, 138}, {stid::StampToCutter, 0}, {stid::BaseLine, 9},
        {stid::Paper, 16}, {stid::ValidationPrintLen, 0},
        {stid::Else, 0}, {stid::FunctionFlags, 3}, {stid::PageAreaX, 225}, {stid::PageAreaY, 704},
        {stid::PageAreaSelectable, 1}, {stid::FontSizeSelectable, 0},
        {stid::PaperLayoutSelectable, 0}, {stid::PeelerSelectable, 0}, {stid::AutoCutterSelectable, 1},
        {stid::FontIndex, 0}, {stid::StationSide, 1}, {stid::HalfLineHeight, 0},
        {stid::PaperMode, 0}, {stid::SpareValue4, 0}, {stid::SpareValue5, 0}, {stid::PrintAreaX, 0},
        {stid::PrintAreaY, 0}, {stid::PrintAreaWidth, 0}, {stid::PrintAreaHeight, 0},
        {stid::PageAreaIndex, 0}, {stid::HriFont, 0},
    };
    // Clears a whole range of ids, both ends included, and so relies on their numeric order: an id
    // placed between these two would get 0 as well.
    for (LONG id = stid::BmpVariableX; id <= stid::GraphicsNVY; ++id) Set(t, {{id, 0}});
    t.texts = {{stid::RecLineCharsList, u"37,50"}, {stid::RecBarCodeRotationList, u"0,180"},
               {stid::RecBitmapRotationList, kAllRotations}, {stid::LengthStepList, kLengthSteps}};
    // Record 0 repeats the starting LineWidth and RecLineCharsList, so the two places must be
    // changed together. Record 1 narrows the line from 225 to 200. The first count of each list
    // fits the first font row's 6: 225 / 6 gives 37 and 200 / 6 gives 33.
    t.papers = {{0, 82.5, 225, u"37,50"}, {1, 76.0, 200, u"33,40"}};
    return t;
}

Table slipTable()
{
    Table t = receiptTable();
    // The three widths move together; one left at the receipt's 225 would disagree with record 0
    // below, which is 270 wide.
    SetAll(t, {stid::LineWidth, stid::LineWidthMax, stid::PageAreaX}, 270);
    Set(t, {{stid::CapSlpFullslip, 1}, {stid::CapRecPapercut, 0}, {stid::ReverseFeedMax, 255}, {stid::Bitmap, 513},
            {stid::DownloadMemorySize, 0}, {stid::Cutter, 0}, {stid::HeadToCutter, 0}, {stid::Paper, 96},
            {stid::ValidationPrintLen, 93},
            {stid::FunctionFlags, 0x30003},
            {stid::EndorsementSelectable, 0}});
    // Removed, not set to 0: the slip's table has no entry for these three, while the receipt's
    // has.
    Drop(t, {stid::PaperLayoutSelectable, stid::PeelerSelectable, stid::AutoCutterSelectable});
    SetText(t, stid::RecLineCharsList, u"45,60");
    // Both records have the same 148.0 and differ in width and characters: 270 / 6 gives 45, 200 /
    // 6 gives 33.
    t.papers = {{0, 148.0, 270, u"45,60"}, {1, 148.0, 200, u"33,40"}};
    return t;
}

const Table& receipt()
{
    // Built at the first call, once even if several threads arrive together, and kept until the
    // program ends, so the reference given to each station's constructor stays valid.
    static const Table t = receiptTable();
    return t;
}
const Table& slip()
{
    static const Table t = slipTable();
    return t;
}

}   // namespace

// ---- the stations

LONG CPtrN219Station::SelectPageArea(LONG index)
{
    // The range test also guards the two-row arrays indexed below.
    if (Number(stid::PageAreaSelectable) == 0 || index < 0 || index > 1) return OPOS_E_ILLEGAL;
    // Choosing the present area again leaves the page positions, direction and print area as the
    // application set them.
    if (index == Number(stid::PageAreaIndex)) return OPOS_SUCCESS;
    // Index 1 on the slip gives 270 x 352, on the receipt 225 x 352. TakePageArea lets each
    // station decide which of the two numbers it stores.
    const PageArea& area = (StationCode() == kSlip ? kSlipAreas : kReceiptAreas)[index];
    TakePageArea(area.width, area.length);
    AssignNumber(stid::PageAreaIndex, index);
    // Positions and print area were measured in the old page area and could lie outside a shorter
    // one: a vertical position of 500 fits in 704 but not in 352.
    AssignNumber(stid::PageModeHorizontalPosition, 0);
    AssignNumber(stid::PageModeVerticalPosition, 0);
    AssignNumber(stid::PageModePrintDirection, 1);
    for (LONG id : {stid::PrintAreaX, stid::PrintAreaY, stid::PrintAreaWidth, stid::PrintAreaHeight}) AssignNumber(id, 0);
    return OPOS_SUCCESS;
}

CPtrN219StReceiptProperty::CPtrN219StReceiptProperty(LONG station) : CPtrN219Station(station, receipt()) {}
// The width is dropped because both receipt areas are 225 wide; PageAreaX keeps its value.
void CPtrN219StReceiptProperty::TakePageArea(LONG, LONG length) { AssignNumber(stid::PageAreaY, length); }

CPtrN219StSlipProperty::CPtrN219StSlipProperty(LONG station) : CPtrN219Station(station, slip()) {}
void CPtrN219StSlipProperty::TakePageArea(LONG width, LONG length)
{
    AssignNumber(stid::PageAreaX, width);
    AssignNumber(stid::PageAreaY, length);
}

LONG CPtrN219StSlipProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode)
{
    // The base store takes the value first, so a refused write returns here with the page values
    // untouched. Ids other than CapSlpFullslip need nothing more.
    const LONG rc = CPtrN219Station::SetPropertyNumber(id, value, extended, internal, mapMode);
    if (id != stid::CapSlpFullslip || rc != OPOS_SUCCESS) return rc;
    // Runs for each successful write, even of the value already held, so the print area is cleared
    // then too. CPtrN219Ctl::BeforeSlipInsertion reads the same capability to decide whether paper
    // must be released.
    UpdateDerivedValues();
    for (LONG area : {stid::PrintAreaX, stid::PrintAreaY, stid::PrintAreaWidth, stid::PrintAreaHeight})
        AssignNumber(area, 0);
    // Written after the derived values, so this length is the one that stays. The capability is
    // read back from the store: 1 gives the PageMax of 704, 0 gives the ValidationPrintLen of 93.
    AssignNumber(stid::PageAreaY,
                 Number(stid::CapSlpFullslip) != 0 ? Number(stid::PageMax) : Number(stid::ValidationPrintLen));
    return rc;
}

// ---- the model

std::unique_ptr<CPtrTableStation> CPtrN219Property::MakeModelStation(LONG index)
{
    // Null means that this family has no station of its own for the index.
    switch (index) {
    case kReceipt: return std::make_unique<CPtrN219StReceiptProperty>(index);
    case kSlip: return std::make_unique<CPtrN219StSlipProperty>(index);
    default: return nullptr;
    }
}

void CPtrN219Property::SetModelValues() { SetModelTable(kN219Values); }

void CPtrN219MltProperty::SetModelValues()
{
    // Must come first: it writes the common model values, which would otherwise replace the M
    // changes made below.
    CPtrN219Property::SetModelValues();
    printerkit::SetPropertyValues(*this, kMltValues, kDevice);
    SetCharacterSets(kMltCharacterSets, 932);
    SetPropertyNumber(PIDXPtr_CapCharacterSet, 11, kDevice, 1);
    SetPropertyString(pid::MultilingualFontItems, u"CHINA GB2312,TAIWAN BIG-5", kDevice, 1);
}

}   // namespace posprinterlegacy

/*
 * Builds the value tables of the three stations and loads the printer-wide values into the common
 * table-driven store. The slip and the journal each start from the finished receipt table, so a
 * change to the receipt reaches both unless they override it. The SA store loads the same
 * printer-wide values and then replaces its character sets and international list.
 */
#include "posprinterlegacy/models/impact/n184/CPtrN184Property.h"

#include "posprinterlegacy/models/impact/common/N124ReceiptTable.h"
#include "posprinterlegacy/models/shared/FontRows.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

// The QV-N184's printer-wide values: CharacterSet 437, CapCharacterSet 998, the journal
// concurrent with the receipt; 0x10000 to 0x1000F (model 9, firmware level 8).
constexpr CPtrTableModelProperty::ModelValues kN184Values = {
    u"255,437,850,858,860,863,865,998", 437, 998, 1, {1, 9, 1, 1, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 0},
    u"0,1,2,3,4,5,6,7,8,9,10"};
constexpr char16_t kSACharacterSets[] = u"120,121,123,126,437,998";

// The receipt: the QV-N124 receipt's table at 75 dpi across, 180 dots, with a cutter and
// validation values, no sideways print and no page mode.
Table n184Receipt()
{
    Table t = N124ReceiptTable();
    t.cells = {FontRow({12, 9, 2, 0, 2, 2, 18, 9, 2, 0, 2, 2}), FontRow({9, 9, 2, 1, 2, 2, 18, 9, 2, 1, 2, 2})};
    SetAll(t, {stid::LineWidth, stid::LineWidthMax}, 180);
    SetAll(t, {stid::CapLeft90, stid::CapRight90, stid::CapPageMode, stid::PageModeDescriptor,
               stid::PageModePrintDirection, stid::PageMax, stid::BaseLine, stid::PageAreaX, stid::PageAreaY},
           0);
    SetAll(t, {stid::DpiX, stid::BmpQualityDpiX, stid::BmpSpeedDpiX, stid::DBmpQualityDpiX, stid::DBmpSpeedDpiX}, 75);
    SetAll(t, {stid::BmpDownloadXY, stid::DownloadMemorySize}, 9920);
    // withoutCutter clears the papercut and cutter entries again, but CapEmptySensor, BasePitchX,
    // ReverseFeedMax and FunctionFlags carry over to the slip and the journal.
    Set(t,
        {{stid::CapEmptySensor, 1}, {stid::CapRecPapercut, 1}, {stid::BasePitchX, 150},
         {stid::ReverseFeedMax, 255}, {stid::Cutter, 97},
            {stid::HeadToCutter, 123}, {stid::StampToCutter, 143}, {stid::FunctionFlags, 2}});
    // The list agrees with the font cells at a base pitch of 150, twice the 75 dpi: 180 dots make
    // 360 units, and 360 / 12 = 30, 360 / 9 = 40. A new line width or cell width needs a new list.
    SetText(t, stid::RecLineCharsList, u"30,40");
    SetText(t, stid::RecBitmapRotationList, u"0,180");
    SetText(t, stid::LengthStepList, u"");
    return t;
}

// What the slip and the journal leave out of the receipt's: the cutter and the validation values.
void withoutCutter(Table& t)
{
    SetAll(t, {stid::CapRecPapercut, stid::DownloadMemorySize, stid::Cutter, stid::HeadToCutter, stid::StampToCutter},
              0);
    Drop(t, {stid::PaperLayoutSelectable, stid::PeelerSelectable, stid::AutoCutterSelectable});
}

Table n184Slip()
{
    Table t = n184Receipt();
    withoutCutter(t);
    SetAll(t, {stid::LineWidth, stid::LineWidthMax}, 400);
    // Bitmap 1 replaces the receipt's 9 and so drops bit 0x08, without which the command builder
    // gives no downloaded-image command for the slip.
    Set(t,
        {{stid::CapSlpFullslip, 1}, {stid::Bitmap, 1}, {stid::Paper, 32}, {stid::EndorsementSelectable, 0}});
    Drop(t, {stid::RasterBandX, stid::RasterBandY, stid::GraphicsDownloadX, stid::GraphicsDownloadY,
             stid::GraphicsNVX, stid::GraphicsNVY});
    // 400 dots make 800 units; 800 / 12 and 800 / 9, rounded down, give 66 and 88.
    SetText(t, stid::RecLineCharsList, u"66,88");
    return t;
}

// The journal: no pictures, no half turn.
Table n184Journal()
{
    Table t = n184Receipt();
    withoutCutter(t);
    // Width and line characters stay the receipt's, 180 dots and 30 or 40. Bitmap 0 also makes the
    // builder's downloaded-image command empty here.
    SetAll(t, {stid::CapBitmap, stid::CapRotate180, stid::Bitmap, stid::BmpDownloadX, stid::BmpDownloadY,
               stid::BmpDownloadXY, stid::BmpQualityDpiX, stid::BmpQualityDpiY, stid::BmpSpeedDpiX,
               stid::BmpSpeedDpiY, stid::DBmpQualityDpiX, stid::DBmpQualityDpiY, stid::DBmpSpeedDpiX,
               stid::DBmpSpeedDpiY},
           0);
    Drop(t, {stid::FontSizeSelectable});
    SetText(t, stid::RecBitmapRotationList, u"");
    return t;
}

}   // namespace

const CPtrTableStation::Table& CPtrN184StReceiptProperty::Values() const
{
    // Built on the first call and then shared by all receipt objects, so the returned reference
    // stays valid after the station is gone.
    static const Table t = n184Receipt();
    return t;
}
const CPtrTableStation::Table& CPtrN184StSlipProperty::Values() const
{
    static const Table t = n184Slip();
    return t;
}
const CPtrTableStation::Table& CPtrN184StJournalProperty::Values() const
{
    static const Table t = n184Journal();
    return t;
}

std::unique_ptr<CPtrTableStation> CPtrN184Property::MakeModelStation(LONG index)
{
    // The indexes must agree with the station numbers the three constructors pass to their base;
    // any other index gives null.
    switch (index) {
    case 0: return std::make_unique<CPtrN184StReceiptProperty>();
    case 1: return std::make_unique<CPtrN184StSlipProperty>();
    case 2: return std::make_unique<CPtrN184StJournalProperty>();
    }
    return nullptr;
}

void CPtrN184Property::SetModelValues() { SetModelTable(kN184Values); }

void CPtrN184SAProperty::SetModelValues()
{
    // Has to run first, since the table would otherwise overwrite the two settings below.
    CPtrN184Property::SetModelValues();
    SetCharacterSets(kSACharacterSets, 437);
    SetPropertyString(pid::InternationalList, u"0", -1, 1);
}

}   // namespace posprinterlegacy

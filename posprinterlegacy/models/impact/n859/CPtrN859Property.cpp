/*
 * Holds the ZJ-N859's fixed values and gives them to the property store. The journal's table is
 * the base: the receipt and the slip each start from a copy and change only what differs.
 * MakeModelStation picks a station class by index, and its constructor passes on the matching
 * table, while SetModelValues writes the values that belong to the whole device.
 */
#include "posprinterlegacy/models/impact/n859/CPtrN859Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/shared/FontRows.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <memory>

namespace posprinterlegacy {

using namespace plat::opos;

namespace pid = printerkit::pid;

using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

// The station numbers also index the array in table(); kDevice marks values that belong to no
// station.
enum : LONG { kReceipt = 0, kSlip = 1, kJournal = 2, kDevice = -1 };

constexpr CPtrTableModelProperty::ModelValues kN859Values = {
    u"437,850,852,857,858,860,863,865,866,932,998,999,1252", 932, 11, 1,
    {2, 44, 0, 1, 0, 0, 3, 0, 0, 0, 3, 0, 1, 1, 0, 0}, u"0,1,2,3,4,5,6,7,8,9,10,11,12,13"};

// The journal, from which the receipt and the slip are written.
Table journalTable()
{
    Table t;
    t.cells = {FontRow({9, 9, 2, 0, 2, 1, 18, 9, 2, 0, 1, 1}), FontRow({0, 0, 2, 1, 0, 0, 0, 0, 2, 1, 0, 0})};
    // A value changed here also changes on the receipt and the slip, unless their own tables set
    // it again. The width of 108 over the 24 characters listed below gives 4.5 per character.
    t.numbers = {
        {stid::LetterQuality, 0}, {stid::SlpLinesNearEndToEnd, 0}, {stid::LineSpacing, 12}, {stid::LineWidth, 108},
        {stid::LineWidthMax, 108}, {stid::CapDwide, 1}, {stid::CapPresent, 1}, {stid::CapUnderline, 1},
        {stid::Cap2Color, 0}, {stid::CapBarCode, 0}, {stid::CapBitmap, 0}, {stid::CapBold, 0}, {stid::CapDhigh, 0},
        {stid::CapDwideDhigh, 0}, {stid::CapEmptySensor, 0}, {stid::CapNearEndSensor, 0}, {stid::CapSlpFullslip, 0},
        {stid::CapItalic, 0}, {stid::CapLeft90, 0}, {stid::CapRight90, 0}, {stid::CapRotate180, 0},
        {stid::CapRecPapercut, 0}, {stid::CapRecStamp, 0}, {stid::CapRecMarkFeed, 0}, {stid::CapSlpBothSidesPrint, 0},
        {stid::SlpPrintSide, 0}, {stid::CapCartridgeSensor, 0}, {stid::CapColor, 1}, {stid::CurrentCartridge, 1},
        {stid::CapPageMode, 0}, {stid::PageModeDescriptor, 0}, {stid::PageModeHorizontalPosition, 0},
        {stid::PageModePrintDirection, 0}, {stid::PageModeVerticalPosition, 0}, {stid::DpiX, 75}, {stid::DpiY, 72},
        {stid::BasePitchX, 150}, {stid::BasePitchY, 144}, {stid::LfMin, 12}, {stid::LfMax, 12}, {stid::LfDpi, 72},
        {stid::UnderlineMax, 1}, {stid::Head, 1}, {stid::Cutter, 0}, {stid::HeadToCutter, 0},
        {stid::StampToCutter, 0},
        {stid::BaseLine, 0}, {stid::Paper, 16}, {stid::ValidationPrintLen, 0}, {stid::Else, 0},
        {stid::FunctionFlags, 0}, {stid::PageAreaX, 0},
        {stid::PageAreaY, 0}, {stid::PageAreaSelectable, 0}, {stid::FontIndex, 0}, {stid::StationSide, 1},
        {stid::HalfLineHeight, 0}, {stid::PaperMode, 0},
        {stid::SpareValue4, 0}, {stid::SpareValue5, 0}, {stid::PrintAreaX, 0}, {stid::PrintAreaY, 0},
        {stid::PrintAreaWidth, 0}, {stid::PrintAreaHeight, 0}, {stid::PageAreaIndex, 0},
        {stid::HriFont, 0},
    };
    // Zeroes the whole id range, both ends included, so it relies on the ids' numeric order: an id
    // added between the two is zeroed as well. It runs after the list above and would overwrite an
    // entry of that range placed there.
    for (LONG id = stid::ReverseFeedMax; id <= stid::DownloadMemorySize; ++id) Set(t, {{id, 0}});
    t.texts = {{stid::RecLineCharsList, u"24"}, {stid::RecBarCodeRotationList, u""}, {stid::RecBitmapRotationList, u""},
               {stid::LengthStepList, u""}};
    return t;
}

Table receiptTable()
{
    Table t = journalTable();
    // Applied after the copy, so these values replace the journal's zeros, as with CapRecPapercut,
    // which goes from 0 to 1.
    Set(t, {{stid::CapRecPapercut, 1}, {stid::CapRecStamp, 1}, {stid::Cutter, 98}, {stid::HeadToCutter, 104},
            {stid::StampToCutter, 95}, {stid::FontSizeSelectable, 0}, {stid::PaperLayoutSelectable, 0},
            {stid::PeelerSelectable, 0}, {stid::EndorsementSelectable, 0}, {stid::AutoCutterSelectable, 1}});
    return t;
}

Table slipTable()
{
    Table t = journalTable();
    // Replaces the first font row only; it differs from the journal's in the eleventh value, 2
    // instead of 1. The second row stays the journal's.
    t.cells[0] = FontRow({9, 9, 2, 0, 2, 1, 18, 9, 2, 0, 2, 1});
    // Both widths change together, so the line width starts at its maximum. At 4.5 per character
    // the 55 characters below need 247.5 of the 248.
    SetAll(t, {stid::LineWidth, stid::LineWidthMax}, 248);
    Set(t,
        {{stid::Paper, 128}, {stid::ValidationPrintLen, 9}, {stid::FontSizeSelectable, 0},
         {stid::PaperLayoutSelectable, 0}, {stid::PeelerSelectable, 0}, {stid::EndorsementSelectable, 0}});
    SetText(t, stid::RecLineCharsList, u"55");
    return t;
}

const Table& table(LONG station)
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The order has to follow the station numbers 0, 1 and 2, and kDevice must not be
    // passed as an index.
    static const Table all[] = {receiptTable(), slipTable(), journalTable()};
    return all[station];
}

}   // namespace

CPtrN859StJournalProperty::CPtrN859StJournalProperty(LONG station) : CPtrImpactStation(station, table(kJournal)) {}
CPtrN859StReceiptProperty::CPtrN859StReceiptProperty(LONG station) : CPtrImpactStation(station, table(kReceipt)) {}
CPtrN859StSlipProperty::CPtrN859StSlipProperty(LONG station) : CPtrImpactStation(station, table(kSlip)) {}

std::unique_ptr<CPtrTableStation> CPtrN859Property::MakeModelStation(LONG index)
{
    switch (index) {
    case kReceipt: return std::make_unique<CPtrN859StReceiptProperty>(index);
    case kSlip: return std::make_unique<CPtrN859StSlipProperty>(index);
    // Index 2 arrives here, as does any other number; the station keeps the index it was given but
    // has the journal's values.
    default: return std::make_unique<CPtrN859StJournalProperty>(index);
    }
}

void CPtrN859Property::SetModelValues()
{
    SetModelTable(kN859Values);
    // Written after the model table, with kDevice as the station, so that they apply to the
    // printer as a whole.
    SetPropertyNumber(PIDXPtr_CapCoverSensor, 0, kDevice, 1);
    SetPropertyString(pid::MultilingualFontItems, u"CHINA GB2312,TAIWAN BIG-5", kDevice, 1);
}

}   // namespace posprinterlegacy

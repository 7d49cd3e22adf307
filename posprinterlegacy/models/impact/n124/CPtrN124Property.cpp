#include "posprinterlegacy/models/impact/n124/CPtrN124Property.h"

#include "posprinterlegacy/models/impact/common/N124ReceiptTable.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace pid = printerkit::pid;

using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

enum : LONG { kDevice = -1 };

// The QV-N124's printer-wide values: CharacterSet 437, CapCharacterSet 998, no concurrent
// stations; 0x10000 to 0x1000F (model 10, firmware level 15).
constexpr CPtrTableModelProperty::ModelValues kN124Values = {
    u"437,850,858,860,863,865,998", 437, 998, 0, {1, 10, 1, 1, 0, 0, 1, 0, 0, 0, 15, 0, 0, 0, 0, 0},
    u"0,1,2,3,4,5,6,7,8,9,10"};
constexpr char16_t kMultilingualSets[] = u"437,850,860,863,865,932,998";
// The slip: a full slip with its sensors, no cutter values.
Table n124Slip()
{
    Table t = N124ReceiptTable();
    Set(t,
        {{stid::CapEmptySensor, 1}, {stid::CapSlpFullslip, 1}, {stid::Bitmap, 1},
         {stid::DownloadMemorySize, 0}, {stid::HeadToCutter, 0},
            {stid::Paper, 32}, {stid::EndorsementSelectable, 0}});
    Drop(t, {stid::PaperLayoutSelectable, stid::PeelerSelectable, stid::AutoCutterSelectable, stid::PaperLayoutList});
    return t;
}

// The QV-N748's stations: no sideways print, no page mode, no downloaded images, no double-byte
// cell, a reverse feed of 48.
void n748Station(Table& t)
{
    for (CellRow& c : t.cells) {
        c.dual[printerkit::kCellWidth] = c.dual[printerkit::kCellHeight] = 0;
        c.dual[printerkit::kWidthMax] = c.dual[printerkit::kHeightMax] = 0;
    }
    SetAll(t, {stid::CapSlpFullslip, stid::CapLeft90, stid::CapRight90, stid::CapPageMode, stid::PageModeDescriptor,
               stid::PageModePrintDirection, stid::PageMax, stid::BmpDownloadX, stid::BmpDownloadY,
               stid::BmpDownloadXY, stid::DownloadMemorySize, stid::BaseLine, stid::PageAreaX, stid::PageAreaY},
           0);
    Set(t, {{stid::ReverseFeedMax, 48}, {stid::Bitmap, 1}});
    SetText(t, stid::RecBitmapRotationList, u"0,180");
}

Table n748Receipt()
{
    Table t = N124ReceiptTable();
    n748Station(t);
    Set(t, {{stid::CapEmptySensor, 1}, {stid::HeadToCutter, 95}});
    return t;
}

Table n748Slip()
{
    Table t = n124Slip();
    n748Station(t);
    Set(t, {{stid::CapEmptySensor, 0}, {stid::Paper, 64}, {stid::ValidationPrintLen, 108}});
    return t;
}

// The page-mode position of a QV-N124 station: stored as 0 for any value from 0.
LONG keepTopPosition(CPtrStCommonProperty& station, LONG value, LONG* extended)
{
    if (value < 0) {
        if (extended) *extended = OPOS_EX_OUT_OF_RANGE;
        return plat::opos::OPOS_E_ILLEGAL;
    }
    return station.CPtrStCommonProperty::SetPageModeVerticalPosition(0, extended, 1, 1);
}

}   // namespace

const CPtrTableStation::Table& CPtrN124StReceiptProperty::Values() const { return N124ReceiptTable(); }
const CPtrTableStation::Table& CPtrN124StSlipProperty::Values() const
{
    static const Table t = n124Slip();
    return t;
}
const CPtrTableStation::Table& CPtrN748StReceiptProperty::Values() const
{
    static const Table t = n748Receipt();
    return t;
}
const CPtrTableStation::Table& CPtrN748StSlipProperty::Values() const
{
    static const Table t = n748Slip();
    return t;
}

LONG CPtrN124StReceiptProperty::SetPageModeVerticalPosition(LONG value, LONG* extended, LONG, LONG)
{
    return keepTopPosition(*this, value, extended);
}
LONG CPtrN124StSlipProperty::SetPageModeVerticalPosition(LONG value, LONG* extended, LONG, LONG)
{
    return keepTopPosition(*this, value, extended);
}

std::unique_ptr<CPtrTableStation> CPtrN124Property::MakeModelStation(LONG index)
{
    if (index == 0) return std::make_unique<CPtrN124StReceiptProperty>();
    if (index == 1) return std::make_unique<CPtrN124StSlipProperty>();
    return nullptr;
}

void CPtrN124Property::SetModelValues() { SetModelTable(kN124Values); }

void CPtrN124MltProperty::SetModelValues()
{
    CPtrN124Property::SetModelValues();
    SetCharacterSets(kMultilingualSets, 932);
    SetPropertyNumber(PIDXPtr_CapCharacterSet, 11, kDevice, 1);
    SetPropertyNumber(pid::MultiByteCommands, 2, kDevice, 1);
    SetPropertyNumber(pid::FirmwareVersion, 3, kDevice, 1);
}

std::unique_ptr<CPtrTableStation> CPtrN748Property::MakeModelStation(LONG index)
{
    if (index == 0) return std::make_unique<CPtrN748StReceiptProperty>();
    if (index == 1) return std::make_unique<CPtrN748StSlipProperty>();
    return nullptr;
}

void CPtrN748Property::SetModelValues()
{
    CPtrN124Property::SetModelValues();
    SetPropertyNumber(pid::ModelId, 34, kDevice, 1);
    SetPropertyNumber(pid::FirmwareVersion, 4, kDevice, 1);
}

}   // namespace posprinterlegacy

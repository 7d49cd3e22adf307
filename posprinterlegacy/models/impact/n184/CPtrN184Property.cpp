#include "posprinterlegacy/models/impact/n184/CPtrN184Property.h"

#include "posprinterlegacy/models/impact/common/N124ReceiptTable.h"
#include "posprinterlegacy/models/shared/FontRows.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

// The QV-N184's printer-wide values: CharacterSet 437, CapCharacterSet 998, the journal
// concurrent with the receipt; 0x10000 to 0x1000F (model 9, firmware level 8).
constexpr CPtrTableModelProperty::ModelValues kN184Values = {
    u"255,437,850,858,860,863,865,998", 437, 998, 1, {1, 9, 1, 1, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 0},
    u"0,1,2,3,4,5,6,7,8,9,10"};
constexpr char16_t kSACharacterSets[] = u"120,121,123,126,437,998";
constexpr LONG kInternationalSets = 0x800000;

// The receipt: the QV-N124 receipt's table at 75 dpi across, 180 dots, with a cutter and
// validation values, no sideways print and no page mode.
Table n184Receipt()
{
    Table t = N124ReceiptTable();
    t.cells = {FontRow({12, 9, 2, 0, 2, 2, 18, 9, 2, 0, 2, 2}), FontRow({9, 9, 2, 1, 2, 2, 18, 9, 2, 1, 2, 2})};
    SetAll(t, {stid::LineWidth, 0x40004}, 180);
    SetAll(t, {stid::CapLeft90, stid::CapRight90, stid::CapPageMode, stid::PageModeDescriptor,
               stid::PageModePrintDirection, 0x4000D, 0x40029, 0x4002E, 0x4002F},
           0);
    SetAll(t, {0x40000, 0x4001C, 0x4001E, 0x40020, 0x40022}, 75);   // DpiX and the dot densities across
    SetAll(t, {0x40011, 0x40024}, 9920);                              // BmpDownloadXY, BaseLine
    Set(t, {{stid::CapEmptySensor, 1}, {stid::CapRecPapercut, 1}, {0x40002, 150}, {0x40009, 255}, {0x40026, 97},
            {0x40027, 123}, {0x40028, 143}, {0x4002D, 2}});
    SetText(t, stid::RecLineCharsList, u"30,40");
    SetText(t, stid::RecBitmapRotationList, u"0,180");
    SetText(t, stid::LengthStepList, u"");
    return t;
}

// What the slip and the journal leave out of the receipt's: the cutter and the validation values.
void withoutCutter(Table& t)
{
    SetAll(t, {stid::CapRecPapercut, 0x40024, 0x40026, 0x40027, 0x40028}, 0);
    Drop(t, {0x40032, 0x40033, 0x40035});
}

Table n184Slip()
{
    Table t = n184Receipt();
    withoutCutter(t);
    SetAll(t, {stid::LineWidth, 0x40004}, 400);
    Set(t, {{stid::CapSlpFullslip, 1}, {0x4000E, 1}, {0x4002A, 32}, {0x40034, 0}});
    Drop(t, {0x40016, 0x40017, 0x40018, 0x40019, 0x4001A, 0x4001B});
    SetText(t, stid::RecLineCharsList, u"66,88");
    return t;
}

// The journal: no pictures, no half turn.
Table n184Journal()
{
    Table t = n184Receipt();
    withoutCutter(t);
    SetAll(t, {stid::CapBitmap, stid::CapRotate180, 0x4000E, 0x4000F, 0x40010, 0x40011, 0x4001C, 0x4001D, 0x4001E,
               0x4001F, 0x40020, 0x40021, 0x40022, 0x40023},
           0);
    Drop(t, {0x40031});
    SetText(t, stid::RecBitmapRotationList, u"");
    return t;
}

}   // namespace

const CPtrTableStation::Table& CPtrN184StReceiptProperty::Values() const
{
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
    CPtrN184Property::SetModelValues();
    SetCharacterSets(kSACharacterSets, 437);
    SetPropertyString(kInternationalSets, u"0", -1, 1);
}

}   // namespace posprinterlegacy

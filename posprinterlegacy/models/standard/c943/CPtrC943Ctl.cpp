/*
 * Builds the QV-C943's control and the parts it works with. CreateC943Ctl makes the control, which
 * in turn creates the property store and the reader of the printer's identity texts. The store
 * takes its printer-wide values from one constant and makes a receipt and a journal station, each
 * reading from a table. The journal's table is derived from the receipt's, and the receipt's from
 * the QV-Y4111II's, so a change in either source carries down unless a later step overwrites it.
 */
#include "posprinterlegacy/models/standard/c943/CPtrC943Ctl.h"

#include "posprinterlegacy/models/shared/Y4111Tables.h"
#include "posprinterlegacy/models/shared/FontRows.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinterlegacy {

using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

// The QV-C943's printer-wide values: CharacterSet 932, CapCharacterSet 11 (the code page from
// the printer's language), the journal concurrent with the receipt; 0x10000 to 0x1000F (model 14,
// code-page kind 2, firmware level 5).
constexpr CPtrTableModelProperty::ModelValues kC943Values = {
    u"437,850,860,863,865,932,998", 932, 11, 1, {1, 14, 1, 1, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0},
    u"0,1,2,3,4,5,6,7,8,9,10"};

constexpr char16_t kAllRotations[] = u"0,R90,L90,180";

Table c943Receipt()
{
    Table t = Y4111ReceiptTable();   // the QV-Y4111II receipt's table
    // Replaces the copied fonts as a whole, so none of the QV-Y4111II's cells remain.
    t.cells = {FontRow({12, 24, 1, 0, 8, 8, 24, 24, 1, 0, 8, 8}), FontRow({9, 24, 1, 1, 8, 8, 24, 24, 1, 1, 8, 8})};
    SetAll(t, {stid::CapBarCode, stid::CapBitmap, stid::CapLeft90, stid::CapRight90, stid::CapRotate180,
               stid::CapRecPapercut, stid::CapPageMode},
           1);
    Set(t, {{0x4000E, 9}, {0x40012, 0}, {0x40013, 0}, {0x40026, 50}, {0x40027, 132}, {0x4002D, 7},
            {stid::PageModeDescriptor, 15}, {stid::PageModePrintDirection, 1}, {0x4000C, 3}, {0x4000D, 831},
            {0x4000F, 2040}, {0x40010, 384}, {0x40011, 98304}, {0x4001C, 180}, {0x4001D, 180}, {0x4001E, 90},
            {0x4001F, 60}, {0x40020, 180}, {0x40021, 180}, {0x40022, 90}, {0x40023, 90}, {0x40024, 12288},
            {0x40029, 21}, {0x4002E, 512}, {0x4002F, 831}, {0x40031, 0}, {0x40032, 0}, {0x40033, 0}, {0x40035, 0}});
    SetText(t, stid::RecBarCodeRotationList, kAllRotations);
    SetText(t, stid::RecBitmapRotationList, kAllRotations);
    // The counts agree with the cells' first numbers over a width of 512: 512 / 12 is 42 and 512 /
    // 9 is 56. Change them together.
    SetText(t, stid::RecLineCharsList, u"42,56");
    return t;
}

// The journal: text only.
Table c943Journal()
{
    // Starts as a full copy of the receipt, so whatever is not cleared below, such as the fonts
    // and the line character list, stays the same as there.
    Table t = c943Receipt();
    SetAll(t, {stid::CapBarCode, stid::CapBitmap, stid::CapLeft90, stid::CapRight90, stid::CapRotate180,
               stid::CapRecPapercut, stid::CapPageMode, stid::PageModeDescriptor, stid::PageModePrintDirection,
               stid::Barcode, stid::PageMax, stid::Bitmap, stid::BmpDownloadX, stid::BmpDownloadY,
               stid::BmpDownloadXY, stid::BmpRasterX, stid::BmpRasterY, stid::BmpQualityDpiX, stid::BmpQualityDpiY,
               stid::BmpSpeedDpiX, stid::BmpSpeedDpiY, stid::DBmpQualityDpiX, stid::DBmpQualityDpiY,
               stid::DBmpSpeedDpiX, stid::DBmpSpeedDpiY, stid::DownloadMemorySize, stid::Cutter, stid::HeadToCutter,
               stid::BaseLine, stid::PageAreaX, stid::PageAreaY},
           0);
    // These entries are dropped from the table, not set to 0 like the ones above.
    Drop(t, {stid::FontSizeSelectable, stid::PaperLayoutSelectable, stid::PeelerSelectable,
             stid::AutoCutterSelectable});
    // The copy brought the receipt's rotation lists along; with barcodes and bitmaps off they have
    // to be emptied too.
    SetText(t, stid::RecBarCodeRotationList, u"");
    SetText(t, stid::RecBitmapRotationList, u"");
    return t;
}

}   // namespace

const CPtrTableStation::Table& CPtrC943StReceiptProperty::Values() const
{
    // Built at the first call and shared by all receipt objects from then on; the returned
    // reference stays valid after the station is gone.
    static const Table t = c943Receipt();
    return t;
}
const CPtrTableStation::Table& CPtrC943StJournalProperty::Values() const
{
    static const Table t = c943Journal();
    return t;
}

// Index 0 is the receipt and 2 the journal; any other index, the slip's 1 included, gives null.
std::unique_ptr<CPtrTableStation> CPtrC943Property::MakeModelStation(LONG index)
{
    if (index == 0) return std::make_unique<CPtrC943StReceiptProperty>();
    if (index == 2) return std::make_unique<CPtrC943StJournalProperty>();
    return nullptr;
}

void CPtrC943Property::SetModelValues() { SetModelTable(kC943Values); }

CPtrCommonCtl* CreateC943Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                             const std::string& deviceName, LONG modelIndex)
{
    // Only running out of memory becomes a null result; other exceptions from the constructor pass
    // on to the caller.
    try {
        return new CPtrC943Ctl(service, property, events, deviceName, modelIndex);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Called while the object is still a CPtrC943Ctl, so virtual calls made during ExitClass can still
// reach this class's overrides; from a base destructor they no longer would.
CPtrC943Ctl::~CPtrC943Ctl() { ExitClass(); }

CPtrCommonProperty* CPtrC943Ctl::CreateProperty(printerkit::CSoProperty* base) { return new CPtrC943Property(base); }

namespace {

// The QV-C943 answers its texts with the identity numbers (0x10000 1): its language (text 13)
// names the double-byte code page the claim's device check sets.
class CPtrC943Info final : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;

protected:
    // At request level 0 the texts are not asked for.
    bool AsksTexts() const override { return RequestLevel() != 0; }
};

}   // namespace

// The info object gets the addresses of the control's holders and whatever m_io holds at this
// moment, so it relies on the control staying alive.
CPtrCommonInfo* CPtrC943Ctl::CreateInfo() { return new CPtrC943Info(&m_propertyHolder, &m_rcmdHolder, m_io.get()); }

}   // namespace posprinterlegacy

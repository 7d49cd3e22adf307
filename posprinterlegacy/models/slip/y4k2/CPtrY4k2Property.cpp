/*
 * Supplies the starting values of the hybrid slip models, as one table per station and a set of
 * device-wide numbers and lists. The shared InitProperties runs the opening: it makes the model's
 * own stations, lets the base class initialise, checks that the tables were stored, and last calls
 * SetModelValues. A variant starts from its base's table or values and overwrites some of them, so
 * the base's step has to come first. The tables are built once and shared by the station objects
 * that ask for them.
 */
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Property.h"

#include "posprinterlegacy/models/shared/Y4111Tables.h"

#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <new>

namespace posprinterlegacy {

using namespace printerkit::tables;
namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

namespace {

// The receipt and slip numbers have to match those that the station constructors pass to their
// base.
enum : LONG { kReceipt = 0, kSlip = 1, kDevice = -1 };

using Value = printerkit::PropertyValue;

// The QV-Y4111II's maker values, set after CharacterSet and the shared model values.
constexpr Value kValues[] = {
    {pid::InfoKind, 2}, {pid::StatusRequests, 1}, {pid::CompletionRequest, 3}, {pid::ClearBufferOnError, 1},
    {pid::LineStartForm, 0}, {pid::MultiByteCommands, 1}, {pid::MemorySwitch, 1},
    {pid::MaintenanceCounters, 0}, {pid::FirmwareVersion, 100}, {pid::StationsReady, 0},
    {pid::MultilingualFontSetup, 0}, {pid::MultilingualFont, 0}, {pid::OcrbFont, 0},
    {pid::CompatibilityMode, 0},
};

constexpr char16_t kCharacterSets[] = u"255,437,850,858,860,863,865,998";
constexpr char16_t kMultilingualCharacterSets[] = u"255,437,850,858,860,863,865,932,998";
constexpr char16_t kInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13";
Table slipTable()
{
    Table t = Y4111StationTable();
    t.cells = {Y4111Font(0, 6, 9, 1, 18, 16, 2, 2), Y4111Font(1, 9, 9, 2, 18, 16, 2, 2)};
    // 400 dots at 75 dpi make a line of about 5.3 inches, and the 902 below at 72 dpi makes a page
    // about 12.5 inches high.
    SetAll(t, {stid::LineWidth, stid::LineWidthMax, stid::PageAreaX}, 400);
    SetAll(t, {stid::PageMax, stid::PageAreaY}, 902);
    SetAll(t, {stid::DpiX, stid::BmpQualityDpiX, stid::BmpSpeedDpiX, stid::DBmpQualityDpiX, stid::DBmpSpeedDpiX}, 75);
    SetAll(t, {stid::DpiY, stid::LfDpi, stid::BmpQualityDpiY, stid::BmpSpeedDpiY, stid::DBmpQualityDpiY,
               stid::DBmpSpeedDpiY}, 72);
    SetAll(t, {stid::BmpRasterX, stid::BmpRasterY}, 0);
    // Both base pitches are twice the dpi set above: 150 for 75 and 144 for 72.
    Set(t, {{stid::LineSpacing, 12}, {stid::CapSlpFullslip, 1}, {stid::CapRecPapercut, 0},
            {stid::PageModeDescriptor, 5}, {stid::BasePitchX, 150}, {stid::BasePitchY, 144}, {stid::LfMin, 0},
            {stid::UnderlineMax, 1}, {stid::ReverseFeedMax, 255}, {stid::Bitmap, 9}, {stid::BmpDownloadY, 2040},
            {stid::BmpDownloadXY, 0x6500}, {stid::DownloadMemorySize, 0xC00}, {stid::Head, 1}, {stid::Cutter, 0},
            {stid::HeadToCutter, 0}, {stid::BaseLine, 9}, {stid::Paper, 32}, {stid::Else, 255},
            {stid::FunctionFlags, 0x30003}, {stid::EndorsementSelectable, 0}});
    // The ids say Rec, but in this table they hold the slip's own lists.
    SetText(t, stid::RecLineCharsList, u"66,88");
    SetText(t, stid::RecBarCodeRotationList, u"0,180");
    SetText(t, stid::LengthStepList, LengthSteps(31, 36));
    return t;
}

// A multi-language slip: no barcode, rotation or page mode.
void multilingualSlip(Table& t)
{
    // Has to run on a finished slip table, because it clears values that slipTable sets, such as
    // PageMax 902 and PageModeDescriptor 5. The line width of 400 stays.
    SetAll(t, {stid::CapBarCode, stid::CapLeft90, stid::CapRight90, stid::CapPageMode, stid::PageModeDescriptor,
               stid::PageModePrintDirection, stid::Barcode, stid::PageMax, stid::PageAreaX, stid::PageAreaY},
           0);
    SetText(t, stid::RecBarCodeRotationList, u"");
    SetText(t, stid::RecBitmapRotationList, u"0,180");
}

enum class Rows { Receipt, Slip, Y4333Receipt, SlipMlt, N367Slip, N367SlipMlt };

const Table& rows(Rows which)
{
    // The first call builds all six tables, whichever row it asks for, and later calls return
    // references to the same objects. If memory runs out while one is built, that table stays
    // unbuilt and the next call tries it again.
    static const Table receipt = Y4111ReceiptTable();
    static const Table slip = slipTable();
    static const Table y4333Receipt = [] {
        Table t = Y4111ReceiptTable();
        Set(t, {{stid::Barcode, 19}});
        return t;
    }();
    static const Table slipMlt = [] {
        Table t = slipTable();
        multilingualSlip(t);
        return t;
    }();
    static const Table n367Slip = [] {
        Table t = slipTable();
        Set(t, {{stid::DownloadMemorySize, 0x1400}});
        return t;
    }();
    static const Table n367SlipMlt = [] {
        // Copies the static defined just above, so that one has to stay first. The copy keeps the
        // download size of 0x1400.
        Table t = n367Slip;
        multilingualSlip(t);
        SetAll(t, {stid::PageModeHorizontalPosition, stid::PageModeVerticalPosition, stid::PageAreaIndex}, 0);
        return t;
    }();
    switch (which) {
    case Rows::Receipt: return receipt;
    case Rows::Slip: return slip;
    case Rows::Y4333Receipt: return y4333Receipt;
    case Rows::SlipMlt: return slipMlt;
    case Rows::N367Slip: return n367Slip;
    case Rows::N367SlipMlt: return n367SlipMlt;
    }
    // Reached only with a value outside the enum.
    return slip;
}

template <class Station> std::unique_ptr<CPtrHybridStation> make()
{
    // Gives null instead of throwing when there is no memory for the object; InitProperties tests
    // for that.
    return std::unique_ptr<CPtrHybridStation>(new (std::nothrow) Station());
}

}   // namespace

LONG CPtrHybridStation::InitValues()
{
    // Values is called inside the try because building the tables on first use can run out of
    // memory, just as storing them can. The outcome is also kept in m_stored, which InitProperties
    // reads once the base has run.
    try {
        ApplyTable(Values());
        m_stored = true;
    } catch (const std::bad_alloc&) {
        m_stored = false;
    }
    return m_stored ? 1 : 0;
}

const CPtrStCommonProperty::Table& CPtrY4k2StReceiptProperty::Values() const { return rows(Rows::Receipt); }
const CPtrStCommonProperty::Table& CPtrY4k2StSlipProperty::Values() const { return rows(Rows::Slip); }
const CPtrStCommonProperty::Table& CPtrY4333StReceiptProperty::Values() const { return rows(Rows::Y4333Receipt); }
const CPtrStCommonProperty::Table& CPtrY4k2StSlipMltProperty::Values() const { return rows(Rows::SlipMlt); }
const CPtrStCommonProperty::Table& CPtrN367StSlipProperty::Values() const { return rows(Rows::N367Slip); }
const CPtrStCommonProperty::Table& CPtrN367StSlipMltProperty::Values() const { return rows(Rows::N367SlipMlt); }

// ---- the stores

LONG CPtrHybridProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    // Set before the first early return, so that each path returning 0 leaves the store marked as
    // failed. Only a complete run clears it.
    SetModelFailed(true);
    std::unique_ptr<CPtrHybridStation> receipt = MakeReceipt(), slip = MakeSlip();
    if (!slip) return 0;
    // The raw pointers are taken before the moves below, which empty both unique_ptrs, because the
    // stations are still needed for the check after the base's initialisation.
    CPtrHybridStation* const own[] = {receipt.get(), slip.get()};
    // When MakeReceipt gives null, as the QV-N367's does, the common receipt station stays in
    // place.
    if (receipt) SetStation(kReceipt, std::move(receipt));
    SetStation(kSlip, std::move(slip));
    if (CPtrModelProperty::InitProperties(deviceName) == 0) return 0;
    // A table that could not be stored fails the opening even when the base reported success.
    for (CPtrHybridStation* s : own)
        if (s && !s->ValuesStored()) return 0;
    SetModelValues();
    SetModelFailed(false);
    return 1;
}

void CPtrHybridProperty::SetLineValues(LONG modelId, LONG value10009)
{
    SetPropertyString(pid::ErrorString, u"", kDevice, 1);
    SetModelCharacterSetList(kCharacterSets);
    m_lists.normal = m_lists.normalExternal = kCharacterSets;
    SetPropertyNumber(pid::CharacterSet, 437, kDevice, 1);
    SetSharedModelValues();
    // Later writes win here, so the maker values come after the shared ones they may replace.
    printerkit::SetPropertyValues(*this, kValues, kDevice);
    SetPropertyNumber(pid::ModelId, modelId, kDevice, 1);
    SetPropertyNumber(pid::NvGraphics, value10009, kDevice, 1);
    SetPropertyNumber(pid::CapCharacterSet, 998, kDevice, 1);
    SetPropertyString(pid::FontTypefaceList, u"", kDevice, 1);
    SetPropertyString(pid::InternationalList, kInternational, kDevice, 1);
    SetPropertyString(pid::MultilingualFontItems, u"", kDevice, 1);
}

void CPtrHybridProperty::SetMultilingualValues()
{
    // Overwrites what SetLineValues stored: character set 437 becomes 932, CapCharacterSet 998
    // becomes 11 and firmware level 100 becomes 69. The 11 also makes the device check read the
    // printer's language, which can change the character set again.
    SetModelCharacterSetList(kMultilingualCharacterSets);
    m_lists.normal = m_lists.normalExternal = kMultilingualCharacterSets;
    SetPropertyNumber(pid::CharacterSet, 932, kDevice, 1);
    SetPropertyNumber(pid::CapCharacterSet, 11, kDevice, 1);
    SetPropertyNumber(pid::MultiByteCommands, 3, kDevice, 1);
    SetPropertyNumber(pid::FirmwareVersion, 69, kDevice, 1);
}

std::unique_ptr<CPtrHybridStation> CPtrY4k2Property::MakeReceipt() { return make<CPtrY4k2StReceiptProperty>(); }
std::unique_ptr<CPtrHybridStation> CPtrY4k2Property::MakeSlip() { return make<CPtrY4k2StSlipProperty>(); }
void CPtrY4k2Property::SetModelValues() { SetLineValues(15, 0x60000); }

std::unique_ptr<CPtrHybridStation> CPtrY4k2MltProperty::MakeSlip() { return make<CPtrY4k2StSlipMltProperty>(); }
void CPtrY4k2MltProperty::SetModelValues()
{
    CPtrY4k2Property::SetModelValues();
    SetMultilingualValues();
    // The maker values left both of these at 0, and the QV-N367's multi-language store keeps them
    // so.
    SetPropertyNumber(pid::MultilingualFontSetup, 1, kDevice, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, kDevice, 1);
    SetPropertyString(pid::MultilingualFontItems, u"CHINA GB2312,TAIWAN BIG-5", kDevice, 1);
}

std::unique_ptr<CPtrHybridStation> CPtrY4333Property::MakeReceipt() { return make<CPtrY4333StReceiptProperty>(); }
// This station type has no table of its own and takes the slip table of its base class.
std::unique_ptr<CPtrHybridStation> CPtrY4333Property::MakeSlip() { return make<CPtrY4333StSlipProperty>(); }
void CPtrY4333Property::SetModelValues()
{
    CPtrY4k2Property::SetModelValues();
    // Replaces the model id 15, the counters' 0 and the firmware level 100 that the base call has
    // just stored.
    SetPropertyNumber(pid::ModelId, 41, kDevice, 1);
    SetPropertyNumber(pid::MaintenanceCounters, 1, kDevice, 1);
    SetPropertyNumber(pid::FirmwareVersion, 4, kDevice, 1);
}

std::unique_ptr<CPtrHybridStation> CPtrN367Property::MakeSlip() { return make<CPtrN367StSlipProperty>(); }
void CPtrN367Property::SetModelValues() { SetLineValues(33, 0); }

std::unique_ptr<CPtrHybridStation> CPtrN367MltProperty::MakeSlip() { return make<CPtrN367StSlipMltProperty>(); }
void CPtrN367MltProperty::SetModelValues()
{
    // The other order would bring back 437 and 998 over the multi-language values.
    CPtrN367Property::SetModelValues();
    SetMultilingualValues();
}

}   // namespace posprinterlegacy

/*
 * Fills the property store of the F47 printers and ties the paper-dependent capabilities to the
 * receipt station. InitProperties creates the receipt, loads the family's value table and then
 * picks the character sets; the multilingual class adds its own values on top. Later writes of the
 * paper type go to station 0 and recompute the mark-feed capability from what the receipt then
 * holds. The accessors take Lock() and call one another while holding it, so one thread must be
 * able to take it again.
 */
#include "posprinter/models/mobile/f47/CPtrF47Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/f47/CPtrF47StReceiptProperty.h"

#include "posprinter/models/mobile/f47/F47Ids.h"
#include "printerkit/parts/LineAdjustRows.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

constexpr char16_t kDescription[] = u"TALVO POS Printer OPOS Service Object - QV-F47 series";

// Joined at compile time into one array, because InitDeviceValues takes a single pointer and
// count.
constexpr auto kFamilyValues = printerkit::JoinPropertyValues(
    {{PIDXPtr_AsyncMode, 0}, {pid::CharacterSet, 437}, {PIDXPtr_ErrorStation, 0}, {PIDXPtr_FlagWhenIdle, 0}},
    printerkit::kPrinterWideValues,
    {
        {PIDXPtr_CapCharacterSet, 998},
        {PIDXPtr_CapTransaction, 1},
        {PIDXPtr_CartridgeNotify, 0},
        {pid::InfoKind, 2},
        {pid::ModelId, f47::ModelId},
        {pid::StatusRequests, 1},
        {pid::CompletionRequest, 3},
        {pid::ClearBufferOnError, 1},
        {pid::LineStartForm, 1},
        {pid::MultiByteCommands, 1},
        {pid::MemorySwitch, 1},
        {pid::MaintenanceCounters, 1},
        {pid::NvGraphics, 0x60000},
        {pid::FirmwareVersion, 1},
        {pid::StationsReady, 1},
        {pid::MultilingualFontSetup, 0},
        {pid::MultilingualFont, 0},
        {pid::OcrbFont, 0},
        {pid::CompatibilityMode, 0},
    });

// Thai metrics 1 to 4 of the receipt fonts 0 to 4.
constexpr LONG kThaiMetrics[5][4] = {
    {36, 15, 24, 7}, {36, 15, 24, 7}, {36, 15, 24, 7}, {27, 12, 16, 6}, {28, 12, 17, 6},
};

}   // namespace

CPtrF47Property::~CPtrF47Property() = default;
CPtrF47AnkProperty::~CPtrF47AnkProperty() = default;
CPtrF47MltProperty::~CPtrF47MltProperty() = default;

const char16_t* CPtrF47Property::Description() const { return kDescription; }

// Returns 0 at the first step that fails; the single-byte sets are then not applied.
LONG CPtrF47Property::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateReceipt<CPtrF47StReceiptProperty>()) return 0;
    if (!InitDeviceValues(deviceName, kFamilyValues.data(), kFamilyValues.size())) return 0;
    ApplySingleByteSets();
    return 1;
}

LONG CPtrF47Property::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // The qualified call is not virtual: it goes straight to the compact class and cannot come
    // back into this override.
    if (id == f47id::PaperType) return CPtrCompactProperty::GetPropertyNumber(id, 0, internal);
    return CPtrF17Property::GetPropertyNumber(id, station, internal);
}

void CPtrF47Property::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    switch (id) {
    case f47id::PaperType:
        // The kind is stored first because UpdateMarkFeedCapability reads it back from the receipt
        // instead of taking it as an argument.
        CPtrCompactProperty::SetPropertyNumber(id, value, 0, internal);
        UpdateMarkFeedCapability();
        return;
    // The widths need no new capability, which depends on the paper type alone.
    case f17id::PaperWidth:
    case f17id::PaperWidthTenths: CPtrCompactProperty::SetPropertyNumber(id, value, 0, internal); return;
    default: CPtrF17Property::SetPropertyNumber(id, value, station, internal); return;
    }
}

void CPtrF47Property::UpdateMarkFeedCapability()
{
    std::lock_guard guard(Lock());
    const LONG kind = CPtrCompactProperty::GetPropertyNumber(f47id::PaperType, 0, 1);
    // The value is a sum of MarkFeed types: 13 is 1 + 4 + 8, so the feed to the cutter (2) is left
    // out, and 8 offers the next top of form alone.
    const LONG markFeed = kind == 49 || kind == 50 ? 13 : kind == 51 ? 8 : 0;
    CPtrCompactProperty::SetPropertyNumber(stid::CapRecPapercut, 1, 0, 1);
    CPtrCompactProperty::SetPropertyNumber(stid::CapRecMarkFeed, markFeed, 0, 1);
}

LONG CPtrF47MltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CPtrF47Property::InitProperties(deviceName)) return 0;
    // The multilingual values come after the family's initialisation, whose table sets both font
    // entries to 0 and would undo them.
    SetMultilingualSet(f47::ModelId, kMultilingualFonts, k203DpiLists);
    SetPropertyNumber(pid::FirmwareVersion, 1, -1, 1);
    SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    m_ownList = CPtrCommonProperty::GetPropertyString(PIDXPtr_CharacterSetList, -1, 1);
    return 1;
}

LONG CPtrF47MltProperty::GetLineAdjustValue(LONG id)
{
    std::lock_guard guard(Lock());
    // With font 3 the row is {27, 12, 16, 6}: 0x4041E gives 27, and ThaiBase the sum 12 + 16 + 6 =
    // 34.
    return printerkit::LineAdjustValue(kThaiMetrics,
                                       CPtrCompactProperty::GetPropertyNumber(stid::FontIndex, 0, 1), id);
}

}   // namespace posprinter

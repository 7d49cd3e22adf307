/*
 * Fills the property stores of the F25II models. The family's InitProperties takes the store's
 * lock, creates the receipt station and then sets the table of device values. The single-byte and
 * multilingual classes run that first and afterwards change what differs for them. The label
 * classes supply their station and description here and leave the values to the F17 label classes.
 * A step that returns 0 ends the initialisation with 0.
 */
#include "posprinter/models/mobile/f25ii/CPtrF25IIProperty.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/CPtrF17StReceiptProperty.h"

#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;

constexpr char16_t kDescription[] = u"TALVO POS Printer OPOS Service Object - QV-F25II series";

// The family's values, in the order they are set.
constexpr auto kFamilyValues = printerkit::JoinPropertyValues(
    {{PIDXPtr_AsyncMode, 0}, {pid::CharacterSet, 437}, {PIDXPtr_ErrorStation, 0}, {PIDXPtr_FlagWhenIdle, 0}},
    printerkit::kPrinterWideValues,
    {
        {PIDXPtr_CapCharacterSet, 998},
        {PIDXPtr_CapTransaction, 1},
        {PIDXPtr_CartridgeNotify, 0},
        {pid::InfoKind, 2},
        {pid::ModelId, f25ii::ModelId},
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

}   // namespace

CPtrF25IIProperty::~CPtrF25IIProperty() = default;
CPtrF25IIAnkProperty::~CPtrF25IIAnkProperty() = default;
CPtrF25IIMltProperty::~CPtrF25IIMltProperty() = default;
CPtrF25IILabelProperty::~CPtrF25IILabelProperty() = default;
CPtrF25IILabelAnkProperty::~CPtrF25IILabelAnkProperty() = default;

const char16_t* CPtrF25IIProperty::Description() const { return kDescription; }
const char16_t* CPtrF25IILabelProperty::Description() const { return kDescription; }
const char16_t* CPtrF25IILabelAnkProperty::Description() const { return kDescription; }

LONG CPtrF25IIProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateReceipt<CPtrF25IIStReceiptProperty>()) return 0;
    return InitDeviceValues(deviceName, kFamilyValues.data(), kFamilyValues.size());
}

LONG CPtrF25IIAnkProperty::InitProperties(const std::u16string& deviceName)
{
    // The family's InitProperties takes this lock again on the same thread, so Lock() has to give
    // a mutex that allows it. Holding it out here keeps the values and the character sets in one
    // locked step.
    std::lock_guard guard(Lock());
    if (!CPtrF25IIProperty::InitProperties(deviceName)) return 0;
    ApplySingleByteSets();
    return 1;
}

LONG CPtrF25IIMltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CPtrF25IIProperty::InitProperties(deviceName)) return 0;
    SetMultilingualSet(f25ii::ModelId, u"TAIWAN BIG-5", k203DpiLists);
    SetPropertyNumber(pid::FirmwareVersion, 1, -1, 1);
    // The family's table has just set this to 0 through the base call, so the 1 has to come after
    // it.
    SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    // No Thai three-pass font: no line geometry for it.
    for (auto& row : m_lineAdjust)
        for (LONG& v : row) v = 0;
    // Read after SetMultilingualSet, so the list kept is the one that call left. The qualified
    // name goes past overrides of GetPropertyString.
    m_ownList = CPtrCommonProperty::GetPropertyString(PIDXPtr_CharacterSetList, -1, 1);
    return 1;
}

LONG CPtrF25IILabelProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    // The station has to be the F25II one before the F17 label initialisation runs, since that
    // call knows nothing of this class.
    if (!CreateReceipt<CPtrF25IILabelStRecProperty>()) return 0;
    return CPtrF17LabelProperty::InitProperties(deviceName);
}

LONG CPtrF25IILabelAnkProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateReceipt<CPtrF25IILabelStRecAnkProperty>()) return 0;
    return CPtrF17LabelAnkProperty::InitProperties(deviceName);
}

}   // namespace posprinter

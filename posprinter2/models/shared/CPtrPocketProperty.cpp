/*
 * Holds the property values of a printer family in layers: the service's defaults, the family's
 * values over them, then either the multi-font values or those a leaf store applies once
 * InitProperties has succeeded. Later layers overwrite earlier ones, so their order decides the
 * result. Reads and writes pass through overrides that redirect a few ids to the receipt station
 * or adjust the answer, and leave the rest to the base store. The form given at construction
 * selects which ids are treated this way.
 */
#include "posprinter2/models/shared/CPtrPocketProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/ServiceIdentity.h"
#include "posprinter2/output/CPtrStCommonProperty.h"
#include "printerkit/parts/CharacterSetLists.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/RegistryOptions.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;
namespace lists = printerkit::lists;

constexpr LONG kOptionDefaultCharacterSet = 1039;

using Value = printerkit::PropertyValue;

// The values of every compact family store (CharacterSet, CapCharacterSet, the lists and the model
// id are set apart).
constexpr auto kFamilyValues = printerkit::JoinPropertyValues(
    printerkit::kPrinterModeValues,
    {
        {PIDXPtr_CartridgeNotify, 0}, {pid::MapMode, 1},           {PIDXPtr_ErrorLevel, 1},
        {PIDXPtr_RotateSpecial, 1},   {PIDXPtr_CapCoverSensor, 1}, {PIDXPtr_CapTransaction, 1},
        {pid::InfoKind, 2},           {pid::StatusRequests, 1},        {pid::CompletionRequest, 3},
        {pid::ClearBufferOnError, 1}, {pid::LineStartForm, 0},         {pid::MultiByteCommands, 1},
        {pid::MemorySwitch, 1},       {pid::MaintenanceCounters, 1},   {pid::NvGraphics, 0x40000},
        {pid::StationsReady, 1},      {pid::MultilingualFontSetup, 0}, {pid::MultilingualFont, 0},
        {pid::OcrbFont, 0},           {pid::CompatibilityMode, 0},
    });
// The multilingual leaves' changes.
constexpr Value kMultilingualValues[] = {{pid::MultiByteCommands, 3}, {pid::MultilingualFontSetup, 1},
                                         {pid::MultilingualFont, 1}};

// The Thai line metrics of the multilingual receipts' fonts 0, 1 and 2.
constexpr printerkit::LineAdjustRow kThaiRows[3] = {{36, 15, 24, 7}, {36, 15, 24, 7}, {28, 12, 17, 6}};

}   // namespace

// The form is copied, but its code page list is only a pointer, so that text must outlive the
// store.
CPtrPocketProperty::CPtrPocketProperty(printerkit::CSoProperty* base, const compact::StoreForm& form)
    : CPtrCommonProperty(base), m_form(form)
{}

CPtrPocketProperty::~CPtrPocketProperty() = default;

// Only index 0 yields a station; for any other index the null result means there is none.
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocketProperty::MakeStation(LONG index)
{
    return index == 0 ? MakeReceipt() : nullptr;
}

// The lock is held while the setters called here take it again, so it has to be recursive. A
// return of 0 leaves the family's values unset, and PocketLeaf then skips its own as well.
LONG CPtrPocketProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    m_deviceKey = deviceName;
    // Cleared so that a repeated initialization does not keep the Thai rows of an earlier one; a
    // multilingual leaf sets the flag again afterwards.
    m_thaiRows = false;
    if (!CPtrCommonProperty::InitProperties(deviceName)) return 0;
    printerkit::SetPropertyValues(*this, kFamilyValues);
    SetPropertyNumber(pid::ModelId, m_form.modelId, -1, 1);
    SetPropertyNumber(pid::FirmwareVersion, m_form.value1000A, -1, 1);
    // The family keeps the store's first lists: only the leaves name their sets.
    SetModelCharacterSetList(u"437");
    SetPropertyString(pid::InternationalList, u"", -1, 1);
    SetPropertyString(pid::MultilingualFontItems, u"", -1, 1);
    SetPropertyNumber(pid::CharacterSet, 437, -1, 1);
    SetPropertyNumber(pid::CapCharacterSet, 998, -1, 1);
    SetReportedCapCharacterSet(998);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    if (printerkit::CSoProperty* common = Base()) {
        common->SetPropertyNumber(pid::CapCompareFirmwareVersion, 1);
        common->SetPropertyNumber(pid::CapUpdateFirmware, 1);
    }
    // Has to come after the defaults above, because it replaces the 437 and 998 just written with
    // 997 and the list "437" with the form's own.
    if (m_form.multiFontList) ApplyMultiFontValues(m_form.multiFontList);
    return 1;
}

// Expects InitProperties to have run, since these values overwrite the family's defaults and
// InitProperties would reset them.
void CPtrPocketProperty::ApplyLeafValues(compact::LeafValues values)
{
    switch (values) {
    case compact::LeafValues::SingleByte: ApplySingleByteValues(); return;
    case compact::LeafValues::Multilingual: {
        std::lock_guard guard(Lock());
        ApplyMultilingualValues();
        // Copies the three rows of four as one run of 12 values. The flag is set afterwards and
        // makes GetLineAdjustValue answer from this table.
        std::copy(&kThaiRows[0][0], &kThaiRows[0][0] + std::size(kThaiRows) * 4, &m_thai[0][0]);
        m_thaiRows = true;
        return;
    }
    case compact::LeafValues::Kanji: ApplyKanjiValues(); return;
    // m_thaiRows stays false here, so GetLineAdjustValue passes on to the base store, and the
    // three-row table is not used.
    case compact::LeafValues::TwoRowMultilingual: {
        std::lock_guard guard(Lock());
        ApplyMultilingualValues();
        SetTwoFontThaiLines();
        return;
    }
    }
}

void CPtrPocketProperty::ApplySingleByteValues()
{
    SetSingleByteCharacterSets(lists::kSingleByte, lists::kSingleByteUnicode, lists::kInternational);
}

// Raises MultiByteCommands from the family's 1 to 2; the multilingual values, which start from
// these, raise it to 3.
void CPtrPocketProperty::ApplyKanjiValues()
{
    std::lock_guard guard(Lock());
    SetMultiByteCharacterSets(lists::kSingleByteKanji, KanjiReport::Always);
    SetPropertyNumber(pid::MultiByteCommands, 2, -1, 1);
    SetPropertyString(pid::InternationalList, lists::kInternational, -1, 1);
}

// Builds on the Kanji values, so the order counts: applied last, they would put MultiByteCommands
// back to 2. The reported capability is 997 when the Unicode function is 1 and 11 otherwise.
void CPtrPocketProperty::ApplyMultilingualValues()
{
    std::lock_guard guard(Lock());
    const bool unicode = GetUnicodeFunction() == 1;
    ApplyKanjiValues();
    SetReportedCapCharacterSet(unicode ? 997 : 11);
    printerkit::SetPropertyValues(*this, kMultilingualValues);
    SetPropertyString(pid::MultilingualFontItems, lists::kMultilingualFonts, -1, 1);
    SetMultilingualLists(lists::kSingleByteKanji, lists::kInternational);
}

void CPtrPocketProperty::ApplyMultiFontValues(const char16_t* list)
{
    std::lock_guard guard(Lock());
    SetModelCharacterSetList(list);
    SetPropertyNumber(pid::CharacterSet, 997, -1, 1);
    SetPropertyNumber(pid::CapCharacterSet, 997, -1, 1);
    SetReportedCapCharacterSet(997);
    SetPropertyNumber(pid::CapMapCharacterSet, 1, -1, 1);
    SetPropertyString(pid::InternationalList, lists::kInternational, -1, 1);
    m_lists.normal = m_lists.normalExternal = list;
    m_lists.normalInternational = lists::kInternational;
}

// Asks the receipt station and hands back either the call's return value or the number it wrote to
// out, as the caller chooses. Without a receipt the answer is 0. MapMode is read through the base
// class by name, which bypasses this class's override.
LONG CPtrPocketProperty::ReceiptAnswer(LONG id, ReceiptReply reply)
{
    printerkit::CPtrStCommonProperty* receipt = Station(0);
    if (!receipt) return 0;
    LONG out = 0;
    const LONG result =
        receipt->GetPropertyNumber(id, &out, 1, CPtrCommonProperty::GetPropertyNumber(pid::MapMode, -1, 1));
    return reply == ReceiptReply::Result ? result : out;
}

LONG CPtrPocketProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // For these two ids the caller's station and internal arguments are ignored: the receipt
    // answers, and only when the form asks for it. Otherwise they are ordinary ids of the base
    // store.
    if (m_form.selectedPaper && id == printerkit::stid::SelectedPaperRecord) return ReceiptAnswer(id, ReceiptReply::Output);
    if (m_form.narrowSet && id == printerkit::stid::NarrowFontSet) return ReceiptAnswer(id, ReceiptReply::Result);
    const LONG value = CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    // The version is raised, never lowered: 1014001 is answered as 1014002, while 1015000 stays as
    // it is. The stored value does not change.
    return id == pid::ServiceObjectVersion && m_form.raiseVersion ? std::max(value, compact::LowestVersion) : value;
}

void CPtrPocketProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // Without a multi-font list, 1039 gets no special treatment and goes to the base store like
    // any other id.
    if (!m_form.multiFontList || id != kOptionDefaultCharacterSet) {
        CPtrCommonProperty::SetPropertyNumber(id, value, station, internal);
        return;
    }
    printerkit::CPtrStCommonProperty* receipt = station == 0 ? Station(0) : nullptr;
    if (!receipt) return;
    LONG extended = 0;
    receipt->SetPropertyNumber(stid::FontCellWidth, value, &extended, internal,
                               CPtrCommonProperty::GetPropertyNumber(pid::MapMode, -1, 1));
}

std::u16string CPtrPocketProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id != pid::ServiceObjectDescription) return CPtrCommonProperty::GetPropertyString(id, station, internal);
    // The registry is read again on every call, under the device key kept by InitProperties; the
    // built-in description stands in only when no value is found.
    return printerkit::ReadRegistryText(plat::toUtf8(m_deviceKey), "SODescription").value_or(kDescriptionResource);
}

LONG CPtrPocketProperty::GetLineAdjustValue(LONG id)
{
    std::lock_guard guard(Lock());
    if (!m_thaiRows) return CPtrCommonProperty::GetLineAdjustValue(id);
    // The font index of station 0 picks the row at the time of the call, so the answer follows a
    // font change. With font 2 the row is 28, 12, 17, 6, and 0x4041E gives 28.
    return printerkit::LineAdjustValue(m_thai, CPtrCommonProperty::GetPropertyNumber(stid::FontIndex, 0, 1), id);
}

}   // namespace posprinter2

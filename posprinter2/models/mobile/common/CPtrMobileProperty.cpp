#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/ServiceIdentity.h"
#include "posprinter2/models/mobile/common/CPtrMobileStReceiptProperty.h"
#include "printerkit/parts/CharacterSetLists.h"
#include "printerkit/parts/LineAdjustRows.h"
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

constexpr LONG kOptionDefaultCharacterSet = 1039;
constexpr LONG kMarks = 51;

using Value = printerkit::PropertyValue;

// The values of every mobile family store (CharacterSet, CapCharacterSet, the lists and the model id
// are set apart).
constexpr auto kFamilyValues = printerkit::JoinPropertyValues(
    printerkit::kPrinterModeValues,
    {
        {pid::MapMode, 1},            {PIDXPtr_ErrorLevel, 1},     {PIDXPtr_RotateSpecial, 1},
        {PIDXPtr_CartridgeNotify, 0}, {PIDXPtr_CapCoverSensor, 1}, {PIDXPtr_CapTransaction, 1},
        {pid::InfoKind, 2},           {pid::StatusRequests, 1},      {pid::CompletionRequest, 3},
        {pid::ClearBufferOnError, 1}, {pid::LineStartForm, 1},       {pid::MultiByteCommands, 1},
        {pid::MemorySwitch, 1},       {pid::MaintenanceCounters, 1}, {pid::NvGraphics, 0x60000},
        {pid::FirmwareVersion, 1},    {pid::StationsReady, 1},       {pid::MultilingualFontSetup, 0},
        {pid::MultilingualFont, 0},   {pid::OcrbFont, 0},            {pid::CompatibilityMode, 0},
    });
// The multilingual leaves' changes.
constexpr Value kMultilingualValues[] = {
    {pid::MultiByteCommands, 3}, {pid::FirmwareVersion, 1}, {pid::MultilingualFontSetup, 1},
    {pid::MultilingualFont, 1}};

constexpr auto& kSingleByteList = printerkit::lists::kSingleByte;
constexpr auto& kSingleByteUnicodeList = printerkit::lists::kSingleByteUnicode;
constexpr auto& kMultiByteList = printerkit::lists::kSingleByteKanji;
constexpr auto& kMultiFontList = printerkit::lists::kMultiFont;
constexpr auto& kInternational = printerkit::lists::kInternational;
constexpr auto& kMultilingualFonts = printerkit::lists::kMultilingualFonts;

// Rotated printing by the F472 multilingual receipt's font index.
constexpr LONG kF472RotatedRows[5][4] = {
    {36, 15, 24, 7}, {36, 15, 24, 7}, {36, 15, 24, 7}, {27, 12, 16, 6}, {28, 12, 17, 6}};

}   // namespace

CPtrMobileProperty::CPtrMobileProperty(printerkit::CSoProperty* base, const mobile::StoreForm& form)
    : CPtrCommonProperty(base), m_form(form)
{}

CPtrMobileProperty::~CPtrMobileProperty() = default;

std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrMobileProperty::MakeStation(LONG index)
{
    return index == 0 ? MakeReceipt() : nullptr;
}

LONG CPtrMobileProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    m_deviceKey = deviceName;
    if (!CPtrCommonProperty::InitProperties(deviceName)) return 0;
    const bool unicode = GetUnicodeFunction() == 1;
    printerkit::SetPropertyValues(*this, kFamilyValues);
    SetPropertyNumber(pid::ModelId, m_form.modelId, -1, 1);
    SetPropertyString(pid::InternationalList, kInternational, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, u"", -1, 1);
    m_batteryTable = 0;
    if (m_form.multiFont) {
        SetModelCharacterSetList(kMultiFontList);
        m_lists.normal = m_lists.normalExternal = kMultiFontList;
        SetPropertyNumber(pid::CharacterSet, 997, -1, 1);
        SetPropertyNumber(pid::CapCharacterSet, 997, -1, 1);
        SetReportedCapCharacterSet(997);
        SetPropertyNumber(pid::CapMapCharacterSet, 1, -1, 1);
        return 1;
    }
    SetModelCharacterSetList(unicode ? kSingleByteUnicodeList : kSingleByteList);
    SetPropertyNumber(pid::CharacterSet, unicode ? 997 : 437, -1, 1);
    SetPropertyNumber(pid::CapCharacterSet, 998, -1, 1);
    SetReportedCapCharacterSet(unicode ? 997 : 998);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    return 1;
}

void CPtrMobileProperty::ApplySingleByteValues()
{
    std::lock_guard guard(Lock());
    SetPropertyNumber(pid::CapMapCharacterSet, GetUnicodeFunction() == 1 ? 1 : 0, -1, 1);
}

void CPtrMobileProperty::ApplyMultilingualValues()
{
    std::lock_guard guard(Lock());
    SetMultiByteCharacterSets(kMultiByteList, KanjiReport::UnlessUnicode);
    printerkit::SetPropertyValues(*this, kMultilingualValues);
    SetPropertyString(pid::MultilingualFontItems, kMultilingualFonts, -1, 1);
    SetPropertyString(pid::InternationalList, kInternational, -1, 1);
    SetMultilingualLists(kMultiByteList, kInternational);
}

LONG CPtrMobileProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == pid::BatteryMode) return m_batteryTable;
    if (m_form.f172 && id == stid::NarrowFontSet) {
        LONG unused = 0;
        printerkit::CPtrStCommonProperty* receipt = Station(0);
        return receipt ? receipt->GetPropertyNumber(
                             id, &unused, 1, CPtrCommonProperty::GetPropertyNumber(pid::MapMode, -1, 1))
                       : 0;
    }
    if (m_form.f172 && id == stid::PaperLayoutCode) return CPtrCommonProperty::GetPropertyNumber(id, 0, internal);
    const LONG value = CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    return id == pid::ServiceObjectVersion ? std::max(value, mobile::LowestVersion) : value;
}

std::u16string CPtrMobileProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id != pid::ServiceObjectDescription)
        return CPtrCommonProperty::GetPropertyString(id, station, internal);
    return printerkit::ReadRegistryText(plat::toUtf8(m_deviceKey), "SODescription").value_or(kDescriptionResource);
}

void CPtrMobileProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == pid::BatteryMode) {
        m_batteryTable = value;
        return;
    }
    if (m_form.f172 && id == stid::PaperLayoutCode) {
        CPtrCommonProperty::SetPropertyNumber(id, value, 0, internal);
        UpdateMarkFeedCapability();
        return;
    }
    if (m_form.multiFont && id == kOptionDefaultCharacterSet) {
        if (station == 0) SetStationNumber(stid::FontCellWidth, value, 0);
        return;
    }
    CPtrCommonProperty::SetPropertyNumber(id, value, station, internal);
}

void CPtrMobileProperty::UpdateMarkFeedCapability()
{
    std::lock_guard guard(Lock());
    LONG cap = 0;
    if (CPtrCommonProperty::GetPropertyNumber(stid::PaperLayoutCode, 0, 1) == kMarks)
        cap = CPtrCommonProperty::GetPropertyNumber(stid::CapRecPapercut, 0, 1) != 0 ? 10 : 8;
    CPtrCommonProperty::SetPropertyNumber(stid::CapRecMarkFeed, cap, 0, 1);
}

// ---- the families and their leaves

namespace {

template <class Station> std::unique_ptr<printerkit::CPtrStCommonProperty> make()
{
    return std::unique_ptr<printerkit::CPtrStCommonProperty>(new (std::nothrow) Station());
}

}   // namespace

CPtrF172Property::CPtrF172Property(printerkit::CSoProperty* base)
    : CPtrMobileProperty(base, {mobile::F172ModelId, true, false})
{}
CPtrF172Property::~CPtrF172Property() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrF172Property::MakeReceipt() const
{
    return make<CPtrF172StReceiptProperty>();
}

CPtrF172AnkProperty::~CPtrF172AnkProperty() = default;
LONG CPtrF172AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrF172Property::InitProperties(deviceName)) return 0;
    ApplySingleByteValues();
    return 1;
}

CPtrF172MltProperty::~CPtrF172MltProperty() = default;
LONG CPtrF172MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrF172Property::InitProperties(deviceName)) return 0;
    ApplyMultilingualValues();
    return 1;
}
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrF172MltProperty::MakeReceipt() const
{
    return make<CPtrF172StReceiptMltProperty>();
}

CPtrF172MultiFontProperty::CPtrF172MultiFontProperty(printerkit::CSoProperty* base)
    : CPtrMobileProperty(base, {mobile::F172ModelId, true, true})
{}
CPtrF172MultiFontProperty::~CPtrF172MultiFontProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrF172MultiFontProperty::MakeReceipt() const
{
    return make<CPtrF172MultiFontStReceiptProperty>();
}

CPtrF472Property::CPtrF472Property(printerkit::CSoProperty* base)
    : CPtrMobileProperty(base, {mobile::F472ModelId, false, false})
{}
CPtrF472Property::~CPtrF472Property() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrF472Property::MakeReceipt() const
{
    return make<CPtrF472StReceiptProperty>();
}

CPtrF472AnkProperty::~CPtrF472AnkProperty() = default;
LONG CPtrF472AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrF472Property::InitProperties(deviceName)) return 0;
    ApplySingleByteValues();
    return 1;
}

CPtrF472MltProperty::~CPtrF472MltProperty() = default;
LONG CPtrF472MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrF472Property::InitProperties(deviceName)) return 0;
    ApplyMultilingualValues();
    std::copy(&kF472RotatedRows[0][0], &kF472RotatedRows[0][0] + std::size(kF472RotatedRows) * 4, &m_rotatedRows[0][0]);
    return 1;
}

LONG CPtrF472MltProperty::GetLineAdjustValue(LONG id)
{
    std::lock_guard guard(Lock());
    return printerkit::LineAdjustValue(m_rotatedRows,
                                       CPtrCommonProperty::GetPropertyNumber(stid::FontIndex, 0, 1), id);
}

CPtrF472MultiFontProperty::CPtrF472MultiFontProperty(printerkit::CSoProperty* base)
    : CPtrMobileProperty(base, {mobile::F472ModelId, false, true})
{}
CPtrF472MultiFontProperty::~CPtrF472MultiFontProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrF472MultiFontProperty::MakeReceipt() const
{
    return make<CPtrF472MultiFontStReceiptProperty>();
}

}   // namespace posprinter2

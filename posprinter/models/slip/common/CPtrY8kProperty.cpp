#include "posprinter/models/slip/common/CPtrY8kProperty.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/CPtrY8kStSlipProperty.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <new>

namespace posprinter {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;

constexpr LONG kReverse = 2;

using Value = printerkit::PropertyValue;

constexpr auto kValues = printerkit::JoinPropertyValues(printerkit::kPrinterModeValues,
                                                        {
                                                            {PIDXPtr_CartridgeNotify, 0},
                                                            {PIDXPtr_PageModeStation, 0},
                                                            {PIDXPtr_MapMode, 1},
                                                            {PIDXPtr_ErrorLevel, 1},
                                                            {PIDXPtr_RotateSpecial, 1},
                                                            {PIDXPtr_CapConcurrentJrnRec, 0},
                                                            {PIDXPtr_CapConcurrentJrnSlp, 0},
                                                            {PIDXPtr_CapConcurrentRecSlp, 0},
                                                            {PIDXPtr_CapConcurrentPageMode, 0},
                                                            {PIDXPtr_CapCoverSensor, 1},
                                                            {PIDXPtr_CapTransaction, 1},
                                                            {pid::InfoKind, 2},
                                                            {pid::ModelId, CPtrY8kProperty::kModelId},
                                                            {pid::StatusRequests, 0x1101},
                                                            {pid::CompletionRequest, 3},
                                                            {pid::ClearBufferOnError, 1},
                                                            {pid::LineStartForm, 1},
                                                            {pid::MultiByteCommands, 1},
                                                            {pid::MemorySwitch, 1},
                                                            {pid::MaintenanceCounters, 1},
                                                            {pid::NvGraphics, 0x60000},
                                                            {pid::FirmwareVersion, 32},
                                                            {pid::StationsReady, 0},
                                                            {pid::MultilingualFontSetup, 0},
                                                            {pid::MultilingualFont, 0},
                                                            {pid::OcrbFont, 0},
                                                            {pid::CompatibilityMode, 0},
                                                        });

constexpr char16_t kList[] = u"254,255,437,850,852,858,860,863,865,866,998,999,1252";
constexpr char16_t kListUnicode[] = u"254,255,437,850,852,858,860,863,865,866,997,998,999,1252";
constexpr char16_t kMultiByteList[] = u"254,255,437,850,852,858,860,863,865,866,932,998,999,1252";
constexpr char16_t kInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13";
constexpr char16_t kChineseFonts[] = u"CHINA GB2312,TAIWAN BIG-5";

}   // namespace

CPtrY8kProperty::~CPtrY8kProperty() = default;

void CPtrY8kProperty::SetCharacterSets(const std::u16string& list, LONG characterSet)
{
    // CharacterSet is checked against the list in force.
    SetModelCharacterSetList(list);
    m_lists.normal = m_lists.normalExternal = list;
    SetPropertyNumber(pid::CharacterSet, characterSet, -1, 1);
}

LONG CPtrY8kProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    const LONG value = CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    return id == pid::ServiceObjectVersion ? std::max(value, kLowestVersion) : value;
}

std::u16string CPtrY8kProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == pid::ServiceObjectDescription) return kDescription;
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

void CPtrY8kProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == stid::SlpPrintSide) SelectSlipSide(value);
    if (id == stid::SlipRemovalWait) {
        const LONG mapMode = CPtrCommonProperty::GetPropertyNumber(pid::MapMode, -1, 1);
        LONG rc = 0, extended = 0;
        bool called = false;
        for (CPtrStCommonProperty* side : {m_front, m_rear}) {
            if (!side) continue;
            extended = 0;
            rc = side->SetPropertyNumber(id, value, &extended, internal, mapMode);
            called = true;
        }
        if (called && internal == 0 && Base()) {
            Base()->SetPropertyNumber(PIDX_ResultCode, rc);
            Base()->SetPropertyNumber(PIDX_ResultCodeExtended, extended);
        }
    }
    CPtrCommonProperty::SetPropertyNumber(id, value, station, internal);
}

void CPtrY8kProperty::SelectSlipSide(LONG side)
{
    std::lock_guard guard(Lock());
    CPtrStCommonProperty* wanted = side == kReverse ? m_rear : m_front;
    if (!wanted || Station(1) == wanted || m_parked.get() != wanted) return;
    std::unique_ptr<CPtrStCommonProperty> current = TakeStation(1);
    SetStation(1, std::move(m_parked));
    m_parked = std::move(current);
}

LONG CPtrY8kProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    SetPropertyString(pid::ErrorString, u"", -1, 1);
    SetPropertyString(pid::FontTypefaceList, u"", -1, 1);
    SetCharacterSets(kList, 437);
    printerkit::SetPropertyValues(*this, kValues);
    SetPropertyNumber(pid::CapCharacterSet, 998, -1, 1);
    SetReportedCapCharacterSet(998);
    SetPropertyString(pid::InternationalList, kInternational, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, u"", -1, 1);
    m_lists.normalInternational = kInternational;
    if (!CreateStation<CPtrY8kStReceiptProperty>(0) ||
        !CreateSlipSides<CPtrY8kStSlipProperty, CPtrY8kStSlipRevProperty>(deviceName) ||
        !CreateStation<CPtrStCommonProperty>(2))
        return 0;
    for (LONG i = 0; i < 3; ++i) Station(i)->Initialise(deviceName);
    return 1;
}

CPtrY8kMltProperty::~CPtrY8kMltProperty() = default;

LONG CPtrY8kMltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateStation<CPtrY8kStReceiptMltProperty>(0) || !CreateStation<CPtrY8kStSlipMltProperty>(1)) return 0;
    if (CPtrY8kProperty::InitProperties(deviceName) == 0) return 0;
    SetCharacterSets(kMultiByteList, 932);
    SetPropertyNumber(pid::CapCharacterSet, 11, -1, 1);
    SetReportedCapCharacterSet(11);
    SetPropertyNumber(pid::MultiByteCommands, 3, -1, 1);
    SetPropertyNumber(pid::NvGraphics, 0x40000, -1, 1);
    return 1;
}

CPtrY8k2Property::~CPtrY8k2Property() = default;

LONG CPtrY8k2Property::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateStation<CPtrY8k2StReceiptProperty>(0) ||
        !CreateSlipSides<CPtrY8k2StSlipProperty, CPtrY8kStSlipRevProperty>(deviceName))
        return 0;
    CPtrY8kProperty::InitProperties(deviceName);
    SetPropertyNumber(pid::FirmwareVersion, CPtrY8k2Property::kFirmwareNumber, -1, 1);
    SetPropertyNumber(pid::CapCompareFirmwareVersion, 1, -1, 1);
    SetPropertyNumber(pid::CapUpdateFirmware, 1, -1, 1);
    SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    const bool unicode = GetUnicodeFunction() == 1;
    if (unicode)
        SetCharacterSets(kListUnicode, 997);
    else
        SetCharacterSets(kList, CPtrCommonProperty::GetPropertyNumber(pid::CharacterSet, -1, 1));
    SetReportedCapCharacterSet(unicode ? 997 : 998);
    SetPropertyNumber(pid::CapMapCharacterSet, unicode ? 1 : 0, -1, 1);
    return 1;
}

CPtrY8k2MltProperty::~CPtrY8k2MltProperty() = default;

LONG CPtrY8k2MltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateStation<CPtrY8k2StReceiptMltProperty>(0) || !CreateStation<CPtrY8k2StSlipMltProperty>(1)) return 0;
    if (CPtrY8k2Property::InitProperties(deviceName) == 0) return 0;
    SetCharacterSets(kMultiByteList, 932);
    m_lists.multilingual = kMultiByteList;
    SetPropertyNumber(pid::CapCharacterSet, 11, -1, 1);
    SetReportedCapCharacterSet(11);
    SetPropertyNumber(pid::MultiByteCommands, 3, -1, 1);
    SetPropertyNumber(pid::NvGraphics, 0x30000, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, kChineseFonts, -1, 1);
    m_lists.multilingualInternational = CPtrCommonProperty::GetPropertyString(pid::InternationalList, -1, 1);
    SetPropertyNumber(pid::FirmwareVersion, 43, -1, 1);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    return 1;
}

CPtrY8k3Property::~CPtrY8k3Property() = default;

LONG CPtrY8k3Property::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateStation<CPtrY8k3StReceiptProperty>(0) ||
        !CreateSlipSides<CPtrY8k3StSlipProperty, CPtrY8kStSlipRevProperty>(deviceName))
        return 0;
    CPtrY8k2Property::InitProperties(deviceName);
    SetPropertyNumber(pid::FirmwareVersion, CPtrY8k2Property::kFirmwareNumber, -1, 1);
    SetPropertyNumber(pid::StationsReady, 1, -1, 1);
    return 1;
}

CPtrY8k3MltProperty::~CPtrY8k3MltProperty() = default;

LONG CPtrY8k3MltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateStation<CPtrY8k3StSlipMltProperty>(1)) return 0;
    if (CPtrY8k3Property::InitProperties(deviceName) == 0) return 0;
    SetCharacterSets(kMultiByteList, 932);
    m_lists.multilingual = kMultiByteList;
    SetPropertyNumber(pid::CapCharacterSet, 11, -1, 1);
    SetReportedCapCharacterSet(11);
    SetPropertyNumber(pid::MultiByteCommands, 3, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, kChineseFonts, -1, 1);
    m_lists.multilingualInternational = CPtrCommonProperty::GetPropertyString(pid::InternationalList, -1, 1);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    return 1;
}

}   // namespace posprinter

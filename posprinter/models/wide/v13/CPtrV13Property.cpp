#include "posprinter/models/wide/v13/CPtrV13Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/CPtrV13LinerFreeStReceiptProperty.h"
#include "posprinter/models/wide/v13/CPtrV13StReceiptProperty.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

constexpr LONG kMarkToCutter = 2, kMarkNextTopOfForm = 8;
constexpr LONG kReceipt = 0;

using Value = printerkit::PropertyValue;

// The device values both families share, in the order they are set.
constexpr auto kFamilyValues = printerkit::JoinPropertyValues(
    printerkit::kPrinterModeValues, {{PIDXPtr_CartridgeNotify, 0}}, printerkit::kPrinterWideValues,
    {
        {PIDXPtr_CapTransaction, 1},
        {pid::CapCharacterSet, 998},
        {pid::InfoKind, 2},    // identity numbers and texts
        {pid::ModelId, 64},   // expected model id
        {pid::StatusRequests, 1},
        {pid::CompletionRequest, 3},
        {pid::ClearBufferOnError, 1},   // drop pending output on a new error
        {pid::LineStartForm, 1},
        {pid::MultiByteCommands, 1},
        {pid::MemorySwitch, 1},
        {pid::MaintenanceCounters, 1},
        {pid::NvGraphics, 0x60000},
        {pid::FirmwareVersion, 4},
        {pid::MultilingualFontSetup, 1},
        {pid::MultilingualFont, 0},
        {pid::OcrbFont, 0},
        {pid::CompatibilityMode, 0},
    });

constexpr char16_t kV13List[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
constexpr char16_t kV13UnicodeList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
constexpr char16_t kV13MultiByteList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,932,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
constexpr char16_t kV13International[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";

constexpr char16_t kLinerFreeList[] = u"255,437,850,852,858,860,863,865,866,998,999,1252";
constexpr char16_t kLinerFreeUnicodeList[] = u"255,437,850,852,858,860,863,865,866,997,998,999,1252";
constexpr char16_t kLinerFreeMultiByteList[] = u"255,437,850,852,858,860,863,865,866,932,998,999,1252";
constexpr char16_t kLinerFreeInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13";

}   // namespace

// ---- what both families share

CPtrV13FamilyProperty::~CPtrV13FamilyProperty() = default;

LONG CPtrV13FamilyProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    switch (id) {
    case v13id::PeelerModel: return m_peelerModel;
    case v13id::TypeInformation: return m_typeInformation;
    case v13id::FeatureFlag: return m_featureFlag;
    default: break;
    }
    const LONG value = CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    return id == pid::ServiceObjectVersion && value < kLowestVersion ? kLowestVersion : value;
}

std::u16string CPtrV13FamilyProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == pid::ServiceObjectDescription) return Description();
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

void CPtrV13FamilyProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    switch (id) {
    case v13id::PeelerModel: {
        // The peeler model has no cutter: no paper cut, no feed to the cutter, and the peeler's
        // distance in the place of the cutter's.
        m_peelerModel = value;
        const LONG marks = GetPropertyNumber(stid::CapRecMarkFeed, kReceipt, 1);
        if (value != 0) {
            SetPropertyNumber(stid::CapRecPapercut, 0, kReceipt, 1);
            SetPropertyNumber(stid::CapRecMarkFeed, marks & ~kMarkToCutter, kReceipt, 1);
            SetPropertyNumber(stid::HeadToCutter, 200, kReceipt, 1);
        } else {
            SetPropertyNumber(stid::CapRecPapercut, 1, kReceipt, 1);
            SetPropertyNumber(stid::CapRecMarkFeed, marks | kMarkToCutter, kReceipt, 1);
        }
        return;
    }
    case v13id::TypeInformation:
        m_typeInformation = value;
        // Label paper on a printer that reports label feeding has no next top of form.
        if (value == 1 && GetPropertyNumber(v13id::PaperLayoutKind, kReceipt, 1) == 2)
            SetPropertyNumber(stid::CapRecMarkFeed,
                              GetPropertyNumber(stid::CapRecMarkFeed, kReceipt, 1) & ~kMarkNextTopOfForm,
                              kReceipt, 1);
        return;
    case v13id::FeatureFlag: m_featureFlag = value; return;
    default: CPtrCommonProperty::SetPropertyNumber(id, value, station, internal); return;
    }
}

bool CPtrV13FamilyProperty::IsVersionSupported(LONG kind, LONG value)
{
    std::lock_guard guard(Lock());
    switch (kind) {
    case 1: return value >= m_kind1Minimum;
    case 2: return value >= m_kind2Minimum;
    default: return value >= 0;
    }
}

LONG CPtrV13FamilyProperty::InitCommonValues(const std::u16string& deviceName, const char16_t* list,
                                             const char16_t* unicodeList, const char16_t* international)
{
    std::lock_guard guard(Lock());
    SetPropertyString(pid::ErrorString, u"", -1, 1);
    SetPropertyString(pid::FontTypefaceList, u"", -1, 1);
    const LONG unicode = GetUnicodeFunction();
    // CharacterSet is checked against the list in force.
    SetModelCharacterSetList(unicode == 1 ? unicodeList : list);
    SetPropertyNumber(pid::CharacterSet, unicode == 1 ? 997 : 437, -1, 1);
    printerkit::SetPropertyValues(*this, kFamilyValues);
    SetReportedCapCharacterSet(unicode == 1 ? 997 : 998);
    SetPropertyNumber(pid::CapMapCharacterSet, unicode == 1 ? 1 : 0, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, u"", -1, 1);
    SetPropertyString(pid::InternationalList, international, -1, 1);
    SetFloors(3, 3);
    m_featureFlag = 0;
    for (LONG i = 1; i < 3; ++i) {
        if (!StationMissing(i)) continue;
        std::unique_ptr<CPtrStCommonProperty> station(new (std::nothrow) CPtrStCommonProperty(i));
        if (!station) return 0;
        SetStation(i, std::move(station));
    }
    for (LONG i = 0; i < 3; ++i) Station(i)->Initialise(deviceName);
    SetPropertyNumber(pid::CapCompareFirmwareVersion, 1, -1, 1);
    SetPropertyNumber(pid::CapUpdateFirmware, 1, -1, 1);
    return 1;
}

void CPtrV13FamilyProperty::SetMultilingualValues(const char16_t* list, const char16_t* fonts, LONG fontSetup)
{
    SetMultiByteCharacterSets(list, KanjiReport::Always);
    SetPropertyNumber(pid::MultiByteCommands, 3, -1, 1);
    SetPropertyNumber(pid::MultilingualFontSetup, fontSetup, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, fonts, -1, 1);
    // The lists the multilingual switch (0x203EC) goes back to.
    m_lists.normal = m_lists.normalExternal = list;
    m_lists.normalInternational = CPtrCommonProperty::GetPropertyString(pid::InternationalList, -1, 1);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
}

// ---- V13

CPtrV13Property::~CPtrV13Property() = default;

const char16_t* CPtrV13Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-V13 series, 2009-2013";
}

LONG CPtrV13Property::InitProperties(const std::u16string& deviceName)
{
    return InitFamily<CPtrV13StReceiptProperty>(deviceName, kV13List, kV13UnicodeList, kV13International);
}

CPtrV13MltProperty::~CPtrV13MltProperty() = default;

LONG CPtrV13MltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CPtrV13Property::InitProperties(deviceName)) return 0;
    SetMultilingualValues(kV13MultiByteList, u"CHINA GB2312,CHINA GB18030,TAIWAN BIG-5", 1);
    SetPropertyNumber(pid::FirmwareVersion, 3, -1, 1);
    SetFloors(2, 2);
    return 1;
}

// ---- V13LinerFree

CPtrV13LinerFreeProperty::~CPtrV13LinerFreeProperty() = default;

const char16_t* CPtrV13LinerFreeProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-V13LinerFree series, 2013-2016";
}

LONG CPtrV13LinerFreeProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!InitFamily<CPtrV13LinerFreeStReceiptProperty>(deviceName, kLinerFreeList, kLinerFreeUnicodeList,
                                                       kLinerFreeInternational))
        return 0;
    SetPropertyNumber(pid::MultilingualFontSetup, 0, -1, 1);
    return 1;
}

CPtrV13LinerFreeMltProperty::~CPtrV13LinerFreeMltProperty() = default;

LONG CPtrV13LinerFreeMltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (StationMissing(0)) {
        std::unique_ptr<CPtrStCommonProperty> receipt(new (std::nothrow) CPtrV13LinerFreeMltStReceiptProperty(0));
        if (!receipt) return 0;
        SetStation(0, std::move(receipt));
    }
    if (!CPtrV13LinerFreeProperty::InitProperties(deviceName)) return 0;
    SetMultilingualValues(kLinerFreeMultiByteList, u"CHINA GB18030,TAIWAN BIG-5", 1);
    return 1;
}

}   // namespace posprinter

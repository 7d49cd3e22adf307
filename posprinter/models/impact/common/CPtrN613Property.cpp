/*
 * Builds the property store of each N613 model and answers a few property ids before the common
 * store sees them. InitProperties runs as a chain: a variant puts its own receipt station in slot
 * 0 first, then calls its base, whose CreateReceipt finds the slot filled and leaves it.
 * CPtrN613BProperty ends the chain by writing the full set of values, and the multilingual classes
 * overwrite some of them once it has returned. Order matters in two places: a character-set list
 * is in force before CharacterSet is written, and all three stations exist before they are
 * initialised.
 */
#include "posprinter/models/impact/common/CPtrN613Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "posprinter/models/impact/common/CPtrN613StReceiptProperty.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;

using Value = printerkit::PropertyValue;

// The B values, in the order they are set; every other class starts from them.
constexpr auto kBValues = printerkit::JoinPropertyValues(
    printerkit::kPrinterModeValues, {{PIDXPtr_CartridgeNotify, 0}}, printerkit::kPrinterWideValues,
    {
        {PIDXPtr_CapTransaction, 1},
        {pid::CapCharacterSet, 998},
        {pid::InfoKind, 1},
        {pid::ModelId, CPtrN613BProperty::kModelId},
        {pid::StatusRequests, 1},
        {pid::CompletionRequest, 1},
        {pid::ClearBufferOnError, 0},
        {pid::LineStartForm, 0},
        {pid::MultiByteCommands, 1},
        {pid::MemorySwitch, 1},
        {pid::MaintenanceCounters, 0},
        {pid::NvGraphics, 0x20000},
        {pid::FirmwareVersion, 40},
        {pid::MultilingualFontSetup, 0},
        {pid::MultilingualFont, 0},
        {pid::OcrbFont, 0},
        {pid::CompatibilityMode, 0},
    });

// Each Unicode list is its plain twin plus 997, the CharacterSet that InitProperties selects when
// Unicode is on.
constexpr char16_t kBList[] = u"254,255,437,850,852,858,860,863,865,866,998,999,1252";
constexpr char16_t kBListUnicode[] = u"254,255,437,850,852,858,860,863,865,866,997,998,999,1252";
constexpr char16_t kSingleByteList[] = u"120,121,126,130,131,437";
constexpr char16_t kSingleByteListUnicode[] = u"120,121,126,130,131,437,997";
// The plain B list with one multi-byte page added, 932 here and 936 in the black-mark list.
// Neither depends on the Unicode setting.
constexpr char16_t kMltList[] = u"254,255,437,850,852,858,860,863,865,866,932,998,999,1252";
constexpr char16_t kMltBMList[] = u"254,255,437,850,852,858,860,863,865,866,936,998,999,1252";
constexpr char16_t kInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
constexpr char16_t kMltFonts[] = u"CHINA GB2312,CHINA GB18030,TAIWAN BIG-5,SOUTH ASIA";

}   // namespace

// ---- B

CPtrN613BProperty::~CPtrN613BProperty() = default;

LONG CPtrN613BProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // The printer composes Thai lines itself (the text part's Thai adjustment stays off); the store
    // keeps no value of its own for it.
    if (id == pid::OrdinaryThai) return 1;
    const LONG value = CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    // The floor applies on reading and leaves the stored value alone: a stored 1013005 reads as
    // 1014001, while 1014002 passes unchanged.
    return id == pid::ServiceObjectVersion ? std::max(value, kLowestVersion) : value;
}

std::u16string CPtrN613BProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // Answered from the constant for any station, so a stored description is not returned here.
    if (id == pid::ServiceObjectDescription) return kDescription;
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

void CPtrN613BProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // The mode goes through the virtual SetSingleByteMode, so the multilingual classes get their
    // own handling; station and internal are not passed on.
    if (id == pid::SingleByteMultilingual)
        SetSingleByteMode(value);
    else
        CPtrCommonProperty::SetPropertyNumber(id, value, station, internal);
}

void CPtrN613BProperty::SetSingleByteMode(LONG value)
{
    if (value == CPtrCommonProperty::GetPropertyNumber(pid::SingleByteMultilingual, -1, 1)) return;
    SwitchMultilingualCharacterSets(value);
}

void CPtrN613BProperty::ReplaceMultiByteCodePage(LONG codePage)
{
    std::lock_guard guard(Lock());
    // The request is dropped without a report: with the mode on, 936 leaves CharacterSet as it is,
    // while 874 goes on to the common replacement.
    if (CPtrCommonProperty::GetPropertyNumber(pid::SingleByteMultilingual, -1, 1) != 0 && codePage != 437 &&
        codePage != 874 && codePage != 1258)
        return;
    CPtrCommonProperty::ReplaceMultiByteCodePage(codePage);
}

// Last link of the chain for the variants too, so what is written here is a default that callers
// may change afterwards. Returns 0 when a station cannot be allocated, otherwise 1.
LONG CPtrN613BProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    const bool unicode = GetUnicodeFunction() == 1;
    SetPropertyString(pid::ErrorString, u"", -1, 1);
    SetPropertyString(pid::FontTypefaceList, u"", -1, 1);
    // CharacterSet is checked against the list in force.
    SetModelCharacterSetList(unicode ? kBListUnicode : kBList);
    // Both normal lists start equal, and the multilingual classes later replace them together;
    // among these classes the multilingual entry is assigned here only.
    m_lists.normal = m_lists.normalExternal = unicode ? kBListUnicode : kBList;
    m_lists.multilingual = unicode ? kSingleByteListUnicode : kSingleByteList;
    // 997 stands only in the Unicode list and 437 in both, so the value is in the list set above.
    SetPropertyNumber(pid::CharacterSet, unicode ? 997 : 437, -1, 1);
    // The table carries 998 for CapCharacterSet whatever the Unicode setting; the next line sets
    // the reported capability by that setting.
    printerkit::SetPropertyValues(*this, kBValues);
    SetReportedCapCharacterSet(unicode ? 997 : 998);
    SetPropertyNumber(pid::CapMapCharacterSet, unicode ? 1 : 0, -1, 1);
    SetPropertyString(pid::InternationalList, kInternational, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, u"", -1, 1);
    SetPropertyNumber(pid::CapCompareFirmwareVersion, 1, -1, 1);
    SetPropertyNumber(pid::CapUpdateFirmware, 1, -1, 1);
    // Has an effect only for the B and BMlt models, since the other variants have filled slot 0 by
    // now.
    if (!CreateReceipt<CPtrN613BStReceiptProperty>()) return 0;
    // Slots 1 and 2 get plain common stations when empty, because the loop below dereferences all
    // three. The nothrow form turns a failed allocation into a null pointer and a return of 0.
    for (LONG i = 1; i < 3; ++i) {
        if (!StationMissing(i)) continue;
        std::unique_ptr<CPtrStCommonProperty> station(new (std::nothrow) CPtrStCommonProperty(i));
        if (!station) return 0;
        SetStation(i, std::move(station));
    }
    // No null test is needed here: slots 0 to 2 are filled, or the method has already returned.
    for (LONG i = 0; i < 3; ++i) Station(i)->Initialise(deviceName);
    return 1;
}

CPtrN613AProperty::~CPtrN613AProperty() = default;

LONG CPtrN613AProperty::InitProperties(const std::u16string& deviceName)
{
    // Must come before the base call. The base would otherwise put the B receipt in slot 0, and
    // this call would then keep it.
    if (!CreateReceipt<CPtrN613AStReceiptProperty>()) return 0;
    return CPtrN613BProperty::InitProperties(deviceName);
}

CPtrN613DProperty::~CPtrN613DProperty() = default;

LONG CPtrN613DProperty::InitProperties(const std::u16string& deviceName)
{
    // Placed ahead of the base for the same reason as in the A model.
    if (!CreateReceipt<CPtrN613DStReceiptProperty>()) return 0;
    return CPtrN613BProperty::InitProperties(deviceName);
}

// ---- multilingual

CPtrN613BMltProperty::~CPtrN613BMltProperty() = default;

LONG CPtrN613BMltProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    if (id == pid::Gb18030) return m_gb18030;
    return CPtrN613BProperty::GetPropertyNumber(id, station, internal);
}

void CPtrN613BMltProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    // Any non-zero value is stored as 1, so writing 5 reads back as 1.
    if (id == pid::Gb18030)
        m_gb18030 = value != 0 ? 1 : 0;
    else
        CPtrN613BProperty::SetPropertyNumber(id, value, station, internal);
}

// Reached from CPtrN613BProperty::SetPropertyNumber, which holds the lock during the call.
void CPtrN613BMltProperty::SetSingleByteMode(LONG value) { SwitchMultilingualCharacterSets(value); }

LONG CPtrN613BMltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    // B has to finish first, because the lines below replace its values: FirmwareVersion 40
    // becomes 1, MultiByteCommands 1 becomes 3, and CapMapCharacterSet, 1 under Unicode, becomes
    // 0.
    if (!CPtrN613BProperty::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 1, -1, 1);
    SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, kMltFonts, -1, 1);
    SetMultiByteCharacterSets(kMltList, KanjiReport::Always);
    m_lists.normal = m_lists.normalExternal = kMltList;
    SetPropertyNumber(pid::MultiByteCommands, 3, -1, 1);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    return 1;
}

CPtrN613AMltProperty::~CPtrN613AMltProperty() = default;

LONG CPtrN613AMltProperty::InitProperties(const std::u16string& deviceName)
{
    // This class derives from the multilingual B class and not from CPtrN613AProperty, so the A
    // receipt has to be put in place here again.
    if (!CreateReceipt<CPtrN613AStReceiptProperty>()) return 0;
    return CPtrN613BMltProperty::InitProperties(deviceName);
}

CPtrN613DMltProperty::~CPtrN613DMltProperty() = default;

LONG CPtrN613DMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrN613DStReceiptProperty>()) return 0;
    return CPtrN613BMltProperty::InitProperties(deviceName);
}

void CPtrN613BMltProperty::SetPaperKindOnStation(LONG value, LONG station, LONG internal)
{
    CPtrStCommonProperty* target = station >= 0 && station <= 2 ? Station(station) : nullptr;
    if (!target) return;
    // The station's result and extended code end here: a kind the black-mark receipt refuses, such
    // as 2, changes nothing and is not reported to the caller.
    LONG ext = 0;
    (void)target->SetPropertyNumber(impactid::PaperKind, value, &ext, internal,
                                    CPtrCommonProperty::GetPropertyNumber(pid::MapMode, -1, 1));
}

// ---- black-mark paper

CPtrN613BMltBMProperty::~CPtrN613BMltBMProperty() = default;

void CPtrN613BMltBMProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    if (id != impactid::PaperKind) {
        CPtrN613BMltProperty::SetPropertyNumber(id, value, station, internal);
        return;
    }
    SetPaperKindOnStation(value, station, internal);
}

LONG CPtrN613BMltBMProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateReceipt<CPtrN613BMltBMStReceiptProperty>()) return 0;
    if (!CPtrN613BMltProperty::InitProperties(deviceName)) return 0;
    // 936 is not in kMltList, so the black-mark list has to be in force before CharacterSet is
    // written.
    SetModelCharacterSetList(kMltBMList);
    m_lists.normal = m_lists.normalExternal = kMltBMList;
    SetPropertyNumber(pid::CharacterSet, 936, -1, 1);
    // Travels through the setters of this class and its base into m_gb18030.
    SetPropertyNumber(pid::Gb18030, 1, -1, 1);
    // Takes back the 1 that the multilingual base has just set, as the next line does for
    // MultilingualFont; the font names in MultilingualFontItems stay.
    SetPropertyNumber(pid::MultilingualFontSetup, 0, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 0, -1, 1);
    return 1;
}

CPtrN613AMltBMProperty::~CPtrN613AMltBMProperty() = default;

LONG CPtrN613AMltBMProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrN613AMltBMStReceiptProperty>()) return 0;
    return CPtrN613BMltBMProperty::InitProperties(deviceName);
}

CPtrN613DMltBMProperty::~CPtrN613DMltBMProperty() = default;

LONG CPtrN613DMltBMProperty::InitProperties(const std::u16string& deviceName)
{
    // The D black-mark receipt goes in first, so the CreateReceipt calls of the black-mark base
    // and of B both leave it alone.
    if (!CreateReceipt<CPtrN613DMltBMStReceiptProperty>()) return 0;
    return CPtrN613BMltBMProperty::InitProperties(deviceName);
}

}   // namespace posprinter

/*
 * Fills the property stores of the wide families when a device is initialised. Each InitProperties
 * holds the store's lock, puts the character-set list in force, sets the shared values through
 * setWideValues, creates the receipt station and lets FinishStations add the other stations and
 * initialise all three. The multilingual classes run their base class first and then overwrite
 * some of its values, so that order must stay. A step that fails ends the initialisation with 0.
 */
#include "posprinter/models/wide/c13/CPtrC13Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/c13/CPtrC13StReceiptProperty.h"
#include "posprinter/models/wide/common/WideIds.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;

using Value = printerkit::PropertyValue;

// The families' device values, in the order they are set.
constexpr auto kWideValues = printerkit::JoinPropertyValues(
    printerkit::kPrinterModeValues, {{PIDXPtr_CartridgeNotify, 0}}, printerkit::kPrinterWideValues,
    {
        {PIDXPtr_CapTransaction, 1},
        {pid::CapCharacterSet, 998},
        {pid::InfoKind, 2},
        {pid::ModelId, CPtrC13Property::kModelId},
        {pid::StatusRequests, 1},
        {pid::CompletionRequest, 3},
        {pid::ClearBufferOnError, 1},
        {pid::LineStartForm, 1},
        {pid::MemorySwitch, 1},
        {pid::MaintenanceCounters, 1},
        {pid::MultiByteCommands, 1},
        {pid::NvGraphics, 0x60000},
        {pid::FirmwareVersion, 6},
        {pid::MultilingualFontSetup, 0},
        {pid::MultilingualFont, 0},
        {pid::OcrbFont, 0},
        {pid::CompatibilityMode, 0},
    });

constexpr char16_t kC13List[] = u"255,437,850,852,858,860,863,865,866,998,999,1252";
// The Unicode list is the plain one plus 997, the OPOS number for Unicode; without it the
// CharacterSet 997 set in Unicode mode would not be in the list.
constexpr char16_t kC13UnicodeList[] = u"255,437,850,852,858,860,863,865,866,997,998,999,1252";
// The plain list plus 932, the Japanese code page, and without 997.
constexpr char16_t kC13MultiByteList[] = u"255,437,850,852,858,860,863,865,866,932,998,999,1252";
constexpr char16_t kC13International[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13";

// The three C132 lists differ in the same way as those of the C13: 997 is added for Unicode and
// 932 for the multi-byte list.
constexpr char16_t kC132List[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
constexpr char16_t kC132UnicodeList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
constexpr char16_t kC132MultiByteList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,932,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
constexpr char16_t kC132International[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";

constexpr char16_t kWideFonts[] = u"CHINA GB2312,TAIWAN BIG-5";

// The values of a family's character sets.
struct WideLists {
    const char16_t* singleByte;
    const char16_t* singleByteUnicode;
    const char16_t* international;
};
constexpr WideLists kC13Lists{kC13List, kC13UnicodeList, kC13International};
constexpr WideLists kC132Lists{kC132List, kC132UnicodeList, kC132International};

}   // namespace

// ---- C13

CPtrC13Property::~CPtrC13Property() = default;

const char16_t* CPtrC13Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C13 series, 2005-2012";
}

// The receipt, station 0, must have been created before this call, because the second loop uses
// all three stations without a check. Slip and journal stations already in place are kept. On a
// failed allocation it returns before any station is initialised.
LONG CPtrC13Property::FinishStations(const std::u16string& deviceName)
{
    for (LONG i = 1; i < 3; ++i) {
        if (!StationMissing(i)) continue;
        std::unique_ptr<CPtrStCommonProperty> station(new (std::nothrow) CPtrStCommonProperty(i));
        if (!station) return 0;
        SetStation(i, std::move(station));
    }
    for (LONG i = 0; i < 3; ++i) Station(i)->Initialise(deviceName);
    return 1;
}

namespace {

// The families' values through the store's setters, the single-byte lists of the family.
template <class Store> void setWideValues(Store& store, const WideLists& lists, bool mapCharacterSet)
{
    const bool unicode = store.GetUnicodeFunction() == 1;
    store.SetPropertyString(pid::ErrorString, u"", -1, 1);
    store.SetPropertyString(pid::FontTypefaceList, u"", -1, 1);
    printerkit::SetPropertyValues(store, kWideValues);
    // The model's list must be set before this line. The value is 997 with Unicode and 437
    // otherwise, and both are in the list chosen for that case.
    store.SetPropertyNumber(pid::CharacterSet, unicode ? 997 : 437, -1, 1);
    if (mapCharacterSet) store.SetPropertyNumber(pid::CapMapCharacterSet, unicode ? 1 : 0, -1, 1);
    store.SetPropertyString(pid::MultilingualFontItems, u"", -1, 1);
    store.SetPropertyString(pid::InternationalList, lists.international, -1, 1);
}

}   // namespace

LONG CPtrC13Property::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    const bool unicode = GetUnicodeFunction() == 1;
    // CharacterSet is checked against the list in force.
    SetModelCharacterSetList(unicode ? kC13UnicodeList : kC13List);
    setWideValues(*this, kC13Lists, true);
    // The value table carries 998 in both modes, so the Unicode case needs this call after
    // setWideValues.
    SetReportedCapCharacterSet(unicode ? 997 : 998);
    SetPropertyNumber(wideid::BarcodeWidthMode, 0, -1, 1);
    // With threshold 6, CheckVersionLevel(1, 5) is false and CheckVersionLevel(1, 6) is true; the
    // firmware level set from the table is 6.
    m_versionThreshold = 6;
    if (!CreateReceipt<CPtrC13StReceiptProperty>()) return 0;
    return FinishStations(deviceName);
}

CPtrC13MltProperty::~CPtrC13MltProperty() = default;

LONG CPtrC13MltProperty::InitProperties(const std::u16string& deviceName)
{
    // Held over the base call and the changes after it, so another thread that takes the lock
    // cannot see the single-byte values in between. The base takes the same lock again, which
    // works because it is recursive.
    std::lock_guard guard(Lock());
    if (!CPtrC13Property::InitProperties(deviceName)) return 0;
    SetMultiByteCharacterSets(kC13MultiByteList, KanjiReport::Always);
    // Overrides the base, which has set 1 in Unicode mode.
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    SetPropertyNumber(pid::MultiByteCommands, 3, -1, 1);
    SetPropertyNumber(pid::FirmwareVersion, 3, -1, 1);
    SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, kWideFonts, -1, 1);
    // The lists the multilingual switch (0x203EC) goes back to.
    m_lists.normal = m_lists.normalExternal = kC13MultiByteList;
    m_lists.normalInternational = kC13International;
    // Lowered together with the firmware level above: the level 3 set here would fail the base
    // threshold of 6.
    m_versionThreshold = 3;
    return 1;
}

// ---- C132

CPtrC132Property::~CPtrC132Property() = default;

const char16_t* CPtrC132Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C13II series, 2009-2012";
}

// Does not run the C13 initialisation, which would create the C13 receipt. The version threshold
// is not set here and stays 0, so CheckVersionLevel accepts any value from 0 up for kind 1.
LONG CPtrC132Property::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    const bool unicode = GetUnicodeFunction() == 1;
    SetModelCharacterSetList(unicode ? kC132UnicodeList : kC132List);
    setWideValues(*this, kC132Lists, true);
    SetReportedCapCharacterSet(unicode ? 997 : 998);
    SetPropertyNumber(wideid::BarcodeWidthMode, 0, -1, 1);
    if (!CreateReceipt<CPtrC132StReceiptProperty>()) return 0;
    // Has to come before the extended fonts, which are set up on all three stations.
    if (!FinishStations(deviceName)) return 0;
    // Registered extended fonts reach the stations as in the common store, outside multilingual mode.
    if (GetPropertyNumber(pid::ReapplyCharacterSet, -1, 1) != 0 &&
        GetPropertyNumber(pid::SingleByteMultilingual, -1, 1) == 0)
        for (LONG i = 0; i < 3; ++i) Station(i)->SetupExFonts(deviceName, ExternalFontCount());
    return 1;
}

CPtrC132MltProperty::CPtrC132MltProperty(CSoProperty* base) : C46xGb18030Flag(base)
{
    // No multilingual mode and none of its lists until the class's values are set: the common
    // store starts with the mode values (0x203EC, 0x203EA, 0x103F8 to 0x103FA) at 0, the GB18030
    // flag is the class's own.
    m_lists.multilingualInternational.clear();
    m_lists.normalInternational.clear();
    CPtrCommonProperty::SetPropertyString(pid::MultilingualFontName, u"", -1, 1);
}

CPtrC132MltProperty::~CPtrC132MltProperty() = default;

LONG CPtrC132MltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    // Runs first because it sets MultiByteCommands to 1, MultilingualFontSetup and
    // MultilingualFont to 0 and the font items to empty; the lines below replace these with the
    // multilingual values.
    if (!CPtrC132Property::InitProperties(deviceName)) return 0;
    SetMultiByteCharacterSets(kC132MultiByteList, KanjiReport::UnlessUnicode);
    SetPropertyNumber(pid::MultiByteCommands, 3, -1, 1);
    SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, kWideFonts, -1, 1);
    SetMultilingualLists(kC132MultiByteList, kC132International);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    SetPropertyString(pid::InternationalList, kC132International, -1, 1);
    SetTwoFontThaiLines();
    return 1;
}

// For the multilingual font name the caller's station and internal arguments are replaced by -1
// and 1, so a call for station 2 stores the same as one for station 0. Other ids go on unchanged
// to the GB18030 layer.
void CPtrC132MltProperty::SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == pid::MultilingualFontName)
        CPtrCommonProperty::SetPropertyString(id, value, -1, 1);
    else
        C46xGb18030Flag::SetPropertyString(id, value, station, internal);
}

// ---- C13KP

CPtrC13KPProperty::~CPtrC13KPProperty() = default;

// Repeats the C13 steps instead of calling them, since the receipt class differs and
// CapMapCharacterSet must not be written.
LONG CPtrC13KPProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    const bool unicode = GetUnicodeFunction() == 1;
    SetModelCharacterSetList(unicode ? kC13UnicodeList : kC13List);
    // The false keeps setWideValues from touching CapMapCharacterSet.
    setWideValues(*this, kC13Lists, false);
    SetReportedCapCharacterSet(unicode ? 997 : 998);
    SetPropertyNumber(wideid::BarcodeWidthMode, 0, -1, 1);
    m_versionThreshold = 6;
    if (!CreateReceipt<CPtrC13KPStReceiptProperty>()) return 0;
    return FinishStations(deviceName);
}

}   // namespace posprinter

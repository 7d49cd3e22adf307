/*
 * Holds the property values of the F17 and label models and the rules linking them. Each
 * InitProperties sets up its receipt station, loads a value table through InitDeviceValues and
 * then puts the character set lists in place; a step that returns 0 ends it. Afterwards the number
 * accessors keep a few ids in members, send some to the receipt station and leave the rest to
 * CPtrCompactProperty. Writing the peeler, the peel mode or the paper layout code recalculates the
 * mark feed capability, which the label class works out by its own rules.
 */
#include "posprinter/models/mobile/common/CPtrF17Property.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/MobileLayout.h"
#include "posprinter/models/mobile/common/CPtrF17StReceiptProperty.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace posprinter {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

constexpr LONG kMarkedPaper = 51;
constexpr LONG kSpecialCharacterSet = 254;

using Value = printerkit::PropertyValue;

// The family's values, in the order they are set.
constexpr auto kFamilyValues = printerkit::JoinPropertyValues(
    {
        {PIDXPtr_AsyncMode, 0},
        {pid::CharacterSet, 437},
        {PIDXPtr_ErrorStation, 0},
        {PIDXPtr_FlagWhenIdle, 0},
    },
    printerkit::kPrinterWideValues,
    {
        {PIDXPtr_CapCharacterSet, 998},
        {PIDXPtr_CapTransaction, 1},
        {PIDXPtr_CartridgeNotify, 0},
        {pid::InfoKind, 2},
        {pid::ModelId, f17::ModelId},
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
        {pid::MultilingualFontSetup, 1},
        {pid::MultilingualFont, 0},
        {pid::OcrbFont, 0},
        {pid::CompatibilityMode, 0},
    });

constexpr char16_t kLabelList[] = u"254,255,437,850,852,858,860,863,865,866,998,999,1252";

// The label models' values: the family's with model id 145, no output dropped on an error and no
// multilingual font setup.
constexpr Value kLabelValues[] = {
    {PIDXPtr_AsyncMode, 0},
    {pid::CharacterSet, 437},
    {PIDXPtr_ErrorStation, 0},
    {PIDXPtr_FlagWhenIdle, 0},
    {PIDXPtr_MapMode, 1},
    {PIDXPtr_ErrorLevel, 1},
    {PIDXPtr_RotateSpecial, 1},
    {PIDXPtr_CapConcurrentJrnRec, 0},
    {PIDXPtr_CapConcurrentJrnSlp, 0},
    {PIDXPtr_CapConcurrentRecSlp, 0},
    {PIDXPtr_CapCoverSensor, 1},
    {PIDXPtr_CapCharacterSet, 998},
    {PIDXPtr_CapTransaction, 1},
    {PIDXPtr_CartridgeNotify, 0},
    {pid::InfoKind, 2},
    {pid::ModelId, CPtrF17LabelProperty::kModelId},
    {pid::StatusRequests, 1},
    {pid::CompletionRequest, 3},
    {pid::ClearBufferOnError, 0},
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
};
constexpr char16_t kLabelModelList[] = u"255,437,850,852,858,860,863,865,866,998,999,1252";
constexpr char16_t kLabelInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
constexpr LONG kLabelPaper1 = 0x31, kLabelPaper2 = 0x32, kMarkPaper = 0x33;

// The ids the receipt station answers whatever station the caller names.
bool receiptNumber(LONG id)
{
    return id == stid::PaperLayoutCode || id == f17id::SpecialFontMode || id == f17id::SpecialFontPageMode;
}

}   // namespace

CPtrF17Property::~CPtrF17Property() = default;

const char16_t* CPtrF17Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-F17 series";
}

// Shared by the family and label initialisation, which differ in the table they pass. The caller
// creates the receipt station first and sets the final character set lists afterwards, because the
// list set here only serves to load the table. Returns 0 when the common initialisation fails and
// 1 otherwise.
LONG CPtrF17Property::InitDeviceValues(const std::u16string& deviceName, const DeviceValue* values, size_t count)
{
    // The common defaults make the slip and journal stations and load every station's values and,
    // with an extra-font setting and no Thai 1-pass font, their extra fonts.
    if (!CPtrCommonProperty::InitProperties(deviceName)) return 0;
    SetPropertyString(pid::ErrorString, u"", -1, 1);
    SetPropertyString(pid::FontTypefaceList, u"", -1, 1);
    // CharacterSet is checked against the list in force.
    SetModelCharacterSetList(k203DpiLists.singleByte);
    printerkit::SetPropertyValues(*this, std::span(values, count));
    SetPropertyString(pid::MultilingualFontItems, u"", -1, 1);
    m_batteryMode = 0;
    return 1;
}

LONG CPtrF17Property::InitProperties(const std::u16string& deviceName)
{
    // The lock must be re-entrant: the calls below reach SetPropertyString, which takes it again
    // on the same thread.
    std::lock_guard guard(Lock());
    if (!CreateReceipt<CPtrF17StReceiptProperty>()) return 0;
    if (!InitDeviceValues(deviceName, kFamilyValues.data(), kFamilyValues.size())) return 0;
    ApplySingleByteSets();
    return 1;
}

std::u16string CPtrF17Property::LabelCharacterSetList() const { return kLabelList; }

void CPtrF17Property::ApplySingleByteSets()
{
    SetSingleByteSet(k203DpiLists);
    // Remembers the list now in force, so that SetPropertyNumber can put it back when UserFont
    // returns to 0.
    m_ownList = CPtrCommonProperty::GetPropertyString(pid::CharacterSetList, -1, 1);
}

void CPtrF17Property::ApplyMultiByteSets()
{
    SetMultilingualSet(f17::ModelId, u"TAIWAN BIG-5", k203DpiLists);
    // Set again after SetMultilingualSet, so the value is 1 whatever that call left.
    SetPropertyNumber(pid::FirmwareVersion, 1, -1, 1);
    // The F17 has no Thai three-pass font: no line geometry for it.
    for (auto& row : m_lineAdjust)
        for (LONG& v : row) v = 0;
    // Read last, replacing the single-byte list that InitProperties had remembered.
    m_ownList = CPtrCommonProperty::GetPropertyString(pid::CharacterSetList, -1, 1);
}

LONG CPtrF17Property::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    switch (id) {
    // These four ids are answered from members before the station is looked at, so every station
    // reads the same value.
    case f17id::PeelerPresent: return m_peeler;
    case f17id::PeelMode: return m_peelMode;
    case pid::UserFont: return m_labelSets;
    case pid::BatteryMode: return m_batteryMode;
    default: break;
    }
    // Comes before the receiptNumber test, which ignores the station. The setter keeps the station
    // -1 value of SpecialFontPageMode in m_topFeedPending, apart from the receipt's value.
    if (id == f17id::TopFeedPending && station == -1) return m_topFeedPending;
    if (receiptNumber(id)) return CPtrCompactProperty::GetPropertyNumber(id, 0, internal);
    return CPtrCompactProperty::GetPropertyNumber(id, station, internal);
}

std::u16string CPtrF17Property::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    return CPtrCompactProperty::GetPropertyString(id, station, internal);
}

void CPtrF17Property::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    switch (id) {
    case f17id::PeelerPresent:
    case f17id::PeelMode:
        (id == f17id::PeelerPresent ? m_peeler : m_peelMode) = value;
        // Called after the new value is stored, because the label class's calculation reads both
        // members.
        UpdateMarkFeedCapability();
        return;
    case pid::UserFont:
        // A value other than 0 brings in LabelCharacterSetList, which contains the user font's set
        // 254.
        m_labelSets = value;
        // Back at 0 the class's own list returns (a single-byte model never had 932 in it).
        SetModelCharacterSetList(value != 0 ? LabelCharacterSetList() : m_ownList);
        return;
    case pid::BatteryMode: m_batteryMode = value; return;
    case stid::PaperLayoutCode:
        // The code is written before the capability is updated, since the update reads it back
        // from the receipt station.
        CPtrCompactProperty::SetPropertyNumber(id, value, 0, internal);
        UpdateMarkFeedCapability();
        return;
    case f17id::SpecialFontPageMode:
        // At the device level the pending top feed; at the receipt the special font's value.
        if (station == -1) {
            // Kept in a member only, so the receipt's special font value is not overwritten.
            m_topFeedPending = value;
            return;
        }
        CPtrCompactProperty::SetPropertyNumber(id, value, 0, internal);
        return;
    case f17id::SpecialFontMode:
    case f17id::PaperWidth:
    // Like the ids above, written to station 0 whatever station the caller names.
    case f17id::PaperWidthTenths: CPtrCompactProperty::SetPropertyNumber(id, value, 0, internal); return;
    default: CPtrCompactProperty::SetPropertyNumber(id, value, station, internal); return;
    }
}

void CPtrF17Property::SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // Only the two page texts keep the caller's station. Every other string is written to station
    // 0, even when -1 is passed, as InitDeviceValues does.
    if (id == f17id::PageText1 || id == f17id::PageText2)
        CPtrCompactProperty::SetPropertyString(id, value, station, internal);
    else
        CPtrCompactProperty::SetPropertyString(id, value, 0, internal);
}

void CPtrF17Property::SetCharacterSet(LONG value, LONG internal)
{
    std::lock_guard guard(Lock());
    CPtrCompactProperty::SetCharacterSet(value, internal);
    // The special font follows only a character set that was actually taken.
    if (CPtrCommonProperty::GetPropertyNumber(pid::CharacterSet, -1, 1) != value) return;
    // The switch is written only on entering or leaving set 254. Going from 437 to 254 writes 1,
    // from 254 to 852 writes 0, and from 437 to 852 or from 254 to 254 writes nothing.
    if (value == kSpecialCharacterSet && m_previousCharacterSet != kSpecialCharacterSet)
        CPtrCompactProperty::SetPropertyNumber(f17id::SpecialFontSwitch, 1, 0, 1);
    else if (value != kSpecialCharacterSet && m_previousCharacterSet == kSpecialCharacterSet)
        CPtrCompactProperty::SetPropertyNumber(f17id::SpecialFontSwitch, 0, 0, 1);
    // Reached only for an accepted set, so a refused value does not disturb the next comparison.
    m_previousCharacterSet = value;
}

void CPtrF17Property::UpdateMarkFeedCapability()
{
    std::lock_guard guard(Lock());
    LONG cap = 0;
    // Only marked paper (51) gets a mark feed. The value is 8, and a cutter adds bit 1, giving 10;
    // other papers get 0.
    if (CPtrCompactProperty::GetPropertyNumber(stid::PaperLayoutCode, 0, 1) == kMarkedPaper)
        cap = CPtrCompactProperty::GetPropertyNumber(stid::CapRecPapercut, 0, 1) != 0 ? 10 : 8;
    CPtrCompactProperty::SetPropertyNumber(stid::CapRecMarkFeed, cap, 0, 1);
}

// ---- label models

CPtrF17LabelProperty::CPtrF17LabelProperty(CSoProperty* base) : CPtrF17Property(base)
{
    // A peeler is assumed until a reading stores something else.
    m_peeler = 1;
    // Matches the CharacterSet in kLabelValues, so a first change to 254 is seen as entering the
    // special font.
    m_previousCharacterSet = 437;
}

CPtrF17LabelProperty::~CPtrF17LabelProperty() = default;

LONG CPtrF17LabelProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateReceipt<CPtrF17LabelStRecProperty>()) return 0;
    // Calls InitDeviceValues directly and not CPtrF17Property::InitProperties, which would load
    // the family's table.
    if (!InitDeviceValues(deviceName, kLabelValues, std::size(kLabelValues))) return 0;
    // Replaces the list InitDeviceValues used while loading. The same text goes to m_ownList
    // below, so switching the user font off restores exactly this list.
    SetModelCharacterSetList(kLabelModelList);
    SetPropertyString(pid::InternationalList, kLabelInternational, -1, 1);
    m_ownList = kLabelModelList;
    return 1;
}

void CPtrF17LabelProperty::UpdateMarkFeedCapability()
{
    std::lock_guard guard(Lock());
    LONG cut = 1, markFeed = 0;
    // With a peeler the cut capability is 0 and the paper decides the mark feed: codes 0x31 and
    // 0x32 give 13, or 5 in peel mode, which drops bit 3, and 0x33 gives 12. Without a peeler
    // cutting is possible and the mark feed is 0, whatever the paper.
    if (m_peeler != 0) {
        cut = 0;
        const LONG paper = CPtrCompactProperty::GetPropertyNumber(stid::PaperLayoutCode, 0, 1);
        if (paper == kLabelPaper1 || paper == kLabelPaper2)
            markFeed = m_peelMode != 0 ? 5 : 13;
        else if (paper == kMarkPaper)
            markFeed = 12;
    }
    // Both values are written through CPtrCompactProperty, so storing them does not start another
    // recalculation.
    CPtrCompactProperty::SetPropertyNumber(stid::CapRecPapercut, cut, 0, 1);
    CPtrCompactProperty::SetPropertyNumber(stid::CapRecMarkFeed, markFeed, 0, 1);
}

CPtrF17LabelAnkProperty::~CPtrF17LabelAnkProperty() = default;

LONG CPtrF17LabelAnkProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    // Comes before the base's own CreateReceipt call, which names the general label type, so the
    // order of the two matters.
    if (!CreateReceipt<CPtrF17LabelStRecAnkProperty>()) return 0;
    if (!CPtrF17LabelProperty::InitProperties(deviceName)) return 0;
    // Replaces the label list the base has just set, and m_ownList with it, by the single-byte
    // lists.
    ApplySingleByteSets();
    return 1;
}

std::u16string CPtrF17LabelAnkProperty::LabelCharacterSetList() const
{
    // The user font 254 in its place among the class's own sets.
    std::vector<LONG> sets;
    // Fields that are not whole decimals are dropped, and so is an existing 254, which would
    // otherwise appear twice.
    for (const std::string& field : mobile::SplitFields(plat::toUtf8(m_ownList), ','))
        if (LONG n = 0; mobile::ParseWholeDecimal(field, &n) && n != kSpecialCharacterSet) sets.push_back(n);
    // lower_bound needs ascending numbers and nothing is sorted here, so m_ownList has to be in
    // ascending order. "255,437,850" becomes "254,255,437,850".
    sets.insert(std::lower_bound(sets.begin(), sets.end(), kSpecialCharacterSet), kSpecialCharacterSet);
    std::u16string list;
    for (LONG n : sets) list += (list.empty() ? u"" : u",") + plat::toUtf16(std::to_string(n));
    return list;
}

// ---- leaves

CPtrF17AnkProperty::~CPtrF17AnkProperty() = default;

LONG CPtrF17AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrF17StReceiptAnkProperty>()) return 0;
    // The base takes the lock, loads the family values and applies the single-byte lists, so this
    // class adds only its receipt type.
    return CPtrF17Property::InitProperties(deviceName);
}

CPtrF17MltProperty::~CPtrF17MltProperty() = default;

LONG CPtrF17MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrF17StReceiptMltProperty>()) return 0;
    if (!CPtrF17Property::InitProperties(deviceName)) return 0;
    // Has to follow the base initialisation, which applies the single-byte sets and would
    // overwrite the multilingual ones.
    ApplyMultiByteSets();
    return 1;
}

CPtrF17Mode42CProperty::~CPtrF17Mode42CProperty() = default;

LONG CPtrF17Mode42CProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrF17Mode42CStReceiptProperty>()) return 0;
    return CPtrF17Property::InitProperties(deviceName);
}

CPtrF17Mode42CAnkProperty::~CPtrF17Mode42CAnkProperty() = default;

LONG CPtrF17Mode42CAnkProperty::InitProperties(const std::u16string& deviceName)
{
    // No receipt type is named here, so the station is the one CPtrF17Mode42CProperty creates.
    if (!CPtrF17Mode42CProperty::InitProperties(deviceName)) return 0;
    ApplySingleByteSets();
    return 1;
}

CPtrF17Mode42CMltProperty::~CPtrF17Mode42CMltProperty() = default;

LONG CPtrF17Mode42CMltProperty::InitProperties(const std::u16string& deviceName)
{
    // The first of three CreateReceipt calls in this chain, from the most specific type to the
    // general one in CPtrF17Property.
    if (!CreateReceipt<CPtrF17Mode42CStReceiptMltProperty>()) return 0;
    if (!CPtrF17Mode42CProperty::InitProperties(deviceName)) return 0;
    ApplyMultiByteSets();
    return 1;
}

}   // namespace posprinter

/*
 * Answers reads and writes of printer-wide properties and builds the three station stores under
 * them. InitProperties writes the device values first, then creates stations 0 to 2, and
 * initialises them once all three exist. Reads meet the fixed answers here before the common store
 * is asked. The overrides take the same lock and also call one another while holding it, so that
 * lock has to be recursive.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444StReceiptProperty.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <memory>
#include <new>

namespace posprinter {

using namespace plat::opos;

namespace pid = printerkit::pid;

namespace {

constexpr LONG kFixedA = 8600, kFixedB = 8601;

using Value = printerkit::PropertyValue;

// In the order they are set, after CharacterSet.
constexpr auto kValues = printerkit::JoinPropertyValues(
    {
        {PIDXPtr_ErrorStation, 0},
        {PIDXPtr_FlagWhenIdle, 0},
    },
    printerkit::kPrinterWideValues, {{PIDXPtr_CapTransaction, 1}});

// The maker values, after FontTypefaceList and CartridgeNotify.
constexpr Value kMakerValues[] = {
    {pid::InfoKind, 2},              {pid::ModelId, CPtrG9444Property::kModelId},
    {pid::StatusRequests, 0x1111},   {pid::CompletionRequest, 3},
    {pid::ClearBufferOnError, 1},    {pid::LineStartForm, 1},
    {pid::MultiByteCommands, 1},     {pid::MemorySwitch, 1},
    {pid::MaintenanceCounters, 1},   {pid::NvGraphics, 0x60000},
    {pid::FirmwareVersion, 1},       {pid::StationsReady, 1},
    {pid::MultilingualFontSetup, 1}, {pid::MultilingualFont, 0},
    {pid::OcrbFont, 0},              {pid::CompatibilityMode, 0},
};

// Unless Unicode mode is on, this list is in force and must contain the default character set 437
// that InitProperties writes. In Unicode mode 997 is both the whole list and the default.
constexpr char16_t kList[] = u"255,437,850,852,858,860,863,865,866,998,999,1252";
constexpr char16_t kListUnicode[] = u"997";
constexpr char16_t kInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13";

}   // namespace

CPtrG9444Property::~CPtrG9444Property() = default;

// An occupied index counts as success and keeps its object, so a derived class can place its own
// station class before the base runs. The nothrow new turns an allocation failure into false
// instead of an exception, and ownership then moves into the store.
template <class Station> bool CPtrG9444Property::CreateStation(LONG index)
{
    if (!StationMissing(index)) return true;
    std::unique_ptr<CPtrStCommonProperty> station(new (std::nothrow) Station(index));
    if (!station) return false;
    SetStation(index, std::move(station));
    return true;
}

LONG CPtrG9444Property::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // The two fixed ids are answered for whatever station and internal flag are passed, and the
    // common store is not consulted.
    if (id == kFixedA) return kFixed8600;
    if (id == kFixedB) return kFixed8601;
    const LONG value = CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    // The stored version is raised to a floor: 1013000 would read as 1014001, while 1015000 would
    // pass unchanged.
    return id == pid::ServiceObjectVersion ? std::max(value, kLowestVersion) : value;
}

std::u16string CPtrG9444Property::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == pid::ServiceObjectDescription) return kDescription;
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

void CPtrG9444Property::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // Only a write with internal 0 takes this path. The result codes are cleared before the value
    // is stored, so the clearing cannot erase anything the write itself records. Without a base
    // object the clearing is skipped and the write still goes on.
    if ((id == stid::SlipRemovalWait || id == stid::SlipSideToFeed) && internal == 0) {
        if (Base()) {
            Base()->SetPropertyNumber(PIDX_ResultCode, 0);
            Base()->SetPropertyNumber(PIDX_ResultCodeExtended, 0);
        }
        // The marks are the service's own: the station keeps them whoever writes them.
        internal = 1;
    }
    CPtrCommonProperty::SetPropertyNumber(id, value, station, internal);
}

LONG CPtrG9444Property::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    // Read once, so the list, the default set, the capability and the mapping flag below all
    // follow the same mode: 997, 997, 997 and 1 with Unicode, otherwise the long list, 437, 998
    // and 0.
    const bool unicode = GetUnicodeFunction() == 1;
    SetPropertyString(pid::ErrorString, u"", -1, 1);
    SetPropertyNumber(PIDXPtr_AsyncMode, 0, -1, 1);
    // CharacterSet is checked against the list in force.
    SetModelCharacterSetList(unicode ? kListUnicode : kList);
    m_lists.normal = m_lists.normalExternal = unicode ? kListUnicode : kList;
    SetPropertyNumber(pid::CharacterSet, unicode ? 997 : 437, -1, 1);
    printerkit::SetPropertyValues(*this, kValues);
    SetPropertyString(pid::FontTypefaceList, u"OCR-B", -1, 1);
    SetPropertyNumber(PIDXPtr_CartridgeNotify, 0, -1, 1);
    // This table also writes model id 157, which a derived model has to overwrite after this
    // method returns.
    printerkit::SetPropertyValues(*this, kMakerValues);
    SetPropertyString(pid::MultilingualFontItems, u"", -1, 1);
    SetPropertyNumber(pid::CapCharacterSet, 998, -1, 1);
    SetReportedCapCharacterSet(unicode ? 997 : 998);
    SetPropertyString(pid::InternationalList, kInternational, -1, 1);
    SetPropertyNumber(pid::CapMapCharacterSet, unicode ? 1 : 0, -1, 1);
    // The checks stop at the first station that cannot be made, and 0 is returned before any
    // station is initialised. Stations made up to then stay in the store, and a later call reuses
    // them.
    if (!CreateStation<CPtrG9444StReceiptProperty>(0) || !CreateStation<CPtrG9444StSlipProperty>(1) ||
        !CreateStation<CPtrStCommonProperty>(2))
        return 0;
    for (LONG i = 0; i < 3; ++i) Station(i)->Initialise(deviceName);
    return 1;
}

// The casts find the classes that know character pitches. The G9555 slip derives from the G9444
// slip, so it passes the second cast. An empty slot or a station of another class gives 0, the
// same answer as a refused type.
LONG CPtrG9444Property::SelectFontSizeType(LONG station, LONG type)
{
    std::lock_guard guard(Lock());
    if (station == 0) {
        auto* receipt = dynamic_cast<CPtrG9444StReceiptProperty*>(Station(0));
        return receipt ? receipt->SelectCharacterPitch(type) : 0;
    }
    if (station == 1) {
        auto* slip = dynamic_cast<CPtrG9444StSlipProperty*>(Station(1));
        return slip ? slip->SelectCharacterPitch(type) : 0;
    }
    return 0;
}

CPtrG9555Property::~CPtrG9555Property() = default;

// The G9555 slip must be in slot 1 before the base runs, because the base fills only empty slots
// and would otherwise put the G9444 slip there.
LONG CPtrG9555Property::InitProperties(const std::u16string& deviceName)
{
    {
        std::lock_guard guard(Lock());
        if (!CreateStation<CPtrG9444StReceiptProperty>(0) || !CreateStation<CPtrG9555StSlipProperty>(1)) return 0;
    }
    if (CPtrG9444Property::InitProperties(deviceName) == 0) return 0;
    // Has to follow the base call, which has just stored 157; earlier, the 158 would be
    // overwritten.
    SetPropertyNumber(pid::ModelId, kModelId, -1, 1);
    return 1;
}

}   // namespace posprinter

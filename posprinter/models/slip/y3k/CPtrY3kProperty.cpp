/*
 * Fills the property store with the family's stations, character sets and firmware values on top
 * of the slip printers' defaults. InitProperties creates the stations first, lets the base fill
 * them, and then writes the family's values so that they replace the base's. It returns 1 on
 * success and 0 when a station cannot be allocated or the base fails. The single-byte leaf differs
 * in the reads it answers.
 */
#include "posprinter/models/slip/y3k/CPtrY3kProperty.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/CPtrY8kStSlipProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <memory>
#include <new>
#include <type_traits>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kSlip = 1;

constexpr char16_t kList[] = u"254,255,437,850,852,858,860,863,865,866,998,999,1252";
// The same list with 997 added, 14 entries against 13.
constexpr char16_t kListUnicode[] = u"254,255,437,850,852,858,860,863,865,866,997,998,999,1252";

}   // namespace

CPtrY3kProperty::~CPtrY3kProperty() = default;

LONG CPtrY3kProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    // Goes straight to the common store, past the slip printers' version, so their floor of
    // ServiceObjectVersion applies only in the single-byte leaf.
    return CPtrCommonProperty::GetPropertyNumber(id, station, internal);
}

std::u16string CPtrY3kProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

LONG CPtrY3kProperty::InitProperties(const std::u16string& deviceName)
{
    // Held to the end, so another thread that takes this lock cannot see a half-filled store.
    std::lock_guard guard(Lock());
    // The family's stations first: the slip printers' defaults then keep them (one slip object).
    const auto create = [this](LONG index, auto* kind) {
        // A station that already exists is kept, so one put there earlier is not replaced.
        if (!StationMissing(index)) return true;
        using Station = std::remove_pointer_t<decltype(kind)>;
        // The null pointer passed as kind only carries the station's type and is never
        // dereferenced.
        std::unique_ptr<CPtrStCommonProperty> station(new (std::nothrow) Station(index));
        if (!station) return false;
        SetStation(index, std::move(station));
        return true;
    };
    // Index 0 is the receipt, 1 the slip and 2 a plain common station. The first failed allocation
    // stops the chain.
    if (!create(0, static_cast<CPtrY3kStReceiptProperty*>(nullptr)) ||
        !create(1, static_cast<CPtrY3kStSlipProperty*>(nullptr)) ||
        !create(2, static_cast<CPtrStCommonProperty*>(nullptr)))
        return 0;
    if (CPtrY8kProperty::InitProperties(deviceName) == 0) return 0;
    SetPropertyNumber(pid::ModelId, kModelId, -1, 1);
    const bool unicode = GetUnicodeFunction() == 1;
    // With the Unicode function on, the longer list goes with 997, the reported capability is 997
    // and mapping is 1. With it off, the values are 437, 998 and 0. The three settings must change
    // together.
    SetCharacterSets(unicode ? kListUnicode : kList, unicode ? 997 : 437);
    SetReportedCapCharacterSet(unicode ? 997 : 998);
    SetPropertyNumber(pid::CapMapCharacterSet, unicode ? 1 : 0, -1, 1);
    // Registered extended fonts reach the stations as in the common store, outside multilingual mode.
    if (GetPropertyNumber(pid::ReapplyCharacterSet, -1, 1) != 0 &&
        GetPropertyNumber(pid::SingleByteMultilingual, -1, 1) == 0)
        for (LONG i = 0; i < 3; ++i) Station(i)->SetupExFonts(deviceName, ExternalFontCount());
    SetPropertyNumber(pid::FirmwareVersion, kFirmwareNumber, -1, 1);
    SetPropertyNumber(pid::CapCompareFirmwareVersion, 1, -1, 1);
    SetPropertyNumber(pid::CapUpdateFirmware, 1, -1, 1);
    // Written last, after the stations have their character sets and fonts; the early returns
    // above leave without setting it.
    SetPropertyNumber(pid::StationsReady, 1, -1, 1);
    return 1;
}

LONG CPtrY3kProperty::SelectEndorseFont(LONG on, LONG* extended)
{
    // Lets the caller pass null for extended; the code is then written to this local and dropped.
    LONG dummy = 0;
    if (!extended) extended = &dummy;
    *extended = 0;
    std::lock_guard guard(Lock());
    // Station is asked for only after StationMissing has said that the slip exists.
    CPtrStCommonProperty* slip = StationMissing(kSlip) ? nullptr : Station(kSlip);
    if (!slip) {
        *extended = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    return slip->SelectEndorseFont(on, extended);
}

CPtrY3kAnkProperty::~CPtrY3kAnkProperty() = default;

LONG CPtrY3kAnkProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    // The slip printers' floor of ServiceObjectVersion.
    return CPtrY8kProperty::GetPropertyNumber(id, station, internal);
}

std::u16string CPtrY3kAnkProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // The leaf's own description is returned whatever station or internal value is given; other
    // strings come from the common store.
    if (id == pid::ServiceObjectDescription) return kDescription;
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

}   // namespace posprinter

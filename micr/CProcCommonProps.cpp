// The MICR core's properties, the input-clearing methods, the statistics and the firmware methods.
// A MICR data text never reaches the trace: its traced form tells only its length.
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "micr/data/CMicrData.h"
#include "micr/data/MicrFields.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/statistics/CBaseStatistics.h"

#include <initializer_list>
#include <string>

namespace micr {

using namespace plat::opos;

namespace {

constexpr LONG kCheckType = 6001, kCountryCode = 6002, kCapValidationDevice = 6501;
// AccountNumber ... TransitNumber.
constexpr LONG kFirstMicrData = 1006001, kLastMicrData = 1006007;
constexpr LONG kLastCommonText = PIDX_ServiceObjectDescription;
constexpr LONG kIdle = 2, kPowerUnknown = 2000;
// The error of an owed event when the third convertible value asks for it.
constexpr LONG kExOwedError = 70004;
// Stands in for a text that cannot be given. GetPropertyString sets it first, so it remains when
// the call is refused or the index is not a text.
constexpr char16_t kErrorText[] = u"[Error]";

// Tells which numbers are read through number(); the rest are members that GetPropertyNumber picks
// one by one. The ranges include both ends and rest on the order of the property ids, so a new id
// inside one is taken as stored.
bool inStore(LONG index)
{
    return (index >= PIDX_Claimed && index <= PIDX_FreezeEvents) || index == PIDX_ServiceObjectVersion ||
           (index >= PIDX_AutoDisable && index <= PIDX_PowerState) || index == PIDX_CapPowerReporting;
}

}   // namespace

// Gives the member itself, not a copy, and takes no lock. The caller must hold m_propertyLock
// while it reads the text, as GetPropertyString does. An index that is no MICR text gives a null
// pointer.
std::string* CProcCommon::MicrText(LONG index)
{
    switch (index) {
    case 1006001: return &m_accountNumber;
    case 1006002: return &m_amount;
    case 1006003: return &m_bankNumber;
    case 1006004: return &m_epc;
    case 1006005: return &m_rawData;
    case 1006006: return &m_serialNumber;
    case 1006007: return &m_transitNumber;
    default: return nullptr;
    }
}

LONG CProcCommon::GetPropertyNumber(LONG index, LONG& value, LONG& ext)
{
    value = 0;
    ext = 0;
    // These three can be read even before the device is opened, so a caller can learn why an open
    // failed.
    if (index == PIDX_ResultCode || index == PIDX_ResultCodeExtended || index == PIDX_State) {
        value = number(index);
        return OPOS_SUCCESS;
    }
    if (const LONG refused = CheckState(kMustBeOpen)) return refused;
    if (inStore(index)) {
        value = number(index);
        return OPOS_SUCCESS;
    }
    switch (index) {
    case PIDX_CapStatisticsReporting: value = m_capStatisticsReporting; break;
    case PIDX_CapUpdateStatistics: value = m_capUpdateStatistics; break;
    case PIDX_CapCompareFirmwareVersion: value = m_capCompareFirmwareVersion; break;
    case PIDX_CapUpdateFirmware: value = m_capUpdateFirmware; break;
    case kCheckType: value = static_cast<LONG>(micrProperties().checkType); break;
    case kCountryCode: value = static_cast<LONG>(micrProperties().countryCode); break;
    case kCapValidationDevice: value = CapValidationDevice; break;
    // An unknown index is not refused: the value stays 0 and the call succeeds.
    default: break;
    }
    return OPOS_SUCCESS;
}

LONG CProcCommon::GetPropertyString(LONG index, std::u16string& text, LONG& ext)
{
    ext = 0;
    text = kErrorText;
    if (const LONG refused = CheckState(kMustBeOpen)) return refused;
    if (index >= PIDX_CheckHealthText && index <= kLastCommonText)
        text = serviceBase().GetText(index);
    else if (const std::string* micr = MicrText(index)) {
        std::lock_guard hold(m_propertyLock);
        text = plat::toUtf16(*micr);
    }
    return OPOS_SUCCESS;
}

// The traced form of a MICR data text is its length alone: any reversible form of the account and
// transit numbers in a trace file would be as good as the numbers.
std::u16string CProcCommon::GetScramblePropertyString(LONG index, const std::u16string& text, LONG& ext)
{
    ext = 0;
    if (CheckState(kMustBeOpen) != OPOS_SUCCESS) return kErrorText;
    if (index < kFirstMicrData || index > kLastMicrData) return text;
    // A text of nine characters is traced as [9 bytes].
    return u"[" + plat::toUtf16(std::to_string(text.size())) + u" bytes]";
}

// Works in two stages. The properties in the switch need only an open device; whatever is left
// needs the claim as well, and of these only DeviceEnabled is known. An unknown index on an
// unclaimed device is therefore refused for the missing claim first.
LONG CProcCommon::SetPropertyNumber(LONG index, LONG value, LONG& ext)
{
    ext = 0;
    if (const LONG refused = CheckState(kMustBeOpen)) return refused;
    switch (index) {
    case PIDX_DataEventEnabled:
    case PIDX_FreezeEvents:
        // The new value must be stored before DeliverOwedError runs, because that method reads
        // both properties back to decide whether events may go out.
        setNumber(index, value);
        if (index == PIDX_FreezeEvents) m_pControl->Freeze(value);
        DeliverOwedError();
        return OPOS_SUCCESS;
    case PIDX_AutoDisable: setNumber(index, value); return OPOS_SUCCESS;
    case PIDX_BinaryConversion:
        if (value < 0 || value > 2) {
            ext = OPOS_EX_OUT_OF_RANGE;
            return OPOS_E_ILLEGAL;
        }
        setNumber(index, value);
        return OPOS_SUCCESS;
    case PIDX_PowerNotify:
        // The choice is fixed while the device is enabled, since it is acted on at the moment of
        // enabling, further down.
        if (number(PIDX_DeviceEnabled) != 0) return OPOS_E_ILLEGAL;
        if (value != 0 && value != 1) {
            ext = OPOS_EX_OUT_OF_RANGE;
            return OPOS_E_ILLEGAL;
        }
        if (value == 1 && number(PIDX_CapPowerReporting) == 0) {
            ext = OPOS_EX_NO_CAPABILITY;
            return OPOS_E_ILLEGAL;
        }
        setNumber(index, value);
        return OPOS_SUCCESS;
    default: break;
    }
    if (const LONG refused = CheckState(kMustBeClaimed)) return refused;
    if (index != PIDX_DeviceEnabled) {
        ext = OPOS_EX_UNKNOWN_PROPERTY;
        return OPOS_E_ILLEGAL;
    }
    // Setting the present value again neither enables nor disables anything, but still gives an
    // owed error its chance below.
    if (value != number(PIDX_DeviceEnabled)) {
        if (value != 0) {
            if (m_convertibleMode1 == 0) {
                // The property is set only after Enabled has succeeded. Missing hardware is
                // returned with ext cleared, while other failures keep the ext that Enabled gave.
                if (const LONG r = Enabled(ext); r == OPOS_E_NOHARDWARE) {
                    setNumber(PIDX_DeviceEnabled, 0);
                    ext = 0;
                    return r;
                } else if (r != OPOS_SUCCESS) {
                    return r;
                }
            }
            setNumber(PIDX_DeviceEnabled, value);
            // The present power state is reported at once on enabling, so the application need not
            // wait for the next change to learn it.
            if (number(PIDX_PowerNotify) == 1) {
                LONG power = 0;
                m_pPort->GetProperty(base::IPort::kPowerState, &power);
                PowerEvent(power);
            }
        } else {
            setNumber(PIDX_DeviceEnabled, 0);
            setNumber(PIDX_PowerState, kPowerUnknown);
        }
    }
    DeliverOwedError();
    return OPOS_SUCCESS;
}

// An error that arose while events could not be delivered is queued once they can be.
void CProcCommon::DeliverOwedError()
{
    if (number(PIDX_DeviceEnabled) == 0 || number(PIDX_DataEventEnabled) == 0 || number(PIDX_FreezeEvents) != 0)
        return;
    // An owed error stays behind data that is still stored and goes out only when the count is 0.
    // Without a data object there is nothing to wait for.
    if (m_bErrorEventQueued == 0 || (m_pMicrData && m_pMicrData->GetDataCount() != 0)) return;
    // With m_convertibleMode3 at 1 a fixed pair, OPOS_E_FAILURE with 70004, replaces the stored
    // error codes.
    const bool owed = m_convertibleMode3 == 1;
    m_pControl->QueueEvent(kEventError, owed ? OPOS_E_FAILURE : m_lastErrorCode.load(),
                           owed ? kExOwedError : m_lastErrorCodeEx.load(), kLocusInput, u"");
    // Cleared once the event is queued, so that the next property change does not deliver the same
    // error again.
    m_bErrorEventQueued = 0;
}

// No text property can be written, so the answer is the same for every index and does not depend
// on the device being open.
LONG CProcCommon::SetPropertyString(LONG, const std::u16string&, LONG& ext)
{
    ext = OPOS_EX_UNKNOWN_PROPERTY;
    return OPOS_E_ILLEGAL;
}

// Needs the claim but not an enabled device. The owed error is dropped along with the input, or a
// later property change would still deliver it. Only data and error events are removed; other
// kinds stay queued.
LONG CProcCommon::ClearInput(LONG& ext)
{
    ext = 0;
    if (const LONG refused = CheckState(kMustBeOpen | kMustBeClaimed)) return refused;
    m_bErrorEventQueued = 0;
    m_pPort->Remove(1, -1);
    m_pControl->RemoveAllEvents(kEventData);
    m_pControl->RemoveAllEvents(kEventError);
    m_pMicrData->RemoveData(-1);
    setNumber(PIDX_DataCount, 0);
    // Going back to idle also lifts the error state, on which stateErrorGuard refuses insertions.
    setNumber(PIDX_State, kIdle);
    return OPOS_SUCCESS;
}

// Resets only the property values; stored data and queued events are left for ClearInput.
LONG CProcCommon::ClearInputProperties(LONG& ext)
{
    ext = 0;
    if (const LONG refused = CheckState(kMustBeOpen | kMustBeClaimed)) return refused;
    // Empty texts, CheckType and CountryCode unknown (99).
    setMicrProperties(MicrFields{});
    return OPOS_SUCCESS;
}

// ---- statistics and firmware

LONG CProcCommon::StatisticsAllowed(LONG& ext)
{
    ext = 0;
    if (const LONG refused = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return refused;
    const bool shared = m_convertibleMode1 == 0;
    if (shared && (!m_pState || m_pState->IsInitialized() == 0)) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    // With m_convertibleMode1 at 0 the preparation parts must report the statistics ready;
    // otherwise it is enough that the statistics object exists.
    const bool ready = shared ? m_pPreparationParts && m_pPreparationParts->IsStatisticsReady() != 0
                              : m_pStatistics != nullptr;
    // The pointer is tested again because readiness of the preparation parts does not prove that
    // it is set, and the three callers use it without a test of their own.
    if (!ready || !m_pStatistics) {
        ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CProcCommon::UpdateStatistics(const std::string& list, LONG& ext)
{
    if (const LONG refused = StatisticsAllowed(ext)) return refused;
    return m_pStatistics->UpdateStatistics(list, ext);
}

LONG CProcCommon::RetrieveStatistics(std::string& buffer, LONG& ext)
{
    if (const LONG refused = StatisticsAllowed(ext)) return refused;
    // The buffer brings the request in and takes the answer out. The work is done on a copy, which
    // is handed back even when RetrieveStatistics returns an error; a refusal above leaves the
    // buffer untouched.
    std::string text = buffer;
    const LONG r = m_pStatistics->RetrieveStatistics(text, ext);
    buffer = std::move(text);
    return r;
}

LONG CProcCommon::ResetStatistics(const std::string& list, LONG& ext)
{
    if (const LONG refused = StatisticsAllowed(ext)) return refused;
    return m_pStatistics->ResetStatistics(list, ext);
}

// The device state is checked before the missing capability is reported, so a closed, unclaimed or
// disabled device gets that refusal first. The result parameter is not written.
LONG CProcCommon::CompareFirmwareVersion(const std::string&, LONG&, LONG& ext)
{
    ext = 0;
    if (const LONG refused = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return refused;
    ext = OPOS_EX_NO_CAPABILITY;
    return OPOS_E_ILLEGAL;
}

LONG CProcCommon::UpdateFirmware(const std::string&, LONG& ext)
{
    ext = 0;
    if (const LONG refused = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return refused;
    ext = OPOS_EX_NO_CAPABILITY;
    return OPOS_E_ILLEGAL;
}

}   // namespace micr

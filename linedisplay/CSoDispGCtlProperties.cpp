// The property calls: the numbers and texts read, and the sets by state.
#include "linedisplay/CSoDispGCtl.h"
#include "linedisplay/CSoDispGCtlParts.h"

#include "linedisplay/ServiceIdentity.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/display/DisplayDispatchRows.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/legacystate/CPtrCommonState.h"
#include "printerkit/legacystate/CPtrInputData.h"
#include "printerkit/legacystate/ShareStateView.h"

#include <cstdio>
#include <mutex>

namespace linedisplay {

using posshared::ServiceCall;
using namespace plat::opos;
using namespace ctlparts;

// --- Properties --------------------------------------------------------------------------------

LONG CSoDispGCtl::numberAnswer(LONG index)
{
    const bool claimed = number(PIDX_Claimed) != 0;
    // Enabled counts only together with claimed, so a stored DeviceEnabled left at 1 does not make
    // the display live after the claim is gone.
    const bool live = claimed && number(PIDX_DeviceEnabled) != 0;
    const DisplaySettings& s = m_settings;
    switch (index) {
    case PIDX_Claimed:
    case PIDX_FreezeEvents:
    case PIDX_ServiceObjectVersion:
    case PIDX_BinaryConversion:
    case PIDX_PowerNotify:
    case PIDX_CapPowerReporting: return number(index);
    // Without a claim the answer is 0, whatever value is stored.
    case PIDX_DeviceEnabled: return claimed ? number(index) : 0;
    // The stored power state shows only while PowerNotify is 1. With notification off the answer
    // is 2000, even if another state is stored.
    case PIDX_PowerState: return number(PIDX_PowerNotify) == 1 ? number(index) : kPowerUnknown;
    case kCapStatisticsReporting: return m_capStatisticsReporting;
    case kCapUpdateStatistics: return m_capUpdateStatistics;
    case kCapCompareFirmwareVersion:
    case kCapUpdateFirmware: return 0;
    // The character set comes from the output object, and only while the display is claimed and
    // enabled; otherwise it reads as 0. DeviceBrightness follows the same rule.
    case kCharacterSet: return live && m_output ? m_output->CharacterSet() : 0;
    case kCurrentWindow: return m_currentWindow;
    case kDeviceBrightness: return live && m_output ? m_output->Brightness() : 0;
    case kDeviceColumns: return s.deviceColumns;
    case kDeviceDescriptors: return m_descriptorCount;
    case kDeviceRows: return s.deviceRows;
    case kDeviceWindows: return s.deviceWindows;
    // Unlike the character set, the blink rate needs no claim. It reads as 1600 as long as there
    // is no output object to ask.
    case kBlinkRate: return m_output ? m_output->BlinkRate() : 1600;
    case kGlyphHeight: return m_glyphHeight;
    case kGlyphWidth: return m_glyphWidth;
    case kMapCharacterSet:
    case kMaximumX:
    case kMaximumY:
    case kScreenMode: return 0;
    default: break;
    }
    if (index >= kCapBlink && index <= kCapReverse) {
        // The order of this array is the order of the property indexes and must change with them.
        // CapCursorType, for example, is 5509, so 5509 - 5501 = 8 picks the ninth element.
        const LONG caps[] = {s.capBlink,      s.capBrightness, s.capCharacterSet, s.capDescriptors,
                             s.capHMarquee,   s.capICharWait,  s.capVMarquee,     s.capBlinkRate,
                             s.capCursorType, s.capCustomGlyph, s.capReadBack,    s.capReverse};
        return caps[index - kCapBlink];
    }
    // These values belong to the current window, so the same index can answer differently after
    // CurrentWindow is set. If that slot holds no window, the answer is 0.
    if (CDispWindow::timedOrCursorProperty(index))
        return window(m_currentWindow) ? window(m_currentWindow)->GetProperty(index) : 0;
    // CapBitmap .. CapScreenMode are always 0.
    return 0;
}

// The two result codes and State can be read before the service is open, so an application can
// find out why an open failed. Any other index reads as 0 until then. Unlike the setters, this
// call stores no result.
LONG CSoDispGCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard guard(m_lock);
    const char* name = GetPropertyName(index);
    LONG answer = 0;
    if (index == PIDX_ResultCode || index == PIDX_ResultCodeExtended || index == PIDX_State)
        answer = number(index);
    else if (m_open)
        answer = numberAnswer(index);
    if (tracing()) m_trace->TraceGetProp(name, answer);
    return answer;
}

BSTR CSoDispGCtl::GetPropertyString(LONG index)
{
    std::lock_guard guard(m_lock);
    // This text remains the answer when the service is closed, when the index is not one of the
    // texts below, or when there is no property store for the first four.
    std::u16string answer = u"[Error]";
    if (m_open) {
        if (index >= PIDX_CheckHealthText && index <= PIDX_ServiceObjectDescription && m_property) {
            std::u16string stored;
            m_property->GetString(stored, index);
            answer = stored;
        } else if (index == kCharacterSetList) {
            answer = plat::toUtf16(m_settings.characterSetList);
        } else if (index == kCustomGlyphList) {
            answer = plat::toUtf16(m_settings.customGlyphList);
        } else if (index == kScreenModeList) {
            answer = plat::toUtf16(m_screenModeList);
        }
        if (tracing()) m_trace->TraceGetProp(GetPropertyName(index), answer);
    }
    // A new string is allocated for each call, and by the COM convention the caller frees it.
    return plat::com::allocBstr(answer);
}

// No text property can be set: both arguments are ignored and the refusal is stored without
// looking at the open state.
void CSoDispGCtl::SetPropertyString(LONG index, const std::string& text)
{
    (void)index;
    (void)text;
    std::lock_guard guard(m_lock);
    StoreResult(OPOS_E_ILLEGAL, 0);
}

// Does the work of SetPropertyNumber, which holds the lock, has checked that the service is open
// and passes ext as 0. A bare return of an error therefore leaves the extended code at 0, while
// refuse adds the reason to OPOS_E_ILLEGAL.
LONG CSoDispGCtl::setNumberBody(LONG index, LONG value, LONG& ext)
{
    const DisplaySettings& s = m_settings;
    auto refuse = [&](LONG code) {
        ext = code;
        return OPOS_E_ILLEGAL;
    };
    switch (index) {
    case PIDX_DeviceEnabled: return setEnabled(value, ext);
    case PIDX_FreezeEvents: Freeze(value); return OPOS_SUCCESS;
    case PIDX_BinaryConversion:
        if (value < 0 || value > 2) return refuse(OPOS_EX_OUT_OF_RANGE);
        setNumber(index, value);
        return OPOS_SUCCESS;
    case PIDX_PowerNotify:
        // PowerNotify can change only while the device is disabled, and this is tested before the
        // value. The capability matters only for switching on: setting 0 is accepted even without
        // power reporting.
        if (number(PIDX_DeviceEnabled) != 0) return OPOS_E_ILLEGAL;
        if (value != 0 && value != 1) return refuse(OPOS_EX_OUT_OF_RANGE);
        if (value == 1 && number(PIDX_CapPowerReporting) == 0) return refuse(OPOS_EX_NO_CAPABILITY);
        setNumber(index, value);
        return OPOS_SUCCESS;
    case kCharacterSet: {
        // The state check must come first, because the output object is used below without a null
        // test.
        if (LONG refused = CheckState(kMustBeClaimed | kMustBeEnabled)) return refused;
        if (const LONG r = m_output->SetCharacterSet(value, s.characterSetList); r != OPOS_SUCCESS) {
            ext = OPOS_EX_OUT_OF_RANGE;
            return r;
        }
        // Remembered only after the output object has accepted the value, so a refused set leaves
        // the former character set in place.
        m_characterSet = value;
        return OPOS_SUCCESS;
    }
    case kCurrentWindow:
        // The cast lets one comparison cover both ends: -1 becomes 4294967295 and fails like any
        // number that is too high. Within the range, the slot must also hold a window.
        if (static_cast<ULONG>(value) >= kMaxWindows || !m_windows[static_cast<size_t>(value)])
            return refuse(OPOS_EX_OUT_OF_RANGE);
        m_currentWindow = value;
        return OPOS_SUCCESS;
    case kDeviceBrightness: {
        if (LONG refused = CheckState(kMustBeClaimed | kMustBeEnabled)) return refused;
        if (s.capBrightness == 0) return refuse(OPOS_EX_NO_CAPABILITY);
        // The capability is tested before the printer, so a display without brightness control
        // gives the same refusal whatever state the printer is in.
        if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
        const LONG r = m_output->SetBrightness(value, &ext, 0);
        return MapOffline(r, ext);
    }
    case kBlinkRate: {
        if (s.capBlinkRate == 0) return refuse(OPOS_EX_NO_CAPABILITY);
        if (value < 0) return refuse(OPOS_EX_OUT_OF_RANGE);
        const bool claimed = number(PIDX_Claimed) != 0, enabled = claimed && number(PIDX_DeviceEnabled) != 0;
        // The blink rate may be set without a claim. The apply argument tells the output object
        // whether the device is ready for it: with m_claimSetup set, a claim is enough for 1;
        // otherwise the device must be enabled too.
        LONG apply = claimed ? 1 : 0;
        if (m_claimSetup == 0) {
            LONG e = 0;
            // A printer error refuses the set even if the device is not enabled and apply would be
            // 0.
            if (const LONG r = CheckPrinterError(&e); r != OPOS_SUCCESS) {
                ext = e;
                return MapExtendedError(r, e);
            }
            apply = enabled ? 1 : 0;
            if (enabled && !m_state->IsInitialized()) return refuse(OPOS_EX_NOT_READY);
        }
        const LONG r = m_output->SetBlinkRate(value, apply, &ext);
        return MapOffline(r, ext);
    }
    case kCursorType:
        // The capability is a bit mask. If it is 0 or has its lowest bit set, no cursor type can
        // be chosen at all.
        if (s.capCursorType == 0 || (s.capCursorType & 1) != 0) return refuse(OPOS_EX_NO_CAPABILITY);
        // Type n needs bit n - 1. With a mask of 6, type 3 tests 1 << 2 = 4 and passes, while type
        // 4 tests 8 and is refused. The range test comes first, so the shift count stays between 1
        // and 5.
        if (value < 2 || value > 6 || (s.capCursorType & (1 << (value - 1))) == 0) return refuse(OPOS_EX_NO_CAPABILITY);
        return windowProperty(index, value, ext);
    case kMapCharacterSet: return refuse(OPOS_EX_NO_CAPABILITY);
    case kScreenMode:
        // The screen mode must be set after the claim and before enabling. Only mode 0 is
        // accepted, and as that is what reading gives anyway, nothing is stored.
        if (number(PIDX_DeviceEnabled) != 0) return OPOS_E_ILLEGAL;
        if (LONG refused = CheckState(kMustBeClaimed)) return refused;
        return value == 0 ? OPOS_SUCCESS : refuse(OPOS_EX_NO_CAPABILITY);
    case kCursorColumn:
    case kCursorRow:
    case kCursorUpdate:
    case kMarqueeRepeatWait:
    case kMarqueeUnitWait:
    case kMarqueeFormat:
    case kInterCharacterWait:
    case kMarqueeType: return timedProperty(index, value, ext);
    // Properties that can only be read, such as DeviceColumns, end here as well as unknown
    // numbers.
    default: return refuse(OPOS_EX_UNKNOWN_PROPERTY);
    }
}

void CSoDispGCtl::SetPropertyNumber(LONG index, LONG value)
{
    std::lock_guard guard(m_lock);
    // The codes of the previous call are cleared before any work starts. The setter returns
    // nothing, so the application learns the outcome only from the result codes stored at the end.
    StoreResult(OPOS_SUCCESS, 0);
    if (tracing()) m_trace->TraceSetProp(GetPropertyName(index), value);
    LONG ext = 0;
    LONG rc = CheckState(kMustBeOpen);
    // While the service is closed the body is not entered; the refusal from CheckState is stored
    // with an extended code of 0.
    if (rc == OPOS_SUCCESS) rc = setNumberBody(index, value, ext);
    else ext = 0;
    StoreResult(rc, ext);
    if (tracing()) m_trace->TraceResult(rc, ext);
}

}   // namespace linedisplay

// The property calls: reads by index, the sets with their capability and readiness checks, and
// the printer's readiness test of a shared display.
#include "graphicdisplay/CSoLCDispGCtl.h"
#include "graphicdisplay/CSoLCDispGCtlParts.h"

#include "graphicdisplay/CDispCH3.h"
#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CImageData.h"
#include "graphicdisplay/CDispSetting.h"
#include "graphicdisplay/DispWidth.h"
#include "graphicdisplay/ServiceIdentity.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/PropertyTraceNames.h"
#include "posshared/display/DisplayDispatchRows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace graphicdisplay {

using namespace plat::opos;
using posshared::ServiceCall;
using posshared::StatisticsRow;
using namespace ctlparts;

// Holds m_lock over both the read and the trace, so the traced value is the one returned. No
// result is stored here, so a property read leaves ResultCode as the last call set it.
LONG CSoLCDispGCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard lock(m_lock);
    const LONG value = propertyNumber(index);
    if (auto* tracer = resultTracer()) tracer->TraceGetProp(kTraceNames.name(index), value);
    return value;
}

// Expects the caller to hold m_lock. The order of the tests matters: the result codes and State
// are answered even when the control is closed, each other property reads 0 until it is open, and
// only then do the special cases, the capability block and the window values get their turn.
LONG CSoLCDispGCtl::propertyNumber(LONG index)
{
    if (index == PIDX_ResultCode || index == PIDX_ResultCodeExtended || index == PIDX_State)
        return m_property->GetNumber(index);
    if (!m_open) return 0;
    // Values that the output object holds for a live device read 0 unless the display is both
    // claimed and enabled.
    const bool claimedEnabled = m_property->GetNumber(PIDX_Claimed) && m_property->GetNumber(PIDX_DeviceEnabled);
    switch (index) {
    case PIDX_DeviceEnabled: return m_property->GetNumber(PIDX_Claimed) ? m_property->GetNumber(index) : 0;
    // The stored power state counts only while PowerNotify is 1; otherwise the caller gets the
    // preset, whatever was stored before.
    case PIDX_PowerState: return m_property->GetNumber(PIDX_PowerNotify) == 1 ? m_property->GetNumber(index) : kPowerPreset;
    case PIDX_CapStatisticsReporting: return m_capStatisticsReporting;
    case PIDX_CapUpdateStatistics: return m_capUpdateStatistics;
    case PIDX_CapCompareFirmwareVersion:
    case PIDX_CapUpdateFirmware: return 0;
    case PropCharacterSet: return claimedEnabled ? m_output->GetCharacterSet() : 0;
    case PropCurrentWindow: return m_currentWindow;
    case PropDeviceBrightness: return claimedEnabled ? m_output->GetBrightness() : 0;
    case PropDeviceColumns: return m_settings.deviceColumns;
    case PropDeviceDescriptors: return m_settings.deviceDescriptors;
    case PropDeviceRows: return m_settings.deviceRows;
    case PropDeviceWindows: return m_settings.deviceWindows;
    case PropBlinkRate: return m_output->GetBlinkRate();
    case PropGlyphHeight: return m_settings.glyphHeight;
    case PropGlyphWidth: return m_settings.glyphWidth;
    case PropMapCharacterSet:
    case PropMaximumX:
    case PropMaximumY:
    case PropScreenMode: return 0;
    default: break;
    }
    // The capabilities occupy 15 consecutive indexes, and the array must keep their order, since
    // the position alone picks the value. Index PropFirstCap + 4 gives capHMarquee, for instance,
    // and the last three places read 0.
    if (index >= PropFirstCap && index < PropFirstCap + 15) {
        const LONG caps[] = {m_settings.capBlink,     m_settings.capBrightness, m_settings.capCharacterSet,
                             m_settings.capDescriptors, m_settings.capHMarquee, m_settings.capICharWait,
                             m_settings.capVMarquee,  m_settings.capBlinkRate, m_settings.capCursorType,
                             m_settings.capCustomGlyph, m_settings.capReadBack, m_settings.capReverse,
                             0,                       0,                        0};
        return caps[index - PropFirstCap];
    }
    // The dereference relies on the current slot being filled. setCurrentWindow refuses empty
    // slots, and DestroyWindow goes back to window 0, which it refuses to destroy.
    if (isWindowProperty(index)) return m_windows[m_currentWindow]->GetPropertyNumber(index);
    // Stored properties are passed through only up to and including PIDX_CapPowerReporting; a
    // higher index not handled above reads 0.
    if (index < PIDX_CapPowerReporting || index == PIDX_CapPowerReporting) return m_property->GetNumber(index);
    return 0;
}

// A closed control and an index without a case both give the text "[Error]" instead of a failure
// code. The read is traced only while the control is open. As usual in COM, the caller owns the
// returned BSTR.
BSTR CSoLCDispGCtl::GetPropertyString(LONG index)
{
    std::lock_guard lock(m_lock);
    std::u16string text = u"[Error]";
    if (m_open) {
        switch (index) {
        case PIDX_CheckHealthText:
        case PIDX_DeviceDescription:
        case PIDX_DeviceName:
        case PIDX_ServiceObjectDescription: m_property->GetString(text, index); break;
        case PropCharacterSetList: text = plat::toUtf16(m_settings.characterSetList); break;
        case PropCustomGlyphList: text = plat::toUtf16(m_settings.customGlyphList); break;
        case PropScreenModeList: text = plat::toUtf16(m_screenModeList); break;
        default: break;
        }
        if (auto* tracer = resultTracer()) tracer->TraceGetProp(kTraceNames.name(index), text);
    }
    return plat::com::allocBstr(text);
}

// Maps a property index to the member that sets it. The members share one signature so that
// SetPropertyNumber can call them through a pointer; a member with no use for the index, the
// number or ext leaves that parameter unnamed. An index not listed here ends in setOtherNumber.
std::span<const CSoLCDispGCtl::NumberSet> CSoLCDispGCtl::numberSets()
{
    static constexpr NumberSet kSets[] = {
        {PIDX_DeviceEnabled, &CSoLCDispGCtl::setEnabledNumber},
        {PIDX_FreezeEvents, &CSoLCDispGCtl::setFreezeEvents},
        {PIDX_BinaryConversion, &CSoLCDispGCtl::setBinaryConversion},
        {PIDX_PowerNotify, &CSoLCDispGCtl::setPowerNotify},
        {PropCurrentWindow, &CSoLCDispGCtl::setCurrentWindow},
        {PropMapCharacterSet, &CSoLCDispGCtl::setMapCharacterSet},
        {PropCharacterSet, &CSoLCDispGCtl::setCharacterSet},
        {PropDeviceBrightness, &CSoLCDispGCtl::setDeviceBrightness},
        {PropInterCharacterWait, &CSoLCDispGCtl::setInterCharacterWait},
        {PropMarqueeType, &CSoLCDispGCtl::setMarqueeType},
        {PropBlinkRate, &CSoLCDispGCtl::setBlinkRate},
        {PropCursorType, &CSoLCDispGCtl::setCursorType},
        {PropScreenMode, &CSoLCDispGCtl::setScreenMode},
    };
    return kSets;
}

// Each numeric set runs through here under m_lock: reset the result, trace the request, require an
// open control, dispatch, then store and trace the outcome. The setters therefore return their
// code and fill ext, and leave the storing to this method.
void CSoLCDispGCtl::SetPropertyNumber(LONG index, LONG number)
{
    std::lock_guard lock(m_lock);
    StoreResult(OPOS_SUCCESS, 0);
    if (auto* tracer = resultTracer()) tracer->TraceSetProp(kTraceNames.name(index), number);
    // A failed state check skips the dispatch, and its code is stored with an extended code of 0.
    LONG result = CheckState(kMustBeOpen), ext = 0;
    if (!result) {
        const auto sets = numberSets();
        const auto set = std::find_if(sets.begin(), sets.end(), [&](const NumberSet& s) { return s.index == index; });
        result = (this->*(set != sets.end() ? set->set : &CSoLCDispGCtl::setOtherNumber))(index, number, ext);
    }
    StoreResult(result, ext);
    if (auto* tracer = resultTracer()) tracer->TraceResult(result, ext);
}

// Adapts setDeviceEnabled, which reports through reference parameters, to the signature that the
// table needs.
LONG CSoLCDispGCtl::setEnabledNumber(LONG, LONG number, LONG& ext)
{
    LONG result = OPOS_SUCCESS;
    setDeviceEnabled(number, result, ext);
    return result;
}

LONG CSoLCDispGCtl::setFreezeEvents(LONG, LONG number, LONG&)
{
    Freeze(number);
    return OPOS_SUCCESS;
}

// Accepts 0, 1 and 2; a value such as 3 or -1 is refused and the stored one stays.
LONG CSoLCDispGCtl::setBinaryConversion(LONG index, LONG number, LONG& ext)
{
    if (number < 0 || number > 2) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
    m_property->SetNumber(index, number);
    return OPOS_SUCCESS;
}

// The setting is locked while the device is enabled, and that test comes first, so even a bad
// number then gets the plain illegal code with no extended one. Turning notification on also needs
// the power reporting capability; turning it off does not.
LONG CSoLCDispGCtl::setPowerNotify(LONG index, LONG number, LONG& ext)
{
    if (m_property->GetNumber(PIDX_DeviceEnabled)) return OPOS_E_ILLEGAL;
    if (number != 0 && number != 1) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
    if (number == 1 && !m_property->GetNumber(PIDX_CapPowerReporting))
        return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    m_property->SetNumber(index, number);
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::setCurrentWindow(LONG, LONG number, LONG& ext)
{
    // The bounds are tested before the slot, so the array is not indexed with a bad number.
    // Refusing an empty slot keeps m_currentWindow usable for the methods that dereference it
    // without a test.
    if (number < 0 || number >= kMaxWindows || !m_windows[number])
        return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
    m_currentWindow = number;
    return OPOS_SUCCESS;
}

// Refuses any value, in keeping with propertyNumber, which reads this property as 0.
LONG CSoLCDispGCtl::setMapCharacterSet(LONG, LONG, LONG& ext)
{
    return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
}

LONG CSoLCDispGCtl::setCharacterSet(LONG, LONG number, LONG& ext)
{
    if (LONG r = CheckState(kMustBeClaimed | kMustBeEnabled)) return r;
    // The output object checks the number against the configured list. Whatever code it returns,
    // the extended code becomes out of range, and m_characterSet changes only after success.
    if (LONG r = m_output->SetCharacterSet(number, m_settings.characterSetList)) {
        ext = OPOS_EX_OUT_OF_RANGE;
        return r;
    }
    m_characterSet = number;
    return OPOS_SUCCESS;
}

// The checks run from state to capability to readiness, so a display without brightness control
// reports the missing capability even when it is also offline.
LONG CSoLCDispGCtl::setDeviceBrightness(LONG, LONG number, LONG& ext)
{
    if (LONG r = CheckState(kMustBeClaimed | kMustBeEnabled)) return r;
    if (!m_settings.capBrightness) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (LONG r = CheckDeviceReady(ext)) return r;
    return keepOrMapOffline(m_output->SetBrightness(number, ext, false), ext);
}

LONG CSoLCDispGCtl::setInterCharacterWait(LONG index, LONG number, LONG& ext)
{
    if (!m_settings.capICharWait) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (LONG r = CheckDeviceReady(ext)) return r;
    return windowProperty(index, number, ext);
}

// Values 1 and 2 need the vertical marquee capability, 3 and 4 the horizontal one. Value 5 needs
// the capability of each direction in which the window is larger than its viewport: with 4 window
// rows in a viewport 2 rows high and no vertical marquee, 5 is out of range. Other values go on to
// the window, which has the last word.
LONG CSoLCDispGCtl::setMarqueeType(LONG index, LONG number, LONG& ext)
{
    CDispWindow& w = *m_windows[m_currentWindow];
    const bool horizontal = number == 3 || number == 4, vertical = number == 1 || number == 2;
    const DispRect view = w.GetViewport();
    const bool taller = w.GetPropertyNumber(PropRows) > view.bottom - view.top;
    const bool wider = w.GetPropertyNumber(PropColumns) > view.right - view.left;
    if ((horizontal && !m_settings.capHMarquee) || (vertical && !m_settings.capVMarquee))
        return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (number == 5 && ((taller && !m_settings.capVMarquee) || (wider && !m_settings.capHMarquee)))
        return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
    if (LONG r = CheckDeviceReady(ext)) return r;
    return windowProperty(index, number, ext);
}

// The rate can be set while the device is disabled; applyNow tells the output object whether it
// may act on the value at once. With m_portOwnerFlag set, open and claimed are enough for that and
// the device tests are skipped. Without it, the device must also be enabled.
LONG CSoLCDispGCtl::setBlinkRate(LONG, LONG number, LONG& ext)
{
    if (!m_settings.capBlinkRate) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (number < 0) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
    bool applyNow = CheckState(kMustBeOpen | kMustBeClaimed) == OPOS_SUCCESS;
    if (!m_portOwnerFlag) {
        if (LONG r = GetDeviceError(ext)) return MapOfflineResult(r, ext);
        applyNow = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled) == OPOS_SUCCESS;
        // Only an enabled device has to be initialized, so a disabled one still accepts the rate.
        if (m_property->GetNumber(PIDX_DeviceEnabled) && (!m_state || m_state->IsInitialized() != 1))
            return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    }
    return keepOrMapOffline(m_output->SetBlinkRate(number, applyNow, ext), ext);
}

LONG CSoLCDispGCtl::setCursorType(LONG index, LONG number, LONG& ext)
{
    const LONG caps = m_settings.capCursorType;
    // The capability is a bit mask in which type n is bit n - 1, and a set bit 0 rules out the
    // whole range. With a mask of 6, type 2 tests bit value 2 and type 3 tests 4, so both pass,
    // while type 4 tests 8 and is refused.
    const bool allowed = caps != 0 && !(caps & 1) && number >= 2 && number <= 6 && (caps & (1 << (number - 1)));
    if (!allowed) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    return windowProperty(index, number, ext);
}

// The mode can be set only while the display is claimed but not yet enabled, and 0 is the one
// value accepted. Nothing is stored, as propertyNumber answers 0 anyway.
LONG CSoLCDispGCtl::setScreenMode(LONG, LONG number, LONG& ext)
{
    if (m_property->GetNumber(PIDX_DeviceEnabled)) return OPOS_E_ILLEGAL;
    if (LONG r = CheckState(kMustBeClaimed)) return r;
    if (number != 0) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    return OPOS_SUCCESS;
}

// The window's own values (but Columns and Rows, which only read) go to the current window.
LONG CSoLCDispGCtl::setOtherNumber(LONG index, LONG number, LONG& ext)
{
    // Columns and Rows drop through to the unknown property error, like an index that belongs to
    // nobody.
    if (isWindowProperty(index) && index != PropColumns && index != PropRows) return windowProperty(index, number, ext);
    return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY);
}

// The window returns only a result code, so the extended code is fetched from the shared property
// store, and only on failure.
LONG CSoLCDispGCtl::windowProperty(LONG index, LONG value, LONG& ext)
{
    const LONG r = m_windows[m_currentWindow]->SetPropertyNumber(index, value);
    if (r) ext = m_property->GetNumber(PIDX_ResultCodeExtended);
    return r;
}

// Asks for errors first and for the condition only if there was none. Without a state object there
// is nothing to ask and the answer is success, so CheckDeviceReady tests m_state again by itself.
LONG CSoLCDispGCtl::GetDeviceError(LONG& ext)
{
    if (!m_state) return OPOS_SUCCESS;
    LONG r = m_state->CheckError(&ext);
    if (!r) r = m_state->CheckCondition(10, &ext);
    // With rceInfo off the extended code is withheld from the caller, but the result code still
    // reports the failure.
    if (r && !m_settings.rceInfo) ext = 0;
    return r;
}

// Turns the code into a general failure when rceInfo is on and ext is one of the listed values.
// With ext 203 the result becomes OPOS_E_FAILURE; with ext 202 the code is returned as it came.
LONG CSoLCDispGCtl::MapOfflineResult(LONG code, LONG ext) const
{
    static constexpr LONG kPrinterFaults[] = {201, 203, 211, 212, 213, 100003, 100004, 100005, 100006};
    if (m_settings.rceInfo && std::find(std::begin(kPrinterFaults), std::end(kPrinterFaults), ext) != std::end(kPrinterFaults))
        return OPOS_E_FAILURE;
    return code;
}

// Only an offline result is open to mapping, and m_keepOfflineFlag switches even that off. Success
// and other errors pass unchanged, so callers can wrap the result of a device call without testing
// it first.
LONG CSoLCDispGCtl::keepOrMapOffline(LONG code, LONG ext) const
{
    return code == OPOS_E_OFFLINE && !m_keepOfflineFlag ? MapOfflineResult(code, ext) : code;
}

// Callers run this before they touch the device. It passes at once when m_portOwnerFlag is set;
// otherwise a device error comes before the not-ready answer. The state object is handed ext even
// when it reports no error, so a caller that needs a zero ext afterwards clears it itself.
LONG CSoLCDispGCtl::CheckDeviceReady(LONG& ext)
{
    if (m_portOwnerFlag) return OPOS_SUCCESS;
    if (LONG r = GetDeviceError(ext)) return MapOfflineResult(r, ext);
    if (!m_state || m_state->IsInitialized() != 1) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return OPOS_SUCCESS;
}

// No string property can be written: each call stores an illegal result without looking at the
// index or the text.
void CSoLCDispGCtl::SetPropertyString(LONG, const char*)
{
    std::lock_guard lock(m_lock);
    StoreResult(OPOS_E_ILLEGAL, 0);
}

// Forwards to COFreeze without taking m_lock here, and reports success for any value.
LONG CSoLCDispGCtl::COFreezeEvents(LONG freeze)
{
    COFreeze(freeze);
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::GetOpenResult()
{
    std::lock_guard lock(m_lock);
    return m_openResult;
}

}   // namespace graphicdisplay

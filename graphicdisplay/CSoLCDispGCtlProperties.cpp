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

LONG CSoLCDispGCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard lock(m_lock);
    const LONG value = propertyNumber(index);
    if (auto* tracer = resultTracer()) tracer->TraceGetProp(kTraceNames.name(index), value);
    return value;
}

LONG CSoLCDispGCtl::propertyNumber(LONG index)
{
    if (index == PIDX_ResultCode || index == PIDX_ResultCodeExtended || index == PIDX_State)
        return m_property->GetNumber(index);
    if (!m_open) return 0;
    const bool claimedEnabled = m_property->GetNumber(PIDX_Claimed) && m_property->GetNumber(PIDX_DeviceEnabled);
    switch (index) {
    case PIDX_DeviceEnabled: return m_property->GetNumber(PIDX_Claimed) ? m_property->GetNumber(index) : 0;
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
    if (index >= PropFirstCap && index < PropFirstCap + 15) {
        const LONG caps[] = {m_settings.capBlink,     m_settings.capBrightness, m_settings.capCharacterSet,
                             m_settings.capDescriptors, m_settings.capHMarquee, m_settings.capICharWait,
                             m_settings.capVMarquee,  m_settings.capBlinkRate, m_settings.capCursorType,
                             m_settings.capCustomGlyph, m_settings.capReadBack, m_settings.capReverse,
                             0,                       0,                        0};
        return caps[index - PropFirstCap];
    }
    if (isWindowProperty(index)) return m_windows[m_currentWindow]->GetPropertyNumber(index);
    if (index < PIDX_CapPowerReporting || index == PIDX_CapPowerReporting) return m_property->GetNumber(index);
    return 0;
}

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

void CSoLCDispGCtl::SetPropertyNumber(LONG index, LONG number)
{
    std::lock_guard lock(m_lock);
    StoreResult(OPOS_SUCCESS, 0);
    if (auto* tracer = resultTracer()) tracer->TraceSetProp(kTraceNames.name(index), number);
    LONG result = CheckState(kMustBeOpen), ext = 0;
    if (!result) {
        switch (index) {
        case PIDX_DeviceEnabled: setDeviceEnabled(number, result, ext); break;
        case PIDX_FreezeEvents: Freeze(number); break;
        case PIDX_BinaryConversion:
            if (number < 0 || number > 2)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
            else
                m_property->SetNumber(index, number);
            break;
        case PIDX_PowerNotify:
            if (m_property->GetNumber(PIDX_DeviceEnabled))
                result = OPOS_E_ILLEGAL;
            else if (number != 0 && number != 1)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
            else if (number == 1 && !m_property->GetNumber(PIDX_CapPowerReporting))
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            else
                m_property->SetNumber(index, number);
            break;
        case PropCurrentWindow:
            if (number >= 0 && number < kMaxWindows && m_windows[number])
                m_currentWindow = number;
            else
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
            break;
        case PropMapCharacterSet: result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY); break;
        case PropCharacterSet:
            if ((result = CheckState(kMustBeClaimed | kMustBeEnabled))) break;
            if ((result = m_output->SetCharacterSet(number, m_settings.characterSetList)))
                ext = OPOS_EX_OUT_OF_RANGE;
            else
                m_characterSet = number;
            break;
        case PropDeviceBrightness:
            if ((result = CheckState(kMustBeClaimed | kMustBeEnabled))) break;
            if (!m_settings.capBrightness) {
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
                break;
            }
            if ((result = CheckDeviceReady(ext))) break;
            result = keepOrMapOffline(m_output->SetBrightness(number, ext, false), ext);
            break;
        case PropInterCharacterWait:
            if (!m_settings.capICharWait)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            else if (!(result = CheckDeviceReady(ext)))
                result = windowProperty(index, number, ext);
            break;
        case PropMarqueeType: {
            CDispWindow& w = *m_windows[m_currentWindow];
            const bool horizontal = number == 3 || number == 4, vertical = number == 1 || number == 2;
            const DispRect view = w.GetViewport();
            const bool taller = w.GetPropertyNumber(PropRows) > view.bottom - view.top;
            const bool wider = w.GetPropertyNumber(PropColumns) > view.right - view.left;
            if ((horizontal && !m_settings.capHMarquee) || (vertical && !m_settings.capVMarquee))
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            else if (number == 5 && ((taller && !m_settings.capVMarquee) || (wider && !m_settings.capHMarquee)))
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
            else if (!(result = CheckDeviceReady(ext)))
                result = windowProperty(index, number, ext);
            break;
        }
        case PropBlinkRate: {
            if (!m_settings.capBlinkRate) {
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
                break;
            }
            if (number < 0) {
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
                break;
            }
            bool applyNow = CheckState(kMustBeOpen | kMustBeClaimed) == OPOS_SUCCESS;
            if (!m_portOwnerFlag) {
                if (LONG r = GetDeviceError(ext)) {
                    result = MapOfflineResult(r, ext);
                    break;
                }
                applyNow = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled) == OPOS_SUCCESS;
                if (m_property->GetNumber(PIDX_DeviceEnabled) && (!m_state || m_state->IsInitialized() != 1)) {
                    result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
                    break;
                }
            }
            result = keepOrMapOffline(m_output->SetBlinkRate(number, applyNow, ext), ext);
            break;
        }
        case PropCursorType: {
            const LONG caps = m_settings.capCursorType;
            const bool allowed = caps != 0 && !(caps & 1) && number >= 2 && number <= 6 && (caps & (1 << (number - 1)));
            if (!allowed)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            else
                result = windowProperty(index, number, ext);
            break;
        }
        case PropScreenMode:
            if (m_property->GetNumber(PIDX_DeviceEnabled))
                result = OPOS_E_ILLEGAL;
            else if (!(result = CheckState(kMustBeClaimed)) && number != 0)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            break;
        default:
            if (isWindowProperty(index) && index != PropColumns && index != PropRows)
                result = windowProperty(index, number, ext);
            else
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY);
            break;
        }
    }
    StoreResult(result, ext);
    if (auto* tracer = resultTracer()) tracer->TraceResult(result, ext);
}

LONG CSoLCDispGCtl::windowProperty(LONG index, LONG value, LONG& ext)
{
    const LONG r = m_windows[m_currentWindow]->SetPropertyNumber(index, value);
    if (r) ext = m_property->GetNumber(PIDX_ResultCodeExtended);
    return r;
}

LONG CSoLCDispGCtl::GetDeviceError(LONG& ext)
{
    if (!m_state) return OPOS_SUCCESS;
    LONG r = m_state->CheckError(&ext);
    if (!r) r = m_state->CheckCondition(10, &ext);
    if (r && !m_settings.rceInfo) ext = 0;
    return r;
}

LONG CSoLCDispGCtl::MapOfflineResult(LONG code, LONG ext) const
{
    static constexpr LONG kPrinterFaults[] = {201, 203, 211, 212, 213, 100003, 100004, 100005, 100006};
    if (m_settings.rceInfo && std::find(std::begin(kPrinterFaults), std::end(kPrinterFaults), ext) != std::end(kPrinterFaults))
        return OPOS_E_FAILURE;
    return code;
}

LONG CSoLCDispGCtl::keepOrMapOffline(LONG code, LONG ext) const
{
    return code == OPOS_E_OFFLINE && !m_keepOfflineFlag ? MapOfflineResult(code, ext) : code;
}

LONG CSoLCDispGCtl::CheckDeviceReady(LONG& ext)
{
    if (m_portOwnerFlag) return OPOS_SUCCESS;
    if (LONG r = GetDeviceError(ext)) return MapOfflineResult(r, ext);
    if (!m_state || m_state->IsInitialized() != 1) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return OPOS_SUCCESS;
}

void CSoLCDispGCtl::SetPropertyString(LONG, const char*)
{
    std::lock_guard lock(m_lock);
    StoreResult(OPOS_E_ILLEGAL, 0);
}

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

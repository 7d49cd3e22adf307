// The service object's frame: its dispatch rows, construction, the property part's helpers, the
// printer's errors and readiness, the state checks, and the port's power, send and data callbacks.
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

std::span<const plat::com::DispatchEntry> CSoDispGCtl::dispatchMap() { return kTable; }

CSoDispGCtl::CSoDispGCtl() : CSoBase(dispatchMap(), this) { ResetValues(); }

CSoDispGCtl::~CSoDispGCtl()
{
    // Close runs only for an open object. closeObjects then runs in either case; after a close it
    // finds null pointers and has nothing left to release.
    if (m_open) Close();
    closeObjects();
}

const char* CSoDispGCtl::GetPropertyName(LONG index)
{
    for (const PropertyName& p : kPropertyNames)
        if (p.index == index) return p.name;
    return "Unknown Property";
}

// Without a property store every number reads as 0, so the state checks see an object neither
// claimed nor enabled.
LONG CSoDispGCtl::number(LONG index) const { return m_property ? m_property->GetNumber(index) : 0; }

void CSoDispGCtl::setNumber(LONG index, LONG value)
{
    if (m_property) m_property->SetNumber(index, value);
}

void CSoDispGCtl::StoreResult(LONG rc, LONG ext)
{
    // Both codes are written each time, so an extended code from an earlier call cannot stay
    // beside a new result.
    setNumber(PIDX_ResultCode, rc);
    setNumber(PIDX_ResultCodeExtended, ext);
}

LONG CSoDispGCtl::SendStatus(LONG outputId) const { return m_output ? m_output->SendStatus(outputId) : 0; }

LONG CSoDispGCtl::SendDetail(LONG outputId) const { return m_output ? m_output->SendDetail(outputId) : 0; }

CDispWindow* CSoDispGCtl::window(LONG number) const
{
    // Null stands for a number out of range as well as for an empty entry, so callers must test
    // the answer.
    return number >= 0 && number < kMaxWindows ? m_windowTable[static_cast<size_t>(number)].get() : nullptr;
}

void CSoDispGCtl::installWindow(LONG number, std::unique_ptr<CDispWindow> w)
{
    if (number < 0 || number >= kMaxWindows) return;
    m_windowTable[static_cast<size_t>(number)] = std::move(w);
    // PMSendEvent drops completions of an entry whose flag is false, so the flag must be up before
    // the window sends its first block.
    m_windows[static_cast<size_t>(number)] = true;
    if (m_output) m_output->AddWindow(number);
}

void CSoDispGCtl::removeWindow(LONG number)
{
    if (number < 0 || number >= kMaxWindows) return;
    // The flag goes down and the output forgets the window before the window is deleted, so a
    // completion arriving in between is dropped.
    m_windows[static_cast<size_t>(number)] = false;
    if (m_output) m_output->RemoveWindow(number);
    m_windowTable[static_cast<size_t>(number)].reset();
}

void CSoDispGCtl::setWindowsEnabled(LONG value)
{
    // deviceWindows is the highest window number, not a count: with 1, windows 0 and 1 are set.
    // The second bound keeps the loop inside the table.
    for (LONG n = 0; n <= m_settings.deviceWindows && n < kMaxWindows; ++n)
        if (CDispWindow* w = window(n)) w->SetProperty(winprop::kDeviceEnabled, value);
}

LONG CSoDispGCtl::CheckPrinterError(LONG* extended)
{
    *extended = 0;
    // No printer state means no error to report here; PrinterGate refuses a missing state by
    // itself.
    if (!m_state) return OPOS_SUCCESS;
    LONG ext = 0;
    LONG rc = m_state->CheckError(&ext);
    // The condition is asked for only when there is no error, so an error's own code is never
    // replaced.
    if (rc == OPOS_SUCCESS) rc = m_state->CheckCondition(10, 0, 0, 0, &ext);
    // The extended code is passed on only while m_rceInfo is set; otherwise the caller gets the
    // result with 0.
    if (rc != OPOS_SUCCESS) *extended = m_rceInfo ? ext : 0;
    return rc;
}

LONG CSoDispGCtl::MapExtendedError(LONG result, LONG extended) const
{
    if (!m_rceInfo) return result;
    // Only the listed codes turn the result into a failure: 203 gives OPOS_E_FAILURE, while 204 is
    // not in the list and leaves the result as it came.
    const bool printerError = extended == 201 || extended == 202 || extended == 203 || extended == 205 ||
                              (extended >= 211 && extended <= 216) || (extended >= 100003 && extended <= 100006) ||
                              extended == 100010;
    return printerError ? OPOS_E_FAILURE : result;
}

LONG CSoDispGCtl::MapOffline(LONG result, LONG extended) const
{
    return result == OPOS_E_OFFLINE && m_convertibleModeC == 0 ? MapExtendedError(result, extended) : result;
}

LONG CSoDispGCtl::PrinterGate(LONG& ext)
{
    // With a claim set-up of its own the display does not depend on the printer, so the gate is
    // open.
    if (m_claimSetup != 0) return OPOS_SUCCESS;
    LONG e = 0;
    if (const LONG r = CheckPrinterError(&e); r != OPOS_SUCCESS) {
        ext = e;
        // Only the result code is mapped; ext keeps the printer's own code.
        return MapExtendedError(r, e);
    }
    // A printer without errors may still not be initialised. This test comes second, so a real
    // error is reported rather than "not ready".
    if (!m_state || !m_state->IsInitialized()) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

// Finds "COM" anywhere in the port's name and minds the case: "COM3" is serial, "com3" is not.
bool CSoDispGCtl::portIsSerial() const { return m_settings.port.find("COM") != std::string::npos; }

void CSoDispGCtl::ResetValues()
{
    if (m_property) m_property->Reset();
    m_settings = DisplaySettings{};
    m_capPowerReportingRead = 0;
    m_capStatisticsReporting = 1;
    m_capUpdateStatistics = 1;
    m_descriptorCount = 0;
    m_modeLetter = 'a';
    m_glyphWidth = 5;
    m_glyphHeight = 7;
    m_displayFont = 10;
    m_characterSet = 0;
    m_screenModeList = "2x20";
    // The flags are cleared before the windows are deleted. Unlike removeWindow, this does not
    // tell the output.
    for (auto& w : m_windows) w = false;
    for (auto& w : m_windowTable) w.reset();
    m_descriptorAttributes.clear();
    m_rceInfo = 0;
    m_currentWindow = 0;
    m_graphicWindow = 0;
    m_graphicRequested = false;
    m_graphicFont = CGraphicWindow::kFont8x16;
    m_bitmapInfo = CDispBmpInfo{};
    m_glyphs8x16.reset();
    m_glyphs5x7.reset();
    m_doubleByte = 0;
    m_windowMode = 0;
    m_initialBrightness = true;
    m_sharedForm = true;
}

// The objects open makes, in the order close lets them go.
void CSoDispGCtl::closeObjects()
{
    if (m_factory) {
        if (m_sharedForm) m_factory->ReleaseInstance(m_deviceKey);
        else m_factory->ReleaseInstanceForStandAlone(m_deviceKey);
        m_factory.reset();
    }
    m_parts.reset();
    // The factory owns the instance, so the pointer is only cleared, not deleted.
    m_preparation = nullptr;
    m_stateView.reset();
    m_sharingEvent.reset();
    m_sharingStarted = false;
    // Must come before the output is deleted, because removeWindow also takes each window out of
    // the output's list.
    for (LONG n = 0; n < kMaxWindows; ++n) removeWindow(n);
    if (m_portReady && m_output) m_output->ExitPort();
    // CheckState uses m_output whenever m_portReady is true, so this must be false before the
    // output goes.
    m_portReady = false;
    m_output.reset();
    m_input.reset();
    m_state.reset();
    m_statistics.reset();
}

LONG CSoDispGCtl::CheckState(LONG flags)
{
    // The checks run in the order open, claimed, enabled, and the first that fails decides: a
    // closed object asked for all three answers OPOS_E_CLOSED.
    if ((flags & kMustBeOpen) && !m_open) return OPOS_E_CLOSED;
    if ((flags & kMustBeClaimed) && number(PIDX_Claimed) == 0) {
        LONG answer = OPOS_E_NOTCLAIMED;
        if (m_portReady && m_output->GetProperty(CSoPort::PropNotClaimedResult, &answer) != OPOS_SUCCESS)
            answer = OPOS_E_NOTCLAIMED;
        // The port's answer while this object is the claimer is 0: the object itself is not claimed.
        return answer == OPOS_SUCCESS ? OPOS_E_NOTCLAIMED : answer;
    }
    if ((flags & kMustBeEnabled) && number(PIDX_DeviceEnabled) == 0) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

// --- Port callbacks ----------------------------------------------------------------------------

void CSoDispGCtl::PMPowerEvent(LONG power)
{
    if (number(PIDX_DeviceEnabled) == 0 || number(PIDX_CapPowerReporting) == 0) return;
    // Keeps the index inside the table of four states.
    if (power < 0 || power > 3) return;
    static constexpr LONG kStates[] = {kPowerOnline, kPowerOffline, kPowerOff, kPowerOffOffline};
    const LONG state = kStates[power];
    // The state is stored even when notification is off; only the event depends on PowerNotify.
    setNumber(PIDX_PowerState, state);
    if (number(PIDX_PowerNotify) == 1) QueueEvent(kStatusUpdateEvent, state, 0, 0, u"");
}

// Completions of the device-level blocks (output id 5) are always kept, whatever the number of
// windows; a window's completion only while that window exists.
void CSoDispGCtl::PMSendEvent(LONG status, LONG unused, LONG outputId, LONG detail)
{
    (void)unused;
    if (outputId < 0 || outputId > kDeviceOutputId || !m_output) return;
    // The device-level id 5 lies past the five window flags, so it must be ruled out before the
    // flags are indexed.
    if (outputId != kDeviceOutputId && !m_windows[static_cast<size_t>(outputId)]) return;
    switch (status) {
    // These statuses are stored with detail 0; only 1 and 100 keep the reported detail. An unknown
    // status leaves the last stored one unchanged.
    case 0:
    case 2:
    case 3:
    case 4: m_output->SetSendStatus(outputId, status, 0); break;
    case 1:
    case 100: m_output->SetSendStatus(outputId, status, detail); break;
    default: break;
    }
}

// The printer's bytes: its statuses feed the printer state; its 0x37 responses stop (23) and allow
// again (24, 25) the output to the display.
void CSoDispGCtl::PMDataEvent(const BYTE* data, LONG length)
{
    if (!m_input || !m_state || !m_output) return;
    std::vector<std::string> records;
    // One delivery can hold several records. The first byte of each is its kind, the rest its
    // content.
    m_input->ClassifyData(data, length, records);
    for (const std::string& record : records) {
        if (record.empty()) continue;
        const LONG kind = static_cast<BYTE>(record[0]);
        switch (kind) {
        case CPtrInputData::KindStatus:
        case CPtrInputData::KindInk:
        case CPtrInputData::KindExtended:
        case CPtrInputData::KindPower: m_state->SetState(kind, record.substr(1)); break;
        case CPtrInputData::KindHeader:
            // The search covers the whole record and tests 24 and 25 first, so a record that also
            // holds 23 allows output.
            if (record.find("\x06\x37\x24") != std::string::npos || record.find("\x06\x37\x25") != std::string::npos) {
                m_output->AllowOutput();
            } else if (record.find("\x06\x37\x23") != std::string::npos) {
                // Removes output before the stop.
                m_output->Remove(CSoPort::RemoveOutput, -1);
                m_output->StopOutput();
            }
            // The record also goes to the printer state, whether or not it held such a response.
            m_state->SetState(kind, record.substr(1));
            break;
        default: break;
        }
    }
}

LONG CSoDispGCtl::FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text)
{
    // The base class must be named: a plain call would reach this override again and never end.
    return CSoBase::FireDirectIO(eventNumber, data, text);
}

LONG CSoDispGCtl::FireStatusUpdate(LONG status) { return CSoBase::FireStatusUpdate(status); }

}   // namespace linedisplay

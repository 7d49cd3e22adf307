// The service object's frame: its dispatch rows, construction, the result and state checks every
// call uses, the statistics counts, and the core's data, power and send callbacks.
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

// The constructor passes this to the base before the object's own members exist, so the table must
// not depend on them.
std::span<const plat::com::DispatchEntry> CSoLCDispGCtl::dispatchMap() { return kDisplayTable; }

CSoLCDispGCtl::CSoLCDispGCtl() : CSoBase(dispatchMap(), this)
{
    // All five are manual-reset and start unset: an answer stays visible to a later wait until
    // somebody resets the event.
    m_statusReply = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_headerReply = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_settingReply = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_offlineReply = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_displayAnswer = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_property->Reset();
    m_property->SetNumber(PIDX_State, OPOS_S_CLOSED);
}

CSoLCDispGCtl::~CSoLCDispGCtl()
{
    {
        std::lock_guard lock(m_lock);
        if (m_open) Close();
    }
    // The output path works with a plain pointer to printer state, so it goes before the state
    // object. The events are closed after both.
    m_output.reset();
    m_state.reset();
    for (HANDLE h : {m_statusReply, m_headerReply, m_settingReply, m_offlineReply, m_displayAnswer})
        CloseHandle(h);
    if (m_prepareEvent) CloseHandle(m_prepareEvent);
}

void CSoLCDispGCtl::StoreResult(LONG result, LONG extended)
{
    // The extended code goes first, so whoever sees the new result already finds the code that
    // belongs to it.
    m_property->SetNumber(PIDX_ResultCodeExtended, extended);
    m_property->SetNumber(PIDX_ResultCode, result);
}

// The tests run in the order open, claimed, enabled, and the first one that fails decides the
// result.
LONG CSoLCDispGCtl::CheckState(LONG mask)
{
    if ((mask & kMustBeOpen) && !m_open) return OPOS_E_CLOSED;
    if ((mask & kMustBeClaimed) && !m_property->GetNumber(PIDX_Claimed)) {
        LONG code = OPOS_E_NOTCLAIMED;
        // The port may supply a more exact reason. A failed query or a reason of 0 falls back to
        // OPOS_E_NOTCLAIMED, so an unclaimed device never passes as success.
        if (m_output && m_output->GetProperty(CSoPort::PropNotClaimedResult, &code) != 0) code = OPOS_E_NOTCLAIMED;
        return code ? code : OPOS_E_NOTCLAIMED;
    }
    if ((mask & kMustBeEnabled) && !m_property->GetNumber(PIDX_DeviceEnabled)) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

void CSoLCDispGCtl::countFailure(LONG result)
{
    // Time-outs are not counted as communication errors. Unlike countDisplayed, this needs only
    // the statistics object, not statisticsActive.
    if (m_statistics && result != OPOS_E_TIMEOUT) m_statistics->SetValue(kCommunicationErrorCount, 1);
}

bool CSoLCDispGCtl::statisticsActive() const
{
    // With the flag set, having a statistics object is enough; otherwise m_parts must also report
    // ready.
    if (m_portOwnerFlag) return m_statistics != nullptr;
    return m_statistics && m_parts && m_parts->IsStatisticsReady() == 1;
}

void CSoLCDispGCtl::countDisplayed(LONG result)
{
    if (result == OPOS_SUCCESS && statisticsActive()) m_statistics->SetValue(kDisplayedCount, 1);
}

LONG CSoLCDispGCtl::sendDevice(const CStringEx& bytes, bool skipStateCheck, LONG& ext)
{
    // The device slot is outside the window slots, so these bytes go out untracked. m_output must
    // exist.
    return m_output->SendToDisplay(bytes, COutputDisp::kDeviceSlot, ext, skipStateCheck);
}


// The core's callbacks.

void CSoLCDispGCtl::PMDataEvent(const BYTE* data, LONG length)
{
    // One block can hold several answers. ClassifyData splits it into pieces whose first byte
    // tells the kind; an answer is dropped when there is no classifier or no state to update.
    if (!m_input || !m_state) return;
    std::vector<CoreBytes> pieces;
    m_input->ClassifyData(data, length, pieces);
    for (const CoreBytes& piece : pieces) {
        if (piece.empty()) continue;
        // The state receives the piece without its kind byte. The offsets tested below count from
        // the whole piece, so piece[2] is rest[1].
        const CoreBytes rest(piece.begin() + 1, piece.end());
        switch (static_cast<BYTE>(piece[0])) {
        case 1: m_state->SetState(CPtrCommonState::KindAsb, rest); break;
        case 3:
            SetEvent(m_offlineReply);
            m_state->SetState(CPtrCommonState::KindExtended, rest);
            break;
        case 5: m_state->SetState(CPtrCommonState::KindPower, rest); break;
        case 6: {
            const bool offline = m_state->IsOfflineExecution() == 1;
            // The answers ending in 0x24 and 0x25 open the output and the one ending in 0x23
            // closes it, after which sends fail with OPOS_EX_NOT_READY. During offline execution
            // the flag stays as it is.
            if (contains(piece, "\x06\x37\x24") || contains(piece, "\x06\x37\x25")) {
                if (!offline && m_output) m_output->SetOutputEnabled(true);
                SetEvent(m_headerReply);
            } else if (contains(piece, "\x06\x37\x23")) {
                if (m_output) m_output->Remove(CSoPort::RemoveOutput, -1);
                if (!offline && m_output) m_output->SetOutputEnabled(false);
            } else if (piece.size() > 7 && piece[2] == 0x27) {
                // The size test keeps index 6 in range. Whatever the value there, the waiter is
                // woken.
                if (piece[6] == 0x31) m_state->EnableOfflineExecutionSetting();
                SetEvent(m_settingReply);
            } else if (piece.size() == 8 && piece[2] == 0x22) {
                // This continue belongs to the loop over the pieces, so the SetState below is
                // skipped too.
                if (!m_processIds) continue;
                m_processIds->Lock();
                std::vector<std::u16string> ids;
                // The four id bytes lie at offsets 3 to 6 of the eight-byte piece.
                m_processIds->GetCompletedIDs(reinterpret_cast<const BYTE*>(piece.data()) + 3, 4, ids);
                for (const std::u16string& id : ids) {
                    if (id == kDisplayProcessId) SetEvent(m_displayAnswer);
                    BYTE bytes[4] = {};
                    // Narrows the UTF-16 id back to the bytes MakeProcessId produced. A shorter id
                    // is padded with zeros and so matches no slot.
                    for (size_t i = 0; i < 4 && i < id.size(); ++i) bytes[i] = static_cast<BYTE>(id[i]);
                    const LONG slot = COutputDisp::SlotOfProcessId(bytes, 4);
                    if (slot >= 0 && m_output) m_output->SignalSlot(slot);
                    m_processIds->ReleaseID(id);
                }
                m_processIds->Unlock();
                // An answer that completed none of the registered ids is not stored as header
                // state.
                if (ids.empty()) continue;
            }
            m_state->SetState(CPtrCommonState::KindHeader, rest);
            break;
        }
        case 255: SetEvent(m_statusReply); break;
        default: break;
        }
    }
}

void CSoLCDispGCtl::PMPowerEvent(LONG state)
{
    if (!m_property->GetNumber(PIDX_DeviceEnabled) || !m_property->GetNumber(PIDX_CapPowerReporting)) return;
    // Both tables are indexed by state and must keep the same order: state 1 gives 2003 with
    // PowerOffline, state 2 gives 2002 with PowerOff.
    static constexpr LONG kOposPower[] = {2001, 2003, 2002, 2004};
    static constexpr LONG kCondition[] = {CPtrCommonState::PowerOnline, CPtrCommonState::PowerOffline,
                                          CPtrCommonState::PowerOff, CPtrCommonState::PowerOffOffline};
    if (state < 0 || state > 3) return;
    const LONG power = kOposPower[state];
    // A repeated state ends here, so it neither queues a second event nor updates the printer
    // state.
    if (power == m_property->GetNumber(PIDX_PowerState)) return;
    m_property->SetNumber(PIDX_PowerState, power);
    // Only the event depends on these tests; the property and the printer state follow the change
    // in either case.
    if (m_property->GetNumber(PIDX_PowerNotify) == 1 && (state != 1 || ShouldReportOffline()))
        QueueEvent(COposEvent::StatusUpdate, power, 0, 0, u"");
    if (m_state) m_state->SetState(CPtrCommonState::KindPower, kCondition[state]);
}

void CSoLCDispGCtl::PMSendEvent(LONG kind, LONG value1, LONG outputId, LONG)
{
    // Slot 5 carries the device-wide commands whatever the number of windows; a window slot only
    // while its window exists.
    if (!m_output) return;
    // The range is tested before m_windowExists is indexed.
    if (outputId != COutputDisp::kDeviceSlot &&
        (outputId < 0 || outputId >= kMaxWindows || !m_windowExists[outputId]))
        return;
    // The kind becomes the slot status directly: 0 is kSent, 1 kSendFailed, 100 kNotConfirmed.
    // Kinds 2 to 4 are positive too, so a send still waiting when its pass ends takes them as not
    // ready. Only 1 and 100 carry a detail.
    switch (kind) {
    case 0:
    case 2:
    case 3:
    case 4: m_output->UpdateSlot(outputId, kind, 0); break;
    case 1:
    case 100: m_output->UpdateSlot(outputId, kind, value1); break;
    default: break;
    }
}

LONG CSoLCDispGCtl::FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text)
{
    return CSoBase::FireDirectIO(eventNumber, data, text);
}

LONG CSoLCDispGCtl::FireStatusUpdate(LONG status) { return CSoBase::FireStatusUpdate(status); }

}   // namespace graphicdisplay

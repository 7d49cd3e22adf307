/*
 * Sends output and waits for its completion around one shared manual-reset event, m_errorClear.
 * OutputWithOptions resets it before sending, ErrorClearReport hands it to the base, and
 * OutputDropped and WaitPrintDone poll it to learn that queued output was dropped. Reply blocks
 * are sorted by their second byte, and those not handled here go on to the base.
 */
#include "posprinter2/models/mobile/v362/CPtrV362IO.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/v362/V362Codes.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter2 {

using namespace plat::opos;
namespace pid = printerkit::pid;
namespace PtrOption = printerkit::PtrOption;

namespace {

constexpr DWORD kSecondLookMs = 1000;
constexpr LONG kWaitBlock = 6;
constexpr size_t kResetReplyLength = 8;

}   // namespace

CPtrV362IO::~CPtrV362IO() = default;

bool CPtrV362IO::OutputDropped() const { return Polled(m_errorClear.get()) || CPtrIO::OutputDropped(); }

LONG CPtrV362IO::OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    // The event stays set until it is reset, so a drop during an earlier output would otherwise
    // end this one too.
    ResetEvent(m_errorClear.get());
    // The stop condition (a label waiting at the peeler) is sat out, not refused: the printer holds
    // the output behind the label, and the completion wait ends once the label is taken.
    const LONG r = CPtrIO::OutputWithOptions(data, info, ext);
    if (r != OPOS_E_EXTENDED || *ext != v362::ExtStopCondition) return r;
    // The bit is cleared in a copy: the second send goes without the condition check, while error
    // checking and the other options stay as the caller gave them.
    PTR_DATA_INFO held = info;
    held.Options &= ~PtrOption::CheckCondition;
    return CPtrIO::OutputWithOptions(data, held, ext);
}

bool CPtrV362IO::keepsWaiting(LONG result, LONG extended)
{
    return result == OPOS_SUCCESS || (result == OPOS_E_EXTENDED && extended == v362::ExtStopCondition);
}

bool CPtrV362IO::lookAgain(const PTR_DATA_INFO& info, LONG* result, LONG* extended)
{
    // The pause gives a passing condition time to clear. An error found afterwards ends the wait
    // (true); otherwise the fresh condition result is left to the caller to judge (false).
    Pause(kSecondLookMs);
    LONG second = 0;
    if (info.Options & PtrOption::CheckError) {
        const LONG r = StateCheckError(&second);
        if (r != OPOS_SUCCESS) {
            *extended = second;
            *result = r;
            return true;
        }
    }
    *result = StateCheckCondition(info.Station, &second);
    *extended = second;
    return false;
}

// The wait for the printer's completion of an output. A stop condition is waited out; once the
// queued output was dropped (the error-clear event), a printer with nothing to report means the
// output is lost (106/10015).
LONG CPtrV362IO::WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info)
{
    *ext = 0;
    if (Property(pid::CompletionRequest) == 0 || !(info.Options & PtrOption::WaitPrint) || CompletionBySendSync())
        return OPOS_SUCCESS;
    const DWORD limit = PrintTimeoutMs();
    const bool keepOnError = KeepsDataOnError();
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 0x20, 32 ms.
    while (GetTickCount() - start < limit) {
        PauseForPrint(50);
        // Completion is tested first in each round, so an output that finished counts as printed
        // even if a power-off or a drop is signalled too.
        if (WaitForSingleObject(m_completion.get(), 100) == WAIT_OBJECT_0) return OPOS_SUCCESS;
        if (Polled(m_powerOff.get())) return OPOS_E_NOHARDWARE;
        if (Polled(m_bufferCleared.get())) {
            *ext = OPOS_EPTR_SLP_EMPTY;
            return OPOS_E_EXTENDED;
        }
        const bool dropped = Polled(m_errorClear.get());
        // An error ends the wait at once; only conditions get a second look.
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(ext);
            if (r != OPOS_SUCCESS) return r;
        }
        if (!(info.Options & PtrOption::CheckCondition)) {
            if (dropped) break;
            continue;
        }
        LONG e = 0;
        const LONG first = StateCheckCondition(info.Station, &e);
        // A drop seen together with the stop condition is forgotten, so that the wait goes on
        // until the label is taken instead of ending as lost output.
        if (dropped && first == OPOS_E_EXTENDED && e == v362::ExtStopCondition) {
            ResetEvent(m_errorClear.get());
            continue;
        }
        if (keepsWaiting(first, e)) {
            if (dropped) break;
            continue;
        }
        LONG r = OPOS_SUCCESS;
        if (lookAgain(info, &r, &e)) {
            *ext = e;
            return r;
        }
        // The second look is judged like the first: a stop condition resets the event and waits
        // on, while nothing to report after a drop means lost output.
        if (keepsWaiting(r, e)) {
            if (dropped && r != OPOS_SUCCESS) ResetEvent(m_errorClear.get());
            if (dropped && r == OPOS_SUCCESS) break;
            continue;
        }
        // Unless data is kept on errors, a lasting condition is reported as incomplete output;
        // otherwise its own result and detail are returned.
        if (!keepOnError) break;
        *ext = e;
        // If the output was already dropped, the clearing is not repeated.
        if (!dropped) {
            printerkit::CPtrBaseState* s = State();
            if (s && s->IsOfflineExecution()) ClearAfterError();
        }
        return r;
    }
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

HANDLE CPtrV362IO::ErrorClearReport() const { return m_errorClear.get(); }

void CPtrV362IO::OnReceiveData(const CStringEx& block)
{
    // The kind is in the second byte; blocks under three bytes go to the base unsorted.
    if (block.size() < 3) return CPtrIO::OnReceiveData(block);
    switch (block[1]) {
    case '#':
        // A '#' block of another length, or with the property not 1, is swallowed without touching
        // the queue.
        if (block.size() == kResetReplyLength && Property(pid::ClearBufferOnError) == 1 && m_port)
            m_port->Remove(3, -1);
        return;
    case '8':
    case '[':
    case '9':
    case 'K':
        // Outside a wait for a block reply these kinds are dropped, neither counted nor passed to
        // the base.
        if (m_waitKind == kWaitBlock) CountReply();
        return;
    default: CPtrIO::OnReceiveData(block); return;
    }
}

void CPtrV362IO::OnOfflineStatus(const CStringEx& reply) { OnReceiptOfflineStatus(reply); }

}   // namespace posprinter2

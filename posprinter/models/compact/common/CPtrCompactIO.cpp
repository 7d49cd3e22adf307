/*
 * Waits until an output is done and limits how long the printer may work on it. OutputWithOptions
 * clears the deadline, SendEvent sets it when a processing report comes in, and WaitSendDone polls
 * events, errors and conditions until one of them or the time ends the wait. EndOfWait then makes
 * the last checks. Replies take a separate path and are sorted by their second byte.
 */
#include "posprinter/models/compact/common/CPtrCompactIO.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionError = 1;
constexpr LONG kClearBufferOnError = 0x10004;
constexpr BYTE kReplyAnswer = 0x72;   // 'r'
constexpr BYTE kReplyData = 0x55;     // 'U'

std::uint64_t nowMs() { return plat::clock().nowMs(); }

}   // namespace

CPtrCompactIO::~CPtrCompactIO() = default;

DWORD CPtrCompactIO::SendLimitMs(LONG length, DWORD minMs)
{
    // Allows 10 ms a byte plus 1 s, in 64 bits so that a large length cannot overflow. With the
    // default minimum, 500 bytes give 6000, raised to 10000; 5000 give 51000; 20000 give 201000,
    // cut to 180000. minMs must not exceed the maximum, as std::clamp requires.
    const long long wanted = static_cast<long long>(std::max<LONG>(length, 0)) * 10 + 1000;
    return static_cast<DWORD>(std::clamp<long long>(wanted, minMs, kSendLimitMaxMs));
}

void CPtrCompactIO::SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2)
{
    if (kind == kSendProcessing) {
        // The id first: a sender that sees the deadline sees the output it belongs to.
        m_lastSendId = outputId;
        m_processingDeadline = nowMs() + kProcessingMs;
        return;
    }
    CPtrIO::SendEvent(kind, value1, outputId, value2);
}

LONG CPtrCompactIO::OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    *ext = 0;
    // Cleared before the output starts, or the deadline of the previous output could end this
    // wait.
    m_processingDeadline = kNoDeadline;
    return CPtrIO::OutputWithOptions(data, info, ext);
}

LONG CPtrCompactIO::ConditionResult(LONG r, LONG* ext, const PTR_DATA_INFO& info)
{
    // The condition came without a detail, so the error state is asked once more and an error
    // found there replaces it.
    if (*ext == 0) {
        Pause(500);
        if (info.Options & PtrOption::CheckError) {
            LONG e = 0;
            const LONG r2 = StateCheckError(&e);
            if (r2 != OPOS_SUCCESS) {
                *ext = e;
                return r2;
            }
        }
    }
    if (Option(kOptionError) == 1 || Property(kClearBufferOnError) == 1) return r;
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCompactIO::EndOfWait(LONG* ext, const PTR_DATA_INFO& info)
{
    // Leaves time for a late status. This function never returns success: without an error or a
    // condition the output counts as incomplete.
    Pause(500);
    if (info.Options & PtrOption::CheckError) {
        const LONG r = StateCheckError(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    if (info.Options & PtrOption::CheckCondition) {
        const LONG r = StateCheckCondition(info.Station, ext);
        if (r != OPOS_SUCCESS) return ConditionResult(r, ext, info);
    }
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCompactIO::WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    *ext = 0;
    if (!(info.Options & PtrOption::WaitAny)) return OPOS_SUCCESS;
    const std::uint64_t start = nowMs();
    const DWORD limit = SendLimitMs(length, m_sendLimitMinMs);
    while (nowMs() - start < limit) {
        PauseForSend(20, info);
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(ext);
            if (r != OPOS_SUCCESS) return r;
        }
        // Done and failed events count only when the last reported id is this output's; a cleared
        // buffer ends the wait whatever the id.
        const bool ours = m_lastSendId == info.OutputId;
        if (Polled(m_sendDone.get()) && ours) return OPOS_SUCCESS;
        if ((Polled(m_sendFailed.get()) && ours) || Polled(m_bufferCleared.get())) break;
        if (Polled(m_powerOff.get())) {
            *ext = 0;
            return OPOS_E_NOHARDWARE;
        }
        const std::uint64_t deadline = m_processingDeadline;
        if (deadline != kNoDeadline) {
            // The id is read again because the port thread may have changed it since.
            if (m_lastSendId == info.OutputId && nowMs() >= deadline) break;
            if (info.Options & PtrOption::CheckError) {
                const LONG r = StateCheckError(ext);
                if (r != OPOS_SUCCESS) return r;
            }
            // Conditions are looked at inside the loop only after a processing report.
            if (info.Options & PtrOption::CheckCondition) {
                const LONG r = StateCheckCondition(info.Station, ext);
                if (r != OPOS_SUCCESS) return ConditionResult(r, ext, info);
            }
        }
        PauseForSend(50, info);
    }
    return EndOfWait(ext, info);
}

void CPtrCompactIO::OnReceiveData(const CStringEx& reply)
{
    if (reply.size() > 2) {
        // An 'r' reply outside a header wait goes to the base class.
        if (reply[1] == kReplyAnswer && m_waitKind == KindHeader) {
            CountReply();
            return;
        }
        if (reply[1] == kReplyData) {
            QueueDirectIO(reply);
            return;
        }
    }
    CPtrIO::OnReceiveData(reply);
}

}   // namespace posprinter

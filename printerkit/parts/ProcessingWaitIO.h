// The completion wait of the printers whose port reports an output it is still working on (send
// report 100): the report arms a deadline 30 s ahead for that output, and the wait for its
// completion then ends at the deadline at the latest; the wait itself is 10 ms per unit of the
// output's time-out value plus 1000 ms, within 10 s (the common port part: 5 s) and 180 s. Every
// new output clears a deadline left from an earlier one. One body for both services: Port is the
// service's port part (printerkit::CPtrIO or a class over it).
//
// CompactRepliesIO adds the compact printers' header answers: a reply 'r' counts for a caller
// waiting for a header reply, else (and every reply of one or two bytes) its bytes become DirectIO
// events while those are let through and the event window is open.
//
// Threads: SendEvent and OnReceiveData (under the reply lock) run on the device core's port thread, WaitSendDone and
// OutputWithOptions on the sender's. The deadline (ms of the platform clock) and the output id
// are atomics; the id is written before the deadline, so a sender that sees the deadline sees the
// output it belongs to.
#pragma once

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace printerkit {

template <class Port> class ProcessingWaitIO : public Port {
public:
    using Port::Port;

    // The send report of an output that the printer is still working on.
    static constexpr LONG kSendProcessing = 100;
    // How long an output may stay in processing.
    static constexpr DWORD kProcessingMs = 30000;
    // The bounds of the wait for an output's completion.
    static constexpr DWORD kSendLimitMinMs = 10000, kSendLimitMaxMs = 180000;
    static constexpr std::uint64_t kNoDeadline = ~std::uint64_t{0};

    // The wait's limit for an output of time-out value `length`, at least minMs.
    static DWORD SendLimitMs(LONG length, DWORD minMs = kSendLimitMinMs)
    {
        const long long wanted = static_cast<long long>(std::max<LONG>(length, 0)) * 10 + 1000;
        return static_cast<DWORD>(std::clamp<long long>(wanted, minMs, kSendLimitMaxMs));
    }

    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override
    {
        if (kind != kSendProcessing) {
            Port::SendEvent(kind, value1, outputId, value2);
            return;
        }
        this->m_lastSendId = outputId;
        m_processingDeadline = NowMs() + kProcessingMs;
    }

    LONG OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override
    {
        *ext = 0;
        m_processingDeadline = kNoDeadline;
        return Port::OutputWithOptions(data, info, ext);
    }

    LONG WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info) override
    {
        *ext = 0;
        if (!(info.Options & PtrOption::WaitAny)) return plat::opos::OPOS_SUCCESS;
        const std::uint64_t start = NowMs();
        const DWORD limit = SendLimitMs(length, m_sendLimitMinMs);
        while (NowMs() - start < limit) {
            this->PauseForSend(20, info);
            if (info.Options & PtrOption::CheckError) {
                const LONG r = this->StateCheckError(ext);
                if (r != plat::opos::OPOS_SUCCESS) return r;
            }
            const bool ours = this->m_lastSendId == info.OutputId;
            if (this->Polled(this->m_sendDone.get()) && ours) return plat::opos::OPOS_SUCCESS;
            if ((this->Polled(this->m_sendFailed.get()) && ours) || this->OutputDropped()) break;
            if (this->Polled(this->m_powerOff.get())) {
                *ext = 0;
                return plat::opos::OPOS_E_NOHARDWARE;
            }
            if (const std::uint64_t deadline = m_processingDeadline; deadline != kNoDeadline) {
                if (this->m_lastSendId == info.OutputId && NowMs() >= deadline) break;
                if (const LONG r = StateChecks(ext, info); r != plat::opos::OPOS_SUCCESS) return r;
            }
            this->PauseForSend(50, info);
        }
        return EndOfWait(ext, info);
    }

    // The deadline an output in processing has (kNoDeadline: none), in ms of the platform clock.
    std::uint64_t ProcessingDeadline() const { return m_processingDeadline; }

protected:
    // Families whose completion wait keeps the common lower bound set it in their constructor.
    void SetSendLimitMin(DWORD ms) { m_sendLimitMinMs = ms; }

private:
    static std::uint64_t NowMs() { return plat::clock().nowMs(); }

    // A state check that failed ends the wait: its result where the options or 0x10004 ask for
    // it, else 106 with 10015.
    LONG ConditionResult(LONG r, LONG* ext, const PTR_DATA_INFO& info)
    {
        if (*ext == 0) {
            this->Pause(500);
            if (info.Options & PtrOption::CheckError) {
                LONG e = 0;
                const LONG r2 = this->StateCheckError(&e);
                if (r2 != plat::opos::OPOS_SUCCESS) {
                    *ext = e;
                    return r2;
                }
            }
        }
        if (this->KeepsDataOnError()) return r;
        *ext = plat::opos::OPOS_EX_OUTPUT_INCOMPLETE;
        return plat::opos::OPOS_E_ILLEGAL;
    }

    // The checks the record asks for: an error, then the state's condition (ConditionResult).
    LONG StateChecks(LONG* ext, const PTR_DATA_INFO& info)
    {
        if (info.Options & PtrOption::CheckError) {
            const LONG r = this->StateCheckError(ext);
            if (r != plat::opos::OPOS_SUCCESS) return r;
        }
        if (info.Options & PtrOption::CheckCondition) {
            const LONG r = this->StateCheckCondition(info.Station, ext);
            if (r != plat::opos::OPOS_SUCCESS) return ConditionResult(r, ext, info);
        }
        return plat::opos::OPOS_SUCCESS;
    }

    // After the loop: the state's checks decide between their result and 106 with 10015.
    LONG EndOfWait(LONG* ext, const PTR_DATA_INFO& info)
    {
        this->Pause(500);
        if (const LONG r = StateChecks(ext, info); r != plat::opos::OPOS_SUCCESS) return r;
        *ext = plat::opos::OPOS_EX_OUTPUT_INCOMPLETE;
        return plat::opos::OPOS_E_ILLEGAL;
    }

    DWORD m_sendLimitMinMs = kSendLimitMinMs;
    std::atomic<std::uint64_t> m_processingDeadline{kNoDeadline};
};

template <class Port> class CompactRepliesIO : public ProcessingWaitIO<Port> {
public:
    using ProcessingWaitIO<Port>::ProcessingWaitIO;

    static constexpr BYTE kHeaderAnswer = 0x72;   // 'r'

    void OnReceiveData(const CStringEx& reply) override
    {
        if (reply.size() > 2 && reply[1] != kHeaderAnswer) {
            Port::OnReceiveData(reply);
            return;
        }
        if (reply.size() > 2 && this->m_waitKind == CPtrIO::KindHeader)
            this->CountReply();
        else
            this->QueueDirectIO(reply);
    }
};

}   // namespace printerkit

#include "posprinter/models/compact/pocket1/CPtrPocket1IO.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;

namespace {
constexpr LONG kSendAccepted = 100;
constexpr DWORD kAcceptedLimitMs = 30000;
constexpr DWORD kSendLimitMinMs = 10000;
constexpr DWORD kSendLimitMaxMs = 180000;
constexpr LONG kOptionError = 1;
}   // namespace

void CPtrPocket1IO::SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2)
{
    if (kind != kSendAccepted) {
        CPtrIO::SendEvent(kind, value1, outputId, value2);
        return;
    }
    m_lastSendId = outputId;
    m_deadline = GetTickCount() + kAcceptedLimitMs;
    m_deadlineSet = true;
}

LONG CPtrPocket1IO::OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    m_deadlineSet = false;
    return CPtrIO::OutputWithOptions(data, info, ext);
}

LONG CPtrPocket1IO::WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    *ext = 0;
    if (!(info.Options & PtrOption::WaitAny)) return OPOS_SUCCESS;
    const long long wanted = static_cast<long long>(std::max<LONG>(length, 0)) * 10 + 1000;
    const DWORD limit = static_cast<DWORD>(std::clamp<long long>(wanted, kSendLimitMinMs, kSendLimitMaxMs));
    const DWORD start = GetTickCount();
    auto afterFailure = [&](LONG* e) -> LONG {
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(e);
            if (r != OPOS_SUCCESS) return r;
        }
        if (info.Options & PtrOption::CheckCondition) {
            const LONG r = StateCheckCondition(info.Station, e);
            if (r != OPOS_SUCCESS && (Option(kOptionError) == 1 || Property(pid::ClearBufferOnError) == 1))
                return r;
        }
        *e = OPOS_EX_OUTPUT_INCOMPLETE;
        return OPOS_E_ILLEGAL;
    };
    while (GetTickCount() - start < limit) {
        PauseForSend(20, info);
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(ext);
            if (r != OPOS_SUCCESS) return r;
        }
        if (m_deadlineSet) {
            if (m_lastSendId == info.OutputId && static_cast<LONG>(GetTickCount() - m_deadline.load()) >= 0)
                break;
            LONG e = 0;
            if (((info.Options & PtrOption::CheckError) && StateCheckError(&e) != OPOS_SUCCESS) ||
                ((info.Options & PtrOption::CheckCondition) &&
                 StateCheckCondition(info.Station, &e) != OPOS_SUCCESS))
                return afterFailure(ext);
        }
        if (Polled(m_sendDone.get()) && m_lastSendId == info.OutputId) return OPOS_SUCCESS;
        if ((Polled(m_sendFailed.get()) && m_lastSendId == info.OutputId) || Polled(m_bufferCleared.get()))
            break;
        if (Polled(m_powerOff.get())) {
            *ext = 0;
            return OPOS_E_NOHARDWARE;
        }
        PauseForSend(50, info);
    }
    Pause(500);
    return afterFailure(ext);
}

void CPtrPocket1IO::OnReceiveData(const CStringEx& reply)
{
    if (reply.size() > 2 && reply[1] == 0x72) {
        if (m_waitKind == KindHeader)
            CountReply();
        else
            QueueDirectIO(reply);
        return;
    }
    CPtrIO::OnReceiveData(reply);
}

}   // namespace posprinter

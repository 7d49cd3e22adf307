#include "posprinter/models/mobile/f17/CPtrF17IO.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kItemPowerOff = 4, kItemPowerBack = 5;
constexpr LONG kModeInfo = 2, kModeHeader = 6, kModeBrace = 9;
constexpr LONG kOptionError = 1;
constexpr LONG kBatteryTaken = 0x2;

CStringEx fromCore(const CoreBytes& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }

}   // namespace

CPtrF17IO::~CPtrF17IO() = default;

bool CPtrF17IO::BatteryAsked() const
{
    CPtrBaseState* state = State();
    return state && (state->GetBatteryStatusHandling() & kBatteryTaken) != 0;
}

void CPtrF17IO::QueueEachByte(const CStringEx& bytes)
{
    if (!m_events || m_directIOOff) return;
    for (BYTE b : bytes) m_events->QueueEvent(COposEvent::DirectIO, 0, b, 0, u"");
}

void CPtrF17IO::DataEvent(const BYTE* data, LONG length)
{
    std::lock_guard<plat::CriticalSection> lock(m_replyLock);
    if (!m_inputData || !data || length <= 0) return;
    std::vector<CoreBytes> pieces;
    m_inputData->ClassifyData(data, length, pieces);
    CPtrBaseState* state = State();
    for (const CoreBytes& piece : pieces) {
        if (piece.empty()) continue;
        const LONG kind = static_cast<BYTE>(piece[0]);
        const CoreBytes replyCore = piece.substr(1);
        const CStringEx reply = fromCore(replyCore);
        switch (kind) {
        case KindStatus: OnStatusData(reply); break;
        case KindInk:
        case KindExtended:
            if (state) state->SetState(kind, replyCore);
            break;
        case KindInfo:
            Keep(m_countedReplies, reply, m_waitKind == kModeInfo);
            if (m_waitKind == kModeInfo) CountReply();
            break;
        case KindPower:
            if (reply.size() > 1 && reply[1] == '2') {
                if (m_waitKind == kModeHeader) {
                    Keep(m_otherBytes, reply, true);
                    SetEvent(m_reply.get());
                    m_waitKind = 0;
                }
                break;
            }
            if (!state) break;
            state->SetState(KindPower, replyCore);
            if ((state->IsState(kItemPowerBack, 0) == 1 || state->IsState(kItemPowerOff, 0) == 1) && m_port)
                m_port->Remove(3, -1);
            if (state->IsState(kItemPowerOff, 0) == 1) SetEvent(m_powerOff.get());
            break;
        case KindHeader: {
            const bool waiting = m_waitKind == kModeHeader;
            if (state) state->SetState(KindHeader, replyCore);
            OnReceiveData(reply);
            // While the battery is asked the buffer holds its reply alone: a reply to an earlier
            // request (a mark status, a process id) that comes late neither joins nor replaces it.
            if (reply.size() > 1 && reply[1] == 'E') {
                if (BatteryAsked()) Keep(m_headerReplies, reply, false);
            } else if (!BatteryAsked()) {
                Keep(m_headerReplies, reply, waiting);
            }
            break;
        }
        case KindEqual:
            if (m_waitKind == kModeBrace) {
                if (state) state->SetState(KindEqual, replyCore);
                Keep(m_otherBytes, reply, true);
                SetEvent(m_reply.get());
                m_waitKind = 0;
            }
            break;
        case KindBrace: break;
        case KindSingle: OnOtherData(reply); break;
        default: break;
        }
    }
}

void CPtrF17IO::OnReceiveData(const CStringEx& reply)
{
    if (reply.size() <= 2) {
        QueueEachByte(reply);
        return;
    }
    switch (reply[1]) {
    case '#':
        if (reply.size() == 8 && m_port) m_port->Remove(3, -1);
        return;
    case '1':
    case 'r':
    case '8':
    case 'K':
        if (m_waitKind == kModeHeader && !BatteryAsked()) CountReply();
        return;
    case 'E':
        if (m_waitKind == kModeHeader && BatteryAsked()) CountReply();
        QueueDirectIO(reply);
        return;
    default: CPtrIO::OnReceiveData(reply); return;
    }
}

LONG CPtrF17IO::WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    *ext = 0;
    if (!(info.Options & PtrOption::WaitAny)) return OPOS_SUCCESS;
    const bool longOutput = (info.Control & kLongOutput) != 0;
    const long long wanted = static_cast<long long>(std::max<LONG>(length, 0)) * 10 + 1000;
    DWORD limit =
        static_cast<DWORD>(std::clamp<long long>(wanted, kCommonSendLimitMinMs, kCommonSendLimitMaxMs));
    if (longOutput) limit += kLongOutputExtraMs;
    // The pauses end as soon as the send's report comes; a long output outlasts the printer's
    // going away, so once that notice is in it pauses the whole time.
    const auto pause = [&](DWORD ms) {
        if (longOutput && Polled(m_powerOff.get())) Pause(ms);
        else PauseForSend(ms, info);
    };
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limit) {
        pause(20);
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(ext);
            if (r != OPOS_SUCCESS) return r;
        }
        if (Polled(m_sendDone.get()) && m_lastSendId == info.OutputId) return OPOS_SUCCESS;
        if ((Polled(m_sendFailed.get()) && m_lastSendId == info.OutputId) || Polled(m_bufferCleared.get()))
            break;
        if (!longOutput && Polled(m_powerOff.get())) {
            *ext = 0;
            return OPOS_E_NOHARDWARE;
        }
        pause(50);
    }
    Pause(500);
    if (info.Options & PtrOption::CheckError) {
        const LONG r = StateCheckError(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    if (info.Options & PtrOption::CheckCondition) {
        const LONG r = StateCheckCondition(info.Station, ext);
        if (r != OPOS_SUCCESS) {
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
            if (Option(kOptionError) == 1 || Property(pid::ClearBufferOnError) == 1) return r;
        }
    }
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrF17IO::WaitOutputEnd(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    const LONG r = WaitSendDone(length, ext, info);
    if (r == OPOS_SUCCESS) return WaitPrintDone(ext, info);
    if (info.Control & PtrControl::DummyLines) {
        const long long dots = static_cast<long long>(Property(pid::LineDots, info.Station)) *
            Property(pid::RecLineWidth, info.Station) / 8;
        m_lineBytes = static_cast<LONG>(dots);
    }
    return r;
}

}   // namespace posprinter

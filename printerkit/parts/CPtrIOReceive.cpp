// Received bytes: cut into replies by the classifier under the reply lock and sorted by kind; the
// status, offline and power replies feed the printer state.
#include "printerkit/parts/CPtrIO.h"

#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationUnits.h"

namespace printerkit {

namespace {

// State items asked here (meaning: the device core's).
enum : LONG {
    kItemPowerOff = 4,
    kItemPowerBack = 5,
    kItemOffline = 9,
    kItemCoverOpen = 10,
    kItemPaperEnd = 11,
    kItemSlipAtTop = 21,
};

CoreBytes toCore(const CStringEx& s) { return CoreBytes(s.begin(), s.end()); }

CStringEx fromCore(const CoreBytes& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }

}   // namespace

void CPtrIO::DataEvent(const BYTE* data, LONG length)
{
    std::lock_guard<plat::CriticalSection> lock(m_replyLock);
    if (!m_inputData || !data || length <= 0) return;
    std::vector<CoreBytes> pieces;
    m_inputData->ClassifyData(data, length, pieces);
    for (const CoreBytes& piece : pieces) {
        if (piece.empty()) continue;
        const CoreBytes replyCore = piece.substr(1);
        OnReply(static_cast<BYTE>(piece[0]), replyCore, fromCore(replyCore));
    }
}

void CPtrIO::OnPowerReply(const CoreBytes& replyCore, PowerQueue queue)
{
    if (CPtrBaseState* state = State()) {
        state->SetState(KindPower, replyCore);
        if ((state->IsState(kItemPowerBack, 0) == 1 || state->IsState(kItemPowerOff, 0) == 1) &&
            (queue == PowerQueue::ClearedAlways || !state->IsRecovering()) && m_port)
            m_port->Remove(3, -1);
    }
    SetEvent(m_powerOff.get());
}

void CPtrIO::OnReply(LONG kind, const CoreBytes& replyCore, const CStringEx& reply)
{
    CPtrBaseState* state = State();
    switch (kind) {
    case KindStatus: OnStatusData(reply); break;
    case KindInk:
        if (state) state->SetState(KindInk, replyCore);
        break;
    case KindExtended: OnOfflineStatus(reply); break;
    case KindInfo:
        if (m_waitKind == 2) {
            Keep(m_countedReplies, reply, true);
            CountReply();
        } else {
            Keep(m_countedReplies, reply, false);
            QueueDirectIO(reply);
        }
        break;
    case KindPower: OnPowerReply(replyCore, PowerQueue::KeptWhileRecovering); break;
    case KindHeader: {
        // The wait is noted before the reply is counted, so that a reply that completes a
        // wait for several is kept with the ones before it.
        const bool waiting = m_waitKind == KindHeader;
        if (state) state->SetState(KindHeader, replyCore);
        OnReceiveData(reply);
        Keep(m_headerReplies, reply, waiting);
        break;
    }
    case KindEqual:
        if (m_waitKind == KindBrace) {
            if (state) state->SetState(KindEqual, replyCore);
            KeepEqualReply(reply);
            SetEvent(m_reply.get());
            m_waitKind = 0;
        }
        break;
    case KindBrace:
        if (m_waitKind == KindHeader) {
            Keep(m_otherBytes, reply, true);
            m_waitKind = 0;
            SetEvent(m_reply.get());
        } else {
            Keep(m_otherBytes, reply, false);
        }
        break;
    case KindSingle: OnOtherData(reply); break;
    default: break;
    }
}

void CPtrIO::OnStatusData(const CStringEx& reply)
{
    CPtrBaseState* state = State();
    if (!state) return;
    const bool paperEndBefore = state->IsState(kItemPaperEnd, 1) == 1;
    const bool atTopBefore = state->IsState(kItemSlipAtTop, 1) == 1;
    state->SetState(KindStatus, toCore(reply));
    const bool paperEndNow = state->IsState(kItemPaperEnd, 1) == 1;
    if (Property(pid::ClearBufferOnError) == 1 && !paperEndBefore && paperEndNow && m_waitKind != 100 &&
        Polled(m_slipOutput.get()) && !Polled(m_request101.get()))
        SendBufferClear();
    const bool atTopNow = state->IsState(kItemSlipAtTop, 1) == 1;
    if (atTopNow != atTopBefore) GetSetting()->SelectStation(atTopNow ? kIndexSlip : kIndexReceipt);
}

void CPtrIO::OnOfflineStatus(const CStringEx& reply)
{
    CPtrBaseState* state = State();
    if (!state) return;
    const bool receiptOfflineBefore = state->IsState(kItemOffline, 0) == 1;
    const bool slipOfflineBefore = state->IsState(kItemOffline, 1) == 1;
    state->SetState(KindExtended, toCore(reply));
    if (!state->IsOfflineExecution()) return;
    const bool receiptOffline = state->IsState(kItemOffline, 0) == 1;
    const bool slipOffline = state->IsState(kItemOffline, 1) == 1;
    if (!receiptOffline && !slipOffline) return;
    if (receiptOffline && !receiptOfflineBefore && state->IsState(kItemSlipAtTop, 1) != 1)
        ClearAfterError();
    else if (slipOffline && !slipOfflineBefore && Polled(m_slipOutput.get()))
        ClearAfterError();
}

void CPtrIO::OnReceiptOfflineStatus(const CStringEx& reply)
{
    CPtrBaseState* state = State();
    if (!state) return;
    const bool offlineBefore = state->IsState(kItemOffline, 0) == 1;
    state->SetState(KindExtended, toCore(reply));
    if (!state->IsOfflineExecution() || offlineBefore || state->IsState(kItemOffline, 0) != 1) return;
    if (state->IsState(kItemCoverOpen, 0) == 1 || state->IsState(kItemPaperEnd, 0) == 1) ClearAfterError();
}

}   // namespace printerkit

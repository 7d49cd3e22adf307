// How the mobile receipt printers' port parts of both services sort the printer's replies, over a
// service's port part Base (a printerkit::CPtrIO):
// - the automatic and ink statuses go to the common handling; the extended status to the state only;
// - an information reply is counted for a waiting request (else it replaces the buffer), never an event;
// - a power notice drops the queued output when the printer went or came back (a waiting sender then
//   fails with 107 once it went); its '2' form ends a wait for a header reply;
// - a header reply ('7') goes to the state, then to OnReceiveData: '#' of 8 bytes drops the queued
//   output; '1', 'r', '8', 'K' are counted for a waiting request; the battery reply 'E' only while the
//   state asks for it (its battery handling has bit 0x2), and then it is kept alone, so that a late
//   reply to an earlier request is neither counted nor kept meanwhile; 'E' bytes become DirectIO
//   events in the event window; a reply of one or two bytes becomes events whatever the window;
// - '=', '{' and single bytes: the common handling (a family may drop the '{' replies).
//
// Threads: DataEvent runs on the port's reader under the reply lock.
#pragma once

#include "printerkit/parts/CPtrIO.h"

#include <mutex>
#include <vector>

namespace printerkit::mobile {

template <class Base> class MobileReplies : public Base {
public:
    using Base::Base;

    void DataEvent(const BYTE* data, LONG length) override
    {
        std::lock_guard<plat::CriticalSection> lock(this->m_replyLock);
        if (!this->m_inputData || !data || length <= 0) return;
        std::vector<CoreBytes> pieces;
        this->m_inputData->ClassifyData(data, length, pieces);
        for (const CoreBytes& piece : pieces) {
            if (piece.empty()) continue;
            const LONG kind = static_cast<BYTE>(piece[0]);
            const CoreBytes replyCore = piece.substr(1);
            OnMobileReply(kind, replyCore, CStringEx(replyCore.data(), static_cast<int>(replyCore.size())));
        }
    }

    void OnReceiveData(const CStringEx& reply) override
    {
        if (reply.size() <= 2) {
            QueueEachByte(reply);
            return;
        }
        switch (reply[1]) {
        case '#':
            if (reply.size() == 8 && this->m_port) this->m_port->Remove(3, -1);
            return;
        case '1':
        case 'r':
        case '8':
        case 'K':
            if (this->m_waitKind == kModeHeader && !BatteryAsked()) this->CountReply();
            return;
        case 'E':
            if (this->m_waitKind == kModeHeader && BatteryAsked()) this->CountReply();
            this->QueueDirectIO(reply);
            return;
        default: Base::OnReceiveData(reply); return;
        }
    }

protected:
    // Whether '{' replies get the common handling (else they are dropped).
    virtual bool CommonBraceReplies() const { return true; }

    // Whether the state takes the battery reply now.
    bool BatteryAsked() const
    {
        CPtrBaseState* state = this->State();
        return state && (state->GetBatteryStatusHandling() & kBatteryTaken) != 0;
    }

    void QueueEachByte(const CStringEx& bytes)
    {
        if (!this->m_events || this->m_directIOOff) return;
        for (BYTE b : bytes) this->m_events->QueueEvent(COposEvent::DirectIO, 0, b, 0, u"");
    }

private:
    static constexpr LONG kItemPowerOff = 4, kItemPowerBack = 5;
    static constexpr LONG kModeInfo = 2, kModeHeader = 6;
    static constexpr LONG kBatteryTaken = 0x2;

    void OnMobileReply(LONG kind, const CoreBytes& replyCore, const CStringEx& reply)
    {
        CPtrBaseState* state = this->State();
        switch (kind) {
        case CPtrIO::KindExtended:
            if (state) state->SetState(kind, replyCore);
            return;
        case CPtrIO::KindInfo:
            this->Keep(this->m_countedReplies, reply, this->m_waitKind == kModeInfo);
            if (this->m_waitKind == kModeInfo) this->CountReply();
            return;
        case CPtrIO::KindPower:
            if (reply.size() > 1 && reply[1] == '2') {
                if (this->m_waitKind == kModeHeader) {
                    this->Keep(this->m_otherBytes, reply, true);
                    SetEvent(this->m_reply.get());
                    this->m_waitKind = 0;
                }
                return;
            }
            if (!state) return;
            state->SetState(CPtrIO::KindPower, replyCore);
            if ((state->IsState(kItemPowerBack, 0) == 1 || state->IsState(kItemPowerOff, 0) == 1) && this->m_port)
                this->m_port->Remove(3, -1);
            if (state->IsState(kItemPowerOff, 0) == 1) SetEvent(this->m_powerOff.get());
            return;
        case CPtrIO::KindHeader: {
            const bool waiting = this->m_waitKind == kModeHeader;
            if (state) state->SetState(CPtrIO::KindHeader, replyCore);
            OnReceiveData(reply);
            if (reply.size() > 1 && reply[1] == 'E') {
                if (BatteryAsked()) this->Keep(this->m_headerReplies, reply, false);
            } else if (!BatteryAsked()) {
                this->Keep(this->m_headerReplies, reply, waiting);
            }
            return;
        }
        case CPtrIO::KindBrace:
            if (CommonBraceReplies()) Base::OnReply(kind, replyCore, reply);
            return;
        default: Base::OnReply(kind, replyCore, reply); return;
        }
    }
};

}   // namespace printerkit::mobile

// The F17 family's port part. It sorts the printer's replies its own way: the battery reply
// ('7' 'E') reaches the reply buffer only while the state asks for it, and then alone (a late reply
// to an earlier request is neither counted nor kept meanwhile), the layout and mark-status
// replies ('7' 'K', '7' '8') are counted like the other header replies, the power notice drops the
// queued output at once, the information reply raises no DirectIO events, and short unsolicited
// replies raise them whatever the DirectIO-event window. Two bits of an output's control flags
// change its waits: 0x10000000 gives the send 5000 ms more and lets a power notice not end it;
// 0x400 leaves the line bytes of the failed output for the control. The send wait's pauses end at
// the send's report.
//
// Threads: DataEvent runs on the port's reader under the reply lock; the waits run on the sender's.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/mobile/MobileReplies.h"

namespace posprinter {

class CPtrF17IO : public printerkit::mobile::MobileReplies<CPtrIO> {
public:
    using MobileReplies::MobileReplies;
    ~CPtrF17IO() override;

    // Control flag of an output that the printer may take longer over (a feed to a mark or label).
    static constexpr LONG kLongOutput = 0x10000000;
    static constexpr DWORD kLongOutputExtraMs = 5000;

    LONG WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info) override;
    LONG WaitOutputEnd(LONG length, LONG* ext, const PTR_DATA_INFO& info) override;
    LONG GetDummySize() override { return m_lineBytes; }
    void SetDummySize(LONG size) override { m_lineBytes = size; }

protected:
    // The family drops the '{' replies.
    bool CommonBraceReplies() const override { return false; }

private:
    LONG m_lineBytes = 0;
};

}   // namespace posprinter

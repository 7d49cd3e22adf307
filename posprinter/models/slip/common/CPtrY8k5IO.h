// The port part of the fifth slip generation (CPtrY8k5IO) and of the fourth (CPtrY8k4IO): the
// third generation's port part (CPtrY8k3IO: the blocks of the other device functions, the form
// guard and carrying-out, the notifications, the completion wait, the printer's 'N' buffer-clear
// request, the send marked around SendCommand/SendCommandEx) with these rows:
//
// - the family's classifier (CPtrY8k5InputData): a block piece silent for more than 1000 ms is
//   handed over when new data come, and those data first lose the bytes the block still lacks;
// - replies that begin with '?' (kind 10): "?r" is the printer's form report, DirectIO event 116
//   with data 1 when the third byte is 'A' (else 0) and as text the bytes after it up to the NUL;
// - header replies: 'U' counted while header replies are awaited (else dropped), 'M' dropped.
//
// The fourth generation keeps the device core's classifier and ignores kind 10.
#pragma once

#include "posprinter/models/slip/common/CPtrY8kIO.h"

namespace posprinter {

class CPtrY8k5InputData;

class CPtrY8k5IO : public CPtrY8k3IO {
public:
    using CPtrY8k3IO::CPtrY8k3IO;
    ~CPtrY8k5IO() override;

    static constexpr LONG kKindQuestion = 10;
    static constexpr LONG kFormReportEvent = 116;

    CPtrInputData* CreateInputData() override;
    void OnReceiveData(const CStringEx& reply) override;

protected:
    void OnReply(LONG kind, const CoreBytes& replyCore, const CStringEx& reply) override;
    bool TakeUnclassified() override;
    // A '?' reply: "?r" queues the form report.
    virtual void OnQuestionReply(const CStringEx& reply);

private:
    CPtrY8k5InputData* m_classifier = nullptr;   // owned by the kit's holder; null for another
};

class CPtrY8k4IO : public CPtrY8k5IO {
public:
    using CPtrY8k5IO::CPtrY8k5IO;
    ~CPtrY8k4IO() override;

    CPtrInputData* CreateInputData() override;

protected:
    void OnQuestionReply(const CStringEx&) override {}
};

}   // namespace posprinter

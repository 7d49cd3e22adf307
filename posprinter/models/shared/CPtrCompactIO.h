// The compact families' port part: the common port part with the kit's processing deadline and
// longer completion wait (printerkit/parts/ProcessingWaitIO.h: send report 100 ends the wait for
// that output 30 s later at the latest) and the compact header answers ('r' answers a header
// request); replies with 'U' are the application's data.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/ProcessingWaitIO.h"

namespace posprinter {

class CPtrCompactIO : public printerkit::CompactRepliesIO<CPtrIO> {
public:
    using CompactRepliesIO::CompactRepliesIO;
    ~CPtrCompactIO() override;

    void OnReceiveData(const CStringEx& reply) override;

protected:
    // A port part whose completion wait is at least sendLimitMinMs.
    CPtrCompactIO(DWORD sendLimitMinMs, CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder,
                  CPtrCommonRcmd** rcmdHolder, CPtrOptions* options, COposEvent* events,
                  IEJPtrStoreAccessPtr** storeHolder)
        : CompactRepliesIO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder)
    {
        SetSendLimitMin(sendLimitMinMs);
    }
};

}   // namespace posprinter

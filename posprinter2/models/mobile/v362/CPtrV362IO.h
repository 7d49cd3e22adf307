// The port part of the label family V362: the service's port part with the error-clear event.
// ClearAfterError (the printer's error cleared, off-line execution) drops the queued output and
// sets it; every output resets it. The waits watch it: the send wait ends at once as at its
// limit, the completion wait (WaitPrintDone) sits out the stop condition (114/100008) and, once
// the output was dropped, ends with 106/10015 when the printer reports nothing wrong. Replies:
// '#' of 8 bytes drops the queued output with 0x10004 = 1; '8', '[', '9', 'K' are counted while a
// block reply (6) is awaited; the extended status clears after an error only with the cover open
// or the paper out.
#pragma once

#include "platform/base/Sync.h"
#include "posprinter2/output/CPtrIO.h"

namespace posprinter2 {

class CPtrV362IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    ~CPtrV362IO() override;

    LONG OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    LONG WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info) override;
    void OnReceiveData(const CStringEx& block) override;
    void OnOfflineStatus(const CStringEx& reply) override;

    HANDLE ErrorClearEvent() const { return m_errorClear.get(); }

protected:
    bool OutputDropped() const override;
    // ClearAfterError (the service's) sets the error-clear event where it reports the buffer clear.
    HANDLE ErrorClearReport() const override;

private:
    // A CheckCondition result the waits sit out: none, or the stop condition.
    static bool keepsWaiting(LONG result, LONG extended);
    // The second look after a condition: 1000 ms, CheckError (flag 0x100) and CheckCondition;
    // true with *result set when the wait ends with it.
    bool lookAgain(const PTR_DATA_INFO& info, LONG* result, LONG* extended);

    plat::UniqueHandle m_errorClear{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
};

}   // namespace posprinter2

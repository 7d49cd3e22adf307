// The compact families' port part: the common port part with a longer wait for output completion and a
// processing deadline. The printer reports through the port (send report 100) that an output is
// still being worked on; the wait for that output then ends 30 s later at the latest. Replies with
// 'r' answer a header request; replies with 'U' are the application's data.
//
// Threads: SendEvent and OnReceiveData run on the device core's port thread, WaitSendDone on the
// sender's; they share the deadline and the last output id as atomics.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrIO.h"

#include <atomic>
#include <cstdint>

namespace posprinter {

class CPtrCompactIO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    ~CPtrCompactIO() override;

    // The send report of an output that the printer is still working on.
    static constexpr LONG kSendProcessing = 100;
    // How long an output may stay in processing.
    static constexpr DWORD kProcessingMs = 30000;
    // The bounds of the wait for an output's completion.
    static constexpr DWORD kSendLimitMinMs = 10000, kSendLimitMaxMs = 180000;

    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override;
    LONG WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info) override;
    LONG OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    void OnReceiveData(const CStringEx& reply) override;

    // The wait's limit for an output of length bytes, at least minMs.
    static DWORD SendLimitMs(LONG length, DWORD minMs = kSendLimitMinMs);

protected:
    // A port part whose completion wait is at least sendLimitMinMs.
    CPtrCompactIO(DWORD sendLimitMinMs, CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder,
                  CPtrCommonRcmd** rcmdHolder, CPtrOptions* options, COposEvent* events,
                  IEJPtrStoreAccessPtr** storeHolder)
        : CPtrIO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder),
          m_sendLimitMinMs(sendLimitMinMs)
    {}

private:
    const DWORD m_sendLimitMinMs = kSendLimitMinMs;
    static constexpr std::uint64_t kNoDeadline = ~std::uint64_t{0};
    // Platform clock, in ms.
    std::atomic<std::uint64_t> m_processingDeadline{kNoDeadline};
    // After the loop: the state's checks decide between their result and 106 with 10015.
    LONG EndOfWait(LONG* ext, const PTR_DATA_INFO& info);
    LONG ConditionResult(LONG r, LONG* ext, const PTR_DATA_INFO& info);
};

}   // namespace posprinter

// The port part of the pocket printers: their port reports "accepted, still travelling" (send
// kind 100) before the data is out, so the send wait is longer and ends 30 s after such a report;
// a header reply 0x72 is a reply a caller may wait for.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrIO.h"

namespace posprinter {

class CPtrPocket1IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;

    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override;
    LONG OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    LONG WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info) override;
    void OnReceiveData(const CStringEx& reply) override;

private:
    std::atomic<bool> m_deadlineSet{false};
    std::atomic<DWORD> m_deadline{0};
};

}   // namespace posprinter

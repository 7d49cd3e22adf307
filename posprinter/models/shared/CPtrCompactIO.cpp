#include "posprinter/models/shared/CPtrCompactIO.h"

namespace posprinter {

namespace {
constexpr BYTE kReplyData = 0x55;   // 'U'
}   // namespace

CPtrCompactIO::~CPtrCompactIO() = default;

void CPtrCompactIO::OnReceiveData(const CStringEx& reply)
{
    if (reply.size() > 2 && reply[1] == kReplyData) {
        QueueDirectIO(reply);
        return;
    }
    CompactRepliesIO::OnReceiveData(reply);
}

}   // namespace posprinter

#include "posprinter/models/wide/v13/CPtrV13IO.h"

namespace posprinter {

namespace {

constexpr LONG kDropOnError = 0x10004;

}   // namespace

CPtrV13IO::~CPtrV13IO() = default;
CPtrV13LinerFreeIO::~CPtrV13LinerFreeIO() = default;

void CPtrV13IO::OnReceiveData(const CStringEx& reply)
{
    if (reply.size() > 2) {
        const BYTE second = reply[1];
        if (second == '#') {
            if (reply.size() == 8 && Property(kDropOnError) == 1 && Port()) Port()->Remove(3, -1);
            return;
        }
        if (CountsAsSettingReply(second)) {
            if (m_waitKind == KindHeader) CountReply();
            return;
        }
    }
    CPtrIO::OnReceiveData(reply);
}

}   // namespace posprinter

// The replies a caller waits for: the kind and count it prepares, the three reply buffers, the
// wait and the DirectIO window in which unsolicited bytes become DirectIO events.
#include "printerkit/parts/CPtrIO.h"

#include "platform/base/Clock.h"
#include "printerkit/parts/PortExclusive.h"

namespace printerkit {

namespace {

// Option ids.
enum : LONG { kOptionDirectIOEventTimeout = 1050 };

}   // namespace

void CPtrIO::Keep(CStringEx& buffer, const CStringEx& bytes, bool append)
{
    if (!append) buffer.clear();
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    if (buffer.size() > kReplyLimit)
        buffer.erase(buffer.begin(), buffer.end() - static_cast<std::ptrdiff_t>(kReplyLimit));
}

void CPtrIO::CountReply()
{
    ++m_received;
    if (m_received >= m_expected) {
        SetEvent(m_reply.get());
        m_waitKind = 0;
    }
}

void CPtrIO::QueueDirectIO(const CStringEx& bytes)
{
    if (!m_events || m_directIOOff || !IsDirectIOWindow()) return;
    for (BYTE b : bytes) m_events->QueueEvent(COposEvent::DirectIO, 0, b, 0, u"");
}

void CPtrIO::PrepareReply(LONG kind, LONG count)
{
    std::lock_guard<plat::CriticalSection> reply(m_replyLock);
    switch (kind) {
    case kExclusiveOn:
        if (m_port) m_port->Exclusive(1, 0);
        return;
    case kExclusiveOff:
        if (m_port) m_port->Exclusive(0, 0);
        return;
    case 102: m_directIOOff = true; return;
    case 103: m_directIOOff = false; return;
    case 101: SetEvent(m_request101.get()); break;
    default: break;
    }
    m_waitKind = kind;
    m_expected = count;
    m_received = 0;
    EmptyReplyBuffers();
    if (kind == KindPower) ResetEvent(m_reply.get());
}

void CPtrIO::EmptyReplyBuffers()
{
    m_countedReplies.clear();
    m_headerReplies.clear();
    m_otherBytes.clear();
}

LONG CPtrIO::WaitForReply(DWORD ms)
{
    const DWORD r = WaitForSingleObject(m_reply.get(), ms);
    return r == WAIT_OBJECT_0 ? 0 : static_cast<LONG>(r);
}

void CPtrIO::GetReplies(CStringEx& counted, CStringEx& header, CStringEx& other)
{
    std::lock_guard<plat::CriticalSection> reply(m_replyLock);
    counted = m_countedReplies;
    header = m_headerReplies;
    other = m_otherBytes;
}

void CPtrIO::MarkDirectIO() { m_directIOMark = GetTickCount(); }

void CPtrIO::ClearDirectIO() { m_directIOMark = 0; }

bool CPtrIO::IsDirectIOWindow()
{
    if (m_directIOOff) return false;
    // A cleared mark opens no window, however early the clock is.
    const DWORD mark = m_directIOMark.load();
    const LONG window = Option(kOptionDirectIOEventTimeout);
    if (window < 0 || mark == 0) return false;
    return static_cast<DWORD>(window) >= GetTickCount() - mark;
}

}   // namespace printerkit

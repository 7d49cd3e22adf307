// The header replies by their second byte and the single bytes: counted for a waiting request, a
// completion, a dropped queue or an ended line, else DirectIO events.
#include "printerkit/parts/CPtrIO.h"

#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <cstdlib>

namespace printerkit {

void CPtrIO::OnReceiveData(const CStringEx& reply)
{
    if (reply.size() <= 2) {
        QueueDirectIO(reply);
        return;
    }
    const BYTE second = reply[1];
    const size_t n = reply.size();
    switch (second) {
    case 0x21:
    case 0x27:
    case 0x55:
        if (m_waitKind == KindHeader) CountReply();
        return;
    case 0x20:
    case 0x2A: return;
    case 0x22:
        if (n == 7) {
            bool used = false;
            if (m_waitKind == KindPower) {
                CountReply();
                used = true;
            }
            if (Property(pid::CompletionRequest) == 3 && !CompletionBySendSync()) {
                const std::string digits(reply.begin() + 2, reply.end());
                const LONG id = static_cast<LONG>(std::strtoul(digits.c_str(), nullptr, 16));
                if (m_async) m_async->OnProcessId(id);
                SetEvent(m_completion.get());
                used = true;
            }
            if (used) return;
        }
        QueueDirectIO(reply);
        return;
    case 0x23:
        if (n == 3) {
            if (m_port) m_port->Remove(3, -1);
            return;
        }
        break;
    case 0x24:
    case 0x25:
        if (n == 3) {
            PrinterEndedLine();
            return;
        }
        break;
    case 0x2B:
    case 0x30:   // the free NV memory
    case 0x31:   // the free download area
    case 0x70:   // a block of the NV key list
    case 0x72:   // the NV key list in one reply
        if (m_waitKind == KindHeader) {
            CountReply();
            return;
        }
        break;
    default: break;
    }
    QueueDirectIO(reply);
}

bool CPtrIO::OtherDataBytes(const CStringEx& reply, CStringEx& bytes)
{
    if (m_portNotify) return false;
    Keep(m_otherBytes, reply, m_waitKind != 0);
    bytes = reply;
    if (m_waitKind == 3) {
        if (bytes.size() < 2)
            bytes.clear();
        else
            bytes.erase(bytes.begin());
        CountReply();
    }
    return true;
}

void CPtrIO::OnOtherData(const CStringEx& reply)
{
    CStringEx bytes;
    if (!OtherDataBytes(reply, bytes)) return;
    const LONG form = Property(pid::CompletionRequest);
    const bool bySync = CompletionBySendSync();
    for (BYTE b : bytes) {
        const CStringEx one(&b, 1);
        if ((b & 0x90) == 0x80) {
            if (m_waitKind == 1 || m_waitKind == KindPower)
                CountReply();
            else if (!bySync && form == 2)
                SetEvent(m_completion.get());
            else
                QueueDirectIO(one);
        } else if ((b & 0x10) && (b & 0x93) == 0x12) {
            if (m_waitKind == KindInfo)
                CountReply();
            else
                QueueDirectIO(one);
        } else if (b & 0x10) {
            QueueDirectIO(one);
        } else {
            if (m_waitKind == 1 || m_waitKind == KindPower)
                CountReply();
            else if (!bySync && (form == 1 || form == 2))
                SetEvent(m_completion.get());
            else
                QueueDirectIO(one);
        }
    }
}

}   // namespace printerkit

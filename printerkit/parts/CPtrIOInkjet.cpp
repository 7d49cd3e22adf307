// The inkjet families' shared steps: their block-reply table, the slip's carry wait and a station
// value committed or rolled back with each output.
#include "printerkit/parts/CPtrIO.h"

#include "platform/base/Clock.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationUnits.h"

#include <cstdlib>

namespace printerkit {

void CPtrIO::OnInkjetReceiveData(const CStringEx& reply)
{
    if (reply.size() <= 2) {
        QueueDirectIO(reply);
        return;
    }
    const size_t n = reply.size();
    switch (static_cast<BYTE>(reply[1])) {
    case 0x21:
    case 0x27:
    case 0x32:
    case 0x2B:
    case 0x3A:
    case 0x31:
    case 0x72:
        if (m_waitKind == KindHeader) CountReply();
        return;
    case 0x20:
    case 0x2A:
    case 0x3F: return;
    case 0x22:
        if (n != 7) break;
        {
            bool counted = false;
            if (m_waitKind == KindPower) {
                CountReply();
                counted = true;
            }
            if (Property(pid::CompletionRequest) == 3 && !CompletionBySendSync()) {
                const std::string digits(reply.begin() + 2, reply.end());
                const LONG id = static_cast<LONG>(std::strtoul(digits.c_str(), nullptr, 16));
                if (m_async) m_async->OnProcessId(id);
                SetEvent(m_completion.get());
                return;
            }
            if (counted) return;
        }
        break;
    case 0x23:
        if (n != 3) break;
        if (m_port) m_port->Remove(3, -1);
        return;
    case 0x24:
    case 0x25:
        if (n != 3) break;
        PrinterEndedLine();
        return;
    default: break;
    }
    QueueDirectIO(reply);
}

void CPtrIO::WaitSlipCarried(LONG item)
{
    const auto moving = [this, item] {
        CPtrBaseState* s = State();
        return s && s->IsState(item, kIndexSlip) == 1;
    };
    DWORD start = GetTickCount();
    while (!moving() && GetTickCount() - start < kSlipCarryStartMs) Pause(100);
    start = GetTickCount();
    while (moving() && GetTickCount() - start < kSlipCarrySettleMs) Pause(100);
    if (!moving()) Pause(100);
}

void CPtrIO::SettleStationValue(const PTR_DATA_INFO& info, bool ok, LONG current, LONG committed)
{
    if (info.Station < 0) return;
    if (ok)
        SetProperty(committed, Property(current, info.Station), info.Station);
    else
        SetProperty(current, Property(committed, info.Station), info.Station);
}

}   // namespace printerkit

// The printer requests of the statistics unit: a printer information item (GS I n) or one of the
// printer's maintenance counters (GS g 2), each behind the selection of the printer (ESC = 1).
// The engine sends them over its own port and reads the reply (CStatisticsPort.h).
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

namespace posshared {

class CStatisticsCommand {
public:
    // The kinds of a request: the high byte of a statistic's attribute word, the rest zero.
    static constexpr LONG kInfoKind = 0x01000000;
    static constexpr LONG kCounterKind = 0x02000000;

    virtual ~CStatisticsCommand() = default;
    // The request bytes of a kind and number; empty for any other kind (its low 24 bits included).
    virtual CStringEx GetCommand(LONG kind, LONG number, LONG reserved1 = 0, LONG reserved2 = 0);
    // ESC = 1, GS g 2 0 nL nH.
    virtual void MakeCounterRequest(CStringEx& request, LONG number);
    // ESC = 1, GS I n (the number's low byte).
    virtual void MakeInfoRequest(CStringEx& request, LONG number);
};

}   // namespace posshared

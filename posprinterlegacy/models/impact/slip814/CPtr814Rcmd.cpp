/*
 * Builds the family's own commands and passes the rest, and stations outside 0 to 2, to the common
 * builder. An empty result means that there is nothing to send.
 */
#include "posprinterlegacy/models/impact/slip814/CPtr814Rcmd.h"

#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <initializer_list>

namespace posprinterlegacy {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {


void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

}   // namespace

CStringEx CPtr814Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    if (station < 0 || station > 2) return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    const bool counters = Value(pid::MultiByteCommands, -1) == 2 || Value(pid::MultiByteCommands, -1) == 3;
    CStringEx out;
    switch (id) {
    case CmdEmphasized:
        add(out, {0x1B, 0x21, PrintModeByte(p1, p2, p3, p4, p5)});
        return out;
    case CmdUnderline:
        // A refused thickness sends nothing at all, not even the mode byte.
        if (p3 < 0 || p3 > Value(stid::UnderlineMax, station)) return out;
        add(out, {0x1B, 0x21, PrintModeByte(p1, p2, p3, p4, p5)});
        if (counters) add(out, {0x1C, 0x2D, static_cast<BYTE>(p3)});
        return out;
    case CmdCharacterSize: {
        if (p4 < 1 || p4 > Value(printerkit::stid::FontHeightMax, station) || p5 < 1 ||
            p5 > Value(printerkit::stid::FontWidthMax, station))
            return out;
        // ESC ! sets every attribute at once, so the byte must carry those that are not changing
        // too.
        add(out, {0x1B, 0x21, PrintModeByte(p1, p2, p3, p4, p5)});
        // Double width and height give 0x04 | 0x08 = 0x0C, sent as 1C 21 0C behind the ESC !.
        BYTE m = 0;
        if (p5 == 2) m |= 0x04;
        if (p4 == 2) m |= 0x08;
        if (p3 != 0) m |= 0x80;
        if (counters) add(out, {0x1C, 0x21, m});
        return out;
    }
    case CmdSlipEject:
        if (Value(printerkit::pid::CapSlpPresent, printerkit::kIndexSlip) != 0) add(out, {0x0C, 0x1B, 0x71});
        return out;
    // Returned empty here, because the default branch would ask the common builder for its bytes.
    case CmdSelectPrintStation:
    case CmdHorizontalPosition:
    case CmdVerticalPosition:
        return out;
    default:
        return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
}

}   // namespace posprinterlegacy

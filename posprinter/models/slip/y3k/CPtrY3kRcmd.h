// The command builder of the Y3k hybrid slip printers (receipt and slip in one device, a stamp
// unit on the slip path). Over the slip printers' builder (GS ( B "a1,3-F7" with device flag
// 0x1000) it builds:
//
// - 130: the stamp, ESC o;
// - 50: nothing for the slip (its station is chosen by the form), the common bytes elsewhere;
// - 51: ESC c 1 n (receipt 2, slip 0x40, journal 1) only where two stations are present;
// - 79: the customize value 3 request, GS ( E 2 0 6 3, where a station has setting bit 0x1;
// - 78: after an insertion, the receipt selected again (ESC c 0 4/8) or ESC d 0 on a slip-only
//   device, then the slip's face (command 70 with 2) and the slip print (command 71);
// - 70: the slip's side, GS ( G 2 0 0x30 4 (1) or 0x44 (2), without a capability check;
// - 46: GS $ one dot more where the station's 0x8000E is 1, at most the page end.
//
// Only the stations 0 to 2 get bytes.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/slip/common/CPtrY8kRcmd.h"

#include <mutex>

namespace posprinter {

class CPtrY3kRcmd : public CPtrY8kRcmd {
public:
    using CPtrY8kRcmd::CPtrY8kRcmd;
    ~CPtrY3kRcmd() override;

    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    using CPtrY8kRcmd::GetCommand;

    void MakeSelectPrintStation(CStringEx& out, LONG s, LONG second, LONG p2) override;
    void MakeSelectSettingStation(CStringEx& out, LONG s, LONG x) override;
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    void MakeFeedLinesOnStation(CStringEx& out, LONG p1) override;
    void MakeSlipSide(CStringEx& out, LONG side, LONG p2) override;
    void MakeAbsoluteVertical(CStringEx& out, LONG s, LONG p1) override;

    static constexpr LONG kStamp = 130;

private:
    std::recursive_mutex m_familyLock;
};

}   // namespace posprinter

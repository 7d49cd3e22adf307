// The command builder of the ZJ-N859 impact printer: this service's builder with the family's rows
// in front. Feeds go by whole lines (ESC d, at most 255 a command); the character commands are one
// ESC ! from every argument; the cut by the receipt's 0x40026 (bit 0 ESC i / ESC m, bit 1 GS V);
// the code table by the family's own table, its FS prefixes left out where 0x10006 is 1; the print
// station (52) and the print quality (96) build nothing.
#pragma once

#include "posprinterlegacy/output/CPtrCommonRcmd.h"

namespace posprinterlegacy {

class CPtrN859Rcmd : public CPtrCommonRcmd {
public:
    enum : LONG {
        CmdFeedDots = 31,
        CmdUnderline = 37,
        CmdCharacterSize = 38,
        CmdPrintStation = 52,
        CmdCut = 93,
        CmdPrintQuality = 96,
        CmdParallelPrinting = 102,
        CmdCodeTable = 103,
    };

    using CPtrCommonRcmd::CPtrCommonRcmd;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
};

}   // namespace posprinterlegacy

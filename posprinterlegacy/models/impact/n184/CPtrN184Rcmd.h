// The command builder of the QV-N184: this service's builder with the N124 family's print mode
// (38), its own downloaded-image print (55: GS / with m 0 where the common builder sends 1) and its
// code tables (103: the common table and code page 123 beside 120, 121 and 126).
#pragma once

#include "posprinterlegacy/output/CPtrCommonRcmd.h"

namespace posprinterlegacy {

class CPtrN184Rcmd : public CPtrCommonRcmd {
public:
    enum : LONG { CmdPrintMode = 38, CmdPrintDownloaded = 55, CmdCodeTable = 103 };

    using CPtrCommonRcmd::CPtrCommonRcmd;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
};

}   // namespace posprinterlegacy

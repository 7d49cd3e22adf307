// The command builder of the QV-N124 (CPtrN124Rcmd): this service's builder with three commands of
// its own. Feed by an amount (31): the amount in dots of the station's base pitch (unit 0 across,
// 1 along the paper, others as given), doubled across for the multi-language names, as ESC J
// steps of at most 254. Print mode (38, BuildPrintModeCommand): ESC ! with the style flags and
// the double size, and FS ! beside it for the printers of code-page kind 2 or 3. The page-mode
// vertical position (47) builds nothing: the page-mode part places its area instead.
#pragma once

#include "posprinterlegacy/models/impact/common/ImpactPrintMode.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"

namespace posprinterlegacy {

class CPtrN124Rcmd : public CPtrCommonRcmd {
public:
    enum : LONG { CmdFeedAmount = 31, CmdPrintMode = 38, CmdPageVertical = 47 };

    using CPtrCommonRcmd::CPtrCommonRcmd;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

private:
    // Whether the device name is one of the multi-language names, whose feed across doubles.
    bool DoublesFeed() const;
};

}   // namespace posprinterlegacy

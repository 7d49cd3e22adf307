// The command builder of the QV-814 slip printers: this service's builder with the family's rows
// in front. The character commands (emphasis 35, underline 37, size 38) all build ESC ! with one
// mode byte from every argument (font, bold, underline, height, width), followed on printers with
// maintenance counters 2 or 3 by FS - or FS !; the slip's eject is a form feed and ESC q; the
// print station (79) and the page-mode absolute positions (46, 47) build nothing.
#pragma once

#include "posprinterlegacy/models/impact/common/ImpactPrintMode.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"

namespace posprinterlegacy {

class CPtr814Rcmd : public CPtrCommonRcmd {
public:
    enum : LONG {
        CmdEmphasized = 35,
        CmdUnderline = 37,
        CmdCharacterSize = 38,
        CmdHorizontalPosition = 46,
        CmdVerticalPosition = 47,
        CmdSlipEject = 69,
        CmdReleasePaper = 70,
        CmdSelectPrintStation = 79,
    };

    using CPtrCommonRcmd::CPtrCommonRcmd;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
};

}   // namespace posprinterlegacy

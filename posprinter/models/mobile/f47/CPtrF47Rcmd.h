// The F47 family's command builder: the F17 builder with the F47 font table (ESC M e for fonts 0
// to 4, e 0 3 1 4 2, the special fonts 0x61 and 0x62 while 0x203EA is 1, or ESC M with FS ( A on
// multi-byte commands of kind 2), MarkFeed's feed by the paper kind the F47 receipt keeps (0x80018;
// nothing on plain paper), the common customize-value-3 write (81), and without the customize
// value 116 and mark-status ids (10001, 10002, 10012), which go to the common builder.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17Rcmd.h"

namespace posprinter {

class CPtrF47Rcmd : public CPtrF17Rcmd {
public:
    using CPtrF17Rcmd::CPtrF17Rcmd;
    ~CPtrF47Rcmd() override;

    using CPtrF17Rcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    void MakeMemorySwitchSet(CStringEx& out, LONG v, LONG p2) override;
    void MakePrintPage(CStringEx& out, LONG t, LONG p2) override;
};

}   // namespace posprinter

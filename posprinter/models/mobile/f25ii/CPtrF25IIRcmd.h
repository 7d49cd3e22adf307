// The F25II family's command builders. The family builder is the F17 one without the paper
// layout: the layout and mark-status requests (10011, 10012) are not its own, MarkFeed's feed is
// the common page command, the font selection is ESC M n alone (fonts 0 to 2), and the feed and
// cut GS V 65 0 (135) is built only where the receipt cuts that way (0x40026 bit 0x2). The label
// builder is the F17 label builder with the same cut rule and ESC M alone for the fonts (3 the
// user font while the label character sets are on).
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17LabelRcmd.h"
#include "posprinter/models/mobile/common/CPtrF17Rcmd.h"

namespace posprinter {

class CPtrF25IIRcmd : public CPtrF17Rcmd {
public:
    using CPtrF17Rcmd::CPtrF17Rcmd;
    ~CPtrF25IIRcmd() override;

    using CPtrF17Rcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    void MakePrintPage(CStringEx& out, LONG t, LONG p2) override;
    void MakeFeedAndCutA(CStringEx& out, LONG p1, LONG p2) override;
};

class CPtrF25IILabelRcmd : public CPtrF17LabelRcmd {
public:
    using CPtrF17LabelRcmd::CPtrF17LabelRcmd;
    ~CPtrF25IILabelRcmd() override;

    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    void MakeFeedAndCutA(CStringEx& out, LONG p1, LONG p2) override;
};

}   // namespace posprinter

// The command builders of the standard families C466 (with its Ank and Mlt leaves) and
// C467MultiFont: the service's builder with the commands these printers take otherwise (67 GS I
// 0x70 while the receipt reads its paper width, 68 GS I 0x71 by the power-on notice 0x10007, 70
// the protected paper-width write with the model id's low byte, 93 ESC J 0 or GS T by 0x10005) and,
// on C467MultiFont, its font selection, the font priorities (120) and the character encoding (121).
// The bytes are the kit's compact and mobile commands, which the first service's builders and the
// label family's build from too. Only the receipt builds anything.
#pragma once

#include "posprinter2/models/shared/CPtrPocketRcmd.h"

namespace posprinter2 {

// The one body of the standard builders (the family's ids first, only on the receipt: the
// compact builders' CPtrFamilyRcmd); C467MultiFont adds its ids (BuildOwnCommand) over it.
class CPtrStandardRcmd : public CPtrFamilyRcmd {
public:
    explicit CPtrStandardRcmd(printerkit::CPtrBaseProperty** propertyHolder);
    ~CPtrStandardRcmd() override;

    // 67: GS I 0x70 while bit 0 of the receipt's 0x4002A is set, else nothing.
    void MakeMemorySwitch8Request(CStringEx& out, LONG p1) override;
    // 70: the protected paper-width write framed with the low byte of the model id (0x10001), ':'
    // (58 mm) the width code 'C', any other character 'B'; nothing without the power-on notice.
    void MakeMemorySwitchSet2(CStringEx& out, LONG paper) override;
    // 93: ESC J 0 while 0x10005 is 0, else GS T 1 for a non-zero argument and GS T 0 for 0.
    void MakeLineStart(CStringEx& out, LONG p1, LONG p2) override;
};

}   // namespace posprinter2

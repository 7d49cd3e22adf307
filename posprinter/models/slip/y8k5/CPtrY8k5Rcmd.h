// The command builders of the QV-Y8111V and QV-Y8111IV printers: the third Y8k generation's
// (GS ( B "a1,3-F7", no station selection on the slip's back side, GS $ one dot further where the
// station asks it, printer ID 33 (10003), the extended status enable (10004)) with the family's
// own setting-station selection (ESC c 1 0x40 for the back side of a full slip), the customize
// value 3 request for the user setting (79) and the common custom-value commands (116, 117). The
// QV-Y8111V's receipt font selection is ESC M with the fonts 1 and 2 crossed; the QV-Y8111IV's is
// the common one.
#pragma once

#include "posprinter/models/slip/common/CPtrY8kRcmd.h"

namespace posprinter {

class CPtrY8k5Rcmd : public CPtrY8k3Rcmd {
public:
    using CPtrY8k3Rcmd::CPtrY8k3Rcmd;
    ~CPtrY8k5Rcmd() override;

    // 35, receipt: font 0 ESC M 0, 1 ESC M 2, 2 ESC M 1 (0x40 added where the device's 0x203EA is
    // 1), another font nothing; the other stations the common builder.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 51: nothing with fewer than two stations; receipt ESC c 1 2, journal ESC c 1 1; the slip's
    // face (side 0 or 1) ESC c 1 4 on a full slip, else 8; its back ESC c 1 0x40 on a full slip,
    // else nothing.
    void MakeSelectSettingStation(CStringEx& out, LONG s, LONG x) override;
    // 79: GS ( E 2 0 6 3 (customize value 3) where a station's 0x4002A has bit 0; else nothing.
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 116, 117: the common builders (the family keeps no paper type in memory switch 8).
    void MakeCustomValueRequest(CStringEx& out, LONG p1) override;
    void MakeCustomValueSet(CStringEx& out, LONG p1, LONG p2) override;
};

class CPtrY8k4Rcmd : public CPtrY8k5Rcmd {
public:
    using CPtrY8k5Rcmd::CPtrY8k5Rcmd;
    ~CPtrY8k4Rcmd() override;

    // 35: the common builder.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
};

}   // namespace posprinter

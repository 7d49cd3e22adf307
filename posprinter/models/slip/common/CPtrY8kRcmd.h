// The command builders of the Y8k slip and validation printers. All three generations send the
// longer GS ( B "a1,3-F7" (slip and extended reports) and no station selection on the slip's back
// side. The second and third generations add the two-colour selection GS ( N, a vertical position
// that takes one dot more where the station asks it (never past the page end), memory switch 8
// (the paper type: asked, and written with the restart), the printer ID 33 request (10003) and the
// extended status enable (10004).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

#include <mutex>

namespace posprinter {

class CPtrY8kRcmd : public CPtrCommonRcmd {
public:
    using CPtrCommonRcmd::CPtrCommonRcmd;
    ~CPtrY8kRcmd() override;

    // 4: GS ( B 7 0 "a1,3-F7" when the device flags 0x10002 have bit 0x1000.
    void MakeGsParenBCommand(CStringEx& out, LONG p1, LONG p2) override;
    // 50: nothing on the slip's back side (SlpPrintSide 2), else the common bytes.
    void MakeSelectPrintStation(CStringEx& out, LONG s, LONG second, LONG p2) override;

protected:
    // GS $ as the common builder, one dot more while the station's 0x8000E is 1, at most the
    // station's page end (the later generations' and the hybrid family's command 46).
    void MakeVerticalOneDotMore(CStringEx& out, LONG s, LONG p1);
};

class CPtrY8k2Rcmd : public CPtrY8kRcmd {
public:
    using CPtrY8kRcmd::CPtrY8kRcmd;
    ~CPtrY8k2Rcmd() override;

    // Stations 0 to 2 only: 116, 117, 10003 and 10004 are the family's, the others the common table's.
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    using CPtrY8kRcmd::GetCommand;

    // 39: GS ( N 2 0 48 49/50 for colour 0/1 on a two-colour station (8505); else nothing.
    void MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG p2) override;
    // 46: GS $ as the common builder, one dot more while the station's 0x8000E is 1, at most the
    // station's page end.
    void MakeAbsoluteVertical(CStringEx& out, LONG s, LONG p1) override;
    // 116: GS ( E 2 0 4 8 (memory switch 8 asked) when a station has setting bit 0x200.
    void MakeCustomValueRequest(CStringEx& out, LONG p1) override;
    // 117: the paper type 0 or 1 in memory switch 8's fifth character, then the restart; other
    // values nothing.
    void MakeCustomValueSet(CStringEx& out, LONG p1, LONG p2) override;
    // 10004: FS ( e 2 0 "3" 7 and GS ( B 5 0 "aF7E8" when the device flags have 0x1000 and 0x100.
    virtual void MakeExtendedStatusEnable(CStringEx& out);

    static constexpr LONG kPrinterId33Request = 10003, kExtendedStatusEnable = 10004;

private:
    std::recursive_mutex m_familyLock;
};

class CPtrY8k3Rcmd : public CPtrY8k2Rcmd {
public:
    using CPtrY8k2Rcmd::CPtrY8k2Rcmd;
    ~CPtrY8k3Rcmd() override;

    // 4: as the first generation's.
    void MakeGsParenBCommand(CStringEx& out, LONG p1, LONG p2) override;
};

}   // namespace posprinter

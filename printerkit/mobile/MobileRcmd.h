// The builder operations the mobile receipt families of both services take alike, over a service's
// command builder Base (a printerkit::CPtrCommonRcmd): memory switch 8 and its power-on write by
// the power-on notice, GS ( H, the paper layout and its request, GS ( P, and the condition of the
// mark position request. Each family keeps its own ids, its font table and its names for the mark
// request; the bytes are MobileCommands.h and MobileLayout.h.
#pragma once

#include "printerkit/mobile/MobileCommands.h"
#include "printerkit/mobile/MobileLayout.h"
#include "printerkit/mobile/PaperLayoutInfo.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace printerkit::mobile {

template <class Base> class MobileRcmd : public Base {
public:
    using Base::Base;

    // GS ( E 2 0 4 8 (memory switch 8) while the model has the power-on notice (0x10007), else nothing.
    void MakeMemorySwitchRequest(CStringEx& out, LONG, LONG) override
    {
        if (this->P(pid::MemorySwitch, kDevice) != 0) MemorySwitch8Request(out);
    }
    // Memory switch 8 := "22222221" in the user setting mode, under the same condition.
    void MakeMemorySwitchSet2(CStringEx& out, LONG) override
    {
        if (this->P(pid::MemorySwitch, kDevice) != 0) MemorySwitch8PowerOnSet(out);
    }
    // GS ( H 3 0 0x31 0x30 n, n 2 for the arguments 1 and 2, else 0.
    void MakeGsParenHCommand(CStringEx& out, LONG a, LONG) override { GsParenH(out, a); }

    // FS ( L pL 0 0x21 k "d1;d2;d3;d4;d5;width;" then GS W of the printing width; nothing without a
    // record.
    virtual void MakePaperLayout(CStringEx& out, const PaperLayoutInfo* layout) { mobile::MakePaperLayout(out, layout); }
    // FS ( L 2 0 0x22 m, m 0x40 for argument 0 and 0x50 otherwise.
    virtual void MakePaperLayoutRequest(CStringEx& out, LONG kind) { mobile::MakePaperLayoutRequest(out, kind); }
    // GS ( P 8 0 0x30 xL xH yL yH cL cH a for a 1..3, x 1..432, y 1..1200, c 0..65535.
    virtual void MakeGsParenPCommand(CStringEx& out, LONG a, LONG x, LONG y, LONG c) { GsParenP(out, a, x, y, c); }

protected:
    // The mark position (mark status) request FS ( L 2 0 0x30 0x30, nothing when the receipt's
    // 0x4002A has bit 0x2, when its CapRecMarkFeed is 0 or on plain paper (layout code 48).
    void MakeMarkRequest(CStringEx& out) const
    {
        if ((this->P(stid::Paper, kReceipt) & kNoMarkRequest) != 0 || this->P(stid::CapRecMarkFeed, kReceipt) == 0 ||
            this->P(stid::PaperLayoutCode, kReceipt) == kPlainPaper)
            return;
        MarkPositionRequest(out);
    }

    static constexpr LONG kDevice = -1, kReceipt = 0;
    static constexpr LONG kPlainPaper = 48;     // the layout code of paper without marks or labels
    static constexpr LONG kNoMarkRequest = 0x2;  // 0x4002A: the receipt skips the mark request
};

}   // namespace printerkit::mobile

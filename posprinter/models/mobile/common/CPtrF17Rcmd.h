// The F17 family's command builder. Over the common builder it replaces eight commands (the line
// end, the font selection, the customize-value-3 request, the memory-switch-8 request and writes,
// GS ( H and MarkFeed's feed to the mark) and adds the commands the family's control and device
// preparation send: the paper layout (FS ( L 0x21 with GS W), the paper-layout and mark-status
// requests, customize value 116 (the auto power-off time) and the power setting (ESC ( s).
//
// Ids the family answers itself (29, 111, 10001, 10002, 10011, 10012) build only for stations 0 to
// 2, under the builder's own lock.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/mobile/PaperLayoutInfo.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

#include <mutex>

namespace posprinter {

class CPtrF17Rcmd : public CPtrCommonRcmd {
public:
    explicit CPtrF17Rcmd(CPtrBaseProperty** propertyHolder) : CPtrCommonRcmd(propertyHolder) {}
    ~CPtrF17Rcmd() override;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    // 35: ESC M n for fonts 0 to 2, followed by FS ( A 2 0 0x30 n on multi-byte commands of kind 2.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 79: GS ( E 2 0 6 3 when a station reads its paper settings (0x4002A bit 0).
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 80: GS ( E 2 0 4 8 (memory switch 8) when the model has the power-on notification (0x10007).
    void MakeMemorySwitchRequest(CStringEx& out, LONG p1, LONG p2) override;
    // 81: customize value 3 := 2 (v 0) or 3 (v 1) inside the user setting mode, gate of 79.
    void MakeMemorySwitchSet(CStringEx& out, LONG v, LONG p2) override;
    // 82: memory switch 8 := "22222221" inside the user setting mode, gate of 80.
    void MakeMemorySwitchSet2(CStringEx& out, LONG p1) override;
    // 108: GS ( H 3 0 0x31 0x30 n, n 2 for argument 1 or 2, else 0.
    void MakeGsParenHCommand(CStringEx& out, LONG a, LONG p2) override;
    // 86: FS ( L 2 0 and the feed of MarkFeed type t; nothing on plain paper (0x80015 48).
    void MakePrintPage(CStringEx& out, LONG t, LONG p2) override;

    // FS ( L pL 0 0x21 k "d1;d2;d3;d4;d5;width;" then GS W of the printing width; nothing without
    // a record.
    virtual void MakePaperLayout(CStringEx& out, const PaperLayoutInfo* layout);
    // 10012: FS ( L 2 0 0x30 0x30 when the receipt offers MarkFeed on marked paper and does not
    // skip the mark status (0x4002A bit 1).
    virtual void MakeMarkStatusRequest(CStringEx& out);
    // 10011: FS ( L 2 0 0x22 m, m 0x40 for argument 0 and 0x50 otherwise.
    virtual void MakePaperLayoutRequest(CStringEx& out, LONG a);
    // GS ( P 8 0 0x30 xL xH yL yH zL zH m for m 1..3, x 1..432, y 1..1200, z 0..65535.
    virtual void MakeGsParenPCommand(CStringEx& out, LONG m, LONG x, LONG y, LONG z);
    // 10001: GS ( E 2 0 6 0x74.
    virtual void MakeCustomizeValue116Request(CStringEx& out);
    // 10002: customize value 116 := n (0 to 60) inside the user setting mode.
    virtual void MakeCustomizeValue116Set(CStringEx& out, LONG n);
    // 111: ESC ( s 4 0 0x30 m vL vH, m 'B' for mode 1 and 'A' otherwise.
    virtual void MakePowerSetting(CStringEx& out, LONG mode, LONG v);

private:
    std::recursive_mutex m_familyLock;
};

}   // namespace posprinter

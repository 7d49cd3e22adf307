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
#include "printerkit/mobile/MobileRcmd.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

#include <mutex>

namespace posprinter {

// The memory-switch-8 request and write, GS ( H, the paper layout, its request and GS ( P are the
// kit's mobile builder operations (printerkit/mobile/MobileRcmd.h).
class CPtrF17Rcmd : public printerkit::mobile::MobileRcmd<CPtrCommonRcmd> {
public:
    explicit CPtrF17Rcmd(CPtrBaseProperty** propertyHolder) : MobileRcmd(propertyHolder) {}
    ~CPtrF17Rcmd() override;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    // 35: ESC M n for fonts 0 to 2, followed by FS ( A 2 0 0x30 n on multi-byte commands of kind 2.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 79: GS ( E 2 0 6 3 when a station reads its paper settings (0x4002A bit 0).
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 81: customize value 3 := 2 (v 0) or 3 (v 1) inside the user setting mode, gate of 79.
    void MakeMemorySwitchSet(CStringEx& out, LONG v, LONG p2) override;
    // 86: FS ( L 2 0 and the feed of MarkFeed type t; nothing on plain paper (0x80015 48).
    void MakePrintPage(CStringEx& out, LONG t, LONG p2) override;

    // 10012: FS ( L 2 0 0x30 0x30 when the receipt offers MarkFeed on marked paper and does not
    // skip the mark status (0x4002A bit 1).
    virtual void MakeMarkStatusRequest(CStringEx& out);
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

// The command builder of the G9444 inkjet printers (receipt and slip): the slip commands of the
// GS ( G group (status request, insertion mode, receipt switch, eject, side, feed), the print
// layout GS ( P, the memory switch 8 request, the unidirectional print quality ESC U, the OCR-B
// font ESC M 0x61 and the rotated page frame in page mode. Every other id is the common table's.
//
// The font mode last built (0 and 1 the normal font, 2 OCR-B) is the builder's own: two devices
// each keep theirs, so the quality bytes after leaving OCR-B follow the device's own history.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

namespace posprinter {

class CPtrG9444Rcmd : public CPtrCommonRcmd {
public:
    using CPtrCommonRcmd::CPtrCommonRcmd;
    ~CPtrG9444Rcmd() override;

    // Stations 0 to 2 only; the family ids (68, 76, 10001 to 10006) and 110 go to the builders
    // below, the others to the common table (which reaches the replaced builders).
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    using CPtrCommonRcmd::GetCommand;

    // 4: GS ( B 5 0 a 1 , 3 - when the station flags 0x10002 have bit 0x1000.
    void MakeGsParenBCommand(CStringEx& out, LONG p1, LONG p2) override;
    // 35: mode 0 or 1 ESC ! 0/1 (with the station's letter quality after OCR-B), 2 ESC M 0x61 and
    // the unidirectional quality of the receipt; other modes nothing.
    void MakeFontSelect(CStringEx& out, LONG s, LONG mode, LONG p2) override;
    // 41: ESC L, ESC W 0 0 0 0 and the page's width and height in motion units, then ESC T by the
    // rotation; nothing while the station has no rotated page length.
    void MakeRotatedPageBegin(CStringEx& out, LONG s, LONG rotation, LONG length, LONG form) override;
    // 50: nothing on the slip's back side (SlpPrintSide 2), else the common bytes.
    void MakeSelectPrintStation(CStringEx& out, LONG s, LONG second, LONG p2) override;
    // 51: ESC c 1 with the station (the slip's back side 0x40), with two stations or more.
    void MakeSelectSettingStation(CStringEx& out, LONG s, LONG x) override;
    // 70: the slip side, the back side only on a two-sided slip.
    void MakeSlipSide(CStringEx& out, LONG side, LONG p2) override;
    // 78: the inserted slip fed to its printing position.
    void MakeFeedLinesOnStation(CStringEx& out, LONG p1) override;
    // 79: customized value 3 asked (the paper width) when a station reads it.
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 95: ESC U on or off where the station's quality kind is 4 (unidirectional printing).
    void MakePrintQuality(CStringEx& out, LONG s, LONG on, LONG p2) override;
    // 110: GS T 1 or 0.
    void MakeLineStart(CStringEx& out, LONG p1, LONG p2) override;

    // 10001: the slip status request (answered '7' ':' status NUL).
    virtual void MakeSlipStatusRequest(CStringEx& out);
    // 10002: the insertion mode of the slip (printers with two stations or more).
    virtual void MakeSlipInsertionMode(CStringEx& out, LONG s);
    // 10003: back to the receipt while the slip waits.
    virtual void MakeSlipReceiptSwitch(CStringEx& out);
    // 68, 76, 10004: the slip ejected (p1 1 forwards, otherwise backwards).
    virtual void MakeSlipEject(CStringEx& out, LONG p1);
    // 10005: GS ( P 8 0 0x30 with the three sizes (16-bit) and the layout kind 1 to 3.
    virtual void MakePrintLayoutCommand(CStringEx& out, LONG kind, LONG p2, LONG p3, LONG p4);
    // 10006: GS ( E 2 0 4 8, memory switch 8 asked.
    virtual void MakeMemorySwitch8Request(CStringEx& out);

    static constexpr LONG kSlipStatusRequest = 10001, kSlipInsertionMode = 10002, kSlipReceiptSwitch = 10003,
                          kSlipEject = 10004, kPrintLayout = 10005, kMemorySwitch8Request = 10006;

private:
    LONG m_lastFontMode = -1;   // -1 until the first font select
};

}   // namespace posprinter

// The N613 impact family's command builder and information part.
//
// `CPtrN613Rcmd` builds the R-CMD variant of the impact printers: the character size through ESC !
// (and FS ! on the multi-byte models), the paper width as customized value 3, the user-memory
// record 0x80 0x23 0x34 with the setting-mode codes of the compact setting record, memory switch 8
// and the mark feed FS ( L. The N613II and N576 builders are this one with their own id sets.
//
// `CPtrN613Text` composes a line in GB18030 mode (multi-byte printer, CharacterSet 936, 0x80012 1)
// character by character: a GB18030 character of two or four bytes takes the double-byte width,
// any other byte is a single byte (no double-byte pair test); other lines as the common text part.
//
// `CPtrN613MltInfo` reads, after the common number reads, the loaded font name (GS I 0x45, text 13)
// and the firmware version (GS I 0x41, text 9), whatever maker property 0x10000 holds.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactRcmd.h"
#include "printerkit/parts/CPtrCommonInfo.h"
#include "printerkit/text/CPtrText.h"

namespace posprinter {

class CPtrN613Rcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrN613Rcmd() override;

    // Stations 0 to 2 only; ids 119 to 124 go to the family's builders, the others to the common
    // table (which reaches the builders below).
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    using CPtrCompactRcmd::GetCommand;

    // 37: ESC ! n for a height and width from 1 to the station's limits; FS ! k after it on the
    // multi-byte models (0x10006 2 or 3).
    void MakeCharacterSize(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3, LONG height, LONG width) override;
    // 79: GS ( E 2 0 6 3, customized value 3, when a station reads its paper width.
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 81: customized value 3 := 5, 4, 2 for paper index 0, 1, 2, inside the user setting mode.
    void MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2) override;
    // 82: the user-memory record write with the power-on notification on ('B'), under 0x10007.
    void MakeMemorySwitchSet2(CStringEx& out, LONG p1) override;
    // 86: FS ( L 2 0 0x42 0x31 for type 1 or 2 when the receipt feeds to the mark.
    void MakePrintPage(CStringEx& out, LONG p1, LONG p2) override;
    // 110: the common line start.
    void MakeLineStart(CStringEx& out, LONG p1, LONG p2) override;

    // 124: GS ( C 6 0 0 1 p1 p2 p3 p4, the user-memory record store.
    virtual void MakeNvUserMemoryStore(CStringEx& out, LONG p1, LONG p2, LONG p3, LONG p4);
    // 123: GS ( C 5 0 0 2 p1 p2 p3, the user-memory record request (p1 0 or 0x80, p2 and p3 from
    // 0x20 to 0x7E).
    virtual void MakeNvUserMemoryRequest(CStringEx& out, LONG p1, LONG p2, LONG p3);
    // 122 and 121: the leave and enter codes of the setting mode around the user-memory access.
    virtual void MakeUserSettingEnd(CStringEx& out, LONG p1);
    virtual void MakeUserSettingBegin(CStringEx& out, LONG p1);
    // 120: memory switch 8 with its seventh position "1" (p1 1) or "0" (p1 0), the others kept.
    virtual void MakeMemorySwitch8Set(CStringEx& out, LONG p1);
    // 119: GS ( E 2 0 4 8, the memory switch 8 request.
    virtual void MakeMemorySwitch8Request(CStringEx& out, LONG p1);

    static constexpr LONG kMemorySwitch8Request = 119, kMemorySwitch8Set = 120, kUserSettingBegin = 121,
                          kUserSettingEnd = 122, kNvUserMemoryRequest = 123, kNvUserMemoryStore = 124;
    // The user-memory record the family keeps its power-on and paper settings in.
    static constexpr BYTE kRecordArea = 0x80, kRecordKey1 = 0x23, kRecordKey2 = 0x34;
};

class CPtrN613Text : public CPtrText {
public:
    using CPtrText::CPtrText;
    ~CPtrN613Text() override;

    LONG ComposeLine(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr) override;
};

class CPtrN613MltInfo : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;
    ~CPtrN613MltInfo() override;

    // The common number reads, the loaded font and the firmware version; the first error ends it.
    LONG ReadPrinterInfo(LONG* ext) override;
    // The loaded font name into text 13.
    LONG QueryPrinterTexts(LONG* ext) override;
    // The firmware version into text 9.
    virtual LONG ReadFirmwareVersion(LONG* ext);

protected:
    // ESC = 1 and GS I n by the builder's request index; the reply's text into m_texts[slot].
    LONG ReadText(LONG requestIndex, size_t slot, LONG* ext);
};

}   // namespace posprinter

// The command builders of the label family and its liner-free sister. Both answer the label
// commands themselves (the mark feed FS ( L, the mark-position request, the paper-layout and
// memory-switch requests, the positioned cut GS V 0x67/0x68, the taken-sensor status DLE EOT 8 3)
// and change the font selection, the two-colour selection and the customized values 116 and 117;
// every other id is the common builder's. The liner-free builder has no mark feed and no
// customized value 117 write; in its 280-dot mode (a 280-dot line in paper-width mode 3) it turns
// lengths into motion units rounding up, so that a short length never becomes 0.
//
// Family ids above the common range: 10003 mark-position request, 10004 paper-layout request,
// 10006 memory switch 8 request, 10007 positioned cut; liner-free only: 10009 memory switch 6
// request, 10010 extended setting request, 10011 type-information request.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

#include <mutex>

namespace posprinter {

class CPtrV13FamilyRcmd : public CPtrCommonRcmd {
public:
    static constexpr LONG kMarkFeedStatusRequest = 10003, kPaperLayoutRequest = 10004,
                          kMemorySwitch8Request = 10006, kCutAtPosition = 10007;

    // widthSettingBit: the bit of 0x4002A that offers the paper-width setting (4 or 1).
    CPtrV13FamilyRcmd(CPtrBaseProperty** propertyHolder, LONG widthSettingBit)
        : CPtrCommonRcmd(propertyHolder), m_widthSettingBit(widthSettingBit)
    {}
    ~CPtrV13FamilyRcmd() override;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    // 35: with 0x10006 2 fonts 0 to 2 as ESC M f FS ( A 2 0 0x30 f; else fonts 0 and 1 as ESC ! f.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 39: GS ( N on a station with two colours.
    void MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG p2) override;
    // 79: GS ( E 2 0 6 0x75 (customized value 117, the paper width) where a station offers it.
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 100: argument 8 is the taken-sensor status DLE EOT 8 3; the others are the common ones.
    void MakeRealtimeStatusRequest(CStringEx& out, LONG p1, LONG p2) override;
    // 116: GS ( E 2 0 6 0x74 (customized value 116, two-colour paper) where a station offers it.
    void MakeCustomValueRequest(CStringEx& out, LONG p1) override;
    // 117: customized value 116 := 0 or 1 inside the user setting mode.
    void MakeCustomValueSet(CStringEx& out, LONG n, LONG p2) override;

    virtual void MakeMarkFeedStatusRequest(CStringEx& out);
    // GS ( E 2 0 0x32 0x50 (argument not 0) or 0x40.
    virtual void MakePaperLayoutRequest(CStringEx& out, LONG p1);
    virtual void MakeMemorySwitch8Request(CStringEx& out);
    // 100: GS V 0x67 0; 1 to 99: GS V 0x68 0; on a receipt whose cutter (0x40026) has bit 2.
    virtual void MakeCutAtPosition(CStringEx& out, LONG percentage);

protected:
    // The family ids and the changed common ones; false for an id the common builder answers.
    virtual bool BuildFamilyCommand(CStringEx& out, LONG id, LONG station, const LONG* p);
    // Whether the receipt is on black-mark or label paper that the printer can feed to its marks.
    bool MarkFeedAvailable() const;

private:
    LONG m_widthSettingBit;
    std::recursive_mutex m_familyLock;
};

class CPtrV13Rcmd : public CPtrV13FamilyRcmd {
public:
    explicit CPtrV13Rcmd(CPtrBaseProperty** propertyHolder) : CPtrV13FamilyRcmd(propertyHolder, 0x4) {}
    ~CPtrV13Rcmd() override;

    // 81: customized value 117 := the width in millimetres (raised to 0x40038, lowered to 0x40037).
    void MakeMemorySwitchSet(CStringEx& out, LONG value, LONG p2) override;
    // 86: FS ( L 2 0 "A1" (or "A0" on the peeler model with label feeding and label layout), "B1",
    // "C2" or "C1" for the mark-feed types 1, 2, 4 and 8.
    void MakePrintPage(CStringEx& out, LONG type, LONG p2) override;
};

class CPtrV13LinerFreeRcmd : public CPtrV13FamilyRcmd {
public:
    static constexpr LONG kMemorySwitch6Request = 10009, kExtendedSettingRequest = 10010,
                          kTypeInfoRequest = 10011;

    explicit CPtrV13LinerFreeRcmd(CPtrBaseProperty** propertyHolder) : CPtrV13FamilyRcmd(propertyHolder, 0x1) {}
    ~CPtrV13LinerFreeRcmd() override;

    // 30: in the 280-dot mode ESC J pieces of at most 254 that add up to the rounded-up length.
    void MakeFeedDots(CStringEx& out, LONG s, LONG amount, LONG axis, LONG p3) override;
    // 26: the common positions, rounding up in the 280-dot mode.
    void MakePrintPosition(CStringEx& out, LONG s, LONG mode, LONG direction, LONG rotation, LONG value,
                           LONG p5) override;
    // 86: no mark feed on liner-free paper.
    void MakePrintPage(CStringEx& out, LONG type, LONG p2) override;
    // 32: ESC 3 n, rounding up in the 280-dot mode; nothing above 255.
    void MakeLineSpacing(CStringEx& out, LONG s, LONG amount, LONG axis);

    virtual void MakeMemorySwitch6Request(CStringEx& out);
    virtual void MakeExtendedSettingRequest(CStringEx& out);
    virtual void MakeTypeInfoRequest(CStringEx& out);

    // Whether station s is in the 280-dot mode.
    bool In280DotMode(LONG s) const;
    // value on axis 0 or 1 in motion units, rounded up; other axes unchanged.
    LONG DotsToMotionUp(LONG value, LONG axis, LONG s) const;

protected:
    bool BuildFamilyCommand(CStringEx& out, LONG id, LONG station, const LONG* p) override;
};

}   // namespace posprinter

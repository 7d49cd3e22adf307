// The information part of the second and third Y8k generations: after the common reads it asks
// printer ID 33 (GS I 33) and keeps bits 2 and 5 of its fourth byte as information numbers 6000
// and 6001 (6002 a copy of 6001). 6000 decides whether the set-up string carries the extended
// status enable. With maker property 0x10000 at 0 nothing is asked.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonInfo.h"

namespace posprinter {

class CPtrY8k2Info : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;
    ~CPtrY8k2Info() override;

    // The common reads, then ReadPrinterId33; the information counts as read only when all succeed.
    LONG ReadPrinterInfo(LONG* ext) override;
    // 6000 to 6002 from printer ID 33; the others as the common part.
    LONG GetInfoNumber(LONG type, LONG* value) override;
    // 106 with 10007 when no reply comes; a reply of four bytes or fewer leaves both bits 0.
    virtual LONG ReadPrinterId33(LONG* ext);
    // What becomes of a printer ID 33 reply of more than four bytes besides the two bits; its
    // result is the read's. Here: nothing (0).
    virtual LONG KeepPrinterId33(const CStringEx& reply);

    static constexpr LONG kBackHead = 6000, kBit5 = 6001, kBit5Copy = 6002;

protected:
    // The request of printer ID 33 after ESC = 1: the family builder's 10003 here.
    virtual CStringEx PrinterId33Request();

    LONG m_printerIdBit2 = 0;
    LONG m_printerIdBit5 = 0;
    LONG m_printerIdBit5Copy = 0;
};

}   // namespace posprinter

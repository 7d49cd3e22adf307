// The command builder of the second printer service: the printer's command bytes by this
// service's command ids (0 to 118), for the receipt station only (any other station builds
// nothing). The bodies the two services share are the kit's builder operations; the ones where
// this service's printers differ are replaced here. Empty bytes mean nothing is to be sent.
#pragma once

#include "printerkit/parts/CPtrCommonRcmd.h"

namespace posprinter2 {

using printerkit::CStringEx;

class CPtrCommonRcmd : public printerkit::CPtrCommonRcmd {
public:
    explicit CPtrCommonRcmd(printerkit::CPtrBaseProperty** propertyHolder);

    CStringEx GetCommand(LONG id, LONG station) override;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    // What a command id of this service builds; null for an id that builds nothing.
    static const char* CommandName(LONG id);

    // Where this service's printers differ from the kit's bodies.
    void MakeAsbEnable(CStringEx& out, LONG p1) override;
    void MakeEmphasized(CStringEx& out, LONG s, LONG p1, LONG on, LONG p3, LONG p4, LONG p5) override;
    void MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG p2) override;
    void MakeCut(CStringEx& out, LONG percentage, LONG p2) override;
    void MakeRealtimeStatusRequest(CStringEx& out, LONG p1, LONG p2) override;
    void MakeCharacterSet(CStringEx& out, LONG s, LONG characterSet, LONG p2) override;
    void MakeCustomValueRequest(CStringEx& out, LONG p1) override;
    void MakeCustomValueSet(CStringEx& out, LONG p1, LONG p2) override;
    void MakeTestPrint(CStringEx& out, LONG p1) override;

    // This service's own commands.
    virtual void MakeEmptyCommand(CStringEx& out, LONG s, LONG p1, LONG p2);
    virtual void MakeMemorySwitch8Request(CStringEx& out, LONG p1);
    virtual void MakeMemorySwitch8Set(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeMarkFeed(CStringEx& out, LONG type, LONG p2);
    virtual void MakeAsbEnableAll(CStringEx& out, LONG p1);
    virtual void MakeFeedAndCut(CStringEx& out, LONG percentage, LONG p2);

private:
    struct Command;
    static const Command kCommands[];
    static const Command* findCommand(LONG id);

    std::recursive_mutex m_lock;
};

}   // namespace posprinter2

// The command builder of the inkjet slip printers: this service's builder with the family's rows
// in front (CPtrG9kRcmd.cpp, one sorted table): the slip path and its side turn by GS ( G, the
// print station by side, the page frame of a rotated block, the setting-mode reads and the paper
// layout, the page area and width GS ( P, GS ( B, print quality ESC U on the inkjet path, the
// line start GS T. A station other than 0 to 2 builds nothing. CPtrG9666Rcmd (QV-G9666,
// QV-G9888) also selects the OCR-B typeface with the font command; the font kind it sent last is
// each builder's own, so two printers in one process restore their own qualities.
#pragma once

#include "posprinterlegacy/output/CPtrCommonRcmd.h"

#include <mutex>

namespace posprinterlegacy {

class CPtrG9kRcmd : public CPtrCommonRcmd {
public:
    // The family's own command ids.
    enum : LONG {
        CmdSlipStatus = 10001,       // GS ( G 0x20: the slip's path status
        CmdInsertionMode = 10002,    // GS ( G 0x50: the station that takes the next form
        CmdReceiptSwitch = 10003,    // GS ( G 0x51
        CmdSlipEject = 10004,        // GS ( G 0x55
        CmdPageLayout = 10005,       // GS ( P 0x30: width code, line width, page length, offset
        CmdFontSizeRead = 10006,     // GS ( E 4 8: the font size types of memory switch 8
        CmdSideSelect = 71,          // GS ( G 0x30
        CmdEject = 77,               // the slip eject, as 69
        CmdSlipFeed = 79,            // GS ( G 0x52
        CmdPaperLayoutRead = 80,
        CmdPaperLayoutWrite = 82,
        CmdFont = 36,
        CmdLineStart = 111,
    };

    explicit CPtrG9kRcmd(printerkit::CPtrBaseProperty** propertyHolder);
    ~CPtrG9kRcmd() override;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    struct Row;

protected:
    // The font command (id 36); the family's is the common one.
    virtual CStringEx FontCommand(LONG station, LONG kind);

private:
    std::recursive_mutex m_lock;
};

class CPtrG9666Rcmd : public CPtrG9kRcmd {
public:
    using CPtrG9kRcmd::CPtrG9kRcmd;

protected:
    // Kind 2 OCR-B (ESC M 0x61 and the letter quality on); 0 and 1 the fonts of ESC !, after OCR-B
    // with the station's letter quality again; any other kind nothing.
    CStringEx FontCommand(LONG station, LONG kind) override;

private:
    LONG m_lastKind = -1;   // none sent yet
};

}   // namespace posprinterlegacy

/*
 * Answers three command ids with the family's own bytes and leaves the rest to the common builder.
 * The helpers read the property store through the builder, so one id can give different bytes by
 * station or setting.
 */
#include "posprinterlegacy/models/impact/n184/CPtrN184Rcmd.h"

#include "posprinterlegacy/models/impact/common/ImpactPrintMode.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <initializer_list>

namespace posprinterlegacy {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {


void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

// Code page 123, which the common table lacks: table 23 as the other code pages of its group.
CStringEx codePage123(const CPtrCommonRcmd& r)
{
    CStringEx out;
    // -1 means no international set was chosen and is sent as 0; a set of 3 ends the command in 1B
    // 52 03.
    const LONG intl = r.Value(pid::InternationalSet, -1);
    add(out, {0x1B, 0x74, 23, 0x1B, 0x52, static_cast<BYTE>(intl != -1 ? intl : 0)});
    if (r.Value(pid::MultiByteCommands, -1) != 1) add(out, {0x1C, 0x43, 0x00, 0x1C, 0x2E});
    return out;
}

CStringEx printDownloaded(const CPtrCommonRcmd& r, LONG s, LONG flag)
{
    CStringEx out;
    // Only the receipt's 9 has bit 0x08; the slip's 1 and the journal's 0 give an empty command.
    if (!(r.Value(stid::Bitmap, s) & 0x08)) return out;
    const LONG paper = r.Value(stid::Head, s);
    // The last byte is 3 only when flag is 0 and Head is neither 1 nor 2.
    add(out, {0x1D, 0x2F, static_cast<BYTE>(flag != 0 || paper == 1 || paper == 2 ? 0 : 3)});
    return out;
}

}   // namespace

CStringEx CPtrN184Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    // Applies even to code page 123, whose bytes do not depend on the station.
    if (station < 0 || station > 2) return {};
    switch (id) {
    case CmdPrintMode: return BuildPrintModeCommand(*this, station, p1, p2, p3, p4, p5);
    case CmdPrintDownloaded: return printDownloaded(*this, station, p1);
    case CmdCodeTable:
        if (p1 == 123) return codePage123(*this);
        return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    default: return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
}

}   // namespace posprinterlegacy

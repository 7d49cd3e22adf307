/*
 * Builds the command bytes in which the F25II printers differ from the F17 ones. GetCommand sends
 * two ids straight to the common builder and the others to the F17 one; the Make functions replace
 * single commands. An empty result means that there is nothing to send.
 */
#include "posprinter/models/mobile/f25ii/CPtrF25IIRcmd.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

namespace {

constexpr LONG kFeedAndCut = 0x2;

void selectFont(CStringEx& out, LONG font, bool userFont)
{
    // Clearing first makes an unsupported font an empty command: font 3 gives 1B 4D 61 with the
    // user font and no bytes without it.
    out.clear();
    if (font >= 0 && font <= 2)
        out.assign({0x1B, 0x4D, static_cast<BYTE>(font)});
    else if (font == 3 && userFont)
        out.assign({0x1B, 0x4D, 0x61});
}

}   // namespace

CPtrF25IIRcmd::~CPtrF25IIRcmd() = default;
CPtrF25IILabelRcmd::~CPtrF25IILabelRcmd() = default;

CStringEx CPtrF25IIRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    // No paper layout on these models: the layout and mark-status requests are not built here.
    if (id == 10011 || id == 10012) return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    return CPtrF17Rcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
}

void CPtrF25IIRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG) { selectFont(out, font, false); }

void CPtrF25IIRcmd::MakePrintPage(CStringEx& out, LONG t, LONG p2) { CPtrCommonRcmd::MakePrintPage(out, t, p2); }

void CPtrF25IIRcmd::MakeFeedAndCutA(CStringEx& out, LONG p1, LONG p2)
{
    out.clear();
    // A cutter value of 0x22 has bit 0x2 and gives the command; 0x20 leaves the result empty.
    if ((P(stid::Cutter, 0) & kFeedAndCut) != 0) CPtrCommonRcmd::MakeFeedAndCutA(out, p1, p2);
}

void CPtrF25IILabelRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    selectFont(out, font, P(pid::UserFont, -1) != 0);
}

void CPtrF25IILabelRcmd::MakeFeedAndCutA(CStringEx& out, LONG p1, LONG p2)
{
    out.clear();
    if ((P(stid::Cutter, 0) & kFeedAndCut) != 0) CPtrCommonRcmd::MakeFeedAndCutA(out, p1, p2);
}

}   // namespace posprinter

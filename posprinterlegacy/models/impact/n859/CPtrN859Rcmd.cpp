/*
 * Turns a command id and up to five arguments into printer bytes, answering the family's own ids
 * here and passing the rest to the base builder. Limits, cutter method and character set are read
 * from the property store on each call, so a changed property shows in the next command built. An
 * empty result means there is nothing to send; no error is reported.
 */
#include "posprinterlegacy/models/impact/n859/CPtrN859Rcmd.h"

#include "posprinterlegacy/models/impact/common/ImpactPrintMode.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace posprinterlegacy {

namespace pid = printerkit::pid;

namespace {

constexpr LONG kReceipt = 0;

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

// ESC d n for the dots, in whole lines rounded up, 255 lines a command.
void feedLines(CStringEx& out, LONG dots, LONG dotsPerLine)
{
    // Leaves the output untouched for negative dots or a line height that is not positive, which
    // also keeps zero out of the division below. Zero dots pass and send ESC d 0.
    if (dots < 0 || dotsPerLine <= 0) return;
    LONG n = (dots + dotsPerLine - 1) / dotsPerLine;
    // 300 lines go out as 255 and then 45; exactly 255 needs only the final command.
    for (; n > 255; n -= 255) add(out, {0x1B, 0x64, 0xFF});
    add(out, {0x1B, 0x64, static_cast<BYTE>(n)});
}

void cut(CStringEx& out, LONG percent, LONG method)
{
    if (percent < 1 || percent > 100) return;
    // Bit 0 wins when both bits are set; with neither, nothing is sent.
    if (method & 0x01) {
        add(out, {0x1B, static_cast<BYTE>(percent >= 80 ? 0x69 : 0x6D)});
    } else if (method & 0x02) {
        // A percentage of 100 gives 0 only when bit 0x10 is set, otherwise 1; 85 gives 1 and 79
        // gives 2.
        const BYTE m = percent == 100 ? ((method & 0x10) ? 0 : 1) : (percent >= 80 ? 1 : 2);
        add(out, {0x1D, 0x56, m});
    }
}

// The code table and international set of a code page, with its prefix.
void codeTable(CStringEx& out, LONG codePage, LONG internationalSet, bool prefixes)
{
    enum Prefix { Period, Ampersand, None };
    struct Page {
        LONG codePage, table;
        Prefix prefix;
    };
    static constexpr Page kPages[] = {
        {437, 0, Period},  {998, 0, Period},  {850, 2, Period},    {852, 18, Period},   {858, 19, Period},
        {860, 3, Period},  {863, 4, Period},  {865, 5, Period},    {866, 17, Period},   {999, 16, Period},
        {1252, 16, Period}, {254, 254, Period}, {857, 254, Period}, {255, 255, Period},  {932, 1, None},
        {936, 0, Ampersand}, {949, 0, Ampersand}, {950, 0, Ampersand}, {874, 0, None},
    };
    const auto* p = std::find_if(std::begin(kPages), std::end(kPages), [&](const Page& x) { return x.codePage == codePage; });
    // A page that is not listed, such as 1251, sends nothing at all, not even the international
    // set.
    if (p == std::end(kPages)) return;
    if (prefixes && p->prefix == Period) add(out, {0x1C, 0x2E});
    if (prefixes && p->prefix == Ampersand) add(out, {0x1C, 0x26});
    // -1 stands for no explicit choice: page 932 then takes set 8, the others 0.
    const LONG set = internationalSet != -1 ? internationalSet : (codePage == 932 ? 8 : 0);
    add(out, {0x1B, 0x74, static_cast<BYTE>(p->table), 0x1B, 0x52, static_cast<BYTE>(set)});
}

}   // namespace

CStringEx CPtrN859Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    if (station < 0 || station > 2) return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    namespace stid = printerkit::stid;
    CStringEx out;
    switch (id) {
    case CmdFeedDots:
        feedLines(out, p1, Value(stid::FontCellHeight, station));
        return out;
    case CmdUnderline:
        if (p3 < 0) return out;
        // A thickness above the station's maximum becomes 0 but the command still goes out,
        // because the same byte carries the other modes.
        add(out, {0x1B, 0x21,
                  PrintModeByte(p1, p2, p3 <= Value(stid::UnderlineMax, station) ? p3 : 0, p4, p5)});
        return out;
    case CmdCharacterSize:
        if (p4 < 1 || p5 < 1 || p4 > Value(stid::FontHeightMax, station) || p5 > Value(stid::FontWidthMax, station))
            return out;
        add(out, {0x1B, 0x21, PrintModeByte(p1, p2, p3, p4, p5)});
        return out;
    case CmdPrintStation:
    case CmdPrintQuality:
        return out;
    case CmdCut:
        // The method comes from the receipt's property whichever station was passed.
        cut(out, p1, Value(stid::Cutter, kReceipt));
        return out;
    case CmdCodeTable:
        codeTable(out, p1, Value(pid::InternationalSet, -1), Value(pid::MultiByteCommands, -1) != 1);
        return out;
    default:
        return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
}

}   // namespace posprinterlegacy

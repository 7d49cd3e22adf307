#include "posprinterlegacy/models/impact/common/ImpactPrintMode.h"

#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <initializer_list>

namespace posprinterlegacy {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

}   // namespace

BYTE PrintModeByte(LONG font, LONG bold, LONG underline, LONG height, LONG width)
{
    BYTE n = 0;
    if (font != 0) n |= 0x01;
    if (bold != 0) n |= 0x08;
    if (height == 2) n |= 0x10;
    if (width == 2) n |= 0x20;
    if (underline != 0) n |= 0x80;
    return n;
}

CStringEx BuildPrintModeCommand(const CPtrCommonRcmd& r, LONG s, LONG first, LONG second, LONG third, LONG height,
                                LONG width)
{
    CStringEx out;
    if (height < 1 || height > r.Value(stid::FontHeightMax, s) || width < 1 || width > r.Value(stid::FontWidthMax, s)) return out;
    BYTE n = 0;
    if (first) n |= 0x01;
    if (second) n |= 0x08;
    if (third) n |= 0x80;
    if (height == 2) n |= 0x10;
    if (width == 2) n |= 0x20;
    add(out, {0x1B, 0x21, n});
    const LONG kind = r.Value(pid::MultiByteCommands, -1);
    if (kind == 2 || kind == 3) {
        BYTE m = 0;
        if (third) m |= 0x80;
        if (height == 2) m |= 0x08;
        if (width == 2) m |= 0x04;
        add(out, {0x1C, 0x21, m});
    }
    return out;
}

}   // namespace posprinterlegacy

#include "posprinter/models/slip/common/CPtrY8kRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace posprinter {

namespace {

constexpr LONG kPaperTypeSetting = 0x200;

void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

void addGsParenB(CStringEx& out, LONG flags)
{
    out.clear();
    if (flags & 0x1000) set(out, {0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37});
}

}   // namespace

CPtrY8kRcmd::~CPtrY8kRcmd() = default;

void CPtrY8kRcmd::MakeGsParenBCommand(CStringEx& out, LONG, LONG)
{
    addGsParenB(out, P(pid::StatusRequests, -1));
}

void CPtrY8kRcmd::MakeSelectPrintStation(CStringEx& out, LONG s, LONG second, LONG p2)
{
    out.clear();
    if (P(stid::SlpPrintSide, 1) == 2) return;
    CPtrCommonRcmd::MakeSelectPrintStation(out, s, second, p2);
}

void CPtrY8kRcmd::MakeVerticalOneDotMore(CStringEx& out, LONG s, LONG p1)
{
    out.clear();
    const LONG d = P(stid::PageModePrintDirection, s);
    LONG motion = 0, dots = 0, limit = 0;
    if (d == 1 || d == 3) {
        motion = P(stid::BasePitchY, s);
        dots = P(stid::DpiY, s);
        limit = P(stid::PageAreaY, s);
    } else if (d == 2 || d == 4) {
        motion = P(stid::BasePitchX, s);
        dots = P(stid::DpiX, s);
        limit = P(stid::PageAreaX, s);
    } else {
        return;
    }
    if (dots == 0) return;
    // The ratio is a whole number of motion units a dot.
    const int64_t ratio = motion / dots;
    int64_t n = ratio * p1;
    if (P(stid::PageAreaIndex, s) == 1) n = std::min(n + 1, ratio * limit);
    set(out, {0x1D, 0x24, static_cast<BYTE>(n & 0xFF), static_cast<BYTE>((n >> 8) & 0xFF)});
}

CPtrY8k2Rcmd::~CPtrY8k2Rcmd() = default;

CStringEx CPtrY8k2Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_familyLock);
    CStringEx out;
    if (station < 0 || station > 2) return out;
    switch (id) {
    case 116: MakeCustomValueRequest(out, p1); return out;
    case 117: MakeCustomValueSet(out, p1, p2); return out;
    case kPrinterId33Request: set(out, {0x1D, 0x49, 0x21}); return out;
    case kExtendedStatusEnable: MakeExtendedStatusEnable(out); return out;
    default: return CPtrY8kRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
}

void CPtrY8k2Rcmd::MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG)
{
    out.clear();
    if (P(stid::CapJrn2Color, s) == 0) return;
    if (colour == 0)
        set(out, {0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x31});
    else if (colour == 1)
        set(out, {0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x32});
}

void CPtrY8k2Rcmd::MakeAbsoluteVertical(CStringEx& out, LONG s, LONG p1) { MakeVerticalOneDotMore(out, s, p1); }

void CPtrY8k2Rcmd::MakeCustomValueRequest(CStringEx& out, LONG)
{
    out.clear();
    if (AnyStationHasSetting(kPaperTypeSetting)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
}

void CPtrY8k2Rcmd::MakeCustomValueSet(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if (!AnyStationHasSetting(kPaperTypeSetting) || (p1 != 0 && p1 != 1)) return;
    set(out, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
    // Memory switch 8: "2" keeps a bit as it is; only the fifth is written.
    add(out, {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, '2', '2', '2', '2', static_cast<BYTE>(p1 == 1 ? '1' : '0'),
              '2', '2', '2'});
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
}

void CPtrY8k2Rcmd::MakeExtendedStatusEnable(CStringEx& out)
{
    out.clear();
    const LONG flags = P(pid::StatusRequests, -1);
    if ((flags & 0x1100) != 0x1100) return;
    set(out, {0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x07, 0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x46, 0x37, 0x45, 0x38});
}

CPtrY8k3Rcmd::~CPtrY8k3Rcmd() = default;

void CPtrY8k3Rcmd::MakeGsParenBCommand(CStringEx& out, LONG, LONG)
{
    addGsParenB(out, P(pid::StatusRequests, -1));
}

}   // namespace posprinter

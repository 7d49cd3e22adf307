/*
 * Builds printer commands as bytes in the caller's buffer, choosing them by values read from the
 * property store at each call. An empty buffer means there is no command for the case, which is
 * why the builders here clear it before their early exits. Cases without a family form go to a
 * base class builder.
 */
#include "posprinter/models/slip/y8k5/CPtrY8k5Rcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <initializer_list>

namespace posprinter {

namespace {

constexpr LONG kReceipt = 0, kSlip = 1, kJournal = 2;

void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }

}   // namespace

CPtrY8k5Rcmd::~CPtrY8k5Rcmd() = default;
CPtrY8k4Rcmd::~CPtrY8k4Rcmd() = default;

void CPtrY8k5Rcmd::MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2)
{
    if (s != kReceipt) return CPtrY8k3Rcmd::MakeFontSelect(out, s, font, p2);
    out.clear();
    // The printer's fonts B and C sit in the other order.
    static constexpr BYTE kFontCode[] = {0x00, 0x02, 0x01};
    // Guards the table index; out is already empty, so a refused font yields no command.
    if (font < 0 || font > 2) return;
    // Font 1 with OnePassThai at 1 gives 0x40 | 0x02 = 0x42.
    const BYTE bank = P(pid::OnePassThai, -1) == 1 ? 0x40 : 0x00;
    set(out, {0x1B, 0x4D, static_cast<BYTE>(bank | kFontCode[font])});
}

void CPtrY8k5Rcmd::MakeSelectSettingStation(CStringEx& out, LONG s, LONG)
{
    out.clear();
    // Each comparison adds 0 or 1, so a capability stored as any nonzero value still counts as one
    // station.
    const int stations = (P(pid::CapJrnPresent, kJournal) != 0) + (P(stid::CapPresent, kReceipt) != 0) +
        (P(pid::CapSlpPresent, kSlip) != 0);
    if (stations < 2) return;
    const bool fullSlip = P(stid::CapSlpFullslip, kSlip) != 0;
    switch (s) {
    case kReceipt: set(out, {0x1B, 0x63, 0x31, 0x02}); break;
    case kJournal: set(out, {0x1B, 0x63, 0x31, 0x01}); break;
    case kSlip: {
        const LONG side = P(stid::SlpPrintSide, kSlip);
        if (side == 0 || side == 1)
            set(out, {0x1B, 0x63, 0x31, static_cast<BYTE>(fullSlip ? 0x04 : 0x08)});
        else if (fullSlip)
            set(out, {0x1B, 0x63, 0x31, 0x40});
        break;
    }
    default: break;
    }
}

void CPtrY8k5Rcmd::MakeUserSettingCommand(CStringEx& out, LONG)
{
    out.clear();
    // Returns at the first station with bit 0 set, so several such stations still yield one
    // request.
    for (LONG station : {kJournal, kReceipt, kSlip})
        if (P(stid::Paper, station) & 0x01) return set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
}

// The qualified call goes past any CPtrY8k3Rcmd version.
void CPtrY8k5Rcmd::MakeCustomValueRequest(CStringEx& out, LONG p1) { CPtrCommonRcmd::MakeCustomValueRequest(out, p1); }

void CPtrY8k5Rcmd::MakeCustomValueSet(CStringEx& out, LONG p1, LONG p2) { CPtrCommonRcmd::MakeCustomValueSet(out, p1, p2); }

void CPtrY8k4Rcmd::MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2)
{
    // Steps over the ESC M form inherited from CPtrY8k5Rcmd, for the receipt too.
    CPtrCommonRcmd::MakeFontSelect(out, s, font, p2);
}

}   // namespace posprinter

/*
 * Builds the byte sequences particular to this family and leaves other requests to the slip
 * printers' builder. GetCommand filters the station, answers the stamp itself and passes the rest
 * down. The Make overrides that fill their own output clear it first, so an empty result means no
 * bytes for that case.
 */
#include "posprinter/models/slip/y3k/CPtrY3kRcmd.h"

#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <initializer_list>

namespace posprinter {

namespace {

constexpr LONG kReceipt = 0, kSlip = 1, kJournal = 2;
constexpr LONG kUserSettingBit = 0x1;

void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

}   // namespace

CPtrY3kRcmd::~CPtrY3kRcmd() = default;

CStringEx CPtrY3kRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    // Recursive because MakeFeedLinesOnStation calls GetCommand again, possibly on a thread that
    // already holds this lock.
    std::lock_guard guard(m_familyLock);
    CStringEx out;
    // Checked before the stamp too, so station -1 or 3 yields an empty command for every id.
    if (station < kReceipt || station > kJournal) return out;
    if (id == kStamp) {
        set(out, {0x1B, 0x6F});
        return out;
    }
    return CPtrY8kRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
}

void CPtrY3kRcmd::MakeSelectPrintStation(CStringEx& out, LONG s, LONG second, LONG p2)
{
    out.clear();
    if (s == kSlip) return;
    CPtrCommonRcmd::MakeSelectPrintStation(out, s, second, p2);
}

void CPtrY3kRcmd::MakeSelectSettingStation(CStringEx& out, LONG s, LONG)
{
    out.clear();
    if (StationCount() < 2) return;
    switch (s) {
    case kReceipt: set(out, {0x1B, 0x63, 0x31, 0x02}); return;
    case kSlip: set(out, {0x1B, 0x63, 0x31, 0x40}); return;
    case kJournal: set(out, {0x1B, 0x63, 0x31, 0x01}); return;
    default: return;
    }
}

void CPtrY3kRcmd::MakeUserSettingCommand(CStringEx& out, LONG)
{
    out.clear();
    if (AnyStationHasSetting(kUserSettingBit)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
}

void CPtrY3kRcmd::MakeFeedLinesOnStation(CStringEx& out, LONG)
{
    // Sent when an insertion ends: the line count is not used.
    out.clear();
    if (P(pid::CapSlpPresent, kSlip) == 0) return;
    // With a journal or receipt present, a non-zero CapSlpFullslip gives 1B 63 30 04 and zero
    // gives 1B 63 30 08. Without either, a non-zero LfMin adds no prefix.
    if (P(pid::CapJrnPresent, kJournal) != 0 || P(stid::CapPresent, kReceipt) != 0)
        set(out, {0x1B, 0x63, 0x30, static_cast<BYTE>(P(stid::CapSlpFullslip, kSlip) != 0 ? 4 : 8)});
    else if (P(stid::LfMin, kSlip) == 0)
        set(out, {0x1B, 0x64, 0x00});
    // Appended after the prefix, because set replaces whatever out holds.
    add(out, GetCommand(cmd::SlipSide, kSlip, 2));
    add(out, GetCommand(cmd::GsParenG, kReceipt));
}

void CPtrY3kRcmd::MakeSlipSide(CStringEx& out, LONG side, LONG)
{
    // Any side other than 1 or 2 leaves the output empty.
    out.clear();
    if (side == 1)
        set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x04});
    else if (side == 2)
        set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44});
}

void CPtrY3kRcmd::MakeAbsoluteVertical(CStringEx& out, LONG s, LONG p1) { MakeVerticalOneDotMore(out, s, p1); }

}   // namespace posprinter

/*
 * Turns command ids into the bytes sent to the printer. GetCommand routes the family's ids to the
 * builders here and hands the rest to the common table. The builders replace the content of the
 * buffer they are given, and an empty buffer means there is nothing to send. Many read properties
 * while building, so the same id can give other bytes after a property changes. The last font mode
 * is the one piece of state kept between calls.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444Rcmd.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace posprinter {

using namespace plat::opos;

namespace {

// Indexed by station number, so an index must be checked to be 0 to 2 before use.
constexpr LONG kLetterQuality[] = {PIDXPtr_RecLetterQuality, PIDXPtr_SlpLetterQuality,
                                   PIDXPtr_JrnLetterQuality};   // receipt, slip, journal
constexpr LONG kUnidirectional = 4;
constexpr LONG kPaperWidthSetting = 0x1;

void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
// Low byte first: 576 (0x0240) becomes 0x40 0x02. Bits above the sixteenth are dropped, so callers
// keep their values within 65535 where that matters.
void add16(CStringEx& out, int64_t n)
{
    out.push_back(static_cast<BYTE>(n & 0xFF));
    out.push_back(static_cast<BYTE>((n >> 8) & 0xFF));
}
bool inRange(LONG n, LONG low, LONG high) { return n >= low && n <= high; }

}   // namespace

CPtrG9444Rcmd::~CPtrG9444Rcmd() = default;

CStringEx CPtrG9444Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    CStringEx out;
    // Applies to every id, even those whose builder never looks at the station.
    if (station < 0 || station > 2) return out;
    switch (id) {
    case 68:
    case 76:
    case kSlipEject: MakeSlipEject(out, p1); return out;
    case 110: MakeLineStart(out, p1, p2); return out;
    case kSlipStatusRequest: MakeSlipStatusRequest(out); return out;
    case kSlipInsertionMode: MakeSlipInsertionMode(out, station); return out;
    case kSlipReceiptSwitch: MakeSlipReceiptSwitch(out); return out;
    case kPrintLayout: MakePrintLayoutCommand(out, p1, p2, p3, p4); return out;
    case kMemorySwitch8Request: MakeMemorySwitch8Request(out); return out;
    default: return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
}

void CPtrG9444Rcmd::MakeGsParenBCommand(CStringEx& out, LONG, LONG)
{
    out.clear();
    // The value 0x1111 that InitProperties stores contains bit 0x1000, so the command is built
    // with the default setting.
    if (P(pid::StatusRequests, -1) & 0x1000)
        set(out, {0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D});
}

void CPtrG9444Rcmd::MakeFontSelect(CStringEx& out, LONG s, LONG mode, LONG)
{
    out.clear();
    if (mode < 0 || mode > 2) return;
    // On the first select the history is taken to be the requested mode itself, so starting in
    // mode 0 or 1 does not count as leaving mode 2 and adds no quality bytes.
    if (m_lastFontMode < 0) m_lastFontMode = mode;
    CStringEx quality;
    if (mode == 2) {
        set(out, {0x1B, 0x4D, 0x61});
        // The quality is switched on through station 0, whichever station the font is selected
        // for.
        MakePrintQuality(quality, 0, 1, -1);
    } else {
        set(out, {0x1B, 0x21, static_cast<BYTE>(mode)});
        // Mode 2 switched the quality on, so the first select after it restores the station's own
        // letter quality. Modes 2 then 0 give ESC ! 0 followed by ESC U; modes 0 then 1 give ESC !
        // 1 alone.
        if (m_lastFontMode == 2 && s >= 0 && s <= 2) MakePrintQuality(quality, s, P(kLetterQuality[s], s), -1);
    }
    out.insert(out.end(), quality.begin(), quality.end());
    // Stored after the comparison above, which needs the previous mode. It records what was built,
    // whether or not the bytes are ever sent.
    m_lastFontMode = mode;
}

void CPtrG9444Rcmd::MakeRotatedPageBegin(CStringEx& out, LONG s, LONG rotation, LONG length, LONG)
{
    out.clear();
    const LONG limit = P(stid::PageMax, s);
    if (limit == 0 || length < 1) return;
    // A page longer than the station allows is shortened, not refused: 1000 on a slip with PageMax
    // 736 becomes 736.
    length = std::min(length, limit);
    const LONG dotsX = P(stid::DpiX, s), dotsY = P(stid::DpiY, s);
    if (dotsX == 0 || dotsY == 0) return;
    // Dots are converted to motion units, multiplying in 64 bits before dividing so that neither
    // overflow nor early rounding creeps in. With pitch and resolution both 180 the numbers stay
    // as they are: a width of 576 is sent as 0x40 0x02. The zero check above protects both
    // divisions.
    const int64_t width = int64_t{P(stid::LineWidthMax, s)} * P(stid::BasePitchX, s) / dotsX;
    const int64_t height = int64_t{P(stid::BasePitchY, s)} * length / dotsY;
    set(out, {0x1B, 0x4C, 0x1B, 0x57, 0x00, 0x00, 0x00, 0x00});
    add16(out, width);
    add16(out, height);
    // Any other rotation keeps the page frame but adds no direction command.
    switch (rotation) {
    case 258: add(out, {0x1B, 0x54, 0x31}); break;
    case 257: add(out, {0x1B, 0x54, 0x33}); break;
    case 259: add(out, {0x1B, 0x54, 0x32}); break;
    default: break;
    }
}

void CPtrG9444Rcmd::MakeSelectPrintStation(CStringEx& out, LONG s, LONG second, LONG p2)
{
    out.clear();
    // The side is read from station 1 whatever station is being selected.
    if (P(stid::SlpPrintSide, 1) == 2) return;
    CPtrCommonRcmd::MakeSelectPrintStation(out, s, second, p2);
}

void CPtrG9444Rcmd::MakeSelectSettingStation(CStringEx& out, LONG s, LONG)
{
    out.clear();
    if (StationCount() < 2) return;
    switch (s) {
    case 0: set(out, {0x1B, 0x63, 0x31, 0x02}); break;
    case 1:
        set(out, {0x1B, 0x63, 0x31, static_cast<BYTE>(P(stid::SlpPrintSide, 1) == 1 ? 0x04 : 0x40)});
        break;
    case 2: set(out, {0x1B, 0x63, 0x31, 0x01}); break;
    default: break;
    }
}

void CPtrG9444Rcmd::MakeSlipSide(CStringEx& out, LONG side, LONG)
{
    out.clear();
    // Side 1 needs no capability. Side 2 on a slip that cannot print both sides leaves the buffer
    // empty, as does any other side number.
    if (side == 1)
        set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x04});
    else if (side == 2 && P(stid::CapSlpBothSidesPrint, 1) != 0)
        set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44});
}

void CPtrG9444Rcmd::MakeFeedLinesOnStation(CStringEx& out, LONG)
{
    out.clear();
    if (P(pid::CapSlpPresent, 1) != 0) set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x52, 0x30});
}

void CPtrG9444Rcmd::MakeUserSettingCommand(CStringEx& out, LONG)
{
    out.clear();
    if (AnyStationHasSetting(kPaperWidthSetting)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
}

void CPtrG9444Rcmd::MakePrintQuality(CStringEx& out, LONG s, LONG on, LONG)
{
    out.clear();
    // MakeFontSelect appends these bytes to its own, so a station whose Head is not 4 simply adds
    // nothing there. The inkjet station tables set Head to 4.
    if (P(stid::Head, s) == kUnidirectional) set(out, {0x1B, 0x55, static_cast<BYTE>(on != 0 ? 1 : 0)});
}

void CPtrG9444Rcmd::MakeLineStart(CStringEx& out, LONG p1, LONG)
{
    set(out, {0x1D, 0x54, static_cast<BYTE>(p1 != 0 ? 1 : 0)});
}

void CPtrG9444Rcmd::MakeSlipStatusRequest(CStringEx& out)
{
    out.clear();
    if (P(pid::CapSlpPresent, 1) != 0) set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x20, 0x30});
}

void CPtrG9444Rcmd::MakeSlipInsertionMode(CStringEx& out, LONG s)
{
    out.clear();
    // With a single station there is no mode to choose, and station 2 also gets no bytes.
    if (StationCount() < 2) return;
    if (s == 0)
        set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x03});
    else if (s == 1)
        set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04});
}

void CPtrG9444Rcmd::MakeSlipReceiptSwitch(CStringEx& out)
{
    out.clear();
    if (P(pid::CapSlpPresent, 1) != 0) set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30});
}

void CPtrG9444Rcmd::MakeSlipEject(CStringEx& out, LONG p1)
{
    out.clear();
    // Only p1 equal to 1 selects 0x31; the default argument -1 therefore gives 0x30.
    if (P(pid::CapSlpPresent, 1) != 0)
        set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, static_cast<BYTE>(p1 == 1 ? 0x31 : 0x30)});
}

void CPtrG9444Rcmd::MakePrintLayoutCommand(CStringEx& out, LONG kind, LONG p2, LONG p3, LONG p4)
{
    out.clear();
    // Sizes are refused here because add16 would silently cut them to 16 bits. Only the last size
    // may be 0, and arguments left at their default of -1 are refused too.
    if (!inRange(kind, 1, 3) || !inRange(p2, 1, 65535) || !inRange(p3, 1, 65535) || !inRange(p4, 0, 65535)) return;
    set(out, {0x1D, 0x28, 0x50, 0x08, 0x00, 0x30});
    // The length 8 in the header covers the 0x30, three two-byte sizes and the kind. Kind 1 with
    // 576, 736 and 0 ends in 40 02 E0 02 00 00 01, in hexadecimal.
    add16(out, p2);
    add16(out, p3);
    add16(out, p4);
    out.push_back(static_cast<BYTE>(kind));
}

void CPtrG9444Rcmd::MakeMemorySwitch8Request(CStringEx& out)
{
    set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
}

}   // namespace posprinter

/*
 * Builds printer byte sequences, answering label, paper-setting and cut commands ahead of the
 * common builder. GetCommand takes the family lock, checks the station and offers the id to the
 * virtual BuildFamilyCommand; what that declines goes on to CPtrCommonRcmd. The Make methods read
 * the device's abilities through P and leave the output empty when an ability is lacking or an
 * argument is refused, so an empty result means there is nothing to send. The liner-free class
 * adds ids of its own and, in its 280-dot mode, replaces the common length and position arithmetic
 * with one that rounds up.
 */
#include "posprinter/models/wide/v13/CPtrV13Rcmd.h"

#include "posprinter/models/shared/TwoColourCommand.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>
#include <initializer_list>

namespace posprinter {

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kPaperTypeSetting = 0x200;
constexpr LONG kMarkFeedSetting = 0x2;

// Replaces the whole content, whereas add and add16 append; a builder that starts with
// enterSetting or add has to clear the output first.
void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
// Low byte first: 300 (0x012C) goes out as 0x2C 0x01. Bits above the sixteenth are dropped.
void add16(CStringEx& out, int64_t n)
{
    out.push_back(static_cast<BYTE>(n & 0xFF));
    out.push_back(static_cast<BYTE>((n >> 8) & 0xFF));
}
// Opens the setting mode that leaveSetting closes. The two bytes after 0x45 count the bytes behind
// them, here 3, and must change with the payload.
void enterSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}); }
void leaveSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}); }

// value × numerator / denominator rounded up for a positive result; false for a density of 0.
bool scaleUp(int64_t value, LONG numerator, LONG denominator, int64_t* out)
{
    // Leaves *out untouched, so the caller's initial value stands.
    if (denominator == 0) return false;
    const int64_t product = value * numerator;
    int64_t n = product / denominator;
    // Division truncates toward zero, which already rounds a negative quotient up, so only a
    // positive one with a remainder is raised: 10 × 180 / 203 is 8.87 and gives 9, while -10 gives
    // -8.
    if (product % denominator != 0 && (product > 0) == (denominator > 0)) ++n;
    *out = n;
    return true;
}

}   // namespace

// ---- what both builders share

CPtrV13FamilyRcmd::~CPtrV13FamilyRcmd() = default;

CStringEx CPtrV13FamilyRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_familyLock);
    CStringEx out;
    if (station < 0 || station > 2) return out;
    const LONG p[5] = {p1, p2, p3, p4, p5};
    // True settles the id even when out is still empty, so the common builder cannot answer a
    // command the family has withheld.
    if (BuildFamilyCommand(out, id, station, p)) return out;
    return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
}

// The station goes unused: the checks behind these ids look at the receipt, whichever station was
// asked for.
bool CPtrV13FamilyRcmd::BuildFamilyCommand(CStringEx& out, LONG id, LONG, const LONG* p)
{
    switch (id) {
    case kMarkFeedStatusRequest: MakeMarkFeedStatusRequest(out); return true;
    case kPaperLayoutRequest: MakePaperLayoutRequest(out, p[0]); return true;
    case kMemorySwitch8Request: MakeMemorySwitch8Request(out); return true;
    case kCutAtPosition: MakeCutAtPosition(out, p[0]); return true;
    default: return false;
    }
}

// All three conditions must hold on the receipt. The status request and the V13 mark feed share
// this test, so neither is sent without the other being possible.
bool CPtrV13FamilyRcmd::MarkFeedAvailable() const
{
    return (P(stid::Paper, kReceipt) & kMarkFeedSetting) && (P(stid::PaperMode, kReceipt) & 0x1) &&
        P(stid::CapRecMarkFeed, kReceipt) != 0;
}

void CPtrV13FamilyRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    out.clear();
    if (P(pid::MultiByteCommands, -1) == 2) {
        // Tested before the font becomes a byte. The same number goes into both ESC M and FS ( A,
        // so that single-byte and multi-byte characters change font together.
        if (font < 0 || font > 2) return;
        const BYTE f = static_cast<BYTE>(font);
        set(out, {0x1B, 0x4D, f, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, f});
        return;
    }
    if (font == 0 || font == 1) set(out, {0x1B, 0x21, static_cast<BYTE>(font)});
}

void CPtrV13FamilyRcmd::MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG)
{
    // The ability is read from the station being addressed, not from a fixed one.
    MakeTwoColourSelect(out, P(stid::CapJrn2Color, s) != 0, colour);
}

void CPtrV13FamilyRcmd::MakeUserSettingCommand(CStringEx& out, LONG)
{
    out.clear();
    // The bit comes from the constructor, 0x4 for V13 and 0x1 for liner-free; a new family has to
    // pass its own.
    if (AnyStationHasSetting(m_widthSettingBit)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x75});
}

void CPtrV13FamilyRcmd::MakeRealtimeStatusRequest(CStringEx& out, LONG p1, LONG p2)
{
    if (p1 == 8) {
        set(out, {0x10, 0x04, 0x08, 0x03});
        return;
    }
    CPtrCommonRcmd::MakeRealtimeStatusRequest(out, p1, p2);
}

void CPtrV13FamilyRcmd::MakeCustomValueRequest(CStringEx& out, LONG)
{
    out.clear();
    if (AnyStationHasSetting(kPaperTypeSetting)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74});
}

void CPtrV13FamilyRcmd::MakeCustomValueSet(CStringEx& out, LONG n, LONG)
{
    out.clear();
    // Refused before enterSetting, so setting mode is never opened without the matching
    // leaveSetting.
    if (!AnyStationHasSetting(kPaperTypeSetting) || (n != 0 && n != 1)) return;
    enterSetting(out);
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, static_cast<BYTE>(n)});
    leaveSetting(out);
}

void CPtrV13FamilyRcmd::MakeMarkFeedStatusRequest(CStringEx& out)
{
    out.clear();
    if (MarkFeedAvailable()) set(out, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x30});
}

void CPtrV13FamilyRcmd::MakePaperLayoutRequest(CStringEx& out, LONG p1)
{
    set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x32, static_cast<BYTE>(p1 != 0 ? 0x50 : 0x40)});
}

void CPtrV13FamilyRcmd::MakeMemorySwitch8Request(CStringEx& out)
{
    out.clear();
    if (P(stid::CapBarCode, kReceipt) != 0) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
}

void CPtrV13FamilyRcmd::MakeCutAtPosition(CStringEx& out, LONG percentage)
{
    out.clear();
    if (!(P(stid::Cutter, kReceipt) & 0x2) || percentage < 1 || percentage > 100) return;
    set(out, {0x1D, 0x56, static_cast<BYTE>(percentage == 100 ? 0x67 : 0x68), 0x00});
}

// ---- V13

CPtrV13Rcmd::~CPtrV13Rcmd() = default;

void CPtrV13Rcmd::MakeMemorySwitchSet(CStringEx& out, LONG value, LONG)
{
    out.clear();
    if (!AnyStationHasSetting(0x4)) return;
    const LONG lowest = P(v13id::PaperWidthMinMm, kReceipt), highest = P(v13id::PaperWidthMaxMm, kReceipt);
    // Out-of-range widths are pulled to the nearest limit instead of being refused: with limits of
    // 38 and 80, a value of 100 is sent as 80 and 20 as 38.
    if (value < lowest) value = lowest;
    if (value > highest) value = highest;
    enterSetting(out);
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x75, static_cast<BYTE>(value & 0xFF), 0x00});
    leaveSetting(out);
}

void CPtrV13Rcmd::MakePrintPage(CStringEx& out, LONG type, LONG)
{
    out.clear();
    if (!MarkFeedAvailable()) return;
    BYTE a = 0, b = 0;
    switch (type) {
    case 1:
        a = 'A';
        // The peeler model on label paper peels the label off instead of feeding it past.
        b = P(v13id::PeelerModel, -1) == 1 && P(v13id::TypeInformation, -1) == 1 &&
                P(v13id::PaperLayoutKind, kReceipt) == 2
            ? '0'
            : '1';
        break;
    case 2: a = 'B', b = '1'; break;
    case 4: a = 'C', b = '2'; break;
    case 8: a = 'C', b = '1'; break;
    // Types are compared as whole values, so a combination such as 3 gives no command.
    default: return;
    }
    set(out, {0x1C, 0x28, 0x4C, 0x02, 0x00, a, b});
}

// ---- V13LinerFree

CPtrV13LinerFreeRcmd::~CPtrV13LinerFreeRcmd() = default;

bool CPtrV13LinerFreeRcmd::In280DotMode(LONG s) const
{
    return P(stid::LineWidthMax, s) == 280 && P(v13id::ColumnMode, s) == 3;
}

LONG CPtrV13LinerFreeRcmd::DotsToMotionUp(LONG value, LONG axis, LONG s) const
{
    // Starts as the plain value, which is what comes back for another axis or a density of 0.
    int64_t n = value;
    if (axis == 0)
        scaleUp(value, P(stid::BasePitchX, s), P(stid::DpiX, s), &n);
    else if (axis == 1)
        scaleUp(value, P(stid::BasePitchY, s), P(stid::DpiY, s), &n);
    return static_cast<LONG>(n);
}

bool CPtrV13LinerFreeRcmd::BuildFamilyCommand(CStringEx& out, LONG id, LONG station, const LONG* p)
{
    switch (id) {
    case 25: {
        // Outside the 280-dot mode, or without the function flag, the id falls through to the
        // common builder.
        if (!(P(stid::FunctionFlags, station) & 0x1) || !In280DotMode(station)) return false;
        int64_t n = 0;
        out.clear();
        // A result that does not fit the 16-bit field returns true with an empty output, which
        // also keeps the common builder from answering.
        if (!scaleUp(p[0], P(stid::BasePitchX, station), P(stid::DpiX, station), &n) || n < 0 || n > 0xFFFF)
            return true;
        set(out, {0x1D, 0x4C});
        add16(out, n);
        return true;
    }
    // This MakeLineSpacing takes fewer arguments than the common one and so does not override it;
    // id 32 has to be routed here by hand.
    case 32: MakeLineSpacing(out, station, p[0], p[1]); return true;
    case kMemorySwitch6Request: MakeMemorySwitch6Request(out); return true;
    case kExtendedSettingRequest: MakeExtendedSettingRequest(out); return true;
    case kTypeInfoRequest: MakeTypeInfoRequest(out); return true;
    default: return CPtrV13FamilyRcmd::BuildFamilyCommand(out, id, station, p);
    }
}

void CPtrV13LinerFreeRcmd::MakeFeedDots(CStringEx& out, LONG s, LONG amount, LONG axis, LONG p3)
{
    if (!In280DotMode(s)) {
        CPtrCommonRcmd::MakeFeedDots(out, s, amount, axis, p3);
        return;
    }
    out.clear();
    if (amount < 0) return;
    const LONG n = DotsToMotionUp(amount, axis, s);
    if (n < 0) return;
    if (n < 255) {
        set(out, {0x1B, 0x4A, static_cast<BYTE>(n)});
        return;
    }
    // Splits n into pieces of 254 and a last one of 1 to 254, never 0. For 300 that is one piece
    // of 254 and a rest of 45 % 254 + 1 = 46; for 508 it is 254 twice.
    const LONG pieces = (n - 255) / 254 + 1;
    for (LONG i = 0; i < pieces; ++i) add(out, {0x1B, 0x4A, 0xFE});
    add(out, {0x1B, 0x4A, static_cast<BYTE>((n - 255) % 254 + 1)});
}

void CPtrV13LinerFreeRcmd::MakeLineSpacing(CStringEx& out, LONG s, LONG amount, LONG axis)
{
    out.clear();
    // Stands before the mode test, so a negative spacing is dropped in the common mode too.
    if (amount < 0) return;
    if (!In280DotMode(s)) {
        CPtrCommonRcmd::MakeLineSpacing(out, s, amount, axis, -1);
        return;
    }
    const LONG n = DotsToMotionUp(amount, axis, s);
    // ESC 3 carries a single byte; a larger spacing is left out rather than cut to its low byte.
    if (n >= 0 && n <= 255) set(out, {0x1B, 0x33, static_cast<BYTE>(n)});
}

void CPtrV13LinerFreeRcmd::MakePrintPosition(CStringEx& out, LONG s, LONG mode, LONG direction, LONG rotation,
                                             LONG value, LONG p5)
{
    if (!In280DotMode(s)) {
        CPtrCommonRcmd::MakePrintPosition(out, s, mode, direction, rotation, value, p5);
        return;
    }
    out.clear();
    const bool sideways = rotation == 257 || rotation == 258;
    const LONG hd = P(stid::DpiX, s), vd = P(stid::DpiY, s), hm = P(stid::BasePitchX, s),
               vm = P(stid::BasePitchY, s);
    // Sideways rotation swaps the two axes: a and b then hold the vertical pair for direction 0, c
    // and d the horizontal pair for direction 1.
    const LONG a = sideways ? vd : hd, b = sideways ? vm : hm, c = sideways ? hd : vd, d = sideways ? hm : vm;
    if (a == 0 || b == 0 || c == 0 || d == 0) return;
    // Direction 1 is answered only under the two sideways rotations.
    if (direction == 1 && !sideways) return;
    if ((mode != 0 && mode != 1) || (direction != 0 && direction != 1)) return;
    // Motion units per dot: the common builder's ratio, rounded up.
    int64_t n = 0;
    if (direction == 0)
        scaleUp(value, a, b, &n);
    else
        scaleUp(value, c, d, &n);
    if (mode == 0) {
        set(out, {static_cast<BYTE>(direction == 0 ? 0x1B : 0x1D), 0x24});
        add16(out, n);
        return;
    }
    if (n < -32768 || n > 32767) return;
    // Negative moves go out as 16-bit two's complement: -1 becomes 65535, sent as 0xFF 0xFF.
    const int64_t field = n < 0 ? n + 65536 : n;
    set(out, {static_cast<BYTE>(direction == 0 ? 0x1B : 0x1D), 0x5C});
    add16(out, field);
}

// Still clears the output, so bytes from an earlier command are not taken for a mark feed.
void CPtrV13LinerFreeRcmd::MakePrintPage(CStringEx& out, LONG, LONG) { out.clear(); }

void CPtrV13LinerFreeRcmd::MakeMemorySwitch6Request(CStringEx& out)
{
    set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x06});
}

void CPtrV13LinerFreeRcmd::MakeExtendedSettingRequest(CStringEx& out)
{
    set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x62, 0x01});
}

void CPtrV13LinerFreeRcmd::MakeTypeInfoRequest(CStringEx& out) { set(out, {0x1D, 0x49, 0x21, 0x1D, 0x49, 0x01}); }

}   // namespace posprinter

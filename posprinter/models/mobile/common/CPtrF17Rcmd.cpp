/*
 * Turns command ids into printer byte strings for the F17 models. GetCommand answers six ids
 * itself under m_familyLock and hands the others to the common builder, while the font, setting
 * and page overrides take their conditions from stored properties. A builder whose argument or
 * condition fails leaves the output as it was, so GetCommand's own ids then yield an empty string.
 */
#include "posprinter/models/mobile/common/CPtrF17Rcmd.h"

#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/mobile/MobileCommands.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

namespace {

constexpr LONG kPaperSetting = 0x1;

// set replaces the output and add appends to it, so a builder made of several parts clears the
// output first.
void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
// Two-byte values go out low byte first, and bits above 16 are lost: 300 becomes 0x2C 0x01.
BYTE lo(LONG v) { return static_cast<BYTE>(v & 0xFF); }
BYTE hi(LONG v) { return static_cast<BYTE>((v >> 8) & 0xFF); }

// The user setting mode around a setting: GS ( E 3 0 1 'I' 'N' ... GS ( E 4 0 2 'O' 'U' 'T'.
void enterSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}); }
void leaveSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}); }

}   // namespace

CPtrF17Rcmd::~CPtrF17Rcmd() = default;

CStringEx CPtrF17Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_familyLock);
    CStringEx out;
    switch (id) {
    case 29:
    case 111:
    case 10001:
    case 10002:
    case 10011:
    case 10012:
        if (station < 0 || station > 2) return out;
        break;
    default: return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
    // Only ids that passed the station check above get here, so station needs no second test.
    switch (id) {
    case 29: set(out, {0x1B, 0x4A, 0x00}); break;
    case 111: MakePowerSetting(out, p1, p2); break;
    case 10001: MakeCustomizeValue116Request(out); break;
    case 10002: MakeCustomizeValue116Set(out, p1); break;
    case 10011: MakePaperLayoutRequest(out, p1); break;
    case 10012: MakeMarkStatusRequest(out); break;
    default: break;
    }
    return out;
}

void CPtrF17Rcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    if (font < 0 || font > 2) return;
    const BYTE n = static_cast<BYTE>(font);
    printerkit::mobile::FontSelect(out, n, P(pid::MultiByteCommands, -1) == 2, n);
}

void CPtrF17Rcmd::MakeUserSettingCommand(CStringEx& out, LONG)
{
    if (AnyStationHasSetting(kPaperSetting)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
}

void CPtrF17Rcmd::MakeMemorySwitchSet(CStringEx& out, LONG v, LONG)
{
    if (!AnyStationHasSetting(kPaperSetting) || (v != 0 && v != 1)) return;
    out.clear();
    enterSetting(out);
    // The length 4 counts the bytes after it: function 5, value number 3, then the new value as
    // low and high byte.
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, static_cast<BYTE>(v == 0 ? 2 : 3), 0x00});
    leaveSetting(out);
}

void CPtrF17Rcmd::MakePrintPage(CStringEx& out, LONG t, LONG)
{
    if (P(stid::PaperLayoutCode, 0) == kPlainPaper) return;
    printerkit::mobile::MarkFeed(out, t, P(f17id::PeelMode, -1) == 1);
}

void CPtrF17Rcmd::MakeMarkStatusRequest(CStringEx& out) { MakeMarkRequest(out); }

void CPtrF17Rcmd::MakeCustomizeValue116Request(CStringEx& out)
{
    set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74});
}

void CPtrF17Rcmd::MakeCustomizeValue116Set(CStringEx& out, LONG n)
{
    // At the limit of 60 the value bytes are 0x3C 0x00.
    if (n < 0 || n > 60) return;
    out.clear();
    enterSetting(out);
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, lo(n), hi(n)});
    leaveSetting(out);
}

// Only the low 16 bits of v are sent.
void CPtrF17Rcmd::MakePowerSetting(CStringEx& out, LONG mode, LONG v)
{
    set(out, {0x1B, 0x28, 0x73, 0x04, 0x00, 0x30, static_cast<BYTE>(mode == 1 ? 0x42 : 0x41), lo(v), hi(v)});
}

}   // namespace posprinter

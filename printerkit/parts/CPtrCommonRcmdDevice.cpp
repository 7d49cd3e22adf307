// The builders that address the printer itself: automatic status back, status and identification
// requests, memory switches and customized values, counters, maintenance counters, the buzzer,
// the drawer pulse and fixed device commands.
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace printerkit {

using namespace plat::opos;

namespace {

// Builds short commands for the device as a whole. The usual path is to empty the output, test a
// property or a station setting, check the arguments and only then write, so a refusal leaves the
// output empty. A single command is written with set, which replaces the contents; several in a
// row are strung together with add, which relies on the earlier clear. Setting changes go between
// enterSetting and leaveSetting. Some builders, such as MakePrinterInfoRequest, test nothing and
// write their bytes at once.
void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
// One test covers both ends of a range: -1 converts to 4294967295 and so lies above each limit
// used here. An argument left at its default of -1 is refused this way.
bool unsignedAbove(LONG n, uint32_t limit) { return static_cast<uint32_t>(n) > limit; }

// A setting change is framed by entering and leaving the setting mode.
void enterSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}); }
// Has to follow on each path that called enterSetting, or the printer would stay in the setting
// mode. The builders therefore finish all their checks before entering. The length 04 00 counts
// the four bytes after it.
void leaveSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}); }

}   // namespace

// The three bits are independent, and their commands are joined in this order: the value 0x11
// yields 1D 61 FF 1D 6A 03. With none of them set the output stays empty.
void CPtrCommonRcmd::MakeAsbEnable(CStringEx& out, LONG)
{
    out.clear();
    const LONG a = P(pid::StatusRequests, -1);
    if (a & 0x1) add(out, {0x1D, 0x61, 0xFF});
    if (a & 0x10) add(out, {0x1D, 0x6A, 0x03});
    if (a & 0x100) add(out, {0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x03});
}

// Differs from MakeAsbEnable in the last byte of the third command alone, 0xFF in place of 0x03; a
// change to the other two commands concerns both builders.
void CPtrCommonRcmd::MakeAsbEnableEx(CStringEx& out, LONG)
{
    out.clear();
    const LONG a = P(pid::StatusRequests, -1);
    if (a & 0x1) add(out, {0x1D, 0x61, 0xFF});
    if (a & 0x10) add(out, {0x1D, 0x6A, 0x03});
    if (a & 0x100) add(out, {0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF});
}

void CPtrCommonRcmd::MakeGsParenBCommand(CStringEx& out, LONG, LONG)
{
    out.clear();
    if (P(pid::StatusRequests, -1) & 0x1000) set(out, {0x1D, 0x28, 0x42, 0x03, 0x00, 0x61, 0x46, 0x37});
}

// The property selects one of three forms, and a value other than 1 to 3 builds nothing. Only form
// 3 sends the process id.
void CPtrCommonRcmd::MakeProcessIdResponse(CStringEx& out, LONG processId, LONG)
{
    out.clear();
    switch (P(pid::CompletionRequest, -1)) {
    case 1: set(out, {0x1D, 0x72, 0x01}); break;
    case 2: set(out, {0x1B, 0x76}); break;
    case 3: {
        // The id as four upper-case hex digits of its low 12 bits; -1 (no id) as "FFFF".
        static constexpr char kHex[] = "0123456789ABCDEF";
        // -1 is tested before the mask, which would otherwise turn it into 0FFF. A masked id
        // starts with the digit 0, so it cannot be mistaken for FFFF: 0x1A2B becomes "0A2B".
        const unsigned id = processId == -1 ? 0xFFFFu : static_cast<unsigned>(processId) & 0xFFFu;
        set(out, {0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30});
        // Highest digit first. The length 06 00 written above counts 30 30 and these four digits,
        // so the number of digits must stay four.
        for (int shift = 12; shift >= 0; shift -= 4) out.push_back(static_cast<BYTE>(kHex[(id >> shift) & 0xFu]));
        break;
    }
    default: break;
    }
}

void CPtrCommonRcmd::MakeRealtimeStatusRequest(CStringEx& out, LONG p1, LONG p2)
{
    out.clear();
    if (P(pid::StatusRequests, -1) == 0) return;
    switch (p1) {
    case 0:
    case 1:
    case 2: set(out, {0x10, 0x04, static_cast<BYTE>(p1 + 1)}); break;
    // This status is asked for only if a journal or a receipt station is present; one of them is
    // enough.
    case 3:
        if (P(PIDXPtr_CapJrnPresent, 2) != 0 || P(PIDXPtr_CapRecPresent, 0) != 0)
            set(out, {0x10, 0x04, 0x04});
        break;
    case 4:
        // One request number serves the slip station, but the byte sent depends on its kind: 5
        // with the full slip capability, 6 without.
        if (P(PIDXPtr_CapSlpPresent, 1) != 0)
            set(out, {0x10, 0x04, static_cast<BYTE>(P(PIDXPtr_CapSlpFullslip, 1) != 0 ? 5 : 6)});
        break;
    // Any p2 other than 2 sends 1, including the default of -1.
    case 5: set(out, {0x10, 0x04, 0x07, static_cast<BYTE>(p2 == 2 ? 2 : 1)}); break;
    default: break;
    }
}

void CPtrCommonRcmd::MakeDleDc4Fn18(CStringEx& out, LONG) { set(out, {0x10, 0x14, 0x12, 0x12, 0x00}); }

void CPtrCommonRcmd::MakePrinterIdRequest(CStringEx& out, LONG index, LONG)
{
    // index is a position in this table, not the byte sent: 3 sends 0x41 and 11 sends 0x24.
    // Callers depend on the order, so new ids belong at the end.
    static constexpr BYTE kIds[] = {0x01, 0x02, 0x03, 0x41, 0x42, 0x43, 0x44, 0x45, 0x70, 0x04, 0x21, 0x24};
    out.clear();
    if (index >= 0 && index < static_cast<LONG>(std::size(kIds))) set(out, {0x1D, 0x49, kIds[index]});
}

void CPtrCommonRcmd::MakePrinterInfoRequest(CStringEx& out, LONG) { set(out, {0x1D, 0x49, 0x6F}); }

// Always builds a command: a p1 other than 1 or 2 is sent as 0. MakeGsParenHAtCommand below
// refuses unknown values instead.
void CPtrCommonRcmd::MakeGsParenHCommand(CStringEx& out, LONG p1, LONG)
{
    set(out, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, static_cast<BYTE>(p1 == 1 || p1 == 2 ? p1 : 0)});
}

void CPtrCommonRcmd::MakeGsParenHAtCommand(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if (p1 == 0 || p1 == 1) set(out, {0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, static_cast<BYTE>(p1)});
}

void CPtrCommonRcmd::MakeUserSettingCommand(CStringEx& out, LONG)
{
    out.clear();
    if (AnyStationHasSetting(0x1)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
}

void CPtrCommonRcmd::MakeMemorySwitchRequest(CStringEx& out, LONG, LONG)
{
    out.clear();
    if (P(pid::MemorySwitch, -1) != 0) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01});
}

void CPtrCommonRcmd::MakeSwitchInfoRequest(CStringEx& out) const
{
    if (P(pid::MemorySwitch, -1) != 0) set(out, {0x1D, 0x49, 0x71});
}

void CPtrCommonRcmd::MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if (!AnyStationHasSetting(0x1) || (p1 != 0 && p1 != 1)) return;
    enterSetting(out);
    // The length 0A 00 counts the ten bytes from 03 on. Of the last eight only the sixth varies:
    // 0x30 for p1 0 and 0x31 for p1 1.
    add(out,
        {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, static_cast<BYTE>(0x30 + p1),
         0x32, 0x32});
    leaveSetting(out);
}

void CPtrCommonRcmd::MakeMemorySwitchSet2(CStringEx& out, LONG)
{
    out.clear();
    // Depends on the memory switch property, whereas MakeMemorySwitchSet depends on a setting bit
    // of the stations, so a printer may allow one and not the other.
    if (P(pid::MemorySwitch, -1) == 0) return;
    enterSetting(out);
    add(out, {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x01, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x31});
    leaveSetting(out);
}

void CPtrCommonRcmd::MakeCustomValueRequest(CStringEx& out, LONG)
{
    out.clear();
    if (AnyStationHasSetting(0x200)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74});
}

void CPtrCommonRcmd::MakeCustomValueRequest7(CStringEx& out, LONG)
{
    set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07});
}
void CPtrCommonRcmd::MakeCustomValueRequest12(CStringEx& out, LONG)
{
    set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C});
}

void CPtrCommonRcmd::MakeCustomValueSet(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    // Needs the same station bit as MakeCustomValueRequest, which asks for the value that is
    // written here.
    if (!AnyStationHasSetting(0x200) || (p1 != 0 && p1 != 1)) return;
    enterSetting(out);
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, static_cast<BYTE>(p1)});
    leaveSetting(out);
}

void CPtrCommonRcmd::MakeCounterPrintMode(CStringEx& out, LONG s, LONG digits, LONG alignment, LONG)
{
    out.clear();
    if (!(P(stid::PaperMode, s) & 0x1) || unsignedAbove(digits, 5) || alignment < 0 || alignment > 2) return;
    set(out, {0x1D, 0x43, 0x30, static_cast<BYTE>(digits), static_cast<BYTE>(alignment)});
}

void CPtrCommonRcmd::MakeCounterModeB(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    out.clear();
    if (!(P(stid::PaperMode, s) & 0x1) || unsignedAbove(p1, 65535) || unsignedAbove(p2, 65535) ||
        unsignedAbove(p3, 255) || unsignedAbove(p4, 255) || unsignedAbove(p5, 65535))
        return;
    // The limits above keep the text to 28 characters at most, as in
    // "C;65535;65535;255;255;65535;", so it is never cut short and n is its true length.
    char text[64];
    const int n = std::snprintf(text, sizeof text, "C;%ld;%ld;%ld;%ld;%ld;", static_cast<long>(p1),
                                static_cast<long>(p2), static_cast<long>(p3), static_cast<long>(p4),
                                static_cast<long>(p5));
    out.push_back(0x1D);
    // Copies n characters without the closing zero, which is not part of the command.
    out.insert(out.end(), text, text + n);
}

void CPtrCommonRcmd::MakeMaintenanceCounterRequest(CStringEx& out, LONG counter, LONG)
{
    out.clear();
    if (P(pid::MaintenanceCounters, -1) == 0 || counter < 10 || counter > 198) return;
    set(out, {0x1D, 0x67, 0x32, 0x00, static_cast<BYTE>(counter & 0xFF), static_cast<BYTE>(counter / 256)});
}

void CPtrCommonRcmd::MakeMaintenanceCounterReset(CStringEx& out, LONG counter, LONG)
{
    out.clear();
    if (P(pid::MaintenanceCounters, -1) == 0 || counter < 10 || counter > 70) return;
    set(out, {0x1D, 0x67, 0x30, 0x00, static_cast<BYTE>(counter), 0x00});
}

void CPtrCommonRcmd::MakeGsParenJCommand(CStringEx& out, LONG p1, LONG p2, LONG)
{
    // Shifts p1 up by one and keeps 0 for the rest: 0 gives 1, 1 gives 2, and -1 or 2 gives 0. The
    // command is built in each case.
    const BYTE a = p1 == 0 ? 1 : p1 == 1 ? 2 : 0;
    set(out, {0x1D, 0x28, 0x4A, 0x02, 0x00, a, static_cast<BYTE>(p2 == 1 ? 1 : 0)});
}

void CPtrCommonRcmd::MakeClearBuffers(CStringEx& out, LONG)
{
    set(out, {0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08});
}

void CPtrCommonRcmd::MakeEscParenSCommand(CStringEx& out, LONG p1, LONG p2, LONG)
{
    set(out,
        {0x1B, 0x28, 0x73, 0x04, 0x00, 0x31, static_cast<BYTE>(p1 == 1 ? 0x42 : 0x41),
         static_cast<BYTE>(p2 & 0xFF), static_cast<BYTE>((p2 / 256) & 0xFF)});
}

void CPtrCommonRcmd::MakeDrawerKick(CStringEx& out, LONG pin, LONG onTime, LONG offTime)
{
    out.clear();
    if (pin != 0 && pin != 1) return;
    // ESC p counts in units of 2 ms, so 100 becomes 50. A negative time means the default of 5
    // units, 10 ms. Times up to 511 fit the single byte.
    const LONG t1 = onTime < 0 ? 5 : onTime / 2;
    const LONG t2 = offTime < 0 ? 5 : offTime / 2;
    set(out,
        {0x1B, 0x70, static_cast<BYTE>(pin), static_cast<BYTE>(t1 & 0xFF), static_cast<BYTE>(t2 & 0xFF)});
}

void CPtrCommonRcmd::MakePrintSpeed(CStringEx& out, LONG p1, LONG)
{
    set(out, {0x1D, 0x28, 0x4B, 0x02, 0x00, 0x32, static_cast<BYTE>(p1 & 0xFF)});
}

void CPtrCommonRcmd::MakeBuzzer(CStringEx& out, LONG pattern, LONG count, LONG duration)
{
    out.clear();
    if (!(P(pid::Buzzer, -1) & 0x1)) return;
    BYTE n = 0;
    // Patterns 1 to 5 are sent unchanged, while 100 and 101 are mapped to 6 and 7. Others, 6 and 7
    // among them, are refused.
    if (pattern >= 1 && pattern <= 5)
        n = static_cast<BYTE>(pattern);
    else if (pattern == 100)
        n = 6;
    else if (pattern == 101)
        n = 7;
    else
        return;
    if (count < 1 || count > 255 || duration < 100 || duration > 60000) return;
    set(out, {0x1B, 0x28, 0x41, 0x03, 0x00, 0x61, n, static_cast<BYTE>(count)});
}

// GS ( A alone has no length or function: the printer would take whatever follows as its
// parameters, and nothing completes it. So nothing is built.
void CPtrCommonRcmd::MakeTestPrint(CStringEx& out, LONG) { out.clear(); }

void CPtrCommonRcmd::MakeGsParenZCommand(CStringEx& out, LONG s, LONG p1, LONG)
{
    out.clear();
    // The values are crossed: p1 0 sends 0x31 and p1 1 sends 0x30. Any other p1 sends 0x00 and is
    // not refused.
    if (P(stid::EndorseMultiFont, s) != 0)
        set(out,
            {0x1D, 0x28, 0x7A, 0x02, 0x00, 0x30,
             static_cast<BYTE>(p1 == 0       ? 0x31
                                   : p1 == 1 ? 0x30
                                             : 0x00)});
}

void CPtrCommonRcmd::MakeGsECommand(CStringEx& out, LONG p1)
{
    out.clear();
    // Only the exact value 1 allows the command; other non-zero values do not count.
    if (P(pid::SlipPaperOption, -1) == 1) set(out, {0x1D, 0x45, static_cast<BYTE>(p1 == 1 ? 1 : 0)});
}

}   // namespace printerkit

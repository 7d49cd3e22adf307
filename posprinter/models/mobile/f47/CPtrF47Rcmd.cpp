/*
 * Builds the commands in which the F47 printers differ from the F17 ones. GetCommand picks a
 * builder by id, and the Make methods replace the caller's buffer using the store's current
 * values, so a new paper type takes effect with the next command. An empty buffer means that there
 * is nothing to send.
 */
#include "posprinter/models/mobile/f47/CPtrF47Rcmd.h"

#include "posprinter/models/mobile/f47/CPtrF47Property.h"
#include "posprinter/models/mobile/f47/F47Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

namespace {

// ESC M's e and FS ( A's k for the fonts 0 to 4.
constexpr BYTE kFontE[] = {0, 3, 1, 4, 2};
constexpr BYTE kFontK[] = {0, 1, 1, 2, 2};

}   // namespace

CPtrF47Rcmd::~CPtrF47Rcmd() = default;

CStringEx CPtrF47Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    if (id == 10001 || id == 10002 || id == 10012) return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    return CPtrF17Rcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
}

void CPtrF47Rcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    out.clear();
    if (font < 0 || font > 4) return;
    const auto n = static_cast<size_t>(font);
    // Tested before the Thai pass, so the special fonts never reach this form: font 3 gives ESC M
    // 4 and FS ( A with 2.
    if (P(pid::MultiByteCommands, -1) == 2) {
        out.assign({0x1B, 0x4D, kFontE[n], 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, kFontK[n]});
        return;
    }
    BYTE e = kFontE[n];
    if (P(pid::OnePassThai, -1) == 1) e = font == 0 ? 0x61 : 0x62;
    out.assign({0x1B, 0x4D, e});
}

void CPtrF47Rcmd::MakeMemorySwitchSet(CStringEx& out, LONG v, LONG p2) { CPtrCommonRcmd::MakeMemorySwitchSet(out, v, p2); }

void CPtrF47Rcmd::MakePrintPage(CStringEx& out, LONG t, LONG)
{
    out.clear();
    if (P(f47id::PaperType, 0) == kPlainPaper) return;
    // The length bytes 02 00 count the two characters added by the switch; type 8 adds 43 31.
    out.assign({0x1C, 0x28, 0x4C, 0x02, 0x00});
    switch (t) {
    case 1: out.insert(out.end(), {'A', '1'}); break;
    case 2: out.insert(out.end(), {'B', '1'}); break;
    case 4: out.insert(out.end(), {'C', '2'}); break;
    case 8: out.insert(out.end(), {'C', '1'}); break;
    default: break;
    }
}

}   // namespace posprinter

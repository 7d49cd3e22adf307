/*
 * Builds the byte sequence for a command id, a station and up to five arguments. GetCommand looks
 * the id up in a sorted table whose rows read the printer's properties and append their bytes; an
 * id without a row goes to the common builder. A row whose condition is not met leaves the output
 * empty, and that result is final, with no fallback to the common command. The font command goes
 * through a virtual method instead, so that the OCR-B builder can remember the font it sent last.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRcmd.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace posprinterlegacy {

using namespace plat::opos;

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

namespace {

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
// Low byte first: 800 goes out as 0x20 0x03. Higher bits are dropped, so callers check for 0 to
// 65535 beforehand.
void addWord(CStringEx& o, LONG v) { add(o, {static_cast<BYTE>(v & 0xFF), static_cast<BYTE>((v >> 8) & 0xFF)}); }

enum : LONG { kReceipt = 0, kSlip = 1, kJournal = 2, kDevice = -1 };
constexpr LONG kInkjetPaper = 4;

bool hasSlip(CPtrG9kRcmd& r) { return r.Value(PIDXPtr_CapSlpPresent, kSlip) != 0; }
// Each test counts as 0 or 1, so any two of the three stations are enough.
bool twoStations(CPtrG9kRcmd& r)
{
    return (r.Value(PIDXPtr_CapJrnPresent, kJournal) != 0) + (r.Value(PIDXPtr_CapRecPresent, kReceipt) != 0) +
        hasSlip(r) >=
        2;
}
// Bit 0 on one station is enough to allow the layout commands for the whole printer.
bool layoutIsSetting(CPtrG9kRcmd& r)
{
    for (LONG s : {kJournal, kReceipt, kSlip})
        if (r.Value(stid::Paper, s) & 0x1) return true;
    return false;
}

// GS ( G with one function byte and its parameter.
void slipFunction(CStringEx& o, BYTE fn, BYTE n) { add(o, {0x1D, 0x28, 0x47, 0x02, 0x00, fn, n}); }

// The rotated block's page: its width across the station, its height by lines, then the turn.
void rotatedFrame(CPtrG9kRcmd& r, CStringEx& o, LONG s, LONG rotation, LONG count)
{
    const LONG max = r.Value(stid::PageMax, s);
    // More lines than the page holds are cut to its maximum rather than refused.
    count = std::min(count, max);
    if (max < 1 || count < 1) return;
    BYTE turn = 0;
    // 257 and 258 are the sideways rotations and 259 is upside down; normal print needs no turned
    // page and builds nothing.
    switch (rotation) {
    case 257: turn = 0x33; break;
    case 258: turn = 0x31; break;
    case 259: turn = 0x32; break;
    default: return;
    }
    const LONG dpiX = r.Value(stid::DpiX, s), dpiY = r.Value(stid::DpiY, s);
    if (dpiX <= 0 || dpiY <= 0) return;
    // Multiplied in 64 bits so that two LONG factors cannot overflow before the division. A base
    // pitch of 360, a line width of 400 and 180 dpi give 360 * 400 / 180 = 800. A result that does
    // not fit two bytes drops the whole frame.
    const int64_t w = int64_t(r.Value(stid::BasePitchX, s)) * r.Value(stid::LineWidthMax, s) / dpiX;
    const int64_t h = int64_t(r.Value(stid::BasePitchY, s)) * count / dpiY;
    if (w < 0 || w > 65535 || h < 0 || h > 65535) return;
    // ESC L enters page mode first, because the area of ESC W, with its origin at 0, 0, and the
    // direction of ESC T apply to the page.
    add(o, {0x1B, 0x4C, 0x1B, 0x57, 0x00, 0x00, 0x00, 0x00});
    addWord(o, static_cast<LONG>(w));
    addWord(o, static_cast<LONG>(h));
    add(o, {0x1B, 0x54, turn});
}

// GS ( P 0x30: arguments n (1 to 3), a and b (1 to 65535), c (0 to 65535).
void pageLayout(CStringEx& o, const LONG* p)
{
    // The arguments arrive as n, a, b, c, but n is sent last. The length 0x08 0x00 counts the
    // function byte, three words and n: 1 + 6 + 1 = 8. An argument left at its default of -1 fails
    // the check, so nothing is built.
    const LONG n = p[0], a = p[1], b = p[2], c = p[3];
    if (n < 1 || n > 3 || a < 1 || a > 65535 || b < 1 || b > 65535 || c < 0 || c > 65535) return;
    add(o, {0x1D, 0x28, 0x50, 0x08, 0x00, 0x30});
    addWord(o, a);
    addWord(o, b);
    addWord(o, c);
    add(o, {static_cast<BYTE>(n)});
}

// The paper layout in setting mode: enter, the layout's value, leave.
void paperLayoutWrite(CPtrG9kRcmd& r, CStringEx& o, LONG index)
{
    // The index is a position, not the value sent: 0 to 3 give 5, 6, 4 and 2.
    static constexpr BYTE kValue[] = {5, 6, 4, 2};
    if (!layoutIsSetting(r) || index < 0 || index >= LONG(std::size(kValue))) return;
    // The three commands belong together: "IN" enters the setting mode, the second stores the
    // value and "OUT" leaves the mode, in which the printer would otherwise stay.
    add(o, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
    add(o, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, kValue[index], 0x00});
    add(o, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
}

}   // namespace

// build is a plain function pointer, so a row's lambda cannot capture; what it needs comes through
// the builder and the arguments. The buffer it gets is empty, and the last pointer leads to five
// values.
struct CPtrG9kRcmd::Row {
    LONG id;
    const char* name;
    void (*build)(CPtrG9kRcmd&, CStringEx&, LONG, const LONG*);
};

namespace {

using Row = CPtrG9kRcmd::Row;

// Serves ids 69, 77 and 10004. Argument 1 sends 0x31, any other value 0x30.
void slipEject(CPtrG9kRcmd& r, CStringEx& o, LONG, const LONG* p)
{
    if (hasSlip(r)) slipFunction(o, 0x55, p[0] == 1 ? 0x31 : 0x30);
}

constexpr Row kRows[] = {
    {4, "GS ( B",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG, const LONG*) {
         // The family's StatusRequests values 0x1111 and 0x1131 both carry this bit.
         if (r.Value(pid::StatusRequests, kDevice) & 0x1000)
             add(o, {0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D});
     }},
    {40, "print colour (GS ( N)",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG s, const LONG* p) {
         if (r.Value(PIDXPtr_CapJrn2Color, s) == 0) return;
         if (p[0] == 0)
             add(o, {0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x31});
         else if (p[0] == 1)
             add(o, {0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x32});
     }},
    {42, "rotated block page",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG s, const LONG* p) { rotatedFrame(r, o, s, p[0], p[1]); }},
    {51, "select print station, not on the back side",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG s, const LONG* p) {
         if (r.Value(PIDXPtr_SlpPrintSide, kSlip) == 2) return;
         // The qualified call goes past the table; a virtual call with id 51 would come back to
         // this row without end.
         o = r.CPtrCommonRcmd::GetCommand(51, s, p[0], p[1], p[2], p[3], p[4]);
     }},
    {52, "print station by side (ESC c 1)",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG s, const LONG*) {
         // With a single station there is nothing to select.
         if (!twoStations(r)) return;
         BYTE n = 0;
         if (s == kReceipt)
             n = 0x02;
         else if (s == kSlip)
             n = r.Value(PIDXPtr_SlpPrintSide, kSlip) == 1 ? 0x04 : 0x40;
         else
             n = 0x01;
         add(o, {0x1B, 0x63, 0x31, n});
     }},
    {69, "slip eject", slipEject},
    {71, "slip side (GS ( G 0x30)",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG, const LONG* p) {
         // Side 2 is sent only where the slip can print both sides; a side other than 1 or 2
         // builds nothing.
         if (p[0] == 1)
             slipFunction(o, 0x30, 0x04);
         else if (p[0] == 2 && r.Value(PIDXPtr_CapSlpBothSidesPrint, kSlip) != 0)
             slipFunction(o, 0x30, 0x44);
     }},
    {77, "slip eject", slipEject},
    {79, "slip feed (GS ( G 0x52)",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG, const LONG*) {
         if (hasSlip(r)) slipFunction(o, 0x52, 0x30);
     }},
    {80, "paper layout read (GS ( E 6)",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG, const LONG*) {
         if (layoutIsSetting(r)) add(o, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
     }},
    {82, "paper layout write",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG, const LONG* p) { paperLayoutWrite(r, o, p[0]); }},
    {96, "print quality (ESC U)",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG s, const LONG* p) {
         if (r.Value(stid::Head, s) == kInkjetPaper)
             add(o, {0x1B, 0x55, static_cast<BYTE>(p[0] != 0 ? 1 : 0)});
     }},
    {111, "line start (GS T)",
     [](CPtrG9kRcmd&, CStringEx& o, LONG, const LONG* p) {
         if (p[0] != 0) add(o, {0x1D, 0x54, 0x01});
     }},
    {CPtrG9kRcmd::CmdSlipStatus, "slip path status (GS ( G 0x20)",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG, const LONG*) {
         if (hasSlip(r)) slipFunction(o, 0x20, 0x30);
     }},
    {CPtrG9kRcmd::CmdInsertionMode, "insertion station (GS ( G 0x50)",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG s, const LONG*) {
         // The journal builds nothing here, nor does a printer with a single station.
         if (!twoStations(r) || (s != kReceipt && s != kSlip)) return;
         slipFunction(o, 0x50, s == kReceipt ? 0x03 : 0x04);
     }},
    {CPtrG9kRcmd::CmdReceiptSwitch, "receipt switch (GS ( G 0x51)",
     [](CPtrG9kRcmd& r, CStringEx& o, LONG, const LONG*) {
         if (hasSlip(r)) slipFunction(o, 0x51, 0x30);
     }},
    {CPtrG9kRcmd::CmdSlipEject, "slip eject", slipEject},
    {CPtrG9kRcmd::CmdPageLayout, "page area and width (GS ( P)",
     [](CPtrG9kRcmd&, CStringEx& o, LONG, const LONG* p) { pageLayout(o, p); }},
    {CPtrG9kRcmd::CmdFontSizeRead, "font size types read (GS ( E 4 8)",
     [](CPtrG9kRcmd&, CStringEx& o, LONG, const LONG*) {
         add(o, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
     }},
};
// Equal neighbours pass this check, but the lookup returns the first of them, so a second row with
// the same id would never run.
static_assert(std::is_sorted(std::begin(kRows), std::end(kRows), [](const Row& a, const Row& b) { return a.id < b.id; }),
              "command ids must be in order for the lookup");

// lower_bound stops at the first id not below the one sought, so the match has to be tested: 50
// stops at row 51 and gives null.
const Row* familyRow(LONG id)
{
    const auto it = std::lower_bound(std::begin(kRows), std::end(kRows), id, [](const Row& r, LONG v) { return r.id < v; });
    return it == std::end(kRows) || it->id != id ? nullptr : it;
}

}   // namespace

CPtrG9kRcmd::CPtrG9kRcmd(printerkit::CPtrBaseProperty** propertyHolder) : CPtrCommonRcmd(propertyHolder) {}
CPtrG9kRcmd::~CPtrG9kRcmd() = default;

// The lock is recursive because building a command can call GetCommand again, as the OCR-B font
// command does for the print quality.
CStringEx CPtrG9kRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_lock);
    if (station < 0 || station > 2) return {};
    if (id == CmdFont) return FontCommand(station, p1);
    const Row* row = familyRow(id);
    if (!row) return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    CStringEx out;
    const LONG p[5] = {p1, p2, p3, p4, p5};
    row->build(*this, out, station, p);
    return out;
}

// Qualified for the same reason as in row 51: the virtual GetCommand would lead straight back
// here.
CStringEx CPtrG9kRcmd::FontCommand(LONG station, LONG kind)
{
    return CPtrCommonRcmd::GetCommand(CmdFont, station, kind);
}

// The kinds 2, 0, 0 in turn give OCR-B with quality on, then ESC ! 0 with the station's own
// quality, then ESC ! 0 alone. GetCommand calls this with its lock held, which also guards
// m_lastKind.
CStringEx CPtrG9666Rcmd::FontCommand(LONG station, LONG kind)
{
    CStringEx out;
    if (kind == 2) {
        add(out, {0x1B, 0x4D, 0x61});
        out.Append(GetCommand(96, kReceipt, 1));
    } else if (kind == 0 || kind == 1) {
        add(out, {0x1B, 0x21, static_cast<BYTE>(kind)});
        if (m_lastKind == 2) out.Append(GetCommand(96, station, Value(PIDXPtr_RecLetterQuality, station)));
    } else {
        // An unknown kind leaves m_lastKind as it was, so a quality still to be restored after
        // OCR-B is not forgotten.
        return out;
    }
    m_lastKind = kind;
    return out;
}

}   // namespace posprinterlegacy

// Bar codes, two-dimensional symbols, bit images and graphics. Most builders make only the header:
// the caller appends the symbol data or the image rows, whose length the header already counts.
#include "printerkit/parts/CPtrCommonRcmd.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace printerkit {

using namespace plat::opos;

namespace {

// Builds headers and short commands for bar codes, symbols, bit images and graphics. A builder
// usually reads the station's capability word, returns with an empty output if a bit is missing or
// an argument is out of range, and otherwise writes bytes with 16-bit and 32-bit fields low byte
// first. After a store or define header the caller must append exactly the announced number of
// bytes, or the printer takes what follows as data. Storing and printing are separate commands:
// symbol settings go first, then the store with its data, then the print.
void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
// Low byte first: 300 is written as 2C 01. Only the low 16 bits are kept, so the builders limit
// their values beforehand.
void add16(CStringEx& out, int64_t n)
{
    out.push_back(static_cast<BYTE>(n & 0xFF));
    out.push_back(static_cast<BYTE>((n / 256) & 0xFF));
}
// Four bytes, lowest first: 65546 is written as 0A 00 01 00.
void add32(CStringEx& out, int64_t n)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>((n >> (8 * i)) & 0xFF));
}
// Rounds up to whole bytes: 576 dots need 72 bytes, 577 need 73.
LONG bytesFor(LONG dots) { return dots / 8 + (dots % 8 ? 1 : 0); }
// A key number becomes two printable characters in base 94, counted from 0x20. Key 100 is 1 times
// 94 plus 6, so keyHigh gives 0x21 and keyLow 0x26.
BYTE keyHigh(LONG key) { return static_cast<BYTE>(key / 94 + 0x20); }
BYTE keyLow(LONG key) { return static_cast<BYTE>(key % 94 + 0x20); }
// The conversion makes negative keys huge, so they fail as well. The highest key, 8836, is 94
// times 94 and gives 7E 20, still printable.
bool validKey(LONG key) { return static_cast<uint32_t>(key) <= 8836; }

// A two-dimensional symbology: the bar-code bit it needs, its type byte and the data lengths of
// its store command (max 0: any length).
struct Symbol {
    LONG symbology;
    LONG bit;
    BYTE cn;
    LONG minLength, maxLength;
};

// Rows may share a type byte yet need different bits: 205, 504 and 505 all send 0x31, but 205
// needs bit 0x2000 and the other two need 0x40.
constexpr Symbol kSymbols[] = {
    {201, 0x10, 0x30, 1, 65532},  {202, 0x20, 0x32, 1, 138}, {501, 0x20, 0x32, 1, 138},
    {502, 0x20, 0x32, 1, 138},    {503, 0x20, 0x32, 1, 138}, {203, 0x1000, 0x36, 0, 0},
    {205, 0x2000, 0x31, 1, 7089}, {206, 0x800, 0x35, 0, 0},  {504, 0x40, 0x31, 1, 7089},
    {505, 0x40, 0x31, 1, 7089},
};

// Returns null for a symbology outside the table; the callers test for that before they read the
// row.
const Symbol* symbolOf(LONG symbology)
{
    const auto it = std::find_if(std::begin(kSymbols), std::end(kSymbols),
                                 [&](const Symbol& s) { return s.symbology == symbology; });
    return it == std::end(kSymbols) ? nullptr : it;
}

// Counted form m and its length rule, terminated form m (-1: none).
struct Linear {
    LONG symbology;
    BYTE counted;
    LONG minLength, maxLength;
    // Wider than a byte on purpose of range: 0 is a real form, as for symbology 101, so "none"
    // needs the separate value -1.
    LONG terminated;
};

// The form bytes follow no common rule, so both are listed. 110 and 123 have identical rows and
// build the same command.
constexpr Linear kLinear[] = {
    {101, 0x41, 11, 12, 0x00}, {102, 0x42, 11, 12, 0x01}, {103, 0x44, 7, 8, 0x03},
    {104, 0x43, 12, 13, 0x02}, {106, 0x46, 2, 254, 0x05}, {107, 0x47, 1, 255, 0x06},
    {108, 0x45, 1, 255, 0x04}, {109, 0x48, 1, 255, -1},   {110, 0x49, 2, 255, -1},
    {123, 0x49, 2, 255, -1},   {120, 0x4A, 2, 255, -1},   {131, 0x4B, 13, 13, -1},
    {132, 0x4E, 2, 255, -1},   {506, 0x4C, 13, 13, -1},   {507, 0x4D, 13, 13, -1},
};

}   // namespace

// ---- one-dimensional bar codes

void CPtrCommonRcmd::MakeBarcodeType(CStringEx& out, LONG s, LONG symbology, LONG length, LONG)
{
    out.clear();
    const LONG f = P(stid::Barcode, s);
    const auto it = std::find_if(std::begin(kLinear), std::end(kLinear),
                                 [&](const Linear& l) { return l.symbology == symbology; });
    if (it == std::end(kLinear)) return;
    // A station with bit 0x2 gets the counted form, which carries the length. For example,
    // symbology 103 with 7 characters gives 1D 6B 44 07.
    if (f & 0x2) {
        bool ok = length >= it->minLength && length <= it->maxLength;
        // Symbology 106 also needs an even number of characters: 8 passes, 7 is refused.
        if (symbology == 106) ok = ok && length % 2 == 0;
        // With bit 0x200, symbology 102 takes 6 to 8 characters besides the 11 and 12 of its row;
        // 9 and 10 remain refused.
        if (symbology == 102 && (f & 0x200)) ok = ok || (length >= 6 && length <= 8);
        if (ok) set(out, {0x1D, 0x6B, it->counted, static_cast<BYTE>(length)});
        // Returns even if the length was refused, so such a station never falls back to the
        // terminated form.
        return;
    }
    // The terminated form carries no length, so none is checked; the caller ends the data with a
    // zero byte.
    if (!(f & 0x1) || it->terminated < 0) return;
    // In the terminated form, symbology 103 is allowed only where bit 0x1 is the sole bit set.
    if (symbology == 103 && f != 1) return;
    set(out, {0x1D, 0x6B, static_cast<BYTE>(it->terminated)});
}

void CPtrCommonRcmd::MakeBarcodeHeight(CStringEx& out, LONG s, LONG p1, LONG)
{
    out.clear();
    if (P(stid::Barcode, s) != 0 && p1 >= 1 && p1 <= 255) set(out, {0x1D, 0x68, static_cast<BYTE>(p1)});
}

void CPtrCommonRcmd::MakeBarcodeWidth(CStringEx& out, LONG s, LONG p1, LONG)
{
    out.clear();
    if (P(stid::Barcode, s) != 0) set(out, {0x1D, 0x77, static_cast<BYTE>(p1 & 0xFF)});
}

void CPtrCommonRcmd::MakeHriPosition(CStringEx& out, LONG s, LONG p1, LONG)
{
    out.clear();
    // The constants run downwards, so the bounds look reversed: -11 gives 0 and -13 gives 2.
    if (P(stid::Barcode, s) != 0 && p1 <= -11 && p1 >= -13)
        set(out, {0x1D, 0x48, static_cast<BYTE>(-11 - p1)});
}

// ---- two-dimensional symbols

void CPtrCommonRcmd::MakeSymbolStore(CStringEx& out, LONG s, LONG symbology, LONG length, LONG)
{
    out.clear();
    const Symbol* sym = symbolOf(symbology);
    if (!sym || !(P(stid::Barcode, s) & sym->bit)) return;
    // A row with a maximum of 0 skips this check and is held only to the general limit on the next
    // line.
    if (sym->maxLength != 0 && (length < sym->minLength || length > sym->maxLength)) return;
    // 65532 plus the three counted parameter bytes is 65535, the most the two length bytes can
    // hold.
    if (length < 0 || length > 65532) return;
    set(out, {0x1D, 0x28, 0x6B});
    // The length covers the three parameter bytes as well as the data: 100 data bytes are
    // announced as 67 00.
    add16(out, length + 3);
    add(out, {sym->cn, 0x50, 0x30});
}

void CPtrCommonRcmd::MakeSymbolPrint(CStringEx& out, LONG s, LONG symbology, LONG)
{
    out.clear();
    const Symbol* sym = symbolOf(symbology);
    if (!sym) return;
    // Printing 203 and 206 does not depend on the capability bit, though storing them does. The
    // others need it for both.
    const bool free = symbology == 203 || symbology == 206;
    if (free || (P(stid::Barcode, s) & sym->bit))
        set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, sym->cn, 0x51, 0x30});
}

void CPtrCommonRcmd::MakeSymbolSizeRequest(CStringEx& out, LONG s, LONG symbology, LONG)
{
    out.clear();
    const Symbol* sym = symbolOf(symbology);
    if (sym && (P(stid::Barcode, s) & sym->bit))
        set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, sym->cn, 0x52, 0x30});
}

void CPtrCommonRcmd::MakeSymbolErrorCorrection(CStringEx& out, LONG s, LONG symbology, LONG p2, LONG p3, LONG)
{
    out.clear();
    const LONG f = P(stid::Barcode, s);
    if (symbology == 201 && (f & 0x10)) {
        // p2 selects the scale for p3: with 0x30 the level is 0x30 to 0x38, with 0x31 it is 1 to
        // 40. Both bytes are sent, hence the length of 4 here against 3 in the branches below.
        const bool ok = (p2 == 0x30 && p3 >= 0x30 && p3 <= 0x38) || (p2 == 0x31 && p3 >= 1 && p3 <= 40);
        if (ok)
            set(out,
                {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x30, 0x45, static_cast<BYTE>(p2), static_cast<BYTE>(p3)});
    } else if ((symbology == 205 && (f & 0x2000)) || ((symbology == 504 || symbology == 505) && (f & 0x40))) {
        if (p3 >= 0x30 && p3 <= 0x33)
            set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, static_cast<BYTE>(p3)});
    } else if (symbology == 206 && (f & 0x800)) {
        if (p3 >= 5 && p3 <= 95) set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x35, 0x45, static_cast<BYTE>(p3)});
    }
}

void CPtrCommonRcmd::MakeSymbolModuleSize(CStringEx& out, LONG s, LONG symbology, LONG size, LONG p3)
{
    out.clear();
    // The starting values serve each symbology the switch does not name: such a code is treated as
    // the composite type, which needs bit 0x100.
    LONG bit = 0x100;
    BYTE cn = 0x34;
    switch (symbology) {
    case PTR_BCS_PDF417:
        bit = 0x10;
        cn = 0x30;
        break;
    case PTR_BCS_UQRCODE:
        bit = 0x2000;
        cn = 0x31;
        break;
    case PTR_BCS_QRCODE_MODEL1:
    case PTR_BCS_QRCODE_MODEL2:
        bit = 0x40;
        cn = 0x31;
        break;
    case PTR_BCS_AZTEC:
        bit = 0x800;
        cn = 0x35;
        break;
    case PTR_BCS_DATAMATRIX:
        bit = 0x1000;
        cn = 0x36;
        break;
    case PTR_BCS_GS1DATABAR_ST:
    case PTR_BCS_GS1DATABAR_SO:
    case PTR_BCS_GS1DATABAR_E_ST:
        bit = 0x80;
        cn = 0x33;
        break;
    default: break;
    }
    if (!(P(stid::Barcode, s) & bit) || size < 1 || size > 255) return;
    set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, cn, 0x43, static_cast<BYTE>(size)});
    // Symbology 510 gets a second command in the same output. Its value is raised to at least 106,
    // so a p3 left at -1 sends 6A 00.
    if (symbology == 510) {
        add(out, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x33, 0x47});
        add16(out, std::max<LONG>(p3, 106));
    }
}

namespace {

// The common part of the four builders below: they differ in the function byte and in the range of
// p2, which each checks itself and passes in as ok.
void pdf417(CStringEx& out, LONG f, LONG symbology, BYTE fn, bool ok, LONG p2)
{
    out.clear();
    if (symbology == 201 && (f & 0x10) && ok)
        set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x30, fn, static_cast<BYTE>(p2)});
}

}   // namespace

void CPtrCommonRcmd::MakePdf417ModuleHeight(CStringEx& out, LONG s, LONG p1, LONG p2, LONG)
{
    pdf417(out, P(stid::Barcode, s), p1, 0x44, p2 >= 1 && p2 <= 255, p2);
}

void CPtrCommonRcmd::MakePdf417Columns(CStringEx& out, LONG s, LONG p1, LONG p2, LONG)
{
    // PDF417 allows at most 30 data columns; 0 leaves the choice to the printer.
    pdf417(out, P(stid::Barcode, s), p1, 0x41, p2 >= 0 && p2 <= 30, p2);
}

void CPtrCommonRcmd::MakePdf417Rows(CStringEx& out, LONG s, LONG p1, LONG p2, LONG)
{
    // A PDF417 symbol has at least three rows, so 1 and 2 are refused, while 0 leaves the number
    // to the printer.
    pdf417(out, P(stid::Barcode, s), p1, 0x42, p2 == 0 || (p2 >= 3 && p2 <= 30), p2);
}

void CPtrCommonRcmd::MakePdf417Options(CStringEx& out, LONG s, LONG p1, LONG p2, LONG)
{
    pdf417(out, P(stid::Barcode, s), p1, 0x46, p2 == 0 || p2 == 1, p2);
}

void CPtrCommonRcmd::MakeSymbolModel(CStringEx& out, LONG s, LONG symbology, LONG p2, LONG)
{
    out.clear();
    const LONG f = P(stid::Barcode, s);
    const bool maxi = symbology == 202 || (symbology >= 501 && symbology <= 503);
    // The model is passed as its character code, not as a small number: 0x32 to 0x36 here, 0x33
    // alone for 205, and 0x31 or 0x32 for 504 and 505. A plain 2 builds nothing.
    if (maxi && (f & 0x20) && p2 >= 0x32 && p2 <= 0x36)
        set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x32, 0x41, static_cast<BYTE>(p2)});
    else if (symbology == 205 && (f & 0x2000) && p2 == 0x33)
        set(out, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x33, 0x00});
    else if ((symbology == 504 || symbology == 505) && (f & 0x40) && (p2 == 0x31 || p2 == 0x32))
        set(out, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, static_cast<BYTE>(p2), 0x00});
}

void CPtrCommonRcmd::MakeSymbolTypeH(CStringEx& out, LONG s, LONG symbology, LONG p2, LONG)
{
    out.clear();
    // 508 to 510 use type byte 0x33 and bit 0x80; any other symbology is treated as composite,
    // with 0x34 and bit 0x100.
    const bool stacked = symbology >= 508 && symbology <= 510;
    if (!(P(stid::Barcode, s) & (stacked ? 0x80 : 0x100))) return;
    // p2 0, 1 and 2 become 0x31, 0x32 and 0x33. Other values, -1 included, become 0x30.
    const BYTE n = p2 >= 0 && p2 <= 2 ? static_cast<BYTE>(0x31 + p2) : 0x30;
    set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, static_cast<BYTE>(stacked ? 0x33 : 0x34), 0x48, n});
}

void CPtrCommonRcmd::MakeDataBarStore(CStringEx& out, LONG s, LONG symbology, LONG length, LONG)
{
    out.clear();
    if (!(P(stid::Barcode, s) & 0x80) || length < 0 || length > 65531) return;
    // Only 509 and 510 are told apart; any other symbology is stored as type 0x48 and not refused,
    // so the caller has to pass a fitting one.
    const BYTE type = symbology == 509 ? 0x49 : symbology == 510 ? 0x4C : 0x48;
    set(out, {0x1D, 0x28, 0x6B});
    // Four parameter bytes are counted here, one more than in MakeSymbolStore, hence the data
    // limit of 65531.
    add16(out, length + 4);
    add(out, {0x33, 0x50, 0x30, type});
}

void CPtrCommonRcmd::MakeDataBarPrint(CStringEx& out, LONG s, LONG)
{
    out.clear();
    if (P(stid::Barcode, s) & 0x80) set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x33, 0x51, 0x30});
}

void CPtrCommonRcmd::MakeCompositeStore(CStringEx& out, LONG s, LONG symbology, LONG length, LONG)
{
    out.clear();
    if (!(P(stid::Barcode, s) & 0x100) || length < 0 || length > 65530) return;
    BYTE b = 0;
    switch (symbology) {
    case PTR_BCS_UPCA: b = 0x43; break;
    // The length decides between two types: 6 characters give 0x44 and 11 give 0x45. Other lengths
    // leave b at 0, which is refused below like an unknown symbology.
    case PTR_BCS_UPCE: b = length == 6 ? 0x44 : length == 11 ? 0x45 : 0; break;
    case PTR_BCS_EAN8: b = 0x41; break;
    case PTR_BCS_EAN13: b = 0x42; break;
    case PTR_BCS_EAN128: b = 0x4D; break;
    case PTR_BCS_GS1DATABAR: b = 0x46; break;
    case PTR_BCS_GS1DATABAR_E: b = 0x4B; break;
    case PTR_BCS_PDF417: b = 0x41; break;
    case PTR_BCS_GS1DATABAR_T: b = 0x47; break;
    case PTR_BCS_GS1DATABAR_L: b = 0x4A; break;
    case PTR_BCS_GS1DATABAR_ST: b = 0x48; break;
    case PTR_BCS_GS1DATABAR_SO: b = 0x49; break;
    case PTR_BCS_GS1DATABAR_E_ST: b = 0x4C; break;
    default: break;
    }
    if (b == 0) return;
    set(out, {0x1D, 0x28, 0x6B});
    add16(out, length + 5);
    // PDF417 and EAN-8 share the type 0x41; the byte before it, 0x31 for symbology 201 and 0x30
    // for the rest, tells them apart.
    add(out, {0x34, 0x50, 0x30, static_cast<BYTE>(symbology == 201 ? 0x31 : 0x30), b});
}

void CPtrCommonRcmd::MakeCompositePrint(CStringEx& out, LONG s, LONG)
{
    out.clear();
    if (P(stid::Barcode, s) & 0x100) set(out, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x34, 0x51, 0x30});
}

void CPtrCommonRcmd::MakeAztecOption(CStringEx& out, LONG p1, LONG p2)
{
    // Nothing is refused here: an unknown p1 or a p2 outside 0 to 32 is sent as 0, and the caller
    // gets a complete command either way.
    const BYTE a = p1 == 0 ? 0x30 : p1 == 1 ? 0x31 : 0x00;
    const BYTE b = static_cast<uint32_t>(p2) <= 32 ? static_cast<BYTE>(p2) : 0x00;
    set(out, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x35, 0x42, a, b});
}

void CPtrCommonRcmd::MakeDataMatrixType(CStringEx& out, LONG p1, LONG p2, LONG p3)
{
    // The side lengths allowed for a square symbol, where p2 and p3 must be equal. 0 is in the
    // list, so 0 by 0 passes too.
    static constexpr LONG kSquare[] = {0,  10, 12, 14, 16, 18, 20, 22, 24,  26,  32,  36, 40,
                                       44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};
    BYTE m = 0, d1 = 0, d2 = 0;
    const bool square =
        p1 == 0 && p2 == p3 && std::find(std::begin(kSquare), std::end(kSquare), p3) != std::end(kSquare);
    const bool rectangle = p1 == 1 &&
        ((p2 == 8 && (p3 == 0 || p3 == 18 || p3 == 32)) || (p2 == 12 && (p3 == 0 || p3 == 26 || p3 == 36)) ||
         (p2 == 16 && (p3 == 0 || p3 == 36 || p3 == 48)));
    // Sizes that match neither shape keep all three values at 0 and the command is still built: p1
    // 0 with 10 by 12 sends 00 00 00, while p1 1 with 8 by 32 sends 01 08 20.
    if (square || rectangle) {
        m = square ? 0 : 1;
        d1 = static_cast<BYTE>(p2);
        d2 = static_cast<BYTE>(p3);
    }
    set(out, {0x1D, 0x28, 0x6B, 0x05, 0x00, 0x36, 0x42, m, d1, d2});
}

// ---- bit images

void CPtrCommonRcmd::MakeBitImage(CStringEx& out, LONG s, LONG p1, LONG width, LONG)
{
    out.clear();
    if (!(P(stid::Bitmap, s) & 0x1) || width < 1 || width > 65535) return;
    const LONG v = P(stid::DpiY, s);
    // The finer modes exist only for 180 and 360 dpi; at other resolutions a non-zero p1 has no
    // effect and mode 0 is sent.
    const BYTE m = p1 != 0 && v == 180 ? 0x21 : p1 != 0 && v == 360 ? 0x51 : 0x00;
    set(out, {0x1B, 0x2A, m});
    add16(out, width);
}

void CPtrCommonRcmd::MakeDefineDownloadedBitImage(CStringEx& out, LONG s, LONG width, LONG height, LONG)
{
    out.clear();
    if (!(P(stid::Bitmap, s) & 0x8) || width <= 0 || height <= 0) return;
    // The command and the station's limits count in bytes, not dots: 200 by 50 dots become 25 by
    // 7.
    const LONG x = bytesFor(width), y = bytesFor(height);
    // The product is formed in 64 bits so that it cannot overflow. The limit of 255 applies
    // whatever the properties say, because each size is sent as one byte.
    if (x > P(stid::BmpDownloadX, s) || y > P(stid::BmpDownloadY, s) ||
        int64_t{x} * y > P(stid::BmpDownloadXY, s) || x > 255 || y > 255)
        return;
    set(out, {0x1D, 0x2A, static_cast<BYTE>(x), static_cast<BYTE>(y)});
}

void CPtrCommonRcmd::MakePrintDownloadedBitImage(CStringEx& out, LONG s, LONG p1, LONG)
{
    out.clear();
    if (!(P(stid::Bitmap, s) & 0x8)) return;
    const LONG q = P(stid::Head, s);
    BYTE m = 3;
    // Head values 1 and 2 settle the mode before p1 or the fine bitmap property is looked at; mode
    // 3 is what remains if none of them applies.
    if (q == 1 || q == 2)
        m = 1;
    else if (P(pid::FineBitmap, -1) == 1 || p1 != 0)
        m = 0;
    set(out, {0x1D, 0x2F, m});
}

void CPtrCommonRcmd::MakeRasterBitImage(CStringEx& out, LONG s, LONG p1, LONG width, LONG height, LONG)
{
    out.clear();
    if (width <= 0 || height <= 0 || !(P(stid::Bitmap, s) & 0x2) || width > P(stid::BmpRasterX, s) ||
        height > P(stid::BmpRasterY, s))
        return;
    set(out, {0x1D, 0x76, 0x30, static_cast<BYTE>(p1 != 0 ? 0 : 3)});
    // Width goes out in bytes and height in dots: a width of 577 is sent as 49 00, and each row
    // then takes 73 bytes.
    add16(out, bytesFor(width));
    add16(out, height);
}

void CPtrCommonRcmd::MakeVariableBitImage(CStringEx& out, LONG s, LONG p1, LONG width, LONG height, LONG)
{
    out.clear();
    if (width <= 0 || height <= 0 || !(P(stid::Bitmap, s) & 0x4) || width > P(stid::BmpVariableX, s) ||
        height > P(stid::BmpVariableY, s))
        return;
    const LONG q = P(stid::Head, s);
    set(out, {0x1D, 0x51, 0x30, static_cast<BYTE>(p1 != 0 || q == 1 || q == 2 ? 0 : 3)});
    add16(out, width);
    add16(out, height);
}

void CPtrCommonRcmd::MakePrintNvBitImage(CStringEx& out, LONG s, LONG number, LONG p2, LONG)
{
    out.clear();
    if (!(P(stid::Bitmap, s) & 0x200) || number < 1 || number > 255) return;
    // If both resolutions agree in both directions there is nothing to scale, so mode 0 is used
    // even with p2 at 0.
    const bool unscaled = P(stid::BmpQualityDpiX, s) == P(stid::BmpSpeedDpiX, s) &&
        P(stid::BmpQualityDpiY, s) == P(stid::BmpSpeedDpiY, s);
    BYTE m = 3;
    // The head is tested first, so with a head value of 1 neither the resolutions nor p2 matter.
    if (P(stid::Head, s) == 1)
        m = 1;
    else if (unscaled || p2 != 0)
        m = 0;
    set(out, {0x1C, 0x70, static_cast<BYTE>(number), m});
}

// ---- graphics

namespace {

// GS 8 L with its four-byte length: size bytes of data follow the ten parameter bytes.
void graphicsHeader(CStringEx& out, int64_t size)
{
    set(out, {0x1D, 0x38, 0x4C});
    // The ten parameter bytes are part of the length. A 576 by 100 raster has 7200 data bytes, so
    // 7210 is written as 2A 1C 00 00. A builder that adds more or fewer than ten bytes after this
    // header breaks the count.
    add32(out, size + 10);
}

}   // namespace

void CPtrCommonRcmd::MakeStoreGraphics(CStringEx& out, LONG s, LONG colour, LONG width, LONG height, LONG)
{
    out.clear();
    const LONG g = P(stid::Bitmap, s);
    if ((colour != 1 && colour != 2) || width < 1 || width > 65524 || height < 1 || height > 65524 ||
        !(g & 0x20))
        return;
    BYTE fn = 0;
    int64_t size = 0;
    // A station with both bits gets the raster form; the column form is used only without bit 0x2.
    if (g & 0x2) {
        fn = 0x70;
        size = int64_t{bytesFor(width)} * height;
    } else if (g & 0x4) {
        fn = 0x71;
        // The column form pads the height to whole bytes, the raster form the width, so the caller
        // must lay out its data to match the station's bits.
        size = int64_t{bytesFor(height)} * width;
    } else {
        return;
    }
    // One of the two properties is enough for scale 1; otherwise each dot is doubled in both
    // directions.
    const BYTE scale = P(pid::FineBitmap, -1) == 1 || P(stid::LetterQuality, s) != 0 ? 1 : 2;
    graphicsHeader(out, size);
    add(out, {0x30, fn, 0x30, scale, scale, static_cast<BYTE>(0x30 + colour)});
    add16(out, width);
    add16(out, height);
}

void CPtrCommonRcmd::MakePrintBufferedGraphics(CStringEx& out, LONG s, LONG)
{
    out.clear();
    // Prints what an earlier MakeStoreGraphics command and its data left in the buffer, so it has
    // to be sent after them.
    if (P(stid::Bitmap, s) & 0x20) set(out, {0x1D, 0x38, 0x4C, 0x02, 0x00, 0x00, 0x00, 0x30, 0x02});
}

namespace {

// The download and NV definitions share their form: raster or column, and the size of the data.
bool definitionForm(LONG g, LONG colours, LONG width, LONG height, BYTE rasterFn, BYTE columnFn, BYTE* fn,
                    int64_t* size)
{
    if (colours < 1 || colours > 3 || width < 1 || width > 65523 || height < 1 || height > 65523)
        return false;
    // Each colour's data carries one extra byte, and the size covers all the colours: 576 by 100
    // dots in two colours give (7200 + 1) times 2, that is 14402.
    if (g & 0x2) {
        *fn = rasterFn;
        *size = (int64_t{bytesFor(width)} * height + 1) * colours;
    } else if (g & 0x4) {
        *fn = columnFn;
        *size = (int64_t{bytesFor(height)} * width + 1) * colours;
    } else {
        // The function byte and the size are not set on this path, so a caller may use them only
        // after a true result.
        return false;
    }
    return true;
}

}   // namespace

void CPtrCommonRcmd::MakeDefineDownloadGraphics(CStringEx& out, LONG s, LONG key, LONG colours, LONG width,
                                                LONG height, LONG)
{
    out.clear();
    const LONG g = P(stid::Bitmap, s);
    BYTE fn = 0;
    int64_t size = 0;
    // Both bits of 0x28 are required, hence the comparison with the whole mask. definitionForm
    // comes last because it fills fn and size.
    if ((key != 1 && key != 2) || (g & 0x28) != 0x28 ||
        !definitionForm(g, colours, width, height, 0x53, 0x54, &fn, &size))
        return;
    graphicsHeader(out, size);
    add(out, {0x30, fn, 0x30, 0x30, static_cast<BYTE>(0x30 + key), static_cast<BYTE>(colours)});
    add16(out, width);
    add16(out, height);
}

void CPtrCommonRcmd::MakePrintDownloadGraphics(CStringEx& out, LONG s, LONG key, LONG)
{
    out.clear();
    // The same key and capability test as for the definition, so a key that could not be defined
    // is not printed either.
    if ((key != 1 && key != 2) || (P(stid::Bitmap, s) & 0x28) != 0x28) return;
    const BYTE scale = P(pid::FineBitmap, -1) == 1 || P(stid::LetterQuality, s) != 0 ? 1 : 2;
    set(out,
        {0x1D, 0x38, 0x4C, 0x06, 0x00, 0x00, 0x00, 0x30, 0x55, 0x30, static_cast<BYTE>(0x30 + key), scale,
         scale});
}

void CPtrCommonRcmd::MakeDeleteDownloadGraphics(CStringEx& out, LONG s, LONG key, LONG)
{
    out.clear();
    if ((key != -1 && key != 1 && key != 2) || (P(stid::Bitmap, s) & 0x108) != 0x108) return;
    // -1 selects the command that deletes all the keys and names none; the other form names one
    // key, 1 or 2, as 0x31 or 0x32.
    if (key == -1)
        set(out, {0x1D, 0x38, 0x4C, 0x05, 0x00, 0x00, 0x00, 0x30, 0x51, 0x43, 0x4C, 0x52});
    else
        set(out, {0x1D, 0x38, 0x4C, 0x04, 0x00, 0x00, 0x00, 0x30, 0x52, 0x30, static_cast<BYTE>(0x30 + key)});
}

void CPtrCommonRcmd::MakeGraphicsDensity(CStringEx& out, LONG s, LONG p1, LONG)
{
    out.clear();
    if (!(P(stid::Bitmap, s) & 0x100) || (p1 != 0 && p1 != 1)) return;
    // p1 0 gives 0x32 and 1 gives 0x33; the same value is sent twice.
    const BYTE d = static_cast<BYTE>(0x32 + p1);
    set(out, {0x1D, 0x38, 0x4C, 0x04, 0x00, 0x00, 0x00, 0x30, 0x01, d, d});
}

void CPtrCommonRcmd::MakePrintNvGraphics(CStringEx& out, LONG s, LONG key, LONG p2, LONG)
{
    out.clear();
    const BYTE kc1 = static_cast<BYTE>((key >> 16) & 0xFF), kc2 = static_cast<BYTE>(key & 0xFF);
    // Both codes must lie within 0x20 to 0x7E. A plain key number such as 100 leaves the upper
    // code at 0 and is refused.
    if (kc1 < 0x20 || kc1 > 0x7E || kc2 < 0x20 || kc2 > 0x7E || !(P(stid::Bitmap, s) & 0x400)) return;
    const bool unscaled = P(stid::BmpQualityDpiX, s) == P(stid::BmpSpeedDpiX, s) &&
        P(stid::BmpQualityDpiY, s) == P(stid::BmpSpeedDpiY, s);
    BYTE x = 2, y = 2;
    // A head value of 1 keeps x doubled and sets y alone to 1, whatever the resolutions and p2
    // say.
    if (P(stid::Head, s) == 1)
        y = 1;
    else if (unscaled || p2 != 0)
        x = y = 1;
    set(out, {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, kc1, kc2, x, y});
}

void CPtrCommonRcmd::MakeDefineNvGraphics(CStringEx& out, LONG s, LONG key, LONG colours, LONG width,
                                          LONG height, LONG)
{
    out.clear();
    const LONG g = P(stid::Bitmap, s);
    BYTE fn = 0;
    int64_t size = 0;
    // Besides a valid key, both bits of 0x30 are needed, where the download definition needs 0x28.
    if (!validKey(key) || (g & 0x30) != 0x30 ||
        !definitionForm(g, colours, width, height, 0x43, 0x44, &fn, &size))
        return;
    graphicsHeader(out, size);
    // These six bytes and the two sizes below make up the ten that graphicsHeader counted.
    add(out, {0x30, fn, 0x30, keyHigh(key), keyLow(key), static_cast<BYTE>(colours)});
    add16(out, width);
    add16(out, height);
}

void CPtrCommonRcmd::MakeDeleteNvGraphics(CStringEx& out, LONG s, LONG key, LONG)
{
    out.clear();
    // -1 is let through separately because validKey refuses negative numbers; it then deletes all
    // the keys.
    if ((key != -1 && !validKey(key)) || (P(stid::Bitmap, s) & 0x30) != 0x30) return;
    if (key == -1)
        set(out, {0x1D, 0x38, 0x4C, 0x05, 0x00, 0x00, 0x00, 0x30, 0x41, 0x43, 0x4C, 0x52});
    else
        set(out, {0x1D, 0x38, 0x4C, 0x04, 0x00, 0x00, 0x00, 0x30, 0x42, keyHigh(key), keyLow(key)});
}

void CPtrCommonRcmd::MakePrintNvGraphicsKey(CStringEx& out, LONG s, LONG key, LONG)
{
    out.clear();
    if (!validKey(key) || (P(stid::Bitmap, s) & 0x30) != 0x30) return;
    BYTE x = 1, y = 1;
    // A head value of 1 doubles x alone. Otherwise both are doubled, but only without letter
    // quality and with the fine bitmap property not 1.
    if (P(stid::Head, s) == 1)
        x = 2;
    else if (P(stid::LetterQuality, s) == 0 && P(pid::FineBitmap, -1) != 1)
        x = y = 2;
    set(out, {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, keyHigh(key), keyLow(key), x, y});
}

void CPtrCommonRcmd::MakeNvGraphicsFreeRequest(CStringEx& out, LONG s, LONG)
{
    out.clear();
    // Two conditions hold together: the printer as a whole must have NV graphics, and this station
    // must have bit 0x10.
    if (P(pid::NvGraphics, -1) != 0 && (P(stid::Bitmap, s) & 0x10))
        set(out, {0x1D, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x33});
}

void CPtrCommonRcmd::MakeDownloadGraphicsFreeRequest(CStringEx& out, LONG s, LONG)
{
    out.clear();
    if (P(stid::Bitmap, s) & 0x28) set(out, {0x1D, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x34});
}

void CPtrCommonRcmd::MakeNvGraphicsKeyListRequest(CStringEx& out, LONG s, LONG)
{
    out.clear();
    // Under the same conditions as the free space request above, so a printer that answers one is
    // also asked for the other.
    if (P(pid::NvGraphics, -1) != 0 && (P(stid::Bitmap, s) & 0x10))
        set(out, {0x1D, 0x28, 0x4C, 0x04, 0x00, 0x30, 0x40, 0x4B, 0x43});
}

}   // namespace printerkit

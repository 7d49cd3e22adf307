/*
 * Writes fixed command bytes into the caller's buffer; nothing is sent from here. A builder
 * replaces the buffer's content with its first command and appends any further ones, so commands
 * from two builders need two buffers. Where a command carries a length, it is two bytes, low byte
 * first, and counts what follows them.
 */
#include "printerkit/mobile/MobileCommands.h"

#include "printerkit/compact/CompactCommands.h"

#include <initializer_list>

namespace printerkit::mobile {

namespace {

// Appends, and so must come after the assign that starts the buffer afresh.
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
BYTE lo(LONG v) { return static_cast<BYTE>(v & 0xFF); }
BYTE hi(LONG v) { return static_cast<BYTE>((v >> 8) & 0xFF); }

// FS ( C 0x3C's font kind of a priority argument; `otherwise` for an argument outside 0..3.
BYTE priorityKind(LONG v, BYTE otherwise)
{
    switch (v) {
    case 0: return 11;
    case 1: return 41;
    case 2: return 20;
    case 3: return 30;
    default: return otherwise;
    }
}

}   // namespace

void FontSelect(CStringEx& out, BYTE c, bool withMultiByte, BYTE k)
{
    out.assign({0x1B, 0x4D, c});
    if (withMultiByte) add(out, {0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, k});
}

void TwoFontSelect(CStringEx& out, LONG font, bool codeFonts, LONG characterSet)
{
    compact::MultiFontSelect(out, font, 2,
                             codeFonts ? compact::FontCodes::Coded : compact::FontCodes::Numbered,
                             characterSet == 932 || characterSet == 949 ? compact::DoubleByteSet::Yes
                                                                        : compact::DoubleByteSet::No);
}

void FontPriority(CStringEx& out, LONG first, LONG second)
{
    out.assign({0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, priorityKind(first, 0)});
    // 4 is caught here because priorityKind has no case for it and would give the fallback 11, the
    // same kind that 0 stands for.
    add(out, {0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x01, second == 4 ? BYTE{0} : priorityKind(second, 11)});
}

void CharacterEncoding(CStringEx& out, LONG mode)
{
    out.assign({0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, static_cast<BYTE>(mode == 1 ? 2 : 1)});
}

void MemorySwitch8Request(CStringEx& out) { out.assign({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}); }

void MemorySwitch8PowerOnSet(CStringEx& out)
{
    out.assign({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
    // The length 0x0A is the function byte, the switch number and eight digits. The digits run
    // from bit 8 down to bit 1, so the leading ones are the bits left as they are. The change has
    // to stand between the commands that open and close the setting mode.
    add(out, {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, '2', '2', '2', '2', '2', '2', '2', '1'});
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
}

void GsParenH(CStringEx& out, LONG a)
{
    out.assign({0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, static_cast<BYTE>(a == 1 || a == 2 ? 2 : 0)});
}

bool MarkFeed(CStringEx& out, LONG type, bool toPeeler)
{
    BYTE fn = 0, m = 0;
    switch (type) {
    // Only type 1 looks at toPeeler.
    case 1: fn = 'A', m = toPeeler ? '0' : '1'; break;
    case 2: fn = 'B', m = '1'; break;
    case 4: fn = 'C', m = '2'; break;
    case 8: fn = 'C', m = '1'; break;
    default: return false;
    }
    out.assign({0x1C, 0x28, 0x4C, 0x02, 0x00, fn, m});
    return true;
}

void MarkPositionRequest(CStringEx& out) { out.assign({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x30}); }

void GsParenP(CStringEx& out, LONG a, LONG x, LONG y, LONG c)
{
    // An argument out of range leaves the buffer as it was, not emptied, so a caller must not take
    // old content for a new command.
    if (a < 1 || a > 3 || x < 1 || x > 432 || y < 1 || y > 1200 || c < 0 || c > 65535) return;
    // The values go low byte first: x 432 becomes 0xB0 0x01 and y 1200 becomes 0xB0 0x04.
    out.assign({0x1D, 0x28, 0x50, 0x08, 0x00, 0x30, lo(x), hi(x), lo(y), hi(y), lo(c), hi(c), lo(a)});
}

}   // namespace printerkit::mobile

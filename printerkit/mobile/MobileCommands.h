// The command bytes the mobile receipt printers of both services take alike: font selection with
// the multi-byte font, memory switch 8 (the power-on notice), GS ( H, the feeds to a mark or the
// cutter, the mark position request, GS ( P (the layout
// command and its request: MobileLayout.h). Each family's builder decides when it sends them
// and by which of its ids; these only write the bytes.
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

namespace printerkit::mobile {

using posshared::CStringEx;

// ESC M c, then FS ( A 2 0 0x30 k when withMultiByte.
void FontSelect(CStringEx& out, BYTE c, bool withMultiByte, BYTE k);
// GS ( E 2 0 4 8: memory switch 8's request.
void MemorySwitch8Request(CStringEx& out);
// Inside the user setting mode (GS ( E 3 0 1 "IN" ... GS ( E 4 0 2 "OUT"): memory switch 8 :=
// "22222221", bits 1 to 7 kept and bit 8 (the power-on notice) set.
void MemorySwitch8PowerOnSet(CStringEx& out);
// GS ( H 3 0 0x31 0x30 n, n 2 for the arguments 1 and 2, otherwise 0.
void GsParenH(CStringEx& out, LONG a);
// FS ( L 2 0 fn m of a MarkFeed type: 1 "A1" (or "A0" to the peeler), 2 "B1", 4 "C2", 8 "C1";
// false and nothing for another type.
bool MarkFeed(CStringEx& out, LONG type, bool toPeeler);
// The font selection of the two-font multi-font printers: ESC M 0 or 1 for font 0 or 1 (0x61 or
// 0x62 with codeFonts; ESC M 0 for any other font), then FS ( A 2 0 0x30 k, k 1 for font 1 under
// the character set 932 or 949, else 0.
void TwoFontSelect(CStringEx& out, LONG font, bool codeFonts, LONG characterSet);
// FS ( C 3 0 0x3C 0 a then FS ( C 3 0 0x3C 1 b: the font priorities of the multi-font printers
// (first 0 11, 1 41, 2 20, 3 30, else 0; second 1 41, 2 20, 3 30, 4 0, else 11).
void FontPriority(CStringEx& out, LONG first, LONG second);
// FS ( C 2 0 0x30 m: the character encoding, m 2 (UTF-8) for mode 1, else 1.
void CharacterEncoding(CStringEx& out, LONG mode);
// FS ( L 2 0 0x30 0x30: the mark position (mark status) request.
void MarkPositionRequest(CStringEx& out);
// GS ( P 8 0 0x30 xL xH yL yH cL cH a for a 1..3, x 1..432, y 1..1200, c 0..65535; else nothing.
void GsParenP(CStringEx& out, LONG a, LONG x, LONG y, LONG c);

}   // namespace printerkit::mobile

// The command bytes the mobile receipt printers of both services take alike: font selection with
// the multi-byte font, memory switch 8 (the power-on notice), GS ( H, the feeds to a mark or the
// cutter, the layout and its requests, GS ( P. Each family's builder decides when it sends them
// and by which of its ids; these only write the bytes.
#pragma once

#include "printerkit/parts/CPtrCommonRcmd.h"

namespace printerkit::mobile {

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
// FS ( L 2 0 0x30 0x30: the mark position (mark status) request.
void MarkPositionRequest(CStringEx& out);
// FS ( L 2 0 0x22 n, n 0x40 for flag 0, 0x50 otherwise: the layout request.
void PaperLayoutRequest(CStringEx& out, LONG flag);
// GS ( P 8 0 0x30 xL xH yL yH cL cH a for a 1..3, x 1..432, y 1..1200, c 0..65535; else nothing.
void GsParenP(CStringEx& out, LONG a, LONG x, LONG y, LONG c);
// FS ( L pL pH 0x21 code "v1;v2;v3;v4;v5;width;" then GS W wL wH of the print width; pL counts
// the function and code bytes and the text (8 + the digit characters).
void PaperLayout(CStringEx& out, BYTE code, const LONG (&values)[5], LONG paperWidth, LONG printWidth);

}   // namespace printerkit::mobile

// The command bytes the compact receipt printers of both services take alike: the protected setting
// write of the paper width and its frames, GS I p, the Pocket1 font selection, the paper cut by the
// receipt's cutter flags, the motion units, the line start and the multi-font font selection. Each family's builder decides when it sends them and
// by which of its ids; these only write the bytes. GS I q is the kit builder's `MakeSwitchInfoRequest`.
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

#include <array>

namespace printerkit::compact {

using posshared::CStringEx;

// The guards of the protected setting write: the "open" and the "close" function byte, its one's
// complement and the parameter byte; two zero bytes follow each in the frame. The printer restarts
// after the closing frame.
struct CompactSettingModeCodes {
    std::array<BYTE, 3> enter;
    std::array<BYTE, 3> leave;
};
inline constexpr CompactSettingModeCodes kCompactSettingModeCodes{{0x01, 0xFE, 0x80}, {0x02, 0xFD, 0x01}};

// The paper-width codes of the setting write: 'B' 80 mm paper, 'C' 58 mm.
inline constexpr BYTE kWidthCode80mm = 0x42, kWidthCode58mm = 0x43;
// Where the width code stands in the whole write.
inline constexpr size_t kWidthCodeIndex = 19;

// Appends FS | 0x7F n code 00 00: one frame of the setting write for the model byte n.
void AppendSettingModeFrame(CStringEx& out, BYTE model, const std::array<BYTE, 3>& code);
// out := the opening frame, GS ( C 6 0 0 0x01 0x80 0x23 0x34 w, the closing frame (29 bytes).
void ProtectedSettingWrite(CStringEx& out, BYTE model, BYTE widthCode);
// The width code of a paper width the printer reports as a character: 'P' (80 mm) 'B', ':' (58 mm)
// 'C'; 0 for any other character, which has no write.
BYTE WidthCodeOfPaperCharacter(LONG character);
// The width code of the standard printers' write: ':' (58 mm) 'C', any other character 'B'.
BYTE WidthCodeOr80mm(LONG character);

// out := GS I 0x70, the request of the printer's information 112 (its paper-width setting).
void UserSettingRequest(CStringEx& out);
// out := GS I 0x70 when the receipt reads its paper width (bit 0 of its setting bits 0x4002A), else
// nothing.
void UserSettingRequestBySettings(CStringEx& out, LONG settingBits);

// out := the line start: ESC J 0 while the maker value 0x10005 (lineStartForm) is 0, else GS T 1
// for a non-zero argument and GS T 0 for 0.
void LineStart(CStringEx& out, LONG lineStartForm, LONG p1);

// out := the Pocket1 printers' font selection of font 0, 1 or 2 (nothing for another font). With the
// maker value 0x10006 at 2: ESC M 0/1/2 then FS ( A 2 0 0x30 0/1/1; otherwise ESC M alone, 0x61 for
// font 0 and 0x62 for fonts 1 and 2 when the maker value 0x203EA is 1, else the font's number.
void Pocket1FontSelect(CStringEx& out, LONG font, LONG multiByteKind, LONG fontCode);
enum class FontCodes { Numbered, Coded };
enum class DoubleByteSet { No, Yes };
// out := the multi-font printers' font selection of fonts 0 .. fontCount - 1: ESC M c, then always
// FS ( A 2 0 0x30 k. c is 0x61 for font 0 and 0x62 for the others when the fonts are coded, else the
// font's number; any other font ESC M 0. k is 1 for a font other than 0 on a double-byte set (the
// character set takes the double-byte font on these fonts), else 0.
void MultiFontSelect(CStringEx& out, LONG font, LONG fontCount, FontCodes codes, DoubleByteSet doubleByteSet);

// out := the paper cut for a percentage by the receipt's cutter flags (0x40026): with bit 0x4
// GS ( V 3 0 0x33 m 0 (m 0, the full cut, for 100 % when bit 0x10 is set too, else 1); otherwise
// with bit 0x2 GS V 0x61 0. Nothing (out emptied) for flags 0, a percentage outside 1..100 or
// neither bit.
void CutCommand(CStringEx& out, LONG cutFlags, LONG percentage);
// Appends GS V 0x61 0, the feed and full cut.
void AppendFeedFullCut(CStringEx& out);

// Appends GS P x x: motion units of 1/x inch both ways (180 or 203; the mobile printers take it too).
void AppendMotionUnits(CStringEx& out, BYTE units);

}   // namespace printerkit::compact

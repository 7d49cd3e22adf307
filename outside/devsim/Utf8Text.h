// UTF-8 text (FS ( C 2 0 0x30 2 until FS ( C 2 0 0x30 1): a character of East Asian width W or F
// prints in a cell twice as wide as the font's (24 x 24 with font A), drawn from the CJK font;
// every other character in the font's cell, and a byte that starts no character in one narrow
// cell. FS ( C 3 0 0x3C n k keeps the font priorities, FS ( A 2 0 0x30 k is taken.
#pragma once

#include "outside/devsim/Printer.h"

#include <cstddef>
#include <cstdint>

namespace devsim::detail {

// The CJK font the wide characters come from when Options::cjkFontFile names none (Debian's
// fonts-wqy-microhei).
inline constexpr const char* kDefaultCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The character that starts at p (run bytes there): its length 1 to 4 with *cp, 0 when the run ends
// inside it, -1 when the byte starts no character (a continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF, or a lead byte its next bytes do not continue).
int decodeUtf8Char(const std::uint8_t* p, std::size_t run, char32_t* cp);
// Whether cp is of East Asian width W (wide) or F (fullwidth).
bool isWideCharacter(char32_t cp);

// The commands: FS ( C (the encoding, the font priorities) and FS ( A (the font kind).
void characterEncodingCommand(Printer::Impl& s, const std::uint8_t* c, std::size_t len);
void fontKindCommand(Printer::Impl& s, const std::uint8_t* c, std::size_t len);

}   // namespace devsim::detail

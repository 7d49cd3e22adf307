// UTF-8 characters on the display: how many bytes a character takes, and whether the font the
// display finds it in draws it one or two cells wide. Also the parser of comma-separated number
// lists (CharacterSetList and the like).
#pragma once

#include "graphicdisplay/CDispFont.h"

#include <cstdint>

namespace graphicdisplay {

// 1 below 0x80, 2 for 0xC2..0xDF, 3 for 0xE0..0xEF, 4 for 0xF0..0xF4, 1 for every other byte.
LONG Utf8Length(BYTE first);
// The character's bytes in one number, first byte most significant (U+00E9 is 0xC3A9). The caller
// has Utf8Length(bytes[0]) bytes there.
std::uint32_t PackUtf8(const BYTE* bytes);
// 0 the font has no such character, 1 one cell, 2 two cells.
LONG WidthInFont(std::uint32_t packed, LONG fontKind);
// The width in the first font of the priority list that has the character; 1 when none has it.
LONG CharacterWidth(const BYTE* bytes, const CDispFont& fonts);

// Splits text at its commas into numbers (decimal, leading spaces, no digits 0) followed by a 0.
// Returns the slots that needs (commas + 2); parses only when capacity is at least that.
LONG ParseNumberList(const char* text, LONG* numbers, LONG capacity);
// As ParseNumberList into a new array of the needed size, which replaces (delete[]) the one in
// numbers; the caller frees it with delete[]. An empty text gives 1 and leaves numbers as it is.
LONG AllocNumberList(const char* text, LONG*& numbers);

}   // namespace graphicdisplay

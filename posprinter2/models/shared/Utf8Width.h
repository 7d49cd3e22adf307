// How the multi-font printers measure their UTF-8 print data: the next character of a byte string
// and whether the printer gives it a full-width cell. Every multi-font page-mode and rotated
// layout walks its data with one position through IsFullWidthChar; the bytes between the position
// before and after a call are that character's bytes.
#pragma once

#include "posshared/CStringEx.h"

#include <cstddef>
#include <span>

namespace posprinter2 {

using Utf8Bytes = std::span<const BYTE>;

// The code point (0 to 0x10FFFF) of the character at pos, pos moved past the bytes it consumed;
// -1 for a byte string that does not decode there (the bytes read so far stay consumed), and -1
// with pos unchanged at or past the end. Overlong forms and surrogates are not rejected.
int DecodeUtf8Char(Utf8Bytes data, int& pos);
int DecodeUtf8Char(const posshared::CStringEx& data, int& pos);

// 1 when the character at pos is printed full-width, 0 when half-width; pos moves as with
// DecodeUtf8Char. A byte string that does not decode counts as one half-width character.
int IsFullWidthChar(Utf8Bytes data, int& pos);
int IsFullWidthChar(const posshared::CStringEx& data, int& pos);

// Whether the code point is one of the half-width characters the fonts hold beside ASCII.
bool IsHalfWidthCodePoint(int codePoint);

}   // namespace posprinter2

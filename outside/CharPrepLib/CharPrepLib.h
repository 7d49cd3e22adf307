// CharPrepLib stand-in: the four exports the Unicode adapter binds by name. Results are 32-bit,
// 0 for success.
//
// ProcessCharsCharPrepLibW composes a Latin letter followed by one of U+0300 to U+0308 into its
// precomposed letter (a fixed table; pairs it lacks stay as they are), and turns typographic marks
// into plain ones: U+2018 and U+2019 into "'", U+201C and U+201D into '"', U+2013 and U+2014 into
// "-", U+00A0 into a blank and U+2026 into "...". With a null buffer it stores the length needed
// (in UTF-16 units); with a buffer of at least that length it fills it and stores the length made.
#pragma once

#include <cstdint>

extern "C" {
using InitializeCharPrepLib_t = std::int32_t (*)();
using ProcessCharsCharPrepLibW_t = std::int32_t (*)(const char16_t* text, std::uint32_t length, char16_t* out,
                                                    std::uint32_t* outLength);
// The narrow form takes the same marks in ISO 8859-1 (it only composes; no typographic marks).
using ProcessCharsCharPrepLibA_t = std::int32_t (*)(const char* text, std::uint32_t length, char* out,
                                                    std::uint32_t* outLength);
using TerminateCharPrepLib_t = std::int32_t (*)();
}

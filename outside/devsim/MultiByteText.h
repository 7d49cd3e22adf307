// The two- and four-byte characters of the Chinese and Taiwanese multi-byte models in Kanji mode
// (FS &): the model's font text (GS I 0x45) chooses the code page; bytes below 0x80 stay single
// characters, as under Shift_JIS.
#pragma once

#include "outside/devsim/Printer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace devsim {

// 936 for "CHINA GB2312", 54936 for "CHINA GB18030", 950 for "TAIWAN BIG-5", 0 for every other
// font text (the JIS and Shift_JIS code systems of FS C). fontText is the loaded font's (an impact
// model's memory switch can load another than its model's).
int multiByteCodePage(const std::string& fontText);
// Whether the model starts (and is reset) in Kanji mode: the font text "KANJI JAPANESE".
bool startsInKanjiMode(const Model& model);
// The length of the character that starts at p (run bytes there) under codePage: 1 for a single
// byte, 2 or (GB18030) 4 for a multi-byte one, 0 when it is cut off at the end of the run, and -1
// for a lead byte whose next bytes do not continue it (the lead byte is then a single character).
int multiByteLength(int codePage, const std::uint8_t* p, std::size_t run);

}   // namespace devsim

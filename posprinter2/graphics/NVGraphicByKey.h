// The bytes of DirectIO 112, which prints a graphic kept in the printer's NV memory by its two key
// characters: the key code holds them in bits 16-23 and 0-7, each a printable character 32..126;
// the text is the position, a decimal number after BinaryConversion (-2 centred, -3 right, -1 and 0
// left, any other a left offset in dots). The control checks its state between the two steps and
// sends the bytes.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

#include <string>

namespace posprinter2 {

// 0, or 106 with 10006 when the receipt has no NV graphics by key (bit 0x400 of 0x4000E), or 106
// with 300002 for a key character outside 32..126.
LONG CheckNVGraphicKey(printerkit::CPtrBaseProperty& property, LONG keyCode, LONG& extended);

// The printer selection, the position before the graphic, the graphic at the receipt's scale
// (0x10402 at 1, else its letter quality) and the position after it; 106 with 300003 when the text
// does not convert.
LONG MakeNVGraphicByKeyCommands(printerkit::CPtrBaseProperty& property, printerkit::CPtrCommonRcmd& rcmd,
                                LONG keyCode, const std::string& text, printerkit::CStringEx& out,
                                LONG& extended);

// The scale argument of a stored image's print command: 1 when 0x10402 is 1, else the receipt's
// letter quality.
LONG NVImageScale(printerkit::CPtrBaseProperty& property);

// The printer selection, the position the text asks for, the image command and the position back
// after it (DirectIO 111 prints an NV bit image so); 106 with 300003 when the text does not
// convert.
LONG MakePlacedNVImageCommands(printerkit::CPtrBaseProperty& property, printerkit::CPtrCommonRcmd& rcmd,
                               const printerkit::CStringEx& image, const std::string& text,
                               printerkit::CStringEx& out, LONG& extended);

}   // namespace posprinter2

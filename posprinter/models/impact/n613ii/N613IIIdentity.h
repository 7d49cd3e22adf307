// The N613II identity check and its multilingual font selection, one function each for the
// control's claim and the preparation parts.
//
// VerifyN613IIPrinter: nothing when 0x10000 is 0; else the information read (its failure
// returned), then 106 with 10003 for a printer whose information number 8 is not 0 or whose model id
// (number 1) differs from 0x10001 — the same check on both roads, so a printer the claim refuses is
// not prepared either. With multilingual set and CapCharacterSet 11 the loaded font (text 13, trailing
// blanks removed) then selects the code page.
//
// SelectN613IIMultilingualFont: "KANJI JAPANESE" 932, "CHINA GB2312" 936 with GB mode 0x80012 0,
// "CHINA GB18030" 936 with 0x80012 1, "TAIWAN BIG-5" 950, any other font 997 with single-byte mode
// 0x203EC 1 (0 for the others); the code page goes to ReplaceMultiByteCodePage last.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"

#include <string>

namespace posprinter {

LONG VerifyN613IIPrinter(CPtrBaseProperty* property, CPtrBaseInfo* info, bool multilingual, LONG* ext);
void SelectN613IIMultilingualFont(CPtrBaseProperty* property, const std::string& font);

}   // namespace posprinter

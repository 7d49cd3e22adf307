// The double-byte language a printer or the option OptionMultilingualFont names, as a code page,
// written once for every family: "KANJI JAPANESE" 932, "CHINA GB2312" 936, "TAIWAN BIG-5" 950,
// "THAI 3 PASS" 874, any other text (the empty one too) 932. Names compare case-sensitively;
// trailing blanks are dropped first.
#pragma once

#include "platform/base/Types.h"

#include <string_view>

namespace printerkit {
class CPtrBaseProperty;
}

namespace posprinterlegacy {

LONG LanguageCodePage(std::string_view language);

// What applying a language changes beside the code page.
struct LanguageRule {
    // Non-zero: a Japanese printer (932) sets the supported firmware level 0x1000A to this value
    // (the hybrid controls' 73); 0 leaves 0x1000A alone.
    LONG japaneseFirmwareLevel = 0;
};

// The language's code page made the current CharacterSet in place of the previous double-byte
// one in CharacterSetList, then the rule's firmware level; the code page applied.
LONG ApplyLanguage(printerkit::CPtrBaseProperty& property, std::string_view language, const LanguageRule& rule);

}   // namespace posprinterlegacy

// The N576 identity checks both set-up roads share: the control's claim (CPtrN576Ctl.h) and the
// device core's preparation thread (CPtrN576DevicePreparationParts.h).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/DeviceSetup.h"

#include <string>

namespace posprinter {

// Item 8 not 0, (with makerTest and information kind 2) a maker other than "TALVO", or a model id
// other than 0x10001: 106 with 10003; an information read that fails gives its result. With a
// Kanji store (CapCharacterSet 11) the printer's loaded font is read next: *fontResult its result
// (else 0) and, when read, *font without its trailing blanks and *fontRead true.
LONG VerifyN576Printer(const printerkit::DeviceSetupParts& parts, bool makerTest, std::string* font, bool* fontRead,
                       LONG* fontResult, LONG* ext);

// GS I 0x45 on a Kanji store: "_CHINA GB2312" GB mode (0x80012) 0, "_CHINA GB18030" 1, any other
// answer leaves it; no answer within 5000 ms is 106 with 10007.
LONG ReadN576FontType(const printerkit::DeviceSetupParts& parts, LONG* ext);

}   // namespace posprinter

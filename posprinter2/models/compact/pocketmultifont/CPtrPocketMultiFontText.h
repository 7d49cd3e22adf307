// The multi-font compact family's text part: the multi-font one with the compact cut escape.
#pragma once

#include "posprinter2/models/shared/CPtrPocketRcmd.h"
#include "posprinter2/models/shared/CPtrMultiFontText.h"

namespace posprinter2 {

class CPtrPocketMultiFontText : public printerkit::CutEscapeText<CPtrMultiFontTextPart, kCompactCutCommand> {
public:
    using CutEscapeText::CutEscapeText;
};

}   // namespace posprinter2

// The text parts of the multi-font families: this service's text part unchanged, with the UTF-8
// measuring the multi-font page-mode and rotated layouts use (IsFullWidthChar, one body for all).
// The compact multi-font part also takes the cut escape ESC|#rP as Pocket3's does.
#pragma once

#include "posprinter2/models/shared/Utf8Width.h"
#include "posprinter2/output/CPtrServiceText.h"
#include "printerkit/text/CutEscapeText.h"

namespace posprinter2 {

// What every multi-font text part is: the factory passes the property, builder, registered-bitmap
// and options holders as to the service's text part.
class CPtrMultiFontTextPart : public CPtrServiceText {
public:
    using CPtrServiceText::CPtrServiceText;
    static int IsFullWidthChar(const CStringEx& data, int& pos) { return posprinter2::IsFullWidthChar(data, pos); }
};

}   // namespace posprinter2

// The text parts of the multi-font families: this service's text part unchanged, with the UTF-8
// measuring the multi-font page-mode and rotated layouts use (IsFullWidthChar, one body for all).
// The compact multi-font part also takes the cut escape ESC|#rP as Pocket3's does.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketRcmd.h"
#include "posprinter2/models/shared/Utf8Width.h"
#include "posprinter2/output/CPtrServiceText.h"
#include "printerkit/parts/CutEscapeText.h"

namespace posprinter2 {

// What every multi-font text part is: the factory passes the property, builder, registered-bitmap
// and options holders as to the service's text part.
class CPtrMultiFontTextPart : public CPtrServiceText {
public:
    using CPtrServiceText::CPtrServiceText;
    static int IsFullWidthChar(const CStringEx& data, int& pos) { return posprinter2::IsFullWidthChar(data, pos); }
};

class CPtrF172MultiFontText : public CPtrMultiFontTextPart {
public:
    using CPtrMultiFontTextPart::CPtrMultiFontTextPart;
};

class CPtrF472MultiFontText : public CPtrMultiFontTextPart {
public:
    using CPtrMultiFontTextPart::CPtrMultiFontTextPart;
};

class CPtrV362Text : public CPtrMultiFontTextPart {
public:
    using CPtrMultiFontTextPart::CPtrMultiFontTextPart;
};

class CPtrPocketMultiFontText : public printerkit::CutEscapeText<CPtrMultiFontTextPart, kCompactCutCommand> {
public:
    using CutEscapeText::CutEscapeText;
};

class CPtrC467MultiFontText : public CPtrMultiFontTextPart {
public:
    using CPtrMultiFontTextPart::CPtrMultiFontTextPart;
};

}   // namespace posprinter2

// The C13KP's text, rotation and page-mode parts. The text part takes ESC|#rP as a paper cut (the
// kit's cut-escape rule, printerkit/text/CutEscapeText.h, with the full cut GS V 0x61 0 of command
// 127) and ESC|#eoU without a data block (the number is only the escape's value; the bytes after
// its letters are text). Rotated lines and pages take the cut escape as a control that adds
// nothing, and keep a pending strike-through line out: rotated lines never merge it, a page does
// not merge it before a bitmap or barcode in its text.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/wide/c13/CPtrC13Parts.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/text/CutEscapeText.h"

namespace posprinter {

class CPtrC13KPText : public printerkit::CutEscapeText<CPtrText, CPtrC13KPRcmd::kFeedFullCut> {
public:
    using CutEscapeText::CutEscapeText;
    ~CPtrC13KPText() override;

    LONG ParseEscape(ByteSpan data, size_t index, LONG& code, LONG& number, LONG& length, LONG sideways) override;
};

class CPtrC13KPRotate : public CPtrRotate {
public:
    CPtrC13KPRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                    CPtrText** textHolder);
    ~CPtrC13KPRotate() override;
    void AddLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData) override;
};

class CPtrC13KPPageMode : public CPtrPageMode {
public:
    CPtrC13KPPageMode(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                      CPtrText** textHolder);
    ~CPtrC13KPPageMode() override;
    void AddText(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData) override;
};

}   // namespace posprinter

// The C13KP's text, rotation and page-mode parts. The text part takes ESC|#rP as a paper cut
// (PrintCutEscape: the full cut GS V 0x61 0 of command 127 for a percentage the printer offers by
// the receipt's cut flags 0x40026) and ESC|#eoU without a data block (the number is only the
// escape's value; the bytes after its letters are text). Rotated lines and pages take the cut
// escape as a control that adds nothing, and keep a pending strike-through line out: rotated lines
// never merge it, a page does not merge it before a bitmap or barcode in its text.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrPageMode.h"
#include "printerkit/parts/CPtrRotate.h"
#include "printerkit/parts/CPtrText.h"

namespace posprinter {

class CPtrC13KPText : public CPtrText {
public:
    using CPtrText::CPtrText;
    ~CPtrC13KPText() override;

    LONG DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                         LONG& aux, ByteSpan attached, LONG pageMode) override;
    LONG ParseEscape(ByteSpan data, size_t index, LONG& code, LONG& number, LONG& length, LONG sideways) override;

    // The cut of a percentage (-1: an escape without a number) appended to out: 0 with the bytes;
    // 111 on a station without a cutter; 106 with nothing appended for a percentage the printer does
    // not offer (0 is no cut and succeeds with nothing). Only a built cut is counted.
    virtual LONG PrintCutEscape(CStringEx& out, LONG percentage, LONG station);

    static constexpr LONG kCutEscape = 0x500C;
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

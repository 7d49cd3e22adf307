// The C467MultiFont family's receipt station: the standard table with the code-page cells.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardStReceiptProperty.h"

namespace posprinter2 {

// Ids with 0x100000 carry the current font's code page: with exactly two fonts, 932, 936, 949 and
// 950 give both double-byte cells 24 x 24, except 16 x 16 on the second font for 949; other code
// pages change nothing. 0x40027 stores the distance and counts RecLinesToPaperCut again. Both
// answer 0 whoever writes.
class CPtrC467MultiFontStReceiptProperty
    : public printerkit::CutterDistanceWrite<multifont::CodePageCellStation<CPtrStCommonProperty>> {
public:
    CPtrC467MultiFontStReceiptProperty() = default;
    ~CPtrC467MultiFontStReceiptProperty() override;
    LONG InitValues() override;

protected:
    const multifont::CodePageCellRule& CodePageRule() const override;
};

}   // namespace posprinter2

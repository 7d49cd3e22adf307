// The receipt stations of the standard families C466 (with its multilingual leaf) and
// C467MultiFont: the kit's 180 dpi standard receipt table (printerkit/station/StandardReceiptTables)
// with this service's bar codes and images, two fonts on 512 dots and the 58 mm record at 360 dots.
// The paper records keep both fonts; the "Rec" overrides are the base's, under "Custom".
#pragma once

#include "posprinter2/models/shared/CodePageCells.h"
#include "posprinter2/output/CPtrStCommonProperty.h"
#include "printerkit/station/Pocket1Receipt.h"

namespace posprinter2 {

class CPtrC466StReceiptProperty : public CPtrStCommonProperty {
public:
    CPtrC466StReceiptProperty() = default;
    ~CPtrC466StReceiptProperty() override;
    LONG InitValues() override;
};

// The multilingual leaf's station: C466's table.
class CPtrC466MltStReceiptProperty : public CPtrC466StReceiptProperty {
public:
    CPtrC466MltStReceiptProperty() = default;
    ~CPtrC466MltStReceiptProperty() override;
    // 1 when C466's table went in, else 0.
    LONG InitValues() override;
};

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

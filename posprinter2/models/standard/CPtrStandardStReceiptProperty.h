// The receipt stations of the standard families C466 (with its multilingual leaf) and
// C467MultiFont: the kit's 180 dpi standard receipt table (printerkit/station/StandardReceiptTables)
// with this service's bar codes and images, two fonts on 512 dots and the 58 mm record at 360 dots.
// The paper records keep both fonts; the "Rec" overrides are the base's, under "Custom".
// C467MultiFont takes every id with 0x100000 as the current font's code page (the double-byte
// cells of 932, 936, 949 and 950) and the head-to-cutter distance from any caller.
#pragma once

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

class CPtrC467MultiFontStReceiptProperty : public printerkit::CutterDistanceWrite<CPtrStCommonProperty> {
public:
    CPtrC467MultiFontStReceiptProperty() = default;
    ~CPtrC467MultiFontStReceiptProperty() override;
    // 0x40027 stores the distance and counts RecLinesToPaperCut again; an id with 0x100000 goes to
    // SetFontMetric; both answer 0 whoever writes. Other ids are the base's.
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG InitValues() override;
    // The double-byte cells of a code page (any id): with exactly two fonts, 932, 936, 949 and 950
    // give both 24 x 24, except 16 x 16 on the second font for 949; other code pages change nothing.
    void SetFontMetric(LONG id, LONG value) override;
};

}   // namespace posprinter2

// The Pocket1 family's receipt stations: the plain one and the 42-column mode's with its leaves.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketStReceiptProperty.h"

namespace posprinter2 {

// 203 dpi, 420 dots, three fonts starting with 12 x 24 (font index 0), the paper width asked at
// enabling (0x4002A 17); records 0 and 1 take the cell of their index.
class CPtrPocket1StReceiptProperty : public printerkit::Pocket1PaperSwitch<CPtrStCommonProperty> {
public:
    CPtrPocket1StReceiptProperty() = default;
    ~CPtrPocket1StReceiptProperty() override;
    LONG InitValues() override;
};

// The 42-column mode: the 13-dot font on 546 dots; both records keep the fonts (546 / 13 = 42,
// 420 / 13 = 32), the paper in use changes nothing.
class CPtrPocket1Mode42CStReceiptProperty : public CPtrPocket1StReceiptProperty {
public:
    CPtrPocket1Mode42CStReceiptProperty() = default;
    ~CPtrPocket1Mode42CStReceiptProperty() override;
    LONG InitValues() override;
    LONG SelectPaper(LONG index) override;
};

// The single-byte leaf: 20 x 24 double-byte cells for the 10- and 9-dot fonts.
class CPtrPocket1Mode42CAnkStReceiptProperty : public CPtrPocket1Mode42CStReceiptProperty {
public:
    CPtrPocket1Mode42CAnkStReceiptProperty() = default;
    ~CPtrPocket1Mode42CAnkStReceiptProperty() override;
    LONG InitValues() override;
};

// The multilingual leaf: the 42-column fonts.
class CPtrPocket1Mode42CMltStReceiptProperty : public CPtrPocket1Mode42CStReceiptProperty {
public:
    CPtrPocket1Mode42CMltStReceiptProperty() = default;
    ~CPtrPocket1Mode42CMltStReceiptProperty() override;
    LONG InitValues() override;
};

}   // namespace posprinter2

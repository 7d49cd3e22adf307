// The C466 family's receipt stations: the standard table, for the plain store and the Mlt leaf.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardStReceiptProperty.h"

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

}   // namespace posprinter2

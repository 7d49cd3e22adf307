// The receipt stations of the C362 family: the normal compact table without the paper-width read.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinter {

class CPtrC362StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC362StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrC362MltStReceiptProperty : public CPtrC362StReceiptProperty {
public:
    explicit CPtrC362MltStReceiptProperty(LONG station) : CPtrC362StReceiptProperty(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter

// The receipt stations of the KX362 family, normal and 42-column.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrMode42CStReceipt.h"

namespace posprinter {

class CPtrKX362StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrKX362StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrKX362Mode42CStReceiptProperty : public CPtrMode42CStReceipt<CPtrKX362StReceiptProperty> {
public:
    explicit CPtrKX362Mode42CStReceiptProperty(LONG station) : CPtrMode42CStReceipt(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter

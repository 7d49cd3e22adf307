// The receipt stations of the C13 models (C13, C132, C13KP).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinter {

// Its table lists papers 0 to 2, with widths 79.5, 59.5 and 57.5.
class CPtrC13StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC13StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

// Lists two papers, so index 1 is 57.5 here but 59.5 on the C13.
class CPtrC132StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC132StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

// Lists the 79.5 paper only, with PageAreaY 1662 instead of 831.
class CPtrC13KPStReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC13KPStReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter

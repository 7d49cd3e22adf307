// The receipt stations of the C13 models (C13, C132, C13KP) and of the Pocket1 mobile printer,
// whose paper selection also chooses the cell that belongs to the paper.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/Pocket1Receipt.h"

namespace posprinter {

class CPtrC13StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC13StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrC132StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC132StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrC13KPStReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC13KPStReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

// Starts on the 58 mm paper with the 10 x 24 cell. Record 0 selects the first cell, record 1 the
// second; the head-to-cutter distance may be set by any caller (the kit's Pocket1 receipt).
class CPtrPocket1StReceiptProperty : public Pocket1PaperSwitch<CPtrStCommonProperty> {
public:
    explicit CPtrPocket1StReceiptProperty(LONG station) : Pocket1PaperSwitch(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter

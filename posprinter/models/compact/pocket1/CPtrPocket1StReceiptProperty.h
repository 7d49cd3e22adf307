// The receipt station of the Pocket1 printers, whose paper selection also chooses the cell that
// belongs to the paper.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/Pocket1Receipt.h"

namespace posprinter {

// Starts on the 58 mm paper with the 10 x 24 cell. Record 0 selects the first cell, record 1 the
// second; the head-to-cutter distance may be set by any caller (the kit's Pocket1 receipt).
class CPtrPocket1StReceiptProperty : public Pocket1PaperSwitch<CPtrStCommonProperty> {
public:
    explicit CPtrPocket1StReceiptProperty(LONG station) : Pocket1PaperSwitch(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter

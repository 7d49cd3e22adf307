// A receipt station for the kit's tests: the compact 80 mm, 203 dpi receipt table in its normal
// layout, as the compact families start from it.
#pragma once

#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/CPtrStCommonProperty.h"

namespace printerkit::testing {

class CompactReceipt : public CPtrStCommonProperty {
public:
    explicit CompactReceipt(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override
    {
        ApplyTable(compact203::ReceiptTable(compact203::Layout::Normal));
        return 1;
    }
};

}   // namespace printerkit::testing

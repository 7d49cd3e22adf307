// The one-dimensional barcodes of the label family and its liner-free sister: the printer's own
// barcode command with the module width chosen from the families' width tables (the width of the
// symbol in dots at each module width). GS1-128 and the GS1 DataBar kinds go out without a width
// command; the symbologies the printer cannot print are refused with 10006, unknown codes with
// 300003. The liner-free family uses the same class.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/barcode/CPtrBarcode.h"

#include <vector>

namespace posprinter {

class CPtrV13Barcode : public CPtrBarcode {
public:
    using CPtrBarcode::CPtrBarcode;
    ~CPtrV13Barcode() override;

    LONG BuildSymbolCommand(CStringEx& out, LONG& width, LONG maximum, LONG* ext) override;

protected:
    std::vector<LONG> WidthTable(LONG& base) const override;
};

using CPtrV13LinerFreeBarcode = CPtrV13Barcode;

}   // namespace posprinter

// The barcodes of the compact families whose printers have only their own one-dimensional barcode
// command (C49, C25). Their linear builder is the common one with a data check that takes only the
// symbologies that command prints and leaves Code 128 data as given (no OptionCode128Compact), and
// their builder choice makes no Data Matrix, Aztec or micro QR symbols: those reach the linear
// builder, which refuses them with 10006.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/barcode/CPtrBarcode.h"

#include <memory>

namespace posprinter {

class CPtrCompactBarcode : public CPtrBarcode {
public:
    using CPtrBarcode::CPtrBarcode;
    ~CPtrCompactBarcode() override;

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;

protected:
    LONG Code128Compaction() const override { return 0; }
};

// The family's builder for 180 to 359 dpi.
using CompactLinearMaker = std::unique_ptr<CPtrBaseBarcode> (*)(CPtrBaseProperty** property,
                                                                CPtrCommonRcmd** rcmd, CPtrOptions* options);
template <class Linear>
std::unique_ptr<CPtrBaseBarcode> makeCompactLinear(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                   CPtrOptions* options)
{
    return std::make_unique<Linear>(property, rcmd, options);
}

// The builder for a renumbered symbology on a station of dpiX: the two-dimensional and stacked
// builders by symbology, else by resolution (360 and more, 180 to 359 the family's, below 180).
std::unique_ptr<CPtrBaseBarcode> CreateCompactBarcodeBuilder(LONG symbology, LONG dpiX,
                                                             CompactLinearMaker linear,
                                                             CPtrBaseProperty** property,
                                                             CPtrCommonRcmd** rcmd, CPtrOptions* options);

}   // namespace posprinter

#include "posprinter/models/impact/n576/CPtrN576Barcodes.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

CPtrN576BBarcodeQR::CPtrN576BBarcodeQR(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrOptions* options)
    : CPtrBarcodeQR(property, rcmd, options)
{
    FixModuleSize(kModuleSize);
}

CPtrN576BBarcodeQR::~CPtrN576BBarcodeQR() = default;

CPtrN576BAnkBarcodeQR::CPtrN576BAnkBarcodeQR(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                             CPtrOptions* options)
    : CPtrN576BBarcodeQR(property, rcmd, options)
{
    FixModuleSize(kModuleSize);
}

CPtrN576BAnkBarcodeQR::~CPtrN576BAnkBarcodeQR() = default;

void CPtrN576BAnkBarcodeQR::SymbolWidths(LONG, LONG& limit, LONG& other) const
{
    limit = P(stid::LineWidth, Station());
    other = limit;
}

}   // namespace posprinter

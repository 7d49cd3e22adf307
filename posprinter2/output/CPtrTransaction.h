// The transaction part of the second printer service: the kit's transaction (the first part
// brings the receipt's full setting sequence, later parts what changed, parts that all carry kind
// flag 0x20 give nothing) with this service's setting part, and this service's feed command (28)
// after a transaction that leaves its line open.
#pragma once

#include "posprinter2/output/CPtrSetting.h"
#include "printerkit/parts/CPtrTransaction.h"

namespace posprinter2 {

class CPtrTransaction : public printerkit::CPtrTransaction {
public:
    CPtrTransaction(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                    printerkit::CPtrCommonRcmd** rcmdHolder)
        : printerkit::CPtrTransaction(station, propertyHolder, rcmdHolder, printerkit::kServiceBPortCommandIds)
    {}
    printerkit::CPtrBaseSetting* CreateSetting() override { return new CPtrSetting(PropertyHolder(), RcmdHolder()); }
};

}   // namespace posprinter2

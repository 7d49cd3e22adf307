// The legacy printer's transaction buffer of one station (TransactionPrint 11 to 12): the kit's
// transaction part with this builder's port ids (the final feed is command 28) and this service's
// setting tracker for the settings inside the transaction.
#pragma once

#include "printerkit/parts/CPtrTransaction.h"

namespace posprinterlegacy {

class CPtrTransaction : public printerkit::CPtrTransaction {
public:
    CPtrTransaction(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                    printerkit::CPtrCommonRcmd** rcmdHolder);

    printerkit::CPtrBaseSetting* CreateSetting() override;
};

}   // namespace posprinterlegacy

// The property store of the ZJ-N859 impact printer (journal, receipt and slip at 75 x 72 dpi, a
// multi-byte code page from the printer's language), on the models' store, with the family's three
// station classes: the journal and receipt 108 dots of 24 characters, the slip 248 dots of 55.
#pragma once

#include "posprinterlegacy/models/impact/common/CPtrImpactStation.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class CPtrN859StJournalProperty : public CPtrImpactStation {
public:
    explicit CPtrN859StJournalProperty(LONG station = 2);
};
class CPtrN859StReceiptProperty : public CPtrImpactStation {
public:
    explicit CPtrN859StReceiptProperty(LONG station = 0);
};
class CPtrN859StSlipProperty : public CPtrImpactStation {
public:
    explicit CPtrN859StSlipProperty(LONG station = 1);
};

class CPtrN859Property : public CPtrTableModelProperty {
public:
    using CPtrTableModelProperty::CPtrTableModelProperty;

protected:
    std::unique_ptr<CPtrTableStation> MakeModelStation(LONG index) override;
    void SetModelValues() override;
};

}   // namespace posprinterlegacy

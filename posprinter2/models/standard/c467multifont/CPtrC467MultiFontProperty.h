// The C467MultiFont family's property store: Unicode and the multi-font code pages without 874.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardProperty.h"

namespace posprinter2 {

class CPtrC467MultiFontProperty : public CPtrPocketProperty {
public:
    explicit CPtrC467MultiFontProperty(printerkit::CSoProperty* base);
    ~CPtrC467MultiFontProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

}   // namespace posprinter2

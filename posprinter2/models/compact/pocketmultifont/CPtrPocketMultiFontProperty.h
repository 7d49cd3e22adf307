// The multi-font compact family's property stores: the family's and its editions' (q64III, Pocket2,
// J64, Pocket98).
#pragma once

#include "posprinter2/models/shared/CPtrPocketProperty.h"

namespace posprinter2 {

class CPtrPocketMultiFontProperty : public CPtrPocketProperty {
public:
    explicit CPtrPocketMultiFontProperty(printerkit::CSoProperty* base);
    ~CPtrPocketMultiFontProperty() override;

protected:
    CPtrPocketMultiFontProperty(printerkit::CSoProperty* base, LONG modelId, bool selectedPaper);
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrq64IIIProperty : public CPtrPocketMultiFontProperty {
public:
    explicit CPtrq64IIIProperty(printerkit::CSoProperty* base);
    ~CPtrq64IIIProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrPocket2MultiFontProperty : public CPtrPocketMultiFontProperty {
public:
    explicit CPtrPocket2MultiFontProperty(printerkit::CSoProperty* base);
    ~CPtrPocket2MultiFontProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrJ64Property : public CPtrPocketMultiFontProperty {
public:
    explicit CPtrJ64Property(printerkit::CSoProperty* base);
    ~CPtrJ64Property() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

// Also 0x2000, the receipt's selected paper record.
class CPtrPocket98MultiFontProperty : public CPtrPocketMultiFontProperty {
public:
    explicit CPtrPocket98MultiFontProperty(printerkit::CSoProperty* base);
    ~CPtrPocket98MultiFontProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

}   // namespace posprinter2

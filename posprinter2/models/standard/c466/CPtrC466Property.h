// The C466 family's property stores: the plain store (the service's ServiceObjectVersion) and its
// Ank and Mlt leaves (at least 1014002), each making its receipt.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardProperty.h"

namespace posprinter2 {

class CPtrC466Property : public CPtrPocketProperty {
public:
    explicit CPtrC466Property(printerkit::CSoProperty* base);
    ~CPtrC466Property() override;

protected:
    CPtrC466Property(printerkit::CSoProperty* base, const compact::StoreForm& form);
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrC466AnkProperty : public compact::PocketLeaf<CPtrC466Property, compact::LeafValues::SingleByte> {
public:
    explicit CPtrC466AnkProperty(printerkit::CSoProperty* base);
    ~CPtrC466AnkProperty() override;
};

class CPtrC466MltProperty : public compact::PocketLeaf<CPtrC466Property, compact::LeafValues::TwoRowMultilingual> {
public:
    explicit CPtrC466MltProperty(printerkit::CSoProperty* base);
    ~CPtrC466MltProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

}   // namespace posprinter2

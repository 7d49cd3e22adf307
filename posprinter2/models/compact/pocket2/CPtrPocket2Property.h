// The Pocket2 family's property stores: the plain store and its Ank and Mlt leaves.
#pragma once

#include "posprinter2/models/shared/CPtrPocketProperty.h"

namespace posprinter2 {

class CPtrPocket2Property : public CPtrPocketProperty {
public:
    explicit CPtrPocket2Property(printerkit::CSoProperty* base);
    ~CPtrPocket2Property() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrPocket2AnkProperty : public compact::PocketLeaf<CPtrPocket2Property, compact::LeafValues::SingleByte> {
public:
    using PocketLeaf::PocketLeaf;
    ~CPtrPocket2AnkProperty() override;
};

class CPtrPocket2MltProperty : public compact::PocketLeaf<CPtrPocket2Property, compact::LeafValues::Multilingual> {
public:
    using PocketLeaf::PocketLeaf;
    ~CPtrPocket2MltProperty() override;
};

}   // namespace posprinter2

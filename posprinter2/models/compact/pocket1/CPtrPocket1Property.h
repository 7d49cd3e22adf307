// The Pocket1 family's property stores: the plain store, its Ank and Mlt leaves and the 42-column mode's.
#pragma once

#include "posprinter2/models/shared/CPtrPocketProperty.h"

namespace posprinter2 {

class CPtrPocket1Property : public CPtrPocketProperty {
public:
    explicit CPtrPocket1Property(printerkit::CSoProperty* base);
    ~CPtrPocket1Property() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrPocket1AnkProperty : public compact::PocketLeaf<CPtrPocket1Property, compact::LeafValues::SingleByte> {
public:
    using PocketLeaf::PocketLeaf;
    ~CPtrPocket1AnkProperty() override;
};

class CPtrPocket1MltProperty : public compact::PocketLeaf<CPtrPocket1Property, compact::LeafValues::Multilingual> {
public:
    using PocketLeaf::PocketLeaf;
    ~CPtrPocket1MltProperty() override;
};

// The 42-column stores take the single-byte values themselves, each with its own receipt.
class CPtrPocket1Mode42CProperty
    : public compact::PocketLeaf<CPtrPocket1Property, compact::LeafValues::SingleByte> {
public:
    using PocketLeaf::PocketLeaf;
    ~CPtrPocket1Mode42CProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrPocket1Mode42CAnkProperty : public CPtrPocket1Mode42CProperty {
public:
    using CPtrPocket1Mode42CProperty::CPtrPocket1Mode42CProperty;
    ~CPtrPocket1Mode42CAnkProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

// The multilingual values over the 42-column store's (its CapMapCharacterSet kept).
class CPtrPocket1Mode42CMltProperty
    : public compact::PocketLeaf<CPtrPocket1Mode42CProperty, compact::LeafValues::Multilingual> {
public:
    using PocketLeaf::PocketLeaf;
    ~CPtrPocket1Mode42CMltProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

}   // namespace posprinter2

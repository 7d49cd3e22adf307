// The Pocket3 family's property stores: the plain store, its Ank and Mlt leaves and Pocket98's Mlt leaf.
#pragma once

#include "posprinter2/models/shared/CPtrPocketProperty.h"

namespace posprinter2 {

class CPtrPocket3Property : public CPtrPocketProperty {
public:
    explicit CPtrPocket3Property(printerkit::CSoProperty* base);
    ~CPtrPocket3Property() override;

protected:
    CPtrPocket3Property(printerkit::CSoProperty* base, const compact::StoreForm& form);
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrPocket3AnkProperty : public compact::PocketLeaf<CPtrPocket3Property, compact::LeafValues::SingleByte> {
public:
    using PocketLeaf::PocketLeaf;
    ~CPtrPocket3AnkProperty() override;
};

class CPtrPocket3MltProperty : public compact::PocketLeaf<CPtrPocket3Property, compact::LeafValues::Multilingual> {
public:
    using PocketLeaf::PocketLeaf;
    ~CPtrPocket3MltProperty() override;
};

// Model id 167, the Kanji set, and 0x2000 the receipt's selected paper record.
class CPtrPocket98MltProperty : public compact::PocketLeaf<CPtrPocket3Property, compact::LeafValues::Kanji> {
public:
    explicit CPtrPocket98MltProperty(printerkit::CSoProperty* base);
    ~CPtrPocket98MltProperty() override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

}   // namespace posprinter2

#include "posprinter2/models/compact/pocket3/CPtrPocket3Property.h"

#include "posprinter2/models/compact/common/CPtrPocketStReceiptProperty.h"

namespace posprinter2 {

CPtrPocket3Property::CPtrPocket3Property(printerkit::CSoProperty* base)
    : CPtrPocket3Property(
          base,
          compact::PocketForm(compact::Pocket3ModelId, compact::NarrowSet::Yes, compact::SelectedPaper::No))
{}
CPtrPocket3Property::CPtrPocket3Property(printerkit::CSoProperty* base, const compact::StoreForm& form)
    : CPtrPocketProperty(base, form)
{}
CPtrPocket3Property::~CPtrPocket3Property() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocket3Property::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocket3StReceiptProperty>();
}
CPtrPocket3AnkProperty::~CPtrPocket3AnkProperty() = default;
CPtrPocket3MltProperty::~CPtrPocket3MltProperty() = default;
CPtrPocket98MltProperty::CPtrPocket98MltProperty(printerkit::CSoProperty* base)
    : PocketLeaf(
          base,
          compact::PocketForm(compact::Pocket98ModelId, compact::NarrowSet::Yes, compact::SelectedPaper::Yes))
{}
CPtrPocket98MltProperty::~CPtrPocket98MltProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocket98MltProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocket98MltStReceiptProperty>();
}

}   // namespace posprinter2

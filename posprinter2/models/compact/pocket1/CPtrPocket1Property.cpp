#include "posprinter2/models/compact/pocket1/CPtrPocket1Property.h"

#include "posprinter2/models/compact/pocket1/CPtrPocket1StReceiptProperty.h"

namespace posprinter2 {

CPtrPocket1Property::CPtrPocket1Property(printerkit::CSoProperty* base)
    : CPtrPocketProperty(
          base,
          compact::PocketForm(compact::Pocket1ModelId, compact::NarrowSet::No, compact::SelectedPaper::No))
{}
CPtrPocket1Property::~CPtrPocket1Property() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocket1Property::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocket1StReceiptProperty>();
}
CPtrPocket1AnkProperty::~CPtrPocket1AnkProperty() = default;
CPtrPocket1MltProperty::~CPtrPocket1MltProperty() = default;
CPtrPocket1Mode42CProperty::~CPtrPocket1Mode42CProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocket1Mode42CProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocket1Mode42CStReceiptProperty>();
}
CPtrPocket1Mode42CAnkProperty::~CPtrPocket1Mode42CAnkProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocket1Mode42CAnkProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocket1Mode42CAnkStReceiptProperty>();
}
CPtrPocket1Mode42CMltProperty::~CPtrPocket1Mode42CMltProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocket1Mode42CMltProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocket1Mode42CMltStReceiptProperty>();
}

}   // namespace posprinter2

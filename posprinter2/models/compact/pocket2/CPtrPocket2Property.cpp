#include "posprinter2/models/compact/pocket2/CPtrPocket2Property.h"

#include "posprinter2/models/compact/pocket2/CPtrPocket2StReceiptProperty.h"

namespace posprinter2 {

CPtrPocket2Property::CPtrPocket2Property(printerkit::CSoProperty* base)
    : CPtrPocketProperty(
          base,
          compact::PocketForm(compact::Pocket2ModelId, compact::NarrowSet::Yes, compact::SelectedPaper::No))
{}
CPtrPocket2Property::~CPtrPocket2Property() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocket2Property::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocket2StReceiptProperty>();
}
CPtrPocket2AnkProperty::~CPtrPocket2AnkProperty() = default;
CPtrPocket2MltProperty::~CPtrPocket2MltProperty() = default;

}   // namespace posprinter2

#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontProperty.h"

#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontStReceiptProperty.h"
#include "printerkit/parts/CharacterSetLists.h"

namespace posprinter2 {

CPtrPocketMultiFontProperty::CPtrPocketMultiFontProperty(printerkit::CSoProperty* base)
    : CPtrPocketMultiFontProperty(base, compact::Pocket1ModelId, false)
{}
CPtrPocketMultiFontProperty::CPtrPocketMultiFontProperty(printerkit::CSoProperty* base, LONG modelId,
                                                         bool selectedPaper)
    : CPtrPocketProperty(base, {modelId, true, selectedPaper, 1, true, printerkit::lists::kMultiFont})
{}
CPtrPocketMultiFontProperty::~CPtrPocketMultiFontProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocketMultiFontProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocketMultiFontStReceiptProperty>();
}
CPtrq64IIIProperty::CPtrq64IIIProperty(printerkit::CSoProperty* base)
    : CPtrPocketMultiFontProperty(base, compact::Pocket3ModelId, false)
{}
CPtrq64IIIProperty::~CPtrq64IIIProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrq64IIIProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrq64IIIStReceiptProperty>();
}
CPtrPocket2MultiFontProperty::CPtrPocket2MultiFontProperty(printerkit::CSoProperty* base)
    : CPtrPocketMultiFontProperty(base, compact::Pocket2ModelId, false)
{}
CPtrPocket2MultiFontProperty::~CPtrPocket2MultiFontProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocket2MultiFontProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocket2MultiFontStReceiptProperty>();
}
CPtrJ64Property::CPtrJ64Property(printerkit::CSoProperty* base)
    : CPtrPocketMultiFontProperty(base, compact::J64ModelId, false)
{}
CPtrJ64Property::~CPtrJ64Property() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrJ64Property::MakeReceipt() const
{
    return compact::MakeStation<CPtrJ64StReceiptProperty>();
}
CPtrPocket98MultiFontProperty::CPtrPocket98MultiFontProperty(printerkit::CSoProperty* base)
    : CPtrPocketMultiFontProperty(base, compact::Pocket98ModelId, true)
{}
CPtrPocket98MultiFontProperty::~CPtrPocket98MultiFontProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrPocket98MultiFontProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrPocket98MultiFontStReceiptProperty>();
}

}   // namespace posprinter2

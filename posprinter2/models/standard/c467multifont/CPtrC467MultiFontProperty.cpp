#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontProperty.h"

#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontStReceiptProperty.h"
#include "printerkit/parts/CharacterSetLists.h"

namespace posprinter2 {

CPtrC467MultiFontProperty::CPtrC467MultiFontProperty(printerkit::CSoProperty* base)
    : CPtrPocketProperty(base, {standard::ModelId, false, false, standard::Value1000A, true,
                                printerkit::lists::kMultiFontWithoutThai})
{}
CPtrC467MultiFontProperty::~CPtrC467MultiFontProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrC467MultiFontProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrC467MultiFontStReceiptProperty>();
}

}   // namespace posprinter2

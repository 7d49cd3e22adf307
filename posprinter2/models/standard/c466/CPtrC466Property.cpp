#include "posprinter2/models/standard/c466/CPtrC466Property.h"

#include "posprinter2/models/standard/c466/CPtrC466StReceiptProperty.h"

namespace posprinter2 {

namespace {

// The C466 form; the plain store alone keeps the service's version.
constexpr compact::StoreForm c466Form(bool raiseVersion)
{
    return {standard::ModelId, false, false, standard::Value1000A, raiseVersion, nullptr};
}

}   // namespace

CPtrC466Property::CPtrC466Property(printerkit::CSoProperty* base) : CPtrC466Property(base, c466Form(false)) {}
CPtrC466Property::CPtrC466Property(printerkit::CSoProperty* base, const compact::StoreForm& form)
    : CPtrPocketProperty(base, form)
{}
CPtrC466Property::~CPtrC466Property() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrC466Property::MakeReceipt() const
{
    return compact::MakeStation<CPtrC466StReceiptProperty>();
}
CPtrC466AnkProperty::CPtrC466AnkProperty(printerkit::CSoProperty* base) : PocketLeaf(base, c466Form(true)) {}
CPtrC466AnkProperty::~CPtrC466AnkProperty() = default;
CPtrC466MltProperty::CPtrC466MltProperty(printerkit::CSoProperty* base) : PocketLeaf(base, c466Form(true)) {}
CPtrC466MltProperty::~CPtrC466MltProperty() = default;
std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrC466MltProperty::MakeReceipt() const
{
    return compact::MakeStation<CPtrC466MltStReceiptProperty>();
}

}   // namespace posprinter2

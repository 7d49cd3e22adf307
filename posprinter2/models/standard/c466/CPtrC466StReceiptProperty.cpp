#include "posprinter2/models/standard/c466/CPtrC466StReceiptProperty.h"

namespace posprinter2 {

CPtrC466StReceiptProperty::~CPtrC466StReceiptProperty() = default;
LONG CPtrC466StReceiptProperty::InitValues()
{
    ApplyTable(standard::ServiceReceiptTable());
    return 1;
}
CPtrC466MltStReceiptProperty::~CPtrC466MltStReceiptProperty() = default;
LONG CPtrC466MltStReceiptProperty::InitValues() { return CPtrC466StReceiptProperty::InitValues() ? 1 : 0; }

}   // namespace posprinter2

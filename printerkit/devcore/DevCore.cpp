#include "printerkit/devcore/CPtrBaseProperty.h"

namespace printerkit {

CPtrBaseProperty::~CPtrBaseProperty() = default;

}   // namespace printerkit

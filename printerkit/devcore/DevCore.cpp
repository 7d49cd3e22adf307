#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"

namespace printerkit {

CPtrBaseProperty::~CPtrBaseProperty() = default;
CPtrBaseState::~CPtrBaseState() = default;
CPtrStateOwner::~CPtrStateOwner() = default;

}   // namespace printerkit

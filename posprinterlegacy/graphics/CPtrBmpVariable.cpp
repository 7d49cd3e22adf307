#include "posprinterlegacy/graphics/CPtrBmpVariable.h"

namespace posprinterlegacy {

CPtrBmpVariable::~CPtrBmpVariable() = default;

}   // namespace posprinterlegacy

/*
 * Defines construction and destruction of a part that holds no state.
 */
#include "posprinter/parts/CPtrRegisteredBmpList.h"

namespace posprinter {

CPtrRegisteredBmpList::CPtrRegisteredBmpList() {}

CPtrRegisteredBmpList::~CPtrRegisteredBmpList() = default;

}   // namespace posprinter

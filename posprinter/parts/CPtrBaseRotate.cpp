/*
 * Defines the defaulted destructor once, outside the class body.
 */
#include "posprinter/parts/CPtrBaseRotate.h"

namespace posprinter {

CPtrBaseRotate::~CPtrBaseRotate() = default;

}   // namespace posprinter

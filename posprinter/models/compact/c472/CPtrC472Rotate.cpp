/*
 * Defines the virtual destructors of the two rotation parts out of line.
 */
#include "posprinter/models/compact/c472/CPtrC472Rotate.h"

namespace posprinter {

CPtrC472Rotate::~CPtrC472Rotate() = default;
CPtrC472Mode42CRotate::~CPtrC472Mode42CRotate() = default;

}   // namespace posprinter

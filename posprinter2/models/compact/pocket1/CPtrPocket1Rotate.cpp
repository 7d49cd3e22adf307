#include "posprinter2/models/compact/pocket1/CPtrPocket1Rotate.h"

namespace posprinter2 {

CPtrPocket1Rotate::~CPtrPocket1Rotate() = default;
CPtrPocket1Mode42CRotate::~CPtrPocket1Mode42CRotate() = default;

}   // namespace posprinter2

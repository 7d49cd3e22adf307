#include "posprinter2/models/compact/common/CPtrPocketRotate.h"

namespace posprinter2 {

CPtrPocket2Rotate::~CPtrPocket2Rotate() = default;
CPtrPocket3Rotate::~CPtrPocket3Rotate() = default;
CPtrPocket1Rotate::~CPtrPocket1Rotate() = default;
CPtrPocket1Mode42CRotate::~CPtrPocket1Mode42CRotate() = default;

}   // namespace posprinter2

#include "posprinter2/models/compact/pocket2/CPtrPocket2Rotate.h"

namespace posprinter2 {

CPtrPocket2Rotate::~CPtrPocket2Rotate() = default;

}   // namespace posprinter2

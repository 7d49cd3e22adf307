#include "posprinter2/models/compact/pocket3/CPtrPocket3Rotate.h"

namespace posprinter2 {

CPtrPocket3Rotate::~CPtrPocket3Rotate() = default;

}   // namespace posprinter2

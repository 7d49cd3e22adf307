#include "posprinter2/models/compact/pocket2/CPtrPocket2IO.h"

namespace posprinter2 {

CPtrPocket2IO::~CPtrPocket2IO() = default;

}   // namespace posprinter2

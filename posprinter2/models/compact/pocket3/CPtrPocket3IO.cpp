#include "posprinter2/models/compact/pocket3/CPtrPocket3IO.h"

namespace posprinter2 {

CPtrPocket3IO::~CPtrPocket3IO() = default;

}   // namespace posprinter2

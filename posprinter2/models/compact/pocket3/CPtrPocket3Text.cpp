#include "posprinter2/models/compact/pocket3/CPtrPocket3Text.h"

namespace posprinter2 {

CPtrPocket3Text::~CPtrPocket3Text() = default;
CPtrPocket3PageMode::~CPtrPocket3PageMode() = default;

}   // namespace posprinter2

#include "posprinter2/models/compact/pocket3/CPtrPocket98MltState.h"

namespace posprinter2 {

CPtrPocket98MltState::~CPtrPocket98MltState() = default;

}   // namespace posprinter2

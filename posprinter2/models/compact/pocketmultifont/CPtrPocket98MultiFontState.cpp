#include "posprinter2/models/compact/pocketmultifont/CPtrPocket98MultiFontState.h"

namespace posprinter2 {

CPtrPocket98MultiFontState::~CPtrPocket98MultiFontState() = default;

}   // namespace posprinter2

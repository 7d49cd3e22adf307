#include "posprinter2/models/mobile/f472/CPtrF472State.h"

namespace posprinter2 {

CPtrF472State::~CPtrF472State() = default;
CPtrF472MultiFontState::~CPtrF472MultiFontState() = default;

}   // namespace posprinter2

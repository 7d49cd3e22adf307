#include "posprinter2/models/mobile/f172/CPtrF172State.h"

namespace posprinter2 {

CPtrF172State::~CPtrF172State() = default;
CPtrF172MultiFontState::~CPtrF172MultiFontState() = default;

}   // namespace posprinter2

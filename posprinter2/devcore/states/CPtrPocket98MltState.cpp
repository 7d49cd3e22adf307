/*
 * Gives the state's defaulted destructor its single out-of-line definition.
 */
#include "posprinter2/devcore/states/CPtrPocket98MltState.h"

namespace posprinter2 {

CPtrPocket98MltState::~CPtrPocket98MltState() = default;

}   // namespace posprinter2

// Where the service meets device core A: the core's objects the service makes, bound to the kit's
// faces. The core's headers are included by CoreA.cpp, not here.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"

class COposEvent;
class CPtrCommonState;

namespace posprinter::devcore {

// The printer state of the core, reading the store through the control's holder and calling back
// the control (owner, may be null).
CPtrBaseState* MakeState(CPtrBaseProperty** property, COposEvent* events, CPtrStateOwner* owner);
// Makes device core A the core the kit's port parts open ports on (every printer control does
// when it is made).
void BindCoreA();
// The core's own face of a state MakeState made, for the core's device preparation.
::CPtrCommonState* CoreState(CPtrBaseState* state);

}   // namespace posprinter::devcore

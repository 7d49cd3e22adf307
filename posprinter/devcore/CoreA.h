// Where the service meets device core A: the core's objects the service makes, bound to the kit's
// faces. Only this folder's files include the core's headers.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"

class COposEvent;
class CPtrBaseState;

namespace posprinter::devcore {

// The printer state of the core, reading the store through the control's holder and calling back
// the control (owner, may be null).
CPtrBaseState* MakeState(CPtrBaseProperty** property, COposEvent* events, CPtrStateOwner* owner);
// Makes device core A the core the kit's port parts open ports on (the module does at load).
void BindCoreA();
// The core's own face of a state MakeState made, for the core's device preparation.
::CPtrBaseState* CoreState(CPtrBaseState* state);

}   // namespace posprinter::devcore

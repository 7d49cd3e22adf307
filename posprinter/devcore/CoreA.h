// Where the service meets device core A: the core's objects the service makes, bound to the kit's
// faces. Only this folder's files include the core's headers.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/CPtrBaseProperty.h"

class COposEvent;
class CPtrCommonState;
class CPtrStateOwner;

namespace posprinter::devcore {

// The printer state of the core, reading the store through the control's holder.
CPtrCommonState* MakeState(CPtrBaseProperty** property, COposEvent* events, CPtrStateOwner* owner);

}   // namespace posprinter::devcore

#include "posprinter/devcore/CoreA.h"

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "printerkit/devcore/StateBinding.h"

#include <new>

namespace posprinter::devcore {

namespace {

using StateA = BoundState<::CPtrCommonState, ::CPtrStateProperty, ::CPtrStateOwner>;

}   // namespace

CPtrBaseState* MakeState(CPtrBaseProperty** property, COposEvent* events, CPtrStateOwner* owner)
{
    return new (std::nothrow) StateA(property, events, owner);
}

::CPtrBaseState* CoreState(CPtrBaseState* state) { return dynamic_cast<StateA*>(state); }

}   // namespace posprinter::devcore

#include "posprinter/devcore/CoreA.h"

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "printerkit/devcore/StateBinding.h"

#include <new>

namespace posprinter::devcore {

CPtrCommonState* MakeState(CPtrBaseProperty** property, COposEvent* events, CPtrStateOwner* owner)
{
    return new (std::nothrow) BoundState<::CPtrCommonState, ::CPtrStateProperty>(property, events, owner);
}

}   // namespace posprinter::devcore

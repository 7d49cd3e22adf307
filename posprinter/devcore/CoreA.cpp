#include "posprinter/devcore/CoreA.h"

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/SoPort.h"
#include "printerkit/devcore/PortBinding.h"
#include "printerkit/devcore/StateBinding.h"

#include <new>

namespace posprinter::devcore {

namespace {

using StateA = BoundState<::CPtrCommonState, ::CPtrStateProperty, ::CPtrStateOwner>;

CoreBinding<::CSoPort, ::CPortEvents, ::CPtrInputData> g_coreA;

}   // namespace

void BindCoreA() { BindDeviceCore(&g_coreA); }

CPtrBaseState* MakeState(CPtrBaseProperty** property, COposEvent* events, CPtrStateOwner* owner)
{
    return new (std::nothrow) StateA(property, events, owner);
}

::CPtrCommonState* CoreState(CPtrBaseState* state) { return dynamic_cast<StateA*>(state); }

}   // namespace posprinter::devcore

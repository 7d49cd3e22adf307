// Where the service meets device core A. The service object, its printer control and the part
// factory are built on the core's service base, its share and preparation factories and the
// printer's shared flags (the headers below); what the kit's parts use of them they get here,
// bound to the kit's faces. The core's port, classifier and printer state are included by
// CoreA.cpp only.
#pragma once

#include "outside/IoCoreA/include/DevicePreparation.h"
#include "outside/IoCoreA/include/QVInfo.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/KitNames.h"

#include <memory>
#include <string>

namespace posprinter::devcore {

// The printer state of the core, reading the store through the control's holder, firing on the
// core's event queue and calling back the control (owner, may be null).
CPtrBaseState* MakeState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner);
// The same over the core's state class of the C463 printers.
CPtrBaseState* MakeC463State(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner);
// The F17 family's state (the core's CPtrF17State), made alike.
CPtrBaseState* MakeF17State(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner);
// The same over the core's state class of the label printers (or of their liner-free sister).
CPtrBaseState* MakeV13State(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner,
                            bool linerFree);
// The same over the core's state class of the inkjet receipt-and-slip printers (their slip items).
CPtrBaseState* MakeG9kState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner);
// The same over the core's state classes of the Y8k slip and validation printers (generation 1, 2
// or 3: CPtrY8kState, CPtrY8k2State, CPtrY8k3State), with their slip items.
CPtrBaseState* MakeY8kState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner,
                            int generation);
// The same over the core's state class of the hybrid slip printers with a stamp unit
// (CPtrY3kState: the Y8k slip items and item 24 while the stamp runs).
CPtrBaseState* MakeY3kState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner);
// Makes device core A the core the kit's port parts open ports on (every printer control does
// when it is made).
void BindCoreA();

// The service base's event queue and common property object as the parts see them (the core's
// objects are not owned and outlive the relay).
std::unique_ptr<COposEvent> BindEvents(::COposEvent* events);
std::unique_ptr<CSoProperty> BindProperty(::CSoProperty* property);
// The core's statistics of one device, owned by what is returned.
CPtrStatistics* MakeStatistics(const std::u16string& deviceKey);
// The kit's holders of a journal share and queue the core's share factory made (null for null);
// each keeps the core's object alive and goes with delete.
IEJPtrShareAccessPtr* BindShare(const ::IEJPtrShareAccessPtr* share);
IEJPtrStoreAccessPtr* BindStore(const ::IEJPtrStoreAccessPtr* store);
// The core's preparation of a device (made by the core's factory, which keeps it) as the kit's
// face; it hands the core's thread the kit's parts and the core's own face of a MakeState state.
std::unique_ptr<CBaseDevicePreparation> BindPreparation(::CBaseDevicePreparation* preparation);

}   // namespace posprinter::devcore

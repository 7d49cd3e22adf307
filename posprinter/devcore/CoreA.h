// Where the service meets device core A. The printer control and the part factory hold the core's
// service base, event queue, common property object, share and preparation factories and the
// printer's shared flags by pointer only (declared below, as the core declares them); what they
// and the kit's parts do with them goes through the functions here. Only CoreA.cpp, the binding of
// the families' preparations (PreparationA.h, FamilyPreparationA.h, FamilyPreparationsA.cpp) and the
// service object (CReDovCtl.h) include the core's headers.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/CoreFactoryCalls.h"

#include <memory>
#include <span>
#include <string>

class CSoBase;
class COposEvent;
class CSoProperty;
class CShareInfoFactory;
class CBaseDevicePreparation;
class CDevicePreparation;
class CDevicePreparationFactory;
class CQVInfo;
class CFirmwareObject;
class IEJPtrShareInfo;
class IEJPtrStoreQueue;
using IEJPtrShareAccessPtr = std::shared_ptr<IEJPtrShareInfo>;
using IEJPtrStoreAccessPtr = std::shared_ptr<IEJPtrStoreQueue>;

namespace posprinter {
class CPtrUpdateProgress;
}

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

// The core's share factory and preparation factory the part factory makes and deletes, the share
// and queue of a share name its share factory makes and releases, and the preparation factory's
// release of a device's preparation (the kit's calls, made in CoreA.cpp).
using FactoryCalls = printerkit::CoreFactoryCalls<::CShareInfoFactory, ::IEJPtrShareAccessPtr,
                                                  ::IEJPtrStoreAccessPtr, ::CDevicePreparationFactory>;
// The preparation of a device from the core's factory (which keeps it) as the kit's face.
std::unique_ptr<CBaseDevicePreparation> BindPreparation(::CDevicePreparationFactory* factory,
                                                        const std::u16string& deviceKey);

// A family's creator of its device preparation, as the core's factory asks it; the module's
// creators are registered with the factory while it is loaded.
using PreparationCreator = ::CDevicePreparation* (*)(const std::u16string& deviceName);
void RegisterPreparationCreators(std::span<const PreparationCreator> creators);
void UnregisterPreparationCreators(std::span<const PreparationCreator> creators);

// The printer's shared flags of a logical device (CQVInfo): one user's hold of them (null when the
// device names no usable port), given back with ReleaseSharedInfo; SetSharedFlag sets (on 1) or
// clears the bits of mask and answers the flags after it.
::CQVInfo* AcquireSharedInfo(const std::u16string& deviceName);
void ReleaseSharedInfo(const std::u16string& deviceName);
LONG SetSharedFlag(::CQVInfo* info, LONG mask, LONG on);

// The firmware library's object for a logical device: true when the library's "InitFirmware" made
// one (it reports no progress once the call is over: a compare reports none). The update of a device with a file on such an object: 0, or
// the library's result with *ext (no library, or one without the entry, fails as one whose entry
// fails).
bool MakeFirmwareObject(HMODULE library, CPtrUpdateProgress& progress, ::CFirmwareObject** object,
                        const char16_t* deviceName);
LONG UpdateFirmware(HMODULE library, CPtrUpdateProgress& progress, const char16_t* deviceName,
                    const char16_t* fileName, LONG* ext);

}   // namespace posprinter::devcore

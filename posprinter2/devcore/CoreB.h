// Where the second printer service meets device core B. The printer control, the part factory and
// the families hold the core's service base, event queue, common property object, share,
// preparation and process-id factories by pointer only (declared below, as the core declares
// them); what they and the kit's parts do with them goes through the functions here. Only
// devcore/ (CoreB.cpp, FamilyCore.h with the binding of the families' states) and the service object
// (CReDovCtl.h through ServiceObjectB.h) include the core's headers.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CoreFactoryCalls.h"
#include "printerkit/devcore/DevicePreparation.h"
#include "printerkit/devcore/FamilyState.h"
#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/ServiceFaces.h"

#include <memory>
#include <string>
#include <vector>

namespace iocoreb {
class CSoBase;
class CCommonProperty;
class COposEvent;
class CShareInfoFactory;
class IEJPtrShareInfo;
class IEJPtrStoreQueue;
using IEJPtrShareAccessPtr = std::shared_ptr<IEJPtrShareInfo>;
using IEJPtrStoreAccessPtr = std::shared_ptr<IEJPtrStoreQueue>;
class CDevicePreparation;
class CDevicePreparationFactory;
class CDeviceProcessIDManager;
class CDeviceProcessIDManagerFactory;
}   // namespace iocoreb

using iocoreb::CCommonProperty;
using iocoreb::CDevicePreparation;
using iocoreb::CDevicePreparationFactory;
using iocoreb::CDeviceProcessIDManager;
using iocoreb::CDeviceProcessIDManagerFactory;
using iocoreb::COposEvent;
using iocoreb::CShareInfoFactory;
using iocoreb::CSoBase;
using iocoreb::IEJPtrShareAccessPtr;
using iocoreb::IEJPtrShareInfo;
using iocoreb::IEJPtrStoreAccessPtr;
using iocoreb::IEJPtrStoreQueue;

class CFirmwareObject;

namespace posprinter2 {
class CPtrUpdateProgress;
}

namespace posprinter2::devcore {

// Makes device core B the core the kit's port parts open ports on (its port and classifier).
void BindCoreB();
// The core's printer state seen as the kit's: it reads the store the holder holds at each use,
// fires on the core's event queue and calls back the control (owner, may be null). Checks take
// the core's kinds (0 the receipt, -1 and -2 the device); what the core keeps no record of
// (battery, slip, status-update bursts) answers 0 and does nothing.
printerkit::CPtrBaseState* MakeState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                     printerkit::CPtrStateOwner* owner);

// A family's printer state (its class derives from printerkit::CPtrFamilyState) inside the core's,
// seen as the kit's as MakeState's is; MakeFamilyState<State> is the maker a family's part record
// names (kState of models/shared/FamilyInstanceFactory.h).
using FamilyStateMaker = printerkit::CPtrBaseState* (*)(printerkit::CPtrBaseProperty** holder,
                                                        ::COposEvent* events, printerkit::CPtrStateOwner* owner);
printerkit::CPtrBaseState* MakeFamilyState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                           printerkit::CPtrStateOwner* owner, printerkit::FamilyStateFactory make);
template <class State>
printerkit::CPtrBaseState* MakeFamilyState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                           printerkit::CPtrStateOwner* owner)
{
    return MakeFamilyState(holder, events, owner, &printerkit::MakeFamilyStateOf<State>);
}
// The family's state inside a state MakeFamilyState made (null for any other).
printerkit::CPtrFamilyState* FamilyOf(printerkit::CPtrBaseState* state);
template <class State> State* FamilyState(printerkit::CPtrBaseState* state)
{
    return dynamic_cast<State*>(FamilyOf(state));
}

// A family state whose reply-expectation flags (bit 0: ignore what a battery reply says, bit 1:
// the battery reply is the awaited one) the kit's battery-status handling sets and reads.
class ReplyFlagsOwner {
public:
    virtual ~ReplyFlagsOwner();
    virtual void SetReplyFlags(LONG flags) = 0;
    virtual LONG GetReplyFlags() = 0;
};

// The service base's event queue and common property object as the parts see them (the core's
// objects are not owned and outlive the relay; null for null).
std::unique_ptr<printerkit::COposEvent> BindEvents(::COposEvent* events);
std::unique_ptr<printerkit::CSoProperty> BindProperty(::CCommonProperty* property);

// The core's statistics of one device, owned by what is returned.
printerkit::CPtrStatistics* MakeStatistics(const std::u16string& deviceKey);

// The kit's holders of a journal share and queue the core's share factory made (null for null);
// each keeps the core's object alive and goes with delete.
printerkit::IEJPtrShareAccessPtr* BindShare(const ::IEJPtrShareAccessPtr* share);
printerkit::IEJPtrStoreAccessPtr* BindStore(const ::IEJPtrStoreAccessPtr* store);

// The core's preparation of a device (the core's factory keeps it) as the kit's face: the core's
// thread runs the kit's parts, and a state MakeState made is handed to it as the core's state.
std::unique_ptr<printerkit::CBaseDevicePreparation> BindPreparation(::CDevicePreparation* preparation);

// The core's process-id manager factory the part factory makes (null when there is no memory), and
// its deletion.
::CDeviceProcessIDManagerFactory* MakeProcessIDManagerFactory();
void DeleteProcessIDManagerFactory(::CDeviceProcessIDManagerFactory* factory);

// The core's share factory and preparation factory the part factory makes and deletes, the share
// and queue of a share name its share factory makes and releases, and the preparation factory's
// release of a device's preparation (the kit's calls, made in CoreB.cpp).
using FactoryCalls = printerkit::CoreFactoryCalls<::CShareInfoFactory, ::IEJPtrShareAccessPtr,
                                                  ::IEJPtrStoreAccessPtr, ::CDevicePreparationFactory>;
// The preparation of a device from the core's factory (which keeps it) as the kit's face.
std::unique_ptr<printerkit::CBaseDevicePreparation> BindPreparation(::CDevicePreparationFactory* factory,
                                                                    const std::u16string& deviceKey);

// The process-id manager of a logical device (counted by the factory) and its release.
::CDeviceProcessIDManager* CreateProcessIDManager(::CDeviceProcessIDManagerFactory* factory,
                                                  const std::u16string& deviceKey);
void ReleaseProcessIDManager(::CDeviceProcessIDManagerFactory* factory, const std::u16string& deviceName);
// The manager's lock, held around a send and its booking so that ids stay in sending order.
void LockProcessIds(::CDeviceProcessIDManager* manager);
void UnlockProcessIds(::CDeviceProcessIDManager* manager);
// Books an id text as the printer's reply will name it.
void RegisterProcessId(::CDeviceProcessIDManager* manager, const std::u16string& text);
// Every booked text up to and including the one a process-id reply's id bytes name, oldest first
// (none when it names no booked one).
std::vector<std::u16string> CompletedProcessIds(::CDeviceProcessIDManager* manager, const BYTE* reply,
                                                LONG length);
// Forgets one booked text.
void ReleaseProcessId(::CDeviceProcessIDManager* manager, const std::u16string& text);

// The firmware library's object for a logical device on the core's progress base, which relays to
// progress: true when the library's "InitFirmware" made one (none without a library or entry).
bool MakeFirmwareObject(HMODULE library, CPtrUpdateProgress& progress, ::CFirmwareObject** object,
                        const char16_t* deviceName);
// One update of the device with a file by the library: 0, or its result with *ext (111 when no
// object could be made).
LONG UpdateFirmware(HMODULE library, CPtrUpdateProgress& progress, const char16_t* deviceName,
                    const char16_t* fileName, LONG* ext);

}   // namespace posprinter2::devcore

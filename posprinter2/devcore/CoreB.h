// The second printer service's way to its device core: the service base, the core's codes, and
// the core's face of the property store bound to the kit's holder. The service object and the
// family selection include the core through here only.
#pragma once

#include "outside/IoCoreB/include/ProcessID.h"
#include "outside/IoCoreB/include/PtrCommonState.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "outside/IoCoreCommon/CoreCodes.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/PropertyAccess.h"
#include "printerkit/devcore/DevicePreparation.h"
#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "outside/IoCoreB/include/DevicePreparation.h"
#include "outside/IoCoreB/include/ShareInfo.h"

#include <memory>
#include <string>

namespace posprinter2 {

// Device core B reads the store by its four accessors: they reach the store the kit's holder
// holds at each use, and nothing while it holds none.
using CorePropertyRelay = printerkit::AccessRelay<iocoreb::CPtrBaseProperty, printerkit::CPtrBaseProperty>;

namespace devcore {

// Makes device core B the core the kit's port parts open ports on (its port and classifier).
void BindCoreB();
// The core's printer state seen as the kit's: it reads the store the holder holds at each use,
// fires on the core's event queue and calls back the control (owner, may be null). Checks take
// the core's kinds (0 the receipt, -1 and -2 the device); what the core keeps no record of
// (battery, slip, status-update bursts) answers 0 and does nothing.
printerkit::CPtrBaseState* MakeState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                     printerkit::CPtrStateOwner* owner);

// What makes a family's printer state over the core's one (on the relays MakeState keeps).
using CoreStateMaker = std::unique_ptr<iocoreb::CPtrCommonState> (*)(iocoreb::CPtrBaseProperty** holder,
                                                                    ::COposEvent* events,
                                                                    iocoreb::CPtrStateOwner* owner);
printerkit::CPtrBaseState* MakeState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                     printerkit::CPtrStateOwner* owner, CoreStateMaker make);

// A family state whose reply-expectation flags (bit 0: ignore what a battery reply says, bit 1:
// the battery reply is the awaited one) the kit's battery-status handling sets and reads.
class ReplyFlagsOwner {
public:
    virtual ~ReplyFlagsOwner();
    virtual void SetReplyFlags(LONG flags) = 0;
    virtual LONG GetReplyFlags() = 0;
};

// The core's printer state inside a state MakeState made (null for any other).
iocoreb::CPtrCommonState* CoreState(printerkit::CPtrBaseState* state);

// The service base's event queue as the parts see it (the core's queue outlives the relay).
std::unique_ptr<printerkit::COposEvent> BindEvents(::COposEvent* events);

// The core's statistics of one device, owned by what is returned.
printerkit::CPtrStatistics* MakeStatistics(const std::u16string& deviceKey);

// The kit's holders of a journal share and queue the core's share factory made (null for null);
// each keeps the core's object alive and goes with delete.
printerkit::IEJPtrShareAccessPtr* BindShare(const ::IEJPtrShareAccessPtr* share);
printerkit::IEJPtrStoreAccessPtr* BindStore(const ::IEJPtrStoreAccessPtr* store);

// The core's preparation of a device (the core's factory keeps it) as the kit's face: the core's
// thread runs the kit's parts, and a state MakeState made is handed to it as the core's state.
std::unique_ptr<printerkit::CBaseDevicePreparation> BindPreparation(::CDevicePreparation* preparation);

}   // namespace devcore

}   // namespace posprinter2

// The kit's tests run on device core A's double: its port and classifier bound to the kit's faces,
// as a service binds its core, and its printer state bound to the kit's state face. Call
// BindCoreDouble() before a port part opens. Tests that drive the core's double or make the
// core's service-base objects include this header, not the core's.
#pragma once

#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "outside/IoCoreA/include/SoPort.h"
#include "printerkit/devcore/PortBinding.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "printerkit/devcore/StateBinding.h"

#include <memory>

namespace printerkit::testing {

inline void BindCoreDouble()
{
    static CoreBinding<::CSoPort, ::CPortEvents, ::CPtrInputData> core;
    BindDeviceCore(&core);
}

// The core's event queue passing what the core's printer state fires to a kit queue.
class CoreEventsRelay final : public ::COposEvent {
public:
    explicit CoreEventsRelay(printerkit::COposEvent* to) : ::COposEvent(nullptr), m_to(to) {}
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text) override
    {
        m_to->QueueEvent(type, n1, n2, n3, text);
    }
    void RemoveAll(LONG type) override { m_to->RemoveAll(type); }

private:
    printerkit::COposEvent* m_to;
};

using CoreStateDouble = BoundState<::CPtrCommonState, ::CPtrStateProperty, ::CPtrStateOwner>;

// The core's printer state over the property holder, firing on events (no owner).
inline std::unique_ptr<CPtrBaseState> MakeCoreState(CPtrBaseProperty** holder, CoreEventsRelay* events)
{
    return std::make_unique<CoreStateDouble>(holder, events, nullptr);
}

}   // namespace printerkit::testing

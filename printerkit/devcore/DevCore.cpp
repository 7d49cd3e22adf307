/*
 * Gives the device core's interfaces their out-of-line destructors and default bodies, and keeps
 * the one core pointer the program runs on. BindDeviceCore stores that pointer and DeviceCore
 * hands it out, so binding has to come first.
 */
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/DevicePort.h"
#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/ServiceFaces.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace printerkit {

PropertyAccess::~PropertyAccess() = default;
CPtrBaseProperty::~CPtrBaseProperty() = default;
CPtrBaseState::~CPtrBaseState() = default;
CPtrStBaseState::~CPtrStBaseState() = default;
CPtrStBaseState* CPtrBaseState::StationState(LONG) { return nullptr; }
CPtrStateOwner::~CPtrStateOwner() = default;
CPortEvents::~CPortEvents() = default;
// Empty bodies let a listener override only the events it handles.
void CPortEvents::DataEvent(const BYTE*, LONG) {}
void CPortEvents::NotifyEvent(LONG, const BYTE*, LONG) {}
void CPortEvents::PortEvent(LONG) {}
void CPortEvents::PowerEvent(LONG) {}
void CPortEvents::SendEvent(LONG, LONG, LONG, LONG) {}
CSoPort::~CSoPort() = default;
CPtrInputData::~CPtrInputData() = default;
CDeviceCore::~CDeviceCore() = default;
COposEvent::~COposEvent() = default;
CSoProperty::~CSoProperty() = default;
CBaseStatistics::~CBaseStatistics() = default;
IEJPtrShareInfo::~IEJPtrShareInfo() = default;
IEJPtrStoreQueue::~IEJPtrStoreQueue() = default;

namespace {

// Not owned: nothing here deletes the core. Atomic, since binding and reading may happen on
// different threads.
std::atomic<CDeviceCore*> g_core{nullptr};

}   // namespace

void BindDeviceCore(CDeviceCore* core) { g_core = core; }

CDeviceCore& DeviceCore()
{
    // Read once, so the pointer tested is the pointer returned even if another binding comes in
    // between.
    CDeviceCore* core = g_core;
    if (!core) {
        std::fputs("printerkit: no device core is bound (BindDeviceCore) before a port part opened\n",
                   stderr);
        std::abort();
    }
    return *core;
}

}   // namespace printerkit

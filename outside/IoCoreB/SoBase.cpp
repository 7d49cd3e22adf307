// The service base of core B, its property object, tracer, event queue and class factory.
#include "outside/IoCoreB/include/SoBase.h"

#include "outside/IoCoreCommon/CoreCodes.h"
#include "outside/IoCoreCommon/DeviceConfig.h"
#include "outside/IoCoreCommon/ControlLink.h"
#include "outside/IoCoreCommon/EventQueue.h"
#include "outside/IoCoreCommon/FactoryRegistry.h"
#include "outside/IoCoreCommon/PropertyStore.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <cstdarg>
#include <map>
#include <vector>

namespace iocoreb {

using namespace plat::opos;

#include "outside/IoCoreCommon/faces/ServiceBaseBodies.h"
#include "outside/IoCoreCommon/faces/CommonBaseBodies.h"

// ---- CSoBase: what only this core does

namespace {

struct OpenKind {
    LONG kind, option;
};
// Printer, drawer, display.
constexpr OpenKind kOpenKinds[] = {{30, 0}, {18, 1}, {18, 0}};

}   // namespace

bool CSoBase::KnownKind(LONG kind, LONG option) const
{
    for (const OpenKind& k : kOpenKinds)
        if (k.kind == kind && k.option == option) return true;
    return false;
}

// The device's model name as the services report it (CheckHealth's text).
void CSoBase::ReadOwnValues(const iocore::DeviceKey& key)
{
    m_property->SetString(plat::opos::PIDX_DeviceName, key.text(u"DeviceName").value_or(u""));
}

}   // namespace iocoreb

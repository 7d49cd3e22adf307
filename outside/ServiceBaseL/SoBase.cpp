// The legacy service base, its property object, tracer, event queue and class factory.
#include "outside/ServiceBaseL/include/SoBase.h"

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

namespace servicebasel {

using namespace plat::opos;

#define SERVICEBASE_FIRE_HOOKS
#include "outside/IoCoreCommon/faces/ServiceBaseBodies.h"
#include "outside/IoCoreCommon/faces/CommonBaseBodies.h"

// The hook a queued error reaches: fires it with the response 11 (retry) proposed; the answer is
// what the application chose.
LONG CSoBase::SOError(LONG resultCode, LONG extended, LONG locus)
{
    LONG response = OPOS_ER_RETRY;
    SOError(resultCode, extended, locus, &response);
    return response;
}

// ---- CSoBase: what only this base does

namespace {

struct OpenKind {
    LONG kind, option;
};
// Printer, MICR, line display.
constexpr OpenKind kOpenKinds[] = {{30, 0}, {23, 0}, {18, 0}};

}   // namespace

bool CSoBase::KnownKind(LONG kind, LONG option) const
{
    for (const OpenKind& k : kOpenKinds)
        if (k.kind == kind && k.option == option) return true;
    return false;
}

void CSoBase::ReadOwnValues(const iocore::DeviceKey& key)
{
    m_claimSetup = key.number(u"ClaimSetup", 1);
    m_secondClaim = key.number(u"SecondClaim", 0);
    m_convertibleModeC = key.number(u"ConvertibleModeC", 0);
    // The device's model name as the services report it (CheckHealth's text, the model checks).
    m_property->SetString(plat::opos::PIDX_DeviceName, key.text(u"DeviceName").value_or(u""));
}

#include "outside/IoCoreCommon/faces/ConvertToAsciiBody.h"

}   // namespace servicebasel

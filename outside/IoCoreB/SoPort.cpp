// The port object of core B: configuration from the registry, and what it does as the legacy
// service base's port does (outside/IoCoreCommon/faces/ClaimShare*.h: the claims of this process,
// shared with the legacy base's objects of the same printer, whom it reports to, removal with
// reports, its own port properties). The connection, the writer and the value store are
// outside/IoCoreCommon's.
#include "outside/IoCoreB/include/SoPort.h"

#include "outside/IoCoreB/include/SoBase.h"

#include "outside/IoCoreCommon/ClaimLock.h"
#include "outside/IoCoreCommon/CoreCodes.h"
#include "outside/IoCoreCommon/PortObject.h"
#include "outside/IoCoreCommon/ProcessClaims.h"
#include "outside/IoCoreCommon/ValueControl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"

#include <cstring>
#include <vector>

namespace iocoreb {

using namespace plat::opos;

#include "outside/IoCoreCommon/faces/PortEventsBodies.h"

#include "outside/IoCoreCommon/faces/ClaimSharePort.h"

struct CSoPort::Impl : ClaimSharePort {
    Impl() : ClaimSharePort("IoCoreB writer") {}

    LONG initPort(const char16_t* deviceKey, LONG mode, LONG* extended)
    {
        if (extended) *extended = 0;
        std::u16string name = deviceKey ? deviceKey : u"";
        auto key = iocore::DeviceKey::open(name);
        if (mode != ModePrinter && mode != ModeDisplay && mode != ModeDrawer) key.reset();
        if (!key) {
            if (extended) *extended = OPOS_EX_PRINTER_OFF;
            return OPOS_E_ILLEGAL;
        }
        auto c = iocore::readDeviceConfig(*key);
        LONG ext = OPOS_EX_OUT_OF_RANGE;
        link = iocore::makeLink(c, &ext);
        if (!link) {
            if (extended) *extended = ext;
            plat::tracef("IoCoreB: no usable port for %s", plat::toUtf8(name).c_str());
            return OPOS_E_ILLEGAL;
        }
        config = c;
        device = plat::toLower(c.deviceClass + u"\\" + c.logicalName);
        linkKey = link->key();
        return OPOS_SUCCESS;
    }
};

#include "outside/IoCoreCommon/faces/PortBodies.h"
#include "outside/IoCoreCommon/faces/ClaimShareBodies.h"

void CSoPort::ExitPort()
{
    Release();
    Impl& d = *m_impl;
    d.link.reset();
    d.config.reset();
    d.linkKey.clear();
    d.device.clear();
    d.events = nullptr;
    d.service = nullptr;
}

LONG CSoPort::Claim(LONG timeoutMs)
{
    Impl& d = *m_impl;
    if (!d.config) return OPOS_E_ILLEGAL;
    if (d.claimed) return OPOS_SUCCESS;
    // Held elsewhere: refused at once without a time-out, timed out after one.
    return d.claim(timeoutMs, timeoutMs == 0 ? OPOS_E_ILLEGAL : OPOS_E_TIMEOUT);
}

LONG CSoPort::Output(const BYTE* data, LONG length, LONG outputId, LONG mode)
{
    Impl& d = *m_impl;
    bool knownMode = mode == OutQueued || mode == OutImmediate || mode == OutRealtime || mode == OutReply ||
        mode == OutReplyImmediate;
    if (d.outputBlocked || !knownMode) return OPOS_EX_WRONG_MODE;
    return d.queue(data, length, outputId, (mode & OutImmediate) != 0);
}

}   // namespace iocoreb

// The port object: configuration from the registry, the cross-process claim (one lock per object),
// the receiver it reports to, and its own port properties. The connection, the writer and the
// value store are outside/IoCoreCommon's.
#include "outside/IoCoreA/include/SoPort.h"

#include "outside/IoCoreCommon/ClaimLock.h"
#include "outside/IoCoreCommon/PortObject.h"
#include "outside/IoCoreCommon/StateHooks.h"
#include "outside/IoCoreCommon/ValueControl.h"

#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"

#include <atomic>

using namespace plat::opos;

#include "outside/IoCoreCommon/faces/PortEventsBodies.h"

// Ties the shared port object to this port: the connection's callbacks go on to the receiver, and
// the claim hooks go to the claim lock.
struct CSoPort::Impl : iocore::PortObject {
    Impl() : PortObject("IoCoreA writer", AfterFailedSend::GoOn, FromCaller::WhenIdle) {}
    std::unique_ptr<iocore::ClaimLock> claimLock;
    // Not owned: InitPort takes the caller's pointer and ExitPort drops it, so the receiver must
    // stay alive in between. Null means nobody is told.
    CPortEvents* events = nullptr;
    std::atomic<LONG> lastNotify{0};

    void connectionData(const BYTE* data, size_t n) override
    {
        if (events) events->DataEvent(data, static_cast<LONG>(n));
    }
    void connectionPower(LONG state) override
    {
        // Stored before the event goes out, so a receiver that asks for the power state from its
        // handler can find the new one.
        power = state;
        if (events) events->PowerEvent(state);
    }
    void connectionNotice(LONG code, const BYTE* data, size_t n) override
    {
        if (events) events->NotifyEvent(code, data, static_cast<LONG>(n));
    }
    iocore::ClaimWait takeClaim(LONG timeoutMs) override { return claimLock->take(timeoutMs); }
    void giveClaim() override { claimLock->release(); }
    void reportSend(LONG kind, LONG id) override
    {
        if (events) events->SendEvent(kind, 0, id, 0);
    }
};

#include "outside/IoCoreCommon/faces/PortBodies.h"

LONG CSoPort::InitPort(const char16_t* deviceName, LONG kind, CPortEvents* events, LONG* extended)
{
    if (extended) *extended = 0;
    // A second InitPort starts from an empty port: the old link and claim lock are dropped even if
    // the new device then fails.
    ExitPort();
    auto config = iocore::readDeviceConfig(deviceName ? deviceName : u"");
    // Without a configuration the MICR kind reports the printer as off and other kinds report out
    // of range; with one, makeLink is given the code and may replace it.
    LONG ext = !config && kind == KindMicr ? OPOS_EX_PRINTER_OFF : OPOS_EX_OUT_OF_RANGE;
    if (config) m_impl->link = iocore::makeLink(*config, &ext);
    // On this path the port stays without a claim lock, so Claim and Notify answer OPOS_E_ILLEGAL.
    if (!config || !m_impl->link) {
        if (extended) *extended = ext;
        plat::tracef("IoCoreA: no usable port for %s", plat::toUtf8(deviceName ? deviceName : u"").c_str());
        return OPOS_E_ILLEGAL;
    }
    m_impl->config = config;
    m_impl->events = events;
    m_impl->linkKey = m_impl->link->key();
    m_impl->claimLock = std::make_unique<iocore::ClaimLock>(m_impl->linkKey);
    return OPOS_SUCCESS;
}

void CSoPort::ExitPort()
{
    // Must come first, while the claim lock that giveClaim releases still exists.
    Release();
    m_impl->link.reset();
    m_impl->claimLock.reset();
    m_impl->linkKey.clear();
    m_impl->config.reset();
    m_impl->events = nullptr;
    m_impl->lastNotify = 0;
}

LONG CSoPort::Notify(LONG kind, LONG, LONG)
{
    // The claim lock is made at the end of a good InitPort and dropped by ExitPort, so it serves
    // as the sign of a usable port.
    if (!m_impl->claimLock) return OPOS_E_ILLEGAL;
    m_impl->lastNotify = kind;
    return OPOS_SUCCESS;
}

LONG CSoPort::LastNotify() const { return m_impl->lastNotify; }

LONG CSoPort::Claim(LONG timeoutMs)
{
    Impl& d = *m_impl;
    if (!d.claimLock) return OPOS_E_ILLEGAL;
    // Claiming again succeeds at once, without waiting and without taking the lock twice.
    if (d.claimed) return OPOS_SUCCESS;
    return d.claim(timeoutMs, OPOS_E_ILLEGAL);
}

LONG CSoPort::Output(const BYTE* data, LONG length, LONG outputId, LONG mode)
{
    if (iocore::g_callProbe)
        iocore::g_callProbe(iocore::CoreCall::Output, outputId, mode, m_impl->exclusive != 0);
    return m_impl->queue(data, length, outputId, (mode & ModeImmediate) != 0);
}

LONG CSoPort::Remove(LONG kind, LONG outputId)
{
    if (iocore::g_callProbe) iocore::g_callProbe(iocore::CoreCall::Remove, outputId, kind, false);
    // Removed output is not reported.
    bool everything = (kind == 1 || kind == 3) && outputId == -1;
    // With kind 1 or 3 and id -1 the test accepts all queued output. With kind 2 and id -1 it
    // accepts only entries whose id is -1, and with id 7 just those numbered 7.
    m_impl->removeQueued([&](LONG id) { return everything || id == outputId; });
    return OPOS_SUCCESS;
}

LONG CSoPort::GetProperty(LONG id, LONG* value)
{
    if (!value) return OPOS_E_ILLEGAL;
    Impl& d = *m_impl;
    switch (id) {
    case PropClaimState:
        if (d.claimed)
            *value = OPOS_SUCCESS;
        else
            *value = d.claimLock && d.claimLock->heldElsewhere() ? OPOS_E_CLAIMED : OPOS_E_NOTCLAIMED;
        return OPOS_SUCCESS;
    case PropFirmwareMode: *value = d.claimLock ? 1 : 0; return OPOS_SUCCESS;
    default: return d.property(id, value);
    }
}

LONG CSoPort::SetProperty(LONG id, LONG value) { return m_impl->setProperty(id, value); }

LONG CSoPort::IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
                    DWORD* returned)
{
    return iocore::valueStoreControl(m_impl->linkKey, iocore::TextUnit::Byte, code, name, nameSize, value,
                                     valueSize, returned);
}

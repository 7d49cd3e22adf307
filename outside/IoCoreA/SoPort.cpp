// The port object: configuration from the registry, the cross-process claim, the writer and reader
// threads, the port properties and the printer's named value store.
#include "outside/IoCoreA/include/SoPort.h"

#include "outside/IoCoreCommon/ClaimLock.h"
#include "outside/IoCoreCommon/Connection.h"
#include "outside/IoCoreCommon/CoreCodes.h"
#include "outside/IoCoreCommon/ValueStore.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace plat::opos;

CPortEvents::~CPortEvents() = default;
void CPortEvents::DataEvent(const BYTE*, LONG) {}
void CPortEvents::NotifyEvent(LONG, const BYTE*, LONG) {}
void CPortEvents::PortEvent(LONG) {}
void CPortEvents::PowerEvent(LONG) {}
void CPortEvents::SendEvent(LONG, LONG, LONG, LONG) {}
CSoPortEvent::~CSoPortEvent() = default;

namespace {

struct Job {
    CoreBytes bytes;
    LONG id;
};

}   // namespace

struct CSoPort::Impl : iocore::Connection::Receiver {
    std::optional<iocore::DeviceConfig> config;
    std::unique_ptr<iocore::PortLink> link;   // until the claim hands it to the connection
    std::string linkKey;
    std::shared_ptr<iocore::Connection> connection;   // while claimed
    std::unique_ptr<iocore::ClaimLock> claimLock;
    CPortEvents* events = nullptr;
    bool claimed = false;
    bool enabled = false;
    std::atomic<LONG> power{-1};
    LONG drawerPulse = 0, outputBlocked = 0, exclusive = 0;

    std::mutex mutex;   // the queue and the flags below
    std::condition_variable_any cv;
    std::deque<Job> queue;
    bool stop = false;
    std::thread writer;

    void connectionData(const BYTE* data, size_t n) override
    {
        if (events) events->DataEvent(data, static_cast<LONG>(n));
    }
    void connectionPower(LONG state) override
    {
        power = state;
        if (events) events->PowerEvent(state);
    }

    void writeLoop()
    {
        plat::setThreadName("IoCoreA writer");
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                while (!stop && queue.empty()) plat::clock().waitUntil(cv, lock, plat::deadlineAfter(1000));
                if (stop) return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            std::vector<LONG> kinds =
                connection->write(reinterpret_cast<const BYTE*>(job.bytes.data()), job.bytes.size());
            for (LONG k : kinds)
                if (events) events->SendEvent(k, 0, job.id, 0);
        }
    }

    void stopThreads()
    {
        if (connection) connection->unsubscribe(this);
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
            queue.clear();
        }
        plat::notifyAll(cv);
        plat::clock().wakeAll();
        if (writer.joinable()) writer.join();
        std::lock_guard<std::mutex> lock(mutex);
        stop = false;
        enabled = false;
    }
};

CSoPort::CSoPort() : m_impl(std::make_unique<Impl>()) {}

CSoPort::~CSoPort() { ExitPort(); }

LONG CSoPort::InitPort(const char16_t* deviceName, LONG, CPortEvents* events, LONG* extended)
{
    if (extended) *extended = 0;
    ExitPort();
    auto config = iocore::readDeviceConfig(deviceName ? deviceName : u"");
    LONG ext = OPOS_EX_OUT_OF_RANGE;
    if (config) m_impl->link = iocore::makeLink(*config, &ext);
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
    Release();
    m_impl->link.reset();
    m_impl->claimLock.reset();
    m_impl->linkKey.clear();
    m_impl->config.reset();
    m_impl->events = nullptr;
}

LONG CSoPort::Claim(LONG timeoutMs)
{
    Impl& d = *m_impl;
    if (!d.claimLock) return OPOS_E_ILLEGAL;
    if (d.claimed) return OPOS_SUCCESS;
    if (timeoutMs < 0 || timeoutMs > iocore::kLongestWaitMs) timeoutMs = iocore::kLongestWaitMs;
    std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(timeoutMs));
    while (!d.claimLock->tryTake()) {
        if (plat::clock().nowMs() >= deadline) return OPOS_E_ILLEGAL;
        plat::sleepMs(
            static_cast<std::uint32_t>(std::min<std::uint64_t>(50, deadline - plat::clock().nowMs())));
    }
    if (!d.link) {
        LONG ext = 0;
        d.link = iocore::makeLink(*d.config, &ext);
    }
    auto connection = iocore::Connection::acquire(std::move(d.link));
    if (!connection || connection->open() != OPOS_SUCCESS) {
        d.claimLock->release();
        return OPOS_E_FAILURE;
    }
    d.connection = std::move(connection);
    d.power = d.connection->power();
    d.claimed = true;
    return OPOS_SUCCESS;
}

LONG CSoPort::Enable(LONG)
{
    Impl& d = *m_impl;
    if (!d.claimed) return OPOS_E_ILLEGAL;
    if (d.enabled) return OPOS_SUCCESS;
    d.enabled = true;
    d.writer = plat::spawnThread([&d] { d.writeLoop(); });
    d.connection->subscribe(&d);
    return OPOS_SUCCESS;
}

LONG CSoPort::Release()
{
    Impl& d = *m_impl;
    if (!d.claimed) return OPOS_SUCCESS;
    d.stopThreads();
    d.connection.reset();
    d.claimLock->release();
    d.claimed = false;
    d.power = -1;
    return OPOS_SUCCESS;
}

LONG CSoPort::Output(const BYTE* data, LONG length, LONG outputId, LONG mode)
{
    Impl& d = *m_impl;
    if (!d.claimed || !d.enabled || length < 0 || (!data && length > 0)) return OPOS_EX_WRONG_MODE;
    Job job{CoreBytes(reinterpret_cast<const char*>(data), static_cast<size_t>(length)), outputId};
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        if (mode & ModeImmediate)
            d.queue.push_front(std::move(job));
        else
            d.queue.push_back(std::move(job));
    }
    plat::notifyAll(d.cv);
    return OPOS_SUCCESS;
}

LONG CSoPort::Remove(LONG kind, LONG outputId)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    if ((kind == 1 || kind == 3) && outputId == -1) {
        d.queue.clear();
        return OPOS_SUCCESS;
    }
    std::erase_if(d.queue, [outputId](const Job& j) { return j.id == outputId; });
    return OPOS_SUCCESS;
}

LONG CSoPort::Exclusive(LONG on, LONG)
{
    m_impl->exclusive = on ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CSoPort::GetProperty(LONG id, LONG* value)
{
    if (!value) return OPOS_E_ILLEGAL;
    Impl& d = *m_impl;
    switch (id) {
    case PropPowerState: *value = d.claimed ? d.power.load() : -1; return OPOS_SUCCESS;
    case PropPortKind:
        if (d.connection)
            *value = d.connection->kind();
        else if (d.link)
            *value = d.link->kind();
        else
            return OPOS_E_ILLEGAL;
        return OPOS_SUCCESS;
    case PropClaimState:
        if (d.claimed)
            *value = OPOS_SUCCESS;
        else
            *value = d.claimLock && d.claimLock->heldElsewhere() ? OPOS_E_CLAIMED : OPOS_E_NOTCLAIMED;
        return OPOS_SUCCESS;
    case PropImmediateVariant: *value = 0; return OPOS_SUCCESS;
    case PropDrawerPulse: *value = d.drawerPulse; return OPOS_SUCCESS;
    case PropFirmwareMode: *value = d.claimLock ? 1 : 0; return OPOS_SUCCESS;
    case PropOutputBlocked: *value = d.outputBlocked; return OPOS_SUCCESS;
    default: return OPOS_E_ILLEGAL;
    }
}

LONG CSoPort::SetProperty(LONG id, LONG value)
{
    Impl& d = *m_impl;
    switch (id) {
    case PropDrawerPulse: d.drawerPulse = value; return OPOS_SUCCESS;
    case PropOutputBlocked: d.outputBlocked = value; return OPOS_SUCCESS;
    case PropNetworkReconnect:
        if (d.connection) d.connection->reconnect();
        return OPOS_SUCCESS;
    default: return OPOS_E_ILLEGAL;
    }
}

LONG CSoPort::IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
                    DWORD* returned)
{
    if (returned) *returned = 0;
    Impl& d = *m_impl;
    auto key = iocore::ValueStore::nameOf(name, nameSize);
    if (d.linkKey.empty() || !key) return ERROR_INVALID_PARAMETER;
    iocore::ValueStore store(d.linkKey);
    switch (code) {
    case IoSetNumber: {
        if (!value || valueSize < 4) return ERROR_INVALID_PARAMETER;
        DWORD v = 0;
        std::memcpy(&v, value, 4);
        return store.setNumber(*key, v) ? 0 : ERROR_ACCESS_DENIED;
    }
    case IoSetText:
        if (!value && valueSize) return ERROR_INVALID_PARAMETER;
        return store.setBytes(*key, std::string(static_cast<const char*>(value), valueSize))
            ? 0
            : ERROR_ACCESS_DENIED;
    case IoGetNumber: {
        auto v = store.number(*key);
        if (!v) return ERROR_FILE_NOT_FOUND;
        if (!value || valueSize < 4) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(value, &*v, 4);
        if (returned) *returned = 4;
        return 0;
    }
    case IoGetText: {
        auto b = store.bytes(*key);
        if (!b) return ERROR_FILE_NOT_FOUND;
        if (returned) *returned = static_cast<DWORD>(b->size());
        if (!value || valueSize < b->size()) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(value, b->data(), b->size());
        return 0;
    }
    default: return ERROR_INVALID_FUNCTION;
    }
}

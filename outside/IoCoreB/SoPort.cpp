// The port object of core B: configuration from the registry, the claim, this object's writer, the
// port properties and the printer's named value store. The connection is the process's one per
// printer (outside/IoCoreCommon).
#include "outside/IoCoreB/include/SoPort.h"

#include "outside/IoCoreB/include/SoBase.h"

#include "outside/IoCoreCommon/ClaimLock.h"
#include "outside/IoCoreCommon/Connection.h"
#include "outside/IoCoreCommon/CoreCodes.h"
#include "outside/IoCoreCommon/ValueStore.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace iocoreb {

using namespace plat::opos;

CPortEvents::~CPortEvents() = default;
void CPortEvents::DataEvent(const BYTE*, LONG) {}
void CPortEvents::NotifyEvent(LONG, const BYTE*, LONG) {}
void CPortEvents::PortEvent(LONG) {}
void CPortEvents::PowerEvent(LONG) {}
void CPortEvents::SendEvent(LONG, LONG, LONG, LONG) {}
CSoPortEvent::~CSoPortEvent() = default;

namespace {

// Send report kinds (0 sent and 100 accepted come from the connection).
constexpr LONG kFailed = 1, kRemoved = 2;

// The claims of this process: one lock per printer, held while any object of this core claims it;
// a logical device is claimed by one object at a time.
struct PortClaim {
    std::unique_ptr<iocore::ClaimLock> lock;
    int holders = 0;
    std::set<std::u16string> devices;
};
std::mutex g_claimMutex;
std::map<std::string, PortClaim>& claims()
{
    static std::map<std::string, PortClaim> map;
    return map;
}

bool takeClaim(const std::string& linkKey, const std::u16string& device)
{
    std::lock_guard<std::mutex> l(g_claimMutex);
    PortClaim& c = claims()[linkKey];
    if (c.devices.count(device)) return false;
    if (c.holders == 0) {
        if (!c.lock) c.lock = std::make_unique<iocore::ClaimLock>(linkKey);
        if (!c.lock->tryTake()) return false;
    }
    ++c.holders;
    c.devices.insert(device);
    return true;
}

void giveClaim(const std::string& linkKey, const std::u16string& device)
{
    std::lock_guard<std::mutex> l(g_claimMutex);
    auto it = claims().find(linkKey);
    if (it == claims().end() || !it->second.devices.erase(device)) return;
    if (--it->second.holders == 0) claims().erase(it);
}

// Whether a claim on the printer is held by somebody other than this process's objects of core B.
LONG claimStateOf(const std::string& linkKey, const std::u16string& device)
{
    std::lock_guard<std::mutex> l(g_claimMutex);
    auto it = claims().find(linkKey);
    if (it != claims().end() && it->second.devices.count(device)) return OPOS_E_CLAIMED;
    if (it != claims().end() && it->second.holders > 0) return OPOS_E_NOTCLAIMED;
    iocore::ClaimLock probe(linkKey);
    return probe.heldElsewhere() ? OPOS_E_CLAIMED : OPOS_E_NOTCLAIMED;
}

struct Job {
    CoreBytes bytes;
    LONG id;
};

}   // namespace

struct CSoPort::Impl : iocore::Connection::Receiver {
    std::optional<iocore::DeviceConfig> config;
    std::u16string device;                    // "class\name", lower case
    std::unique_ptr<iocore::PortLink> link;   // until the first claim
    std::string linkKey;
    std::shared_ptr<iocore::Connection> connection;   // while claimed
    CPortEvents* events = nullptr;
    CSoBase* service = nullptr;
    bool claimed = false, enabled = false;
    LONG drawerPulse = 0, outputBlocked = 0, exclusive = 0;
    std::atomic<LONG> power{-1};

    std::mutex mutex;   // the queue and the flags below
    std::condition_variable_any cv;
    std::deque<Job> queue;
    bool stop = false;
    bool held = false;   // a send failed: output waits for property 4
    std::thread writer;

    void connectionData(const BYTE* data, size_t n) override
    {
        if (events)
            events->DataEvent(data, static_cast<LONG>(n));
        else if (service)
            service->PMDataEvent(data, static_cast<LONG>(n));
    }
    void connectionPower(LONG state) override
    {
        power = state;
        reportPower(state);
    }
    void reportPower(LONG state)
    {
        if (events)
            events->PowerEvent(state);
        else if (service)
            service->PMPowerEvent(state);
    }
    void reportSend(LONG kind, LONG id)
    {
        if (events)
            events->SendEvent(kind, 0, id, 0);
        else if (service)
            service->PMSendEvent(kind, 0, id, 0);
    }

    void writeLoop()
    {
        plat::setThreadName("IoCoreB writer");
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                while (!stop && (queue.empty() || held))
                    plat::clock().waitUntil(cv, lock, plat::deadlineAfter(1000));
                if (stop) return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            auto kinds = connection->write(reinterpret_cast<const BYTE*>(job.bytes.data()), job.bytes.size());
            if (std::find(kinds.begin(), kinds.end(), kFailed) != kinds.end()) {
                std::lock_guard<std::mutex> lock(mutex);
                held = true;
            }
            for (LONG k : kinds) reportSend(k, job.id);
        }
    }

    void stopWriter()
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
        held = false;
        enabled = false;
    }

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

CSoPort::CSoPort() : m_impl(std::make_unique<Impl>()) {}

CSoPort::~CSoPort() { ExitPort(); }

LONG CSoPort::InitPort(const char16_t* deviceKey, LONG mode, CPortEvents* events, LONG* extended)
{
    ExitPort();
    if (mode == ModeDisplay) mode = 0;   // the display hands its service object
    LONG r = m_impl->initPort(deviceKey, mode, extended);
    if (r == OPOS_SUCCESS) m_impl->events = events;
    return r;
}

LONG CSoPort::InitPort(const char16_t* deviceKey, LONG mode, CSoBase* service, LONG* extended)
{
    ExitPort();
    LONG r = m_impl->initPort(deviceKey, mode == ModeDisplay ? mode : 0, extended);
    if (r == OPOS_SUCCESS) m_impl->service = service;
    return r;
}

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
    if (timeoutMs < 0 || timeoutMs > iocore::kLongestWaitMs) timeoutMs = iocore::kLongestWaitMs;
    std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(timeoutMs));
    while (!takeClaim(d.linkKey, d.device)) {
        if (timeoutMs == 0) return OPOS_E_ILLEGAL;
        std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) return OPOS_E_TIMEOUT;
        plat::sleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(50, deadline - now)));
    }
    if (!d.link) {
        LONG ext = 0;
        d.link = iocore::makeLink(*d.config, &ext);
    }
    auto connection = iocore::Connection::acquire(std::move(d.link));
    if (!connection || connection->open() != 0) {
        giveClaim(d.linkKey, d.device);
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
    d.stopWriter();
    d.connection.reset();
    giveClaim(d.linkKey, d.device);
    d.claimed = false;
    d.power = -1;
    return OPOS_SUCCESS;
}

LONG CSoPort::Output(const BYTE* data, LONG length, LONG outputId, LONG mode)
{
    Impl& d = *m_impl;
    bool knownMode = mode == OutQueued || mode == OutImmediate || mode == OutRealtime || mode == OutReply ||
        mode == OutReplyImmediate;
    if (!d.claimed || !d.enabled || d.outputBlocked || !knownMode || length < 0 || (!data && length > 0))
        return OPOS_EX_WRONG_MODE;
    Job job{CoreBytes(reinterpret_cast<const char*>(data), static_cast<size_t>(length)), outputId};
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        if (mode & OutImmediate)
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
    if (kind < RemoveOutputAndInput || kind > RemoveOutput || (kind == RemoveOne && outputId == -1)) return 1;
    std::vector<LONG> removed;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        std::erase_if(d.queue, [&](const Job& j) {
            bool hit = outputId == -1 || j.id == outputId;
            if (hit) removed.push_back(j.id);
            return hit;
        });
    }
    for (LONG id : removed) d.reportSend(kRemoved, id);
    // Input is handed over as it arrives; nothing of it waits here.
    return (outputId == -1 || !removed.empty()) ? 0 : 1;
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
    case PropNotClaimedResult:
        if (!d.config) return OPOS_E_ILLEGAL;
        *value = d.claimed ? OPOS_SUCCESS : claimStateOf(d.linkKey, d.device);
        return OPOS_SUCCESS;
    case PropImmediateVariant: *value = 0; return OPOS_SUCCESS;
    case PropDrawerPulse: *value = d.drawerPulse; return OPOS_SUCCESS;
    case PropFirmwareMode: *value = d.config ? 1 : 0; return OPOS_SUCCESS;
    case PropOutputBlocked: *value = d.outputBlocked; return OPOS_SUCCESS;
    default: return OPOS_E_ILLEGAL;
    }
}

LONG CSoPort::SetProperty(LONG id, LONG value)
{
    Impl& d = *m_impl;
    switch (id) {
    case PropResumeOutput: {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.held = false;
    }
        plat::notifyAll(d.cv);
        return OPOS_SUCCESS;
    case PropDrawerPulse: d.drawerPulse = value; return OPOS_SUCCESS;
    case PropOutputBlocked: d.outputBlocked = value; return OPOS_SUCCESS;
    case PropNetworkReconnect:
        if (d.connection) d.connection->reconnect();
        return OPOS_SUCCESS;
    default: return OPOS_E_ILLEGAL;
    }
}

LONG CSoPort::IOCtl(DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                    DWORD* returned)
{
    if (returned) *returned = 0;
    Impl& d = *m_impl;
    if (d.linkKey.empty()) return ERROR_INVALID_PARAMETER;
    if (code == IoUsbIdentification) {
        std::u16string usb;
        if (d.connection)
            usb = d.connection->usbIdentification();
        else if (d.link)
            usb = d.link->usbIdentification();
        if (usb.empty()) return ERROR_NOT_SUPPORTED;
        if (!output || outputSize < (usb.size() + 1) * 2) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(output, usb.c_str(), (usb.size() + 1) * 2);
        if (returned) *returned = static_cast<DWORD>(usb.size());
        return 0;
    }
    auto key = iocore::ValueStore::nameOf(static_cast<const char16_t*>(input), inputSize);
    if (!key) return ERROR_INVALID_PARAMETER;
    iocore::ValueStore store(d.linkKey);
    switch (code) {
    case IoSetNumber: {
        if (!output || outputSize < 4) return ERROR_INVALID_PARAMETER;
        DWORD v = 0;
        std::memcpy(&v, output, 4);
        return store.setNumber(*key, v) ? 0 : ERROR_ACCESS_DENIED;
    }
    case IoSetText: {
        if (!output && outputSize) return ERROR_INVALID_PARAMETER;
        std::string bytes(static_cast<const char*>(output), static_cast<size_t>(outputSize) * 2);
        return store.setBytes(*key, bytes) ? 0 : ERROR_ACCESS_DENIED;
    }
    case IoGetNumber: {
        auto v = store.number(*key);
        if (!v) return ERROR_FILE_NOT_FOUND;
        if (!output || outputSize < 4) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(output, &*v, 4);
        if (returned) *returned = 4;
        return 0;
    }
    case IoGetText: {
        auto b = store.bytes(*key);
        if (!b) return ERROR_FILE_NOT_FOUND;
        size_t chars = b->size() / 2;
        if (returned) *returned = static_cast<DWORD>(chars);
        if (!output || outputSize < chars) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(output, b->data(), chars * 2);
        if (outputSize > chars) static_cast<char16_t*>(output)[chars] = u'\0';
        return 0;
    }
    default: return ERROR_INVALID_FUNCTION;
    }
}

}   // namespace iocoreb

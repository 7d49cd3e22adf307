// The port object: configuration from the registry, the cross-process claim, the writer and reader
// threads, the port properties and the printer's named value store.
#include "outside/IoCoreA/include/SoPort.h"

#include "outside/IoCoreA/PortLink.h"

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

// The named value store, one per printer (link key) in this process.
struct StoredValue {
    bool text = false;
    DWORD number = 0;
    std::string bytes;
};
std::mutex g_storeMutex;
std::map<std::string, std::map<std::u16string, StoredValue>>& valueStore()
{
    static std::map<std::string, std::map<std::u16string, StoredValue>> store;
    return store;
}

std::string lockFileName(const std::string& key)
{
    std::string n = "IoCoreA-claim-";
    for (char c : key) n += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    return n + ".lock";
}

struct Job {
    CoreBytes bytes;
    LONG id;
};

// How long a wait "without limit" may last: an hour.
constexpr LONG kLongestClaimMs = 3600000;
constexpr DWORD kReconnectMs = 500;

} // namespace

struct CSoPort::Impl {
    std::optional<iocore::DeviceConfig> config;
    std::unique_ptr<iocore::PortLink> link;
    CPortEvents* events = nullptr;
    int lockFd = -1;
    bool claimed = false;
    bool enabled = false;
    std::atomic<LONG> power{-1};
    LONG drawerPulse = 0, outputBlocked = 0, exclusive = 0;

    std::mutex linkMutex;   // opening, closing and writing the link
    std::mutex mutex;       // the queue and the flags below
    std::condition_variable_any cv;
    std::deque<Job> queue;
    bool stop = false;
    bool reconnect = false;
    std::thread reader, writer;

    std::string key() const { return link ? link->key() : std::string(); }

    bool tryLock()
    {
        if (lockFd >= 0) return true;
        std::string folder = plat::knownFolder(plat::KnownFolder::Private);
        std::string path = plat::joinPath(folder, lockFileName(key()));
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        lockFd = fd;
        return true;
    }
    void unlock()
    {
        if (lockFd >= 0) ::close(lockFd);
        lockFd = -1;
    }
    // Whether another object holds the claim now.
    bool heldElsewhere()
    {
        if (lockFd >= 0) return false;
        if (!tryLock()) return true;
        unlock();
        return false;
    }

    void readLoop()
    {
        plat::setThreadName("IoCoreA reader");
        BYTE buf[4096];
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop) return;
                if (reconnect) {
                    reconnect = false;
                    std::lock_guard<std::mutex> l(linkMutex);
                    link->close();
                }
            }
            bool lost = false;
            size_t n = link->read(buf, sizeof buf, &lost);
            if (n > 0 && events) events->DataEvent(buf, static_cast<LONG>(n));
            if (!lost) continue;
            // The printer went away (restart, cable, power): report it and try again on the clock.
            {
                std::lock_guard<std::mutex> l(linkMutex);
                link->close();
            }
            power = 2;
            if (events) events->PowerEvent(2);
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    std::uint64_t deadline = plat::deadlineAfter(kReconnectMs);
                    while (!stop && plat::clock().waitUntil(cv, lock, deadline)) {}
                    if (stop) return;
                }
                LONG r;
                {
                    std::lock_guard<std::mutex> l(linkMutex);
                    r = link->open();
                }
                if (r == 0) break;
            }
            power = 0;
            if (events) events->PowerEvent(0);
        }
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
            bool ok;
            std::vector<LONG> kinds;
            {
                std::lock_guard<std::mutex> l(linkMutex);
                ok = power == 0 && link->write(reinterpret_cast<const BYTE*>(job.bytes.data()), job.bytes.size());
                kinds = link->sendKinds(ok);
            }
            for (LONG k : kinds)
                if (events) events->SendEvent(k, 0, job.id, 0);
        }
    }

    void stopThreads()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
            queue.clear();
        }
        cv.notify_all();
        plat::clock().wakeAll();
        if (reader.joinable()) reader.join();
        if (writer.joinable()) writer.join();
        std::lock_guard<std::mutex> lock(mutex);
        stop = false;
        enabled = false;
    }
};

CSoPort::CSoPort() : m_impl(std::make_unique<Impl>()) {}

CSoPort::~CSoPort()
{
    ExitPort();
}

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
    return 0;
}

void CSoPort::ExitPort()
{
    Release();
    m_impl->link.reset();
    m_impl->config.reset();
    m_impl->events = nullptr;
}

LONG CSoPort::Claim(LONG timeoutMs)
{
    Impl& d = *m_impl;
    if (!d.link) return OPOS_E_ILLEGAL;
    if (d.claimed) return 0;
    if (timeoutMs < 0 || timeoutMs > kLongestClaimMs) timeoutMs = kLongestClaimMs;
    std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(timeoutMs));
    while (!d.tryLock()) {
        if (plat::clock().nowMs() >= deadline) return OPOS_E_ILLEGAL;
        plat::sleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(50, deadline - plat::clock().nowMs())));
    }
    LONG r;
    {
        std::lock_guard<std::mutex> l(d.linkMutex);
        r = d.link->open();
    }
    if (r != 0) {
        d.unlock();
        return OPOS_E_FAILURE;
    }
    d.power = 0;
    d.claimed = true;
    return 0;
}

LONG CSoPort::Enable(LONG)
{
    Impl& d = *m_impl;
    if (!d.claimed) return OPOS_E_ILLEGAL;
    if (d.enabled) return 0;
    d.enabled = true;
    d.reader = std::thread([&d] { d.readLoop(); });
    d.writer = std::thread([&d] { d.writeLoop(); });
    return 0;
}

LONG CSoPort::Release()
{
    Impl& d = *m_impl;
    if (!d.claimed) return 0;
    d.stopThreads();
    {
        std::lock_guard<std::mutex> l(d.linkMutex);
        if (d.link) d.link->close();
    }
    d.unlock();
    d.claimed = false;
    d.power = -1;
    return 0;
}

LONG CSoPort::Output(const BYTE* data, LONG length, LONG outputId, LONG mode)
{
    Impl& d = *m_impl;
    if (!d.claimed || !d.enabled || length < 0 || (!data && length > 0)) return OPOS_EX_WRONG_MODE;
    Job job{CoreBytes(reinterpret_cast<const char*>(data), static_cast<size_t>(length)), outputId};
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        if (mode & ModeImmediate) d.queue.push_front(std::move(job));
        else d.queue.push_back(std::move(job));
    }
    d.cv.notify_all();
    return 0;
}

LONG CSoPort::Remove(LONG kind, LONG outputId)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    if ((kind == 1 || kind == 3) && outputId == -1) {
        d.queue.clear();
        return 0;
    }
    std::erase_if(d.queue, [outputId](const Job& j) { return j.id == outputId; });
    return 0;
}

LONG CSoPort::Exclusive(LONG on, LONG)
{
    m_impl->exclusive = on ? 1 : 0;
    return 0;
}

LONG CSoPort::GetProperty(LONG id, LONG* value)
{
    if (!value) return OPOS_E_ILLEGAL;
    Impl& d = *m_impl;
    switch (id) {
    case PropPowerState: *value = d.claimed ? d.power.load() : -1; return 0;
    case PropPortKind:
        if (!d.link) return OPOS_E_ILLEGAL;
        *value = d.link->kind();
        return 0;
    case PropClaimState: *value = d.claimed ? 0 : (d.link && d.heldElsewhere() ? OPOS_E_CLAIMED : OPOS_E_NOTCLAIMED); return 0;
    case PropImmediateVariant: *value = 0; return 0;
    case PropDrawerPulse: *value = d.drawerPulse; return 0;
    case PropFirmwareMode: *value = d.link ? 1 : 0; return 0;
    case PropOutputBlocked: *value = d.outputBlocked; return 0;
    default: return OPOS_E_ILLEGAL;
    }
}

LONG CSoPort::SetProperty(LONG id, LONG value)
{
    Impl& d = *m_impl;
    switch (id) {
    case PropDrawerPulse: d.drawerPulse = value; return 0;
    case PropOutputBlocked: d.outputBlocked = value; return 0;
    case PropNetworkReconnect:
        {
            std::lock_guard<std::mutex> lock(d.mutex);
            d.reconnect = true;
        }
        d.cv.notify_all();
        return 0;
    default: return OPOS_E_ILLEGAL;
    }
}

LONG CSoPort::IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize, DWORD* returned)
{
    if (returned) *returned = 0;
    Impl& d = *m_impl;
    if (!d.link || !name || nameSize < 4 || nameSize % 2 != 0) return ERROR_INVALID_PARAMETER;
    size_t chars = nameSize / 2;
    if (name[chars - 1] != u'\0') return ERROR_INVALID_PARAMETER;
    std::u16string key = plat::toLower(std::u16string_view(name, plat::wcslen16(name)));
    if (key.empty()) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_storeMutex);
    auto& values = valueStore()[d.key()];
    switch (code) {
    case IoSetNumber: {
        if (!value || valueSize < 4) return ERROR_INVALID_PARAMETER;
        StoredValue v;
        std::memcpy(&v.number, value, 4);
        values[key] = v;
        return 0;
    }
    case IoSetText: {
        if (!value && valueSize) return ERROR_INVALID_PARAMETER;
        StoredValue v;
        v.text = true;
        v.bytes.assign(static_cast<const char*>(value), valueSize);
        values[key] = v;
        return 0;
    }
    case IoGetNumber: {
        auto it = values.find(key);
        if (it == values.end() || it->second.text) return ERROR_FILE_NOT_FOUND;
        if (!value || valueSize < 4) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(value, &it->second.number, 4);
        if (returned) *returned = 4;
        return 0;
    }
    case IoGetText: {
        auto it = values.find(key);
        if (it == values.end() || !it->second.text) return ERROR_FILE_NOT_FOUND;
        const std::string& b = it->second.bytes;
        if (returned) *returned = static_cast<DWORD>(b.size());
        if (!value || valueSize < b.size()) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(value, b.data(), b.size());
        return 0;
    }
    default: return ERROR_INVALID_FUNCTION;
    }
}

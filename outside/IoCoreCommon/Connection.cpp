#include "outside/IoCoreCommon/Connection.h"

#include "platform/base/Clock.h"
#include "platform/base/ProcessObjects.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace iocore {

using namespace plat::opos;

namespace {

constexpr DWORD kReconnectMs = 500;
// A connection made again is the printer's once the printer answered DLE EOT 1 on it: reads of a
// moment each (about two seconds in all) before a link that neither answers nor drops counts.
constexpr BYTE kStatusRequest[] = {0x10, 0x04, 0x01};
constexpr int kAnswerReads = 100;
// What is kept of input that arrives while no receiver listens.
constexpr size_t kUnheardLimit = 65536;

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<Connection>> connections;
};

std::shared_ptr<Registry> registry()
{
    static std::shared_ptr<Registry> r = plat::processObject<Registry>("iocore.connections.1");
    return r;
}

}   // namespace

struct Connection::State {
    std::unique_ptr<PortLink> link;
    std::string key;
    std::mutex linkMutex;   // opening, closing and writing the link
    std::mutex mutex;       // the flags and lists below
    std::condition_variable_any cv;
    std::recursive_mutex deliverMutex;   // held while callbacks run
    std::vector<Receiver*> receivers;
    std::string unheard;
    bool opened = false, stop = false, reconnect = false;
    std::atomic<LONG> power{2};
    std::atomic<Receiver*> exclusive{nullptr};
    std::thread reader;

    std::vector<Receiver*> snapshot()
    {
        std::lock_guard<std::mutex> l(mutex);
        return receivers;
    }

    void deliverData(const BYTE* data, size_t n)
    {
        std::lock_guard<std::recursive_mutex> d(deliverMutex);
        auto list = snapshot();
        if (list.empty()) {
            std::lock_guard<std::mutex> l(mutex);
            if (unheard.size() + n <= kUnheardLimit) unheard.append(reinterpret_cast<const char*>(data), n);
            return;
        }
        for (Receiver* r : list)
            if (stillSubscribed(r)) r->connectionData(data, n);
    }
    void deliverPower(LONG state)
    {
        std::lock_guard<std::recursive_mutex> d(deliverMutex);
        for (Receiver* r : snapshot())
            if (stillSubscribed(r)) r->connectionPower(state);
    }
    void deliverNotice(LONG code, const std::string& bytes)
    {
        std::lock_guard<std::recursive_mutex> d(deliverMutex);
        for (Receiver* r : snapshot())
            if (stillSubscribed(r))
                r->connectionNotice(code, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    }
    bool stillSubscribed(Receiver* r)
    {
        std::lock_guard<std::mutex> l(mutex);
        return std::find(receivers.begin(), receivers.end(), r) != receivers.end();
    }

    // After a reconnect: false when the connection went (or the write failed) before the printer
    // answered, as a relay's does while the printer behind it is away. What came after the
    // answer's byte goes to `rest`.
    bool reachedPrinter(std::string* rest)
    {
        rest->clear();
        if (!link->provedByAnswer()) return true;
        {
            std::lock_guard<std::mutex> k(linkMutex);
            if (!link->write(kStatusRequest, sizeof kStatusRequest)) return false;
        }
        BYTE buf[4096];
        for (int i = 0; i < kAnswerReads; ++i) {
            {
                std::lock_guard<std::mutex> l(mutex);
                if (stop) return false;
            }
            bool lost = false;
            const size_t n = link->read(buf, sizeof buf, &lost);
            if (n > 0) {
                rest->assign(reinterpret_cast<const char*>(buf) + 1, n - 1);
                return true;
            }
            if (lost) return false;
        }
        return true;
    }

    void run()
    {
        plat::setThreadName("IoCore reader");
        BYTE buf[4096];
        for (;;) {
            {
                std::lock_guard<std::mutex> l(mutex);
                if (stop) return;
                if (reconnect) {
                    reconnect = false;
                    std::lock_guard<std::mutex> k(linkMutex);
                    link->close();
                }
            }
            bool lost = false;
            size_t n = link->read(buf, sizeof buf, &lost);
            if (n > 0) deliverData(buf, n);
            LONG code = 0;
            std::string notice;
            while (link->takeNotice(&code, &notice)) deliverNotice(code, notice);
            LONG reported = 0;
            while (link->takePower(&reported)) {
                power = reported;
                deliverPower(reported);
            }
            if (!lost) continue;
            // The printer went away (restart, cable, power): report it and try again on the clock.
            {
                std::lock_guard<std::mutex> k(linkMutex);
                link->close();
            }
            power = 2;
            deliverPower(2);
            std::string rest;
            for (;;) {
                {
                    std::unique_lock<std::mutex> l(mutex);
                    std::uint64_t deadline = plat::deadlineAfter(kReconnectMs);
                    while (!stop && plat::clock().waitUntil(cv, l, deadline)) {}
                    if (stop) return;
                }
                LONG r;
                {
                    std::lock_guard<std::mutex> k(linkMutex);
                    r = link->open();
                }
                if (r == OPOS_SUCCESS && reachedPrinter(&rest)) break;
                if (r == OPOS_SUCCESS) {
                    // Accepted and dropped: not back yet.
                    std::lock_guard<std::mutex> k(linkMutex);
                    link->close();
                }
            }
            power = 0;
            deliverPower(0);
            if (!rest.empty()) deliverData(reinterpret_cast<const BYTE*>(rest.data()), rest.size());
        }
    }
};

Connection::Connection(std::unique_ptr<PortLink> link) : m_s(std::make_shared<State>())
{
    m_s->key = link->key();
    m_s->link = std::move(link);
}

std::shared_ptr<Connection> Connection::acquire(std::unique_ptr<PortLink> link)
{
    if (!link) return nullptr;
    auto reg = registry();
    std::lock_guard<std::mutex> l(reg->mutex);
    std::string key = link->key();
    if (auto existing = reg->connections[key].lock()) return existing;
    std::shared_ptr<Connection> c(new Connection(std::move(link)));
    reg->connections[key] = c;
    return c;
}

LONG Connection::powerOf(const std::string& key)
{
    std::shared_ptr<Connection> c;   // let go after the lock: the last holder's destructor takes it
    {
        auto reg = registry();
        std::lock_guard<std::mutex> l(reg->mutex);
        auto it = reg->connections.find(key);
        if (it != reg->connections.end()) c = it->second.lock();
    }
    return c ? c->power() : -1;
}

std::vector<LONG> Connection::writeTo(const std::string& key, const BYTE* data, size_t n)
{
    std::shared_ptr<Connection> c;
    {
        auto reg = registry();
        std::lock_guard<std::mutex> l(reg->mutex);
        auto it = reg->connections.find(key);
        if (it != reg->connections.end()) c = it->second.lock();
    }
    return c ? c->write(data, n) : std::vector<LONG>{};
}

Connection::~Connection()
{
    {
        auto reg = registry();
        std::lock_guard<std::mutex> l(reg->mutex);
        auto it = reg->connections.find(m_s->key);
        if (it != reg->connections.end() && it->second.expired()) reg->connections.erase(it);
    }
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        m_s->stop = true;
    }
    plat::notifyAll(m_s->cv);
    plat::clock().wakeAll();
    m_s->link->interruptRead();
    if (m_s->reader.joinable()) {
        // The last holder may let go from within a callback: the thread then ends by itself.
        if (m_s->reader.get_id() == std::this_thread::get_id())
            m_s->reader.detach();
        else
            m_s->reader.join();
    }
    std::lock_guard<std::mutex> k(m_s->linkMutex);
    m_s->link->close();
}

LONG Connection::open()
{
    State& s = *m_s;
    std::lock_guard<std::mutex> l(s.mutex);
    if (s.opened) return OPOS_SUCCESS;
    LONG r;
    {
        std::lock_guard<std::mutex> k(s.linkMutex);
        r = s.link->open();
    }
    if (r != OPOS_SUCCESS) return r;
    s.opened = true;
    s.power = 0;
    s.reader = plat::spawnThread([st = m_s] { st->run(); });
    return OPOS_SUCCESS;
}

std::vector<LONG> Connection::write(const BYTE* data, size_t n)
{
    State& s = *m_s;
    std::lock_guard<std::mutex> k(s.linkMutex);
    bool ok = s.opened && s.power == 0 && s.link->write(data, n);
    return s.link->sendKinds(ok);
}

size_t Connection::writeNow(const BYTE* data, size_t n, std::vector<LONG>* kinds)
{
    State& s = *m_s;
    std::lock_guard<std::mutex> k(s.linkMutex);
    if (!s.opened || s.power != 0) return 0;
    const size_t done = n == 0 ? 0 : s.link->writeNow(data, n);
    if (n > 0 && done == n) *kinds = s.link->sendKinds(true);
    return done;
}

void Connection::subscribe(Receiver* r)
{
    std::string unheard;
    {
        std::lock_guard<std::recursive_mutex> d(m_s->deliverMutex);
        {
            std::lock_guard<std::mutex> l(m_s->mutex);
            if (std::find(m_s->receivers.begin(), m_s->receivers.end(), r) != m_s->receivers.end()) return;
            m_s->receivers.push_back(r);
            unheard.swap(m_s->unheard);
        }
        if (!unheard.empty())
            r->connectionData(reinterpret_cast<const BYTE*>(unheard.data()), unheard.size());
    }
}

void Connection::unsubscribe(Receiver* r)
{
    {
        std::lock_guard<std::recursive_mutex> d(m_s->deliverMutex);
        std::lock_guard<std::mutex> l(m_s->mutex);
        std::erase(m_s->receivers, r);
    }
    if (m_s->exclusive.load() == r) setExclusive(r, false);
}

void Connection::setExclusive(Receiver* owner, bool on)
{
    if (on) {
        m_s->exclusive = owner;
    } else {
        Receiver* expected = owner;
        m_s->exclusive.compare_exchange_strong(expected, nullptr);
    }
    for (Receiver* r : m_s->snapshot()) r->connectionTurn();
}

bool Connection::mayWrite(const Receiver* writer) const
{
    Receiver* owner = m_s->exclusive.load();
    return !owner || owner == writer;
}

void Connection::reconnect()
{
    {
        std::lock_guard<std::mutex> l(m_s->mutex);
        m_s->reconnect = true;
    }
    plat::notifyAll(m_s->cv);
    m_s->link->interruptRead();
}

LONG Connection::power() const { return m_s->power.load(); }

LONG Connection::kind() const
{
    std::lock_guard<std::mutex> k(m_s->linkMutex);
    return m_s->link->kind();
}

const std::string& Connection::key() const { return m_s->key; }

std::u16string Connection::usbIdentification() const
{
    std::lock_guard<std::mutex> k(m_s->linkMutex);
    return m_s->link->usbIdentification();
}

}   // namespace iocore

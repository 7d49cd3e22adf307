#include "outside/PortCommLib/PortSession.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace portcomm {

namespace {

// A wait the caller left open ("no time-out") still ends after this long.
constexpr DWORD kLongestWaitMs = 60000;
// Between attempts to reach a printer that went away.
constexpr DWORD kRetryMs = 500;
// One read of the library's thread.
constexpr std::uint64_t kReadSliceMs = 50;
// Bytes kept for QVC_Read; a host that never reads loses the oldest.
constexpr size_t kQueueLimit = 1 << 20;

constexpr std::uint8_t DLE = 0x10, EOT = 0x04, DC4 = 0x14, GS = 0x1D;
// How long the printer has to answer a question the library asks for itself.
constexpr DWORD kQuestionMs = 1000;

// What a printer tells of itself when asked: a bit of a one-byte identity reply (GS I n) per
// capability. Capabilities no printer answer tells stay unknown, and are reported as absent.
struct CapabilityQuestion {
    const char* capability;
    std::uint8_t identity;   // GS I n
    std::uint8_t bit;        // set in the reply when the printer has it
};
constexpr CapabilityQuestion kCapabilityQuestions[] = {
    {"autocutter", 2, 0x02},   // the printer type id: bit 1, autocutter fitted
};
// GS a n: report drawer, on-line, error and paper changes.
constexpr std::uint8_t kAutoStatusBits = 0x0F;

std::uint64_t deadlineFor(DWORD timeoutMs)
{
    return plat::clock().nowMs() + std::min(timeoutMs, kLongestWaitMs);
}

std::uint64_t fnv1a(const std::string& s)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

}   // namespace

Callbacks& callbacks()
{
    static Callbacks c;
    return c;
}

PortSession::PortSession(const Target& target, std::unique_ptr<Transport> transport)
    : m_target(target), m_transport(std::move(transport)),
      m_stopEvent(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No))
{}

PortSession::~PortSession()
{
    close();
    if (m_lockFd >= 0) ::close(m_lockFd);
}

void PortSession::takeLockFile(Sharing sharing, DWORD* result)
{
    // Other processes (and other opens in this one) see the port in use through a lock file in
    // the machine's private folder.
    std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::Private), "PortCommLib");
    plat::createDirectories(folder, 0700);
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.lock", static_cast<unsigned long long>(fnv1a(m_target.key())));
    std::string path = plat::joinPath(folder, name);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *result = QVC_ERR_FAILED;
        return;
    }
    if (flock(fd, (sharing == Sharing::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        *result = QVC_ERR_IN_USE;
        return;
    }
    m_lockFd = fd;
    *result = QVC_SUCCESS;
}

DWORD PortSession::open(const Target& target, const SerialSettings& settings, Sharing sharing,
                        Reporting reporting, std::shared_ptr<PortSession>& out)
{
    auto transport = makeTransport(target, settings);
    if (!transport) return QVC_ERR_NOT_SUPPORTED;
    std::shared_ptr<PortSession> s(new PortSession(target, std::move(transport)));
    s->m_quiet = reporting == Reporting::Quiet;
    DWORD r = QVC_SUCCESS;
    s->takeLockFile(sharing, &r);
    if (r != QVC_SUCCESS) return r;
    r = s->m_transport->open();
    if (r != QVC_SUCCESS) return r;
    s->m_thread = std::thread([s] { s->run(); });
    out = std::move(s);
    return QVC_SUCCESS;
}

void PortSession::close()
{
    if (m_stop.exchange(true)) return;
    SetEvent(m_stopEvent.get());
    m_transport->interrupt();
    if (m_thread.joinable()) {
        // Closed from a callback on the library's own thread: it ends when the callback returns.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
    {
        std::lock_guard<std::mutex> io(m_io);
        m_transport->close();
    }
    m_connected = false;
    std::lock_guard<std::mutex> l(m_mutex);
    plat::notifyAll(m_cv);
}

void PortSession::run()
{
    std::vector<std::uint8_t> buf(4096);
    std::vector<Unit> units;
    auto& cb = callbacks();
    // Every callback runs on this thread, the news of the open too.
    reportAux();
    if (!m_quiet) {
        std::lock_guard<std::recursive_mutex> d(cb.dispatch);
        QVC_DEVICESTATE_CALLBACK f;
        void* ctx;
        {
            std::lock_guard<std::mutex> l(cb.mutex);
            f = cb.deviceState;
            ctx = cb.deviceStateContext;
        }
        if (f && !m_stop) f(1, ctx);
    }
    while (!m_stop) {
        if (m_auxChanged.exchange(false)) reportAux();
        if (!m_connected) {
            if (WaitForSingleObject(m_stopEvent.get(), kRetryMs) == WAIT_OBJECT_0) break;
            DWORD r;
            {
                std::lock_guard<std::mutex> io(m_io);
                if (m_stop) break;
                r = m_transport->open();
            }
            if (r == QVC_SUCCESS) cameBack();
            continue;
        }
        size_t got = 0;
        DWORD r = m_transport->read(buf.data(), buf.size(), &got, plat::clock().nowMs() + kReadSliceMs);
        if (m_stop) break;
        if (r == QVC_ERR_DISCONNECTED) {
            lost();
            continue;
        }
        // Registrations made while the read waited apply to what it brought.
        unsigned v = cb.version.load();
        if (v != m_prefixVersion && !m_quiet) {
            std::vector<ReplySplitter::Prefix> prefixes;
            {
                std::lock_guard<std::mutex> l(cb.mutex);
                for (const auto& x : cb.receivers) prefixes.push_back({x.id, x.prefix});
            }
            m_splitter.setPrefixes(std::move(prefixes));
            m_prefixVersion = v;
        }
        units.clear();
        std::uint64_t now = plat::clock().nowMs();
        if (r == QVC_SUCCESS) m_splitter.feed(buf.data(), got, now, units);
        m_splitter.flush(now, units);
        dispatch(units);
    }
}

void PortSession::dispatch(std::vector<Unit>& units)
{
    auto& cb = callbacks();
    for (Unit& u : units) {
        switch (u.kind) {
        case Unit::Kind::Data: {
            std::lock_guard<std::mutex> l(m_mutex);
            m_queue.insert(m_queue.end(), u.bytes.begin(), u.bytes.end());
            while (m_queue.size() > kQueueLimit) m_queue.pop_front();
            break;
        }
        case Unit::Kind::Status: {
            std::array<std::uint8_t, 4> st{u.bytes[0], u.bytes[1], u.bytes[2], u.bytes[3]};
            {
                std::lock_guard<std::mutex> l(m_mutex);
                m_status = st;
                ++m_statusCount;
                plat::notifyAll(m_cv);
            }
            if (m_quiet) break;
            std::lock_guard<std::recursive_mutex> d(cb.dispatch);
            QVC_RAWSTATUS_CALLBACK raw;
            void* rawCtx;
            QVC_STATUS_PROC proc;
            void* procCtx;
            {
                std::lock_guard<std::mutex> l(cb.mutex);
                raw = cb.raw;
                rawCtx = cb.rawContext;
                proc = cb.statusProc;
                procCtx = cb.statusContext;
            }
            if (raw) raw(QVC_STATUS_AUTOMATIC, st.data(), rawCtx);
            if (proc) proc(st[0] | (st[1] << 8) | (st[2] << 16) | (static_cast<DWORD>(st[3]) << 24), procCtx);
            break;
        }
        case Unit::Kind::Prefixed: {
            bool taken = false;
            {
                std::lock_guard<std::recursive_mutex> d(cb.dispatch);
                Callbacks::Receiver r;
                {
                    std::lock_guard<std::mutex> l(cb.mutex);
                    for (const auto& x : cb.receivers)
                        if (x.id == u.registration) r = x;
                }
                if (r.callback)
                    taken = r.callback(u.bytes.data(), static_cast<DWORD>(u.bytes.size()),
                                       reinterpret_cast<void*>(static_cast<std::intptr_t>(r.id)),
                                       r.context) != FALSE;
            }
            if (taken) {
                if (cb.responseAck) sendRaw({0x06}, 1000);
            } else {
                std::lock_guard<std::mutex> l(m_mutex);
                m_queue.insert(m_queue.end(), u.bytes.begin(), u.bytes.end());
            }
            break;
        }
        }
    }
    std::lock_guard<std::mutex> l(m_mutex);
    m_midBlock = m_splitter.midBlock();
    plat::notifyAll(m_cv);
}

void PortSession::lost()
{
    {
        std::lock_guard<std::mutex> io(m_io);
        m_transport->close();
    }
    m_splitter.reset();
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_connected = false;
        m_queue.clear();
        m_midBlock = false;
        m_status.reset();
        plat::notifyAll(m_cv);
    }
    if (m_quiet) return;
    auto& cb = callbacks();
    std::lock_guard<std::recursive_mutex> d(cb.dispatch);
    QVC_RAWSTATUS_CALLBACK raw;
    void* rawCtx;
    QVC_DEVICESTATE_CALLBACK dev;
    void* devCtx;
    {
        std::lock_guard<std::mutex> l(cb.mutex);
        raw = cb.raw;
        rawCtx = cb.rawContext;
        dev = cb.deviceState;
        devCtx = cb.deviceStateContext;
    }
    if (raw) raw(QVC_STATUS_GONE, nullptr, rawCtx);
    if (dev) dev(0, devCtx);
    reportAux();
}

void PortSession::cameBack()
{
    m_splitter.reset();
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_connected = true;
        plat::notifyAll(m_cv);
    }
    reportAux();
    if (m_quiet) return;
    auto& cb = callbacks();
    bool wantStatus;
    {
        std::lock_guard<std::recursive_mutex> d(cb.dispatch);
        QVC_DEVICESTATE_CALLBACK dev;
        void* devCtx;
        {
            std::lock_guard<std::mutex> l(cb.mutex);
            dev = cb.deviceState;
            devCtx = cb.deviceStateContext;
            wantStatus = cb.raw || cb.statusProc;
        }
        if (dev) dev(1, devCtx);
    }
    // The printer forgot the automatic status in its restart; a fresh report tells the host it
    // is back.
    if (m_initialized)
        sendRaw({GS, 'a', kAutoStatusBits}, 1000);
    else if (wantStatus)
        sendRaw({DLE, DC4, 7, 1}, 1000);
}

void PortSession::reportAux()
{
    if (m_quiet) return;
    DWORD aux = 0;
    if (!m_stop) aux |= QVC_AUX_OPEN;
    if (m_connected) aux |= QVC_AUX_PRESENT;
    if (m_initialized) aux |= QVC_AUX_AUTOSTATUS;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (aux == m_lastAux) return;
        m_lastAux = aux;
    }
    auto& cb = callbacks();
    std::lock_guard<std::recursive_mutex> d(cb.dispatch);
    QVC_RAWSTATUS_CALLBACK raw;
    void* rawCtx;
    {
        std::lock_guard<std::mutex> l(cb.mutex);
        raw = cb.raw;
        rawCtx = cb.rawContext;
    }
    if (raw) raw(QVC_STATUS_AUXILIARY, &aux, rawCtx);
}

DWORD PortSession::read(std::uint8_t* buf, size_t len, DWORD* got, DWORD timeoutMs)
{
    *got = 0;
    std::uint64_t deadline = deadlineFor(timeoutMs);
    std::unique_lock<std::mutex> l(m_mutex);
    while (m_queue.empty()) {
        if (m_stop) return QVC_ERR_NOT_OPEN;
        if (!m_connected) return QVC_ERR_DISCONNECTED;
        if (plat::clock().nowMs() >= deadline) return QVC_ERR_TIMEOUT;
        plat::clock().waitUntil(m_cv, l, deadline);
    }
    // A reply that is still arriving is given whole when it completes in time.
    while (m_midBlock && m_queue.size() < len && m_connected && !m_stop && plat::clock().nowMs() < deadline)
        plat::clock().waitUntil(m_cv, l, deadline);
    size_t n = std::min(len, m_queue.size());
    std::copy_n(m_queue.begin(), n, buf);
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<long>(n));
    *got = static_cast<DWORD>(n);
    return m_queue.empty() && m_midBlock ? QVC_ERR_PARTIAL : QVC_SUCCESS;
}

DWORD PortSession::write(const std::uint8_t* buf, size_t len, DWORD* written, DWORD timeoutMs)
{
    *written = 0;
    std::uint64_t deadline = deadlineFor(timeoutMs);
    {
        std::unique_lock<std::mutex> g(m_writeGate);
        while (m_writing) {
            if (plat::clock().nowMs() >= deadline) return QVC_ERR_IN_USE;
            plat::clock().waitUntil(m_writeCv, g, deadline);
        }
        m_writing = true;
    }
    DWORD r;
    size_t done = 0;
    {
        std::lock_guard<std::mutex> io(m_io);
        if (m_stop)
            r = QVC_ERR_NOT_OPEN;
        else if (!m_connected)
            r = QVC_ERR_DISCONNECTED;
        else
            r = m_transport->write(buf, len, &done, deadline);
    }
    {
        std::lock_guard<std::mutex> g(m_writeGate);
        m_writing = false;
        plat::notifyAll(m_writeCv);
    }
    *written = static_cast<DWORD>(done);
    return r;
}

DWORD PortSession::sendRaw(const std::vector<std::uint8_t>& bytes, DWORD timeoutMs)
{
    DWORD n = 0;
    return write(bytes.data(), bytes.size(), &n, timeoutMs);
}

DWORD PortSession::purge()
{
    {
        std::lock_guard<std::mutex> io(m_io);
        m_transport->purge();
    }
    std::lock_guard<std::mutex> l(m_mutex);
    m_queue.clear();
    m_midBlock = false;
    return m_connected ? QVC_SUCCESS : QVC_ERR_DISCONNECTED;
}

DWORD PortSession::initialize()
{
    DWORD r = sendRaw({GS, 'a', kAutoStatusBits}, 1000);
    if (r == QVC_SUCCESS) {
        m_initialized = true;
        // Told from the library's thread.
        m_auxChanged = true;
        m_transport->interrupt();
    }
    return r;
}

DWORD PortSession::status(DWORD* out)
{
    *out = 0;
    unsigned seen;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (!m_connected) return QVC_ERR_DISCONNECTED;
        seen = m_statusCount;
        if (m_status) {
            const auto& s = *m_status;
            *out = s[0] | (s[1] << 8) | (s[2] << 16) | (static_cast<DWORD>(s[3]) << 24);
            return QVC_SUCCESS;
        }
    }
    DWORD r = sendRaw({DLE, DC4, 7, 1}, 1000);
    if (r != QVC_SUCCESS) return r;
    std::uint64_t deadline = deadlineFor(1000);
    std::unique_lock<std::mutex> l(m_mutex);
    while (m_statusCount == seen) {
        if (!m_connected) return QVC_ERR_DISCONNECTED;
        if (plat::clock().nowMs() >= deadline) return QVC_ERR_TIMEOUT;
        plat::clock().waitUntil(m_cv, l, deadline);
    }
    const auto& s = *m_status;
    *out = s[0] | (s[1] << 8) | (s[2] << 16) | (static_cast<DWORD>(s[3]) << 24);
    return QVC_SUCCESS;
}

DWORD PortSession::applySettings(const SerialSettings& s)
{
    std::lock_guard<std::mutex> io(m_io);
    return m_transport->applySettings(s);
}

DWORD PortSession::setFlowForced(bool on)
{
    std::lock_guard<std::mutex> io(m_io);
    m_transport->setFlowForced(on);
    return QVC_SUCCESS;
}

DWORD PortSession::recoverSending()
{
    std::lock_guard<std::mutex> io(m_io);
    m_transport->recoverSending();
    return m_connected ? QVC_SUCCESS : QVC_ERR_DISCONNECTED;
}

std::optional<std::uint8_t> PortSession::realTimeStatus(int n, DWORD timeoutMs)
{
    std::uint64_t deadline = deadlineFor(timeoutMs);
    if (sendRaw({DLE, EOT, static_cast<std::uint8_t>(n)}, timeoutMs) != QVC_SUCCESS) return std::nullopt;
    for (;;) {
        std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) return std::nullopt;
        std::uint8_t b[64];
        DWORD got = 0;
        DWORD r = read(b, sizeof b, &got, static_cast<DWORD>(deadline - now));
        if (r != QVC_SUCCESS && r != QVC_ERR_PARTIAL) return std::nullopt;
        for (DWORD i = 0; i < got; ++i)
            if ((b[i] & 0x93) == 0x12) return b[i];
    }
}

std::optional<std::string> PortSession::identityText(std::uint8_t n, DWORD timeoutMs)
{
    std::uint64_t deadline = deadlineFor(timeoutMs);
    if (sendRaw({GS, 'I', n}, timeoutMs) != QVC_SUCCESS) return std::nullopt;
    std::string acc;
    for (;;) {
        size_t start = acc.find('_');
        if (start != std::string::npos) {
            size_t end = acc.find('\0', start);
            if (end != std::string::npos) {
                // What followed the reply belongs to whoever reads next.
                std::string rest = acc.substr(end + 1);
                if (!rest.empty()) {
                    std::lock_guard<std::mutex> l(m_mutex);
                    m_queue.insert(m_queue.begin(), rest.begin(), rest.end());
                }
                return acc.substr(start + 1, end - start - 1);
            }
        }
        std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline || acc.size() > 4096) return std::nullopt;
        std::uint8_t b[256];
        DWORD got = 0;
        DWORD r = read(b, sizeof b, &got, static_cast<DWORD>(deadline - now));
        if (r != QVC_SUCCESS && r != QVC_ERR_PARTIAL) return std::nullopt;
        acc.append(reinterpret_cast<const char*>(b), got);
    }
}

std::optional<std::uint8_t> PortSession::identityByte(std::uint8_t n, DWORD timeoutMs)
{
    std::uint64_t deadline = deadlineFor(timeoutMs);
    if (sendRaw({GS, 'I', n}, timeoutMs) != QVC_SUCCESS) return std::nullopt;
    for (;;) {
        std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) return std::nullopt;
        std::uint8_t b[64];
        DWORD got = 0;
        DWORD r = read(b, sizeof b, &got, static_cast<DWORD>(deadline - now));
        if (r != QVC_SUCCESS && r != QVC_ERR_PARTIAL) return std::nullopt;
        for (DWORD i = 0; i < got; ++i) {
            // Identity bytes keep bits 4 and 7 clear, unlike every status byte.
            if ((b[i] & 0x90) != 0) continue;
            // What followed the reply belongs to whoever reads next.
            if (i + 1 < got) {
                std::lock_guard<std::mutex> l(m_mutex);
                m_queue.insert(m_queue.begin(), b + i + 1, b + got);
            }
            return b[i];
        }
    }
}

std::vector<std::string> PortSession::capabilities()
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (m_capabilities) return *m_capabilities;
    }
    std::vector<std::string> caps;
    if (auto known = m_transport->knownCapabilities()) {
        caps = std::move(*known);
    } else {
        for (const CapabilityQuestion& q : kCapabilityQuestions) {
            auto reply = identityByte(q.identity, kQuestionMs);
            // A printer that does not answer may be away: ask again next time.
            if (!reply) return {};
            if (*reply & q.bit) caps.push_back(q.capability);
        }
        if (m_target.kind == PortKind::Bluetooth) caps.push_back("bluetooth");
    }
    std::lock_guard<std::mutex> l(m_mutex);
    m_capabilities = caps;
    return caps;
}

std::string PortSession::deviceId()
{
    std::lock_guard<std::mutex> io(m_io);
    return m_transport->deviceId();
}

}   // namespace portcomm

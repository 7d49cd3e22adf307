/*
 * Opens WLAN sessions on the installed backend and implements the scripted one. A scripted backend
 * and its sessions share one State, whose lock guards the call records and the queue of scan
 * notices; the script itself is read from the backend through owner, so sessions may only be
 * called while the backend lives. A scan queues a notice, and a notifier thread, started on first
 * need, hands it to the session's callback once the platform clock reaches its time.
 */
#include "platform/wlan/Wlan.h"

#include "platform/base/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat::wlan {

namespace {

// Guards g_backend. openClient holds it during the backend's open(), so open() must not install or
// remove a backend.
std::mutex g_backendLock;
Backend* g_backend = nullptr;

// The profile name and SSID of a profile document (the texts of its first "name" elements).
std::string element(const std::string& xml, const std::string& name, size_t from = 0)
{
    // A plain text search, not an XML parser: the tag must appear exactly as <name>, without
    // attributes. A missing element and an empty one both give empty text.
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    const size_t a = xml.find(open, from);
    if (a == std::string::npos) return {};
    const size_t b = xml.find(close, a + open.size());
    return b == std::string::npos ? std::string() : xml.substr(a + open.size(), b - a - open.size());
}

std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}   // namespace

std::unique_ptr<Client> openClient(DWORD* error)
{
    std::lock_guard<std::mutex> g(g_backendLock);
    if (!g_backend) {
        if (error) *error = ERROR_WLAN_SERVICE_MISSING;
        return nullptr;
    }
    return g_backend->open(error);
}

ScopedBackend::ScopedBackend(Backend& backend)
{
    std::lock_guard<std::mutex> g(g_backendLock);
    // Scopes nest by remembering the backend before them, so they must end in the reverse order of
    // their creation. The backend is not owned and has to outlive its scope.
    m_before = g_backend;
    g_backend = &backend;
}

ScopedBackend::~ScopedBackend()
{
    std::lock_guard<std::mutex> g(g_backendLock);
    g_backend = m_before;
}

// A client's notice callback; it outlives the client while notices are due for it.
struct CallbackBox {
    // Held while the callback runs, so replacing the callback waits for a running call to end. For
    // the same reason a callback must not register notices on its own client.
    std::mutex lock;
    NoticeCallback callback;
};

struct ScriptedBackend::State {
    struct Due {
        std::uint64_t atMs;
        Notice notice;
        // Keeps the box alive after its client has gone; the callback in it is empty by then and
        // the notice is dropped.
        std::shared_ptr<CallbackBox> to;
    };
    mutable std::mutex lock;
    ScriptedBackend* owner = nullptr;
    std::vector<std::string> profiles;
    std::vector<Connect> connects;
    int scans = 0, disconnects = 0;
    std::vector<Due> due;
    // One thread of the service delivers the notices once the platform clock reaches them. It
    // looks in short real steps rather than sleeping on the clock, so that it never waits on a
    // clock a test has already taken away.
    std::thread notifier;
    std::atomic<bool> closing{false};

    void deliver()
    {
        while (!closing.load()) {
            // Due notices are moved out under the state lock and delivered after it is released,
            // so a callback may call scan or connect without a deadlock.
            std::vector<Due> ready;
            {
                std::lock_guard<std::mutex> g(lock);
                const std::uint64_t now = plat::clock().nowMs();
                for (auto it = due.begin(); it != due.end();)
                    if (it->atMs <= now) {
                        ready.push_back(std::move(*it));
                        it = due.erase(it);
                    } else {
                        ++it;
                    }
            }
            for (Due& d : ready) {
                std::lock_guard<std::mutex> g(d.to->lock);
                if (d.to->callback) d.to->callback(d.notice);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

class ScriptedClient final : public Client {
public:
    explicit ScriptedClient(std::shared_ptr<ScriptedBackend::State> s)
        : m_state(std::move(s)), m_box(std::make_shared<CallbackBox>())
    {}
    // Empties the callback and waits for one still running, so what the callback refers to is no
    // longer used after the client is destroyed.
    ~ScriptedClient() override { registerNotices({}); }

    DWORD interfaces(std::vector<InterfaceInfo>& out) override
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        out = m_state->owner->interfaceList;
        return ERROR_SUCCESS;
    }
    DWORD registerNotices(NoticeCallback callback) override
    {
        std::lock_guard<std::mutex> g(m_box->lock);
        m_box->callback = std::move(callback);
        return ERROR_SUCCESS;
    }
    DWORD scan(const std::string& guid) override
    {
        ScriptedBackend::Scan how;
        {
            std::lock_guard<std::mutex> g(m_state->lock);
            // Counted before any check, so refused scans show up in scans() too.
            ++m_state->scans;
            how = m_state->owner->scanBehaviour;
            if (!known(guid)) return ERROR_WLAN_NOT_FOUND;
        }
        if (how.error) return how.error;
        if (how.afterMs == ScriptedBackend::Scan::kNever) return ERROR_SUCCESS;
        std::lock_guard<std::mutex> g(m_state->lock);
        // The due time is fixed now: with the clock at 500 and afterMs 3000 the notice is due at
        // 3500, whatever the script says later.
        m_state->due.push_back(
            {plat::clock().nowMs() + how.afterMs,
             Notice{how.fails ? NoticeKind::ScanFailed : NoticeKind::ScanComplete, guid, how.reason}, m_box});
        // Checked under the lock, so two scans cannot both start the thread. It gets a plain
        // pointer to the state, which holds because the backend's destructor joins it.
        if (!m_state->notifier.joinable())
            m_state->notifier = std::thread([state = m_state.get()] { state->deliver(); });
        return ERROR_SUCCESS;
    }
    DWORD networks(const std::string& guid, std::vector<NetworkInfo>& out) override
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        if (!known(guid)) return ERROR_WLAN_NOT_FOUND;
        // Cleared only after the interface is found; on an error the caller's list stays as it
        // was.
        out.clear();
        for (const auto& [where, network] : m_state->owner->networkList)
            if (where == guid) out.push_back(network);
        return ERROR_SUCCESS;
    }
    DWORD setProfile(const std::string& guid, const std::string& xml) override
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        if (!known(guid)) return ERROR_WLAN_NOT_FOUND;
        const std::string name = element(xml, "name");
        if (name.empty()) return ERROR_INVALID_PARAMETER;
        m_state->profiles.push_back(xml);
        // Searching from <SSID> passes over the profile's own name, which is the first one in the
        // document.
        const std::string ssid = element(xml, "name", xml.find("<SSID>"));
        for (auto& [where, network] : m_state->owner->networkList)
            if (where == guid && network.ssid == ssid) network.profileName = wide(name);
        return ERROR_SUCCESS;
    }
    DWORD connect(const std::string& guid, const std::u16string& profile, const std::string& ssid) override
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        // Recorded before the checks, so refused requests are listed as well.
        m_state->connects.push_back({guid, profile, ssid});
        if (!known(guid)) return ERROR_WLAN_NOT_FOUND;
        if (m_state->owner->connectError) return m_state->owner->connectError;
        // One connection per interface: the network with this SSID becomes connected and the
        // others on the interface do not. An SSID that matches none leaves them all unconnected,
        // and the request still succeeds.
        if (m_state->owner->connectSetsConnected)
            for (auto& [where, network] : m_state->owner->networkList)
                if (where == guid) network.connected = network.ssid == ssid;
        return ERROR_SUCCESS;
    }
    DWORD disconnect(const std::string& guid) override
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        ++m_state->disconnects;
        if (m_state->owner->disconnectError) return m_state->owner->disconnectError;
        // An unknown interface is not refused here; it matches no network and the call succeeds.
        for (auto& [where, network] : m_state->owner->networkList)
            if (where == guid) network.connected = false;
        return ERROR_SUCCESS;
    }

private:
    // Does not lock; the caller must hold the state lock.
    bool known(const std::string& guid) const
    {
        for (const InterfaceInfo& i : m_state->owner->interfaceList)
            if (i.guid == guid) return true;
        return false;
    }
    std::shared_ptr<ScriptedBackend::State> m_state;
    std::shared_ptr<CallbackBox> m_box;
};

ScriptedBackend::ScriptedBackend() : m_state(std::make_shared<State>()) { m_state->owner = this; }

ScriptedBackend::~ScriptedBackend()
{
    // The flag has to be set before the join, as the delivery loop ends only on it. Notices not
    // yet due are dropped.
    m_state->closing = true;
    if (m_state->notifier.joinable()) m_state->notifier.join();
}

std::unique_ptr<Client> ScriptedBackend::open(DWORD* error)
{
    // Looked at only when a session is opened; sessions already open go on working.
    if (!serviceAvailable) {
        if (error) *error = ERROR_WLAN_SERVICE_MISSING;
        return nullptr;
    }
    if (error) *error = ERROR_SUCCESS;
    return std::make_unique<ScriptedClient>(m_state);
}

std::vector<std::string> ScriptedBackend::profilesWritten() const
{
    // The result is a copy made under the lock, so it can be read while sessions add more.
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->profiles;
}

std::vector<ScriptedBackend::Connect> ScriptedBackend::connects() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->connects;
}

int ScriptedBackend::scans() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->scans;
}

int ScriptedBackend::disconnects() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->disconnects;
}

}   // namespace plat::wlan

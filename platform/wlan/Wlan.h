// The WLAN client of the system: the wireless interfaces, their scans and the networks they see,
// stored profiles, and connecting. One interface in front of a backend; tests install a scripted
// backend. On Linux no backend is built in: opening the service fails, so the simple access-point
// dialog shows its message and closes, the start-up finds no connected network and a scan adds
// nothing (see README.md).
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat::wlan {

// The namespace of the profile documents this platform stores.
constexpr const char* kProfileNamespace = "urn:possuite:platform:wlan:profile:v1";

// The service cannot be reached (no backend on this machine).
constexpr DWORD ERROR_WLAN_SERVICE_MISSING = 1062;   // as ERROR_SERVICE_NOT_ACTIVE
constexpr DWORD ERROR_WLAN_NOT_FOUND = 1168;         // as ERROR_NOT_FOUND

struct InterfaceInfo {
    std::string guid;   // registry-format text, 38 characters with braces
    std::u16string description;
};

struct NetworkInfo {
    std::string ssid;
    unsigned quality = 0;   // 0 to 100
    bool securityEnabled = true;
    bool connected = false;       // this interface is connected to it
    std::u16string profileName;   // the stored profile for it; empty when none
};

enum class NoticeKind { ScanComplete, ScanFailed };
struct Notice {
    NoticeKind kind;
    std::string interfaceGuid;
    DWORD reason = 0;   // of a failed scan
};
using NoticeCallback = std::function<void(const Notice&)>;

// One open session of the service. Calls answer ERROR_SUCCESS or an error code.
class Client {
public:
    virtual ~Client() = default;
    virtual DWORD interfaces(std::vector<InterfaceInfo>& out) = 0;
    // Notices come on a thread of the service; an empty callback ends them.
    virtual DWORD registerNotices(NoticeCallback callback) = 0;
    virtual DWORD scan(const std::string& interfaceGuid) = 0;
    virtual DWORD networks(const std::string& interfaceGuid, std::vector<NetworkInfo>& out) = 0;
    // Stores (or replaces) a profile given as the profile document.
    virtual DWORD setProfile(const std::string& interfaceGuid, const std::string& profileXml) = 0;
    // A connect request with a stored profile; accepted does not mean connected.
    virtual DWORD connect(const std::string& interfaceGuid, const std::u16string& profileName,
                          const std::string& ssid) = 0;
    virtual DWORD disconnect(const std::string& interfaceGuid) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<Client> open(DWORD* error) = 0;
};

// A session through the installed backend; null with *error set when there is none.
std::unique_ptr<Client> openClient(DWORD* error = nullptr);

// Installs a backend for as long as the object lives.
class ScopedBackend {
public:
    explicit ScopedBackend(Backend& backend);
    ~ScopedBackend();
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    Backend* m_before;
};

// The backend tests script: interfaces, the networks each sees, stored profiles, how scans end
// (a notice after scanMs on the platform clock, failed with a reason, or never), whether connect
// requests are accepted, and what was asked of it.
class ScriptedBackend final : public Backend {
public:
    struct Scan {
        static constexpr DWORD kNever = 0xFFFFFFFFu;
        DWORD afterMs = 0;   // kNever: no notice at all
        bool fails = false;
        DWORD reason = 0;
        DWORD error = 0;   // the scan call itself fails with this
    };
    struct Connect {
        std::string interfaceGuid;
        std::u16string profileName;
        std::string ssid;
    };

    ScriptedBackend();
    ~ScriptedBackend() override;

    std::unique_ptr<Client> open(DWORD* error) override;

    // The script (set before the code under test runs).
    bool serviceAvailable = true;
    std::vector<InterfaceInfo> interfaceList;
    // Networks per interface GUID.
    std::vector<std::pair<std::string, NetworkInfo>> networkList;
    Scan scanBehaviour;
    DWORD connectError = 0;   // 0: connect requests are accepted
    DWORD disconnectError = 0;
    bool connectSetsConnected = true;   // an accepted request connects the network

    // What happened.
    std::vector<std::string> profilesWritten() const;   // the documents, in order
    std::vector<Connect> connects() const;
    int scans() const;
    int disconnects() const;

private:
    friend class ScriptedClient;
    struct State;
    std::shared_ptr<State> m_state;
};

}   // namespace plat::wlan

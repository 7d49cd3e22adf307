// One open port: its transport, the library's thread that reads it, routes what arrives
// (automatic status and prefixed blocks to the registered callbacks, the rest to QVC_Read), and
// brings the port back after the printer went away.
#pragma once

#include "outside/PortCommLib/ReplySplitter.h"
#include "outside/PortCommLib/Transport.h"

#include "platform/base/Sync.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace portcomm {

// The registered callbacks, kept by the library across opening and closing the port.
struct Callbacks {
    struct Receiver {
        int id = 0;
        std::vector<std::uint8_t> prefix;
        QVC_RECEIVE_CALLBACK callback = nullptr;
        void* context = nullptr;
    };
    std::mutex mutex;                // guards the fields
    std::recursive_mutex dispatch;   // held while one is being called; unregistering waits for it
    QVC_RAWSTATUS_CALLBACK raw = nullptr;
    void* rawContext = nullptr;
    QVC_STATUS_PROC statusProc = nullptr;
    void* statusContext = nullptr;
    QVC_BATSTATUS_PROC batteryProc = nullptr;
    void* batteryContext = nullptr;
    QVC_DEVICESTATE_CALLBACK deviceState = nullptr;
    void* deviceStateContext = nullptr;
    std::vector<Receiver> receivers;
    int nextId = 1;
    std::atomic<unsigned> version{0};   // bumped when the receivers change
    std::atomic<bool> responseAck{false};
};
Callbacks& callbacks();

enum class Sharing { Shared, Exclusive };
// A session opened only to ask the printer something keeps quiet: the registered callbacks hear
// nothing of it.
enum class Reporting { ToCallbacks, Quiet };

class PortSession : public std::enable_shared_from_this<PortSession> {
public:
    static DWORD open(const Target& target, const SerialSettings& settings, Sharing sharing,
                      Reporting reporting, std::shared_ptr<PortSession>& out);
    ~PortSession();
    void close();

    DWORD read(std::uint8_t* buf, size_t len, DWORD* got, DWORD timeoutMs);
    DWORD write(const std::uint8_t* buf, size_t len, DWORD* written, DWORD timeoutMs);
    DWORD purge();
    // Switches on automatic status (and again each time the printer comes back).
    DWORD initialize();
    // The four automatic-status bytes as one word (byte 1 lowest); asks the printer when none came yet.
    DWORD status(DWORD* out);
    DWORD applySettings(const SerialSettings& s);
    DWORD setFlowForced(bool on);
    DWORD recoverSending();

    // Exchanges of the library itself.
    // A real-time status byte (DLE EOT n).
    std::optional<std::uint8_t> realTimeStatus(int n, DWORD timeoutMs);
    // The text of a printer-identity reply (GS I n: "_" text NUL).
    std::optional<std::string> identityText(std::uint8_t n, DWORD timeoutMs);
    // A one-byte printer-identity reply (GS I 1, 2, 3: bits 4 and 7 clear).
    std::optional<std::uint8_t> identityByte(std::uint8_t n, DWORD timeoutMs);
    // The capability names of the printer on the port: what the way knows (the simulated printer),
    // else what the printer answers when asked, and "bluetooth" for a Bluetooth port.
    std::vector<std::string> capabilities();

    const Target& target() const { return m_target; }
    bool connected() const { return m_connected; }
    std::string deviceId();

private:
    PortSession(const Target& target, std::unique_ptr<Transport> transport);
    void run();
    void dispatch(std::vector<Unit>& units);
    void lost();
    void cameBack();
    void reportAux();
    DWORD sendRaw(const std::vector<std::uint8_t>& bytes, DWORD timeoutMs);
    void takeLockFile(Sharing sharing, DWORD* result);

    Target m_target;
    std::unique_ptr<Transport> m_transport;
    bool m_quiet = false;
    std::mutex m_io;   // the transport's opening, closing and writing
    std::mutex m_writeGate;
    std::condition_variable_any m_writeCv;
    bool m_writing = false;

    std::mutex m_mutex;                 // the fields below
    std::condition_variable_any m_cv;   // data, status or state changed
    std::deque<std::uint8_t> m_queue;   // for QVC_Read
    bool m_midBlock = false;
    std::optional<std::array<std::uint8_t, 4>> m_status;
    unsigned m_statusCount = 0;
    std::atomic<bool> m_connected{true};
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_auxChanged{false};
    DWORD m_lastAux = 0;
    std::optional<std::vector<std::string>> m_capabilities;

    ReplySplitter m_splitter;         // reader thread only
    unsigned m_prefixVersion = ~0u;   // reader thread only
    plat::UniqueHandle m_stopEvent;
    std::thread m_thread;
    int m_lockFd = -1;
};

}   // namespace portcomm

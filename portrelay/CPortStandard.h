// The standard port object: one physical port as one caller sees it. Logical devices attach as
// clients; the first one fixes the port settings, each later one must match them. Their output is
// queued for the port worker (PortWorker.h), which sends it through the port library.
#pragma once

#include "outside/PortHLK/PortInterface.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace portrelay {

enum class PortKind { Serial, Parallel, Usb, Network, Bluetooth };

// A checked port string.
struct PortName {
    PortKind kind = PortKind::Serial;
    std::string name;          // "COM3", "LPT1", "USB", the network address
    std::uint32_t number = 0;  // 0 for the network
    std::string prefix = "QV"; // "QV" or "KD"
};

// PORT_OK with the parts of a port string, or PORT_E_ARGUMENT.
int parsePortString(const std::string& text, bool bluetooth, PortName& out);

// The serial settings of a logical device's key, mapped as the port library takes them.
struct SerialSettings {
    std::uint32_t outputBuf = 0;
    std::uint32_t handshake = 0;
    std::uint32_t baudRate = 0;
    std::uint8_t dataBits = 0;
    std::uint8_t parity = 0;
    std::uint8_t stopBits = 0;
};
// PORT_OK, or PORT_E_SETTINGS when a value is missing, of another type or out of range.
int readSerialSettings(const std::string& device, SerialSettings& out);

// One WriteData.
struct WriteRequest {
    std::string data;
    std::uint32_t length = 0;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;   // bit 0 ungated, 1 to the head, 2 wait for a reply, 3 a stall expires at once
    std::uint32_t client = 0;
    bool gated = true;
};

class CPortIO;

class CPortStandard final : public CPortInterfaceEx {
public:
    // relayFolder: where the port libraries the relay key names lie.
    explicit CPortStandard(std::string relayFolder);
    ~CPortStandard() override;
    CPortStandard(const CPortStandard&) = delete;
    CPortStandard& operator=(const CPortStandard&) = delete;

    // Once, by ConnectDll: PORT_E_ARGUMENT for null events or a second call.
    int Initialise(CPortDllEvents* events);

    int AttachWithSettings(const PortSettingsRecord* record, std::uint32_t* client) override;
    int Attach(const char* device, std::uint32_t* client) override;
    int Detach(std::uint32_t client) override;
    int OpenPort(std::uint32_t startTimeoutMs) override;
    int ClosePort() override;
    int WriteData(const void* data, std::uint32_t length, std::uint32_t requestId, std::uint32_t flags,
                  std::uint32_t client) override;
    int CancelOutput(std::uint32_t kind, std::int32_t requestId, std::uint32_t client) override;
    int GetValue(std::uint32_t number, std::int32_t* value, std::intptr_t reserved) override;
    int SetValue(std::uint32_t number, std::intptr_t a, std::intptr_t b) override;
    const char* GetDeviceName() override;
    int Reserved() override { return 0; }
    int IoControl(std::uint32_t code, std::intptr_t a, std::intptr_t b, void* buffer, std::intptr_t value,
                  std::intptr_t* out) override;

    // The port settings of the first client.
    const PortName& port() const { return m_port; }
    const SerialSettings& serial() const { return m_serial; }
    std::uint32_t timeout() const { return m_timeout; }
    std::uint32_t handshakeBits() const { return m_handshakeBits; }

    // The worker's side of the queue.
    HANDLE QueueEvent() const { return m_queueEvent; }
    std::shared_ptr<WriteRequest> TakeNext(CPortIO& worker);
    void Finished(CPortIO& worker);
    bool UngatedWaiting();
    void SetOpenedOnce() { m_openedOnce = true; }
    bool OpenedOnce() const { return m_openedOnce; }

private:
    struct Client {
        std::string device;
        std::uint32_t number = 0;
        std::uint32_t handshake = 0;
    };
    int commonAttach(const PortSettingsRecord& record, const std::string& device, Client& client);
    bool queue(std::shared_ptr<WriteRequest> request);
    void removeLocked(std::list<std::shared_ptr<WriteRequest>>::iterator it);

    bool m_initialised = false;
    CPortDllEvents* m_events = nullptr;
    std::string m_relayFolder;
    std::unique_ptr<CPortIO> m_worker;
    std::recursive_mutex m_queueLock;
    std::list<std::shared_ptr<WriteRequest>> m_queue;
    std::uint64_t m_queuedBytes = 0;
    HANDLE m_queueEvent = nullptr;
    std::shared_ptr<WriteRequest> m_sending;
    bool m_openedOnce = false;
    std::mutex m_clientLock;
    std::list<Client> m_clients;   // newest first
    std::uint32_t m_counter = 0;
    PortName m_port;
    SerialSettings m_serial;
    std::uint32_t m_timeout = 1000;
    std::uint32_t m_handshakeBits = 0;
};

}   // namespace portrelay

// The standard port object's port library and its worker thread: the library loaded for the
// device (named by the relay key's value for the port kind), the parameter block that describes the
// port to it, the port-manager mutex shared by every process that uses the port, the sending of
// the queued requests and the events to the caller's receiver.
#pragma once

#include "portrelay/CPortStandard.h"

#include "outside/PortHLK/PortInterface.h"
#include "outside/PortIo/PortIoLib.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace portrelay {

// The port-manager mutex's name after its fixed text: port name, port number, prefix ("COM30QV").
std::u16string portMutexSuffix(const PortName& port);

class CPortIO final : public CPortDllEvents, public IPortEvent {
public:
    CPortIO();
    ~CPortIO() override;
    CPortIO(const CPortIO&) = delete;
    CPortIO& operator=(const CPortIO&) = delete;

    bool Initialise(CPortStandard* owner, CPortDllEvents* receiver);
    // relayFolder: the folder of PortRelay.so, with the library names of the relay key.
    int Load(const std::string& device, const std::string& relayFolder);
    int Start(DWORD startTimeoutMs);
    int Stop();
    bool Running() const;
    // The code the worker thread last ended with (200052 for a connect the control asked to retry
    // later), which Start reports as 200053 unless it is 200050.
    int ExitCode() const;
    void ConnectCheck();
    std::int32_t DeviceStatus();
    std::int32_t LinkState();
    std::int32_t SendMode() const { return m_sendMode; }
    std::int32_t Item1();
    bool SetSendMode(std::int32_t mode, std::uint32_t client);
    bool SetFlowMode(std::int32_t mode, std::uint32_t client);
    void Reset();
    // The port name of the parameter block (for a USB port the device path).
    std::u16string BlockName() const { return m_name; }
    // Signals the worker that the request it sends is cancelled.
    void SignalCancel();
    void SignalQueue();
    bool Loaded() const { return m_control != nullptr; }
    // The port-manager mutex name's suffix, "COM30QV".
    std::u16string PortMutexName() const;

    void OnData(std::intptr_t data, std::intptr_t length, std::intptr_t reserved) override;
    void OnPortState(std::intptr_t state, std::intptr_t reserved) override;
    void OnStatus(std::intptr_t status, std::intptr_t reserved) override;
    void OnOutputComplete(std::intptr_t result, std::intptr_t flags, std::intptr_t requestId, std::intptr_t bytes,
                          std::intptr_t client) override;
    std::int32_t OnPortEvent(std::uint32_t code, std::uint32_t subCode, const std::int32_t* value,
                             std::intptr_t word4, std::intptr_t word5) override;

private:
    void run();
    int openPort();
    void exitSteps();
    bool statusQualifier();
    std::int32_t kdMapped(std::int32_t status) const;
    void send(WriteRequest& request);
    void supervise(WriteRequest& request, std::uint32_t bytes, int& state);
    void unload();

    CPortStandard* m_owner = nullptr;
    CPortDllEvents* m_receiver = nullptr;
    mutable std::mutex m_stateLock;
    std::recursive_mutex m_controlLock;
    bool m_initialised = false;
    bool m_running = false;
    bool m_connected = false;
    bool m_threadExists = false;
    int m_threadCode = 0;
    std::int32_t m_sendMode = -1;
    std::int32_t m_lastStatus = 0;
    std::intptr_t m_portHandle = 0;
    std::uint32_t m_category = 0;
    DWORD m_startTimeout = 2500;
    DWORD m_sendTimeout = 1000;
    std::uint64_t m_deadline = 0;
    std::uint32_t m_progress = 0;
    HANDLE m_started = nullptr, m_stop = nullptr, m_cancel = nullptr, m_reply = nullptr;
    HANDLE m_portMutex = nullptr;
    std::thread m_thread;
    HMODULE m_library = nullptr;
    PortIoInitialize_t m_initialize = nullptr;
    PortIoTerminate_t m_terminate = nullptr;
    PortIoCreateControl_t m_create = nullptr;
    PortIoDeleteControl_t m_delete = nullptr;
    IPortControl* m_control = nullptr;
    std::u16string m_name;
    PortParameterBlock m_block{};
    SerialBlock m_serialBlock{};
    NameBlock m_nameBlock{};
    NetworkBlock m_networkBlock{};
    std::shared_ptr<WriteRequest> m_current;
};

}   // namespace portrelay

// What the engine stand-ins' tests share: a simulated printer served on loopback and reached
// through PortCommLib.so as a NET port, a port object over it in the form the host hands to
// engines, a fast clock, and engine libraries opened by absolute path.
#pragma once

#include "outside/EngineAbi/EngineAbi.h"
#include "outside/PortCommLib/PortCommLib.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "outside/testing/OutsideTesting.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// PortCommLib's entry points, bound once per test program.
struct PortLib {
    decltype(&::QVC_SetPort) SetPort = nullptr;
    decltype(&::QVC_Open) Open = nullptr;
    decltype(&::QVC_Close) Close = nullptr;
    decltype(&::QVC_Terminate) Terminate = nullptr;
    decltype(&::QVC_Read) Read = nullptr;
    decltype(&::QVC_Write) Write = nullptr;
    decltype(&::QVC_Purge) Purge = nullptr;
    decltype(&::QVC_SetFlowCtrlForced) SetFlowCtrlForced = nullptr;
    decltype(&::QVC_RecoverySending) RecoverySending = nullptr;
    decltype(&::QVC_RegisterDeviceStateCallback) RegisterDeviceStateCallback = nullptr;
    decltype(&::QVC_UnregisterDeviceStateCallback) UnregisterDeviceStateCallback = nullptr;
    std::string error;
};
const PortLib& portLib();

// The port object an engine's Initialize receives.
class LibPort final : public engineabi::IPortIoEx {
public:
    DWORD Read(BYTE* b, DWORD n, DWORD* got, DWORD ms) override { return portLib().Read(b, n, got, ms); }
    DWORD Write(const BYTE* b, DWORD n, DWORD* put, DWORD ms) override
    {
        return portLib().Write(b, n, put, ms);
    }
    DWORD Purge() override { return portLib().Purge(); }
    DWORD SetFlowCtrlForced(DWORD on) override { return portLib().SetFlowCtrlForced(on); }
    DWORD RecoverySending() override { return portLib().RecoverySending(); }
    DWORD RegistReciveDataCallBack(const BYTE*, DWORD, engineabi::ReceiveDataProc, void**, void*) override
    {
        return 0x80000008u;
    }
    DWORD UnregistReciveDataCallBack(void*) override { return 0x80000008u; }
    bool GetPrinterDriverName(const char16_t*, char16_t*) override { return false; }
};

// A printer of a model on 127.0.0.1 with the port library's session open on it, in a fresh
// machine root. Restarts are short (300 ms on the test clock).
class SimulatedPrinter {
public:
    explicit SimulatedPrinter(const std::string& model = "RC80T");
    ~SimulatedPrinter();
    bool ready() const { return m_ready; }
    const std::string& error() const { return m_error; }
    devsim::Printer& printer() { return *m_printer; }
    engineabi::IPortIoEx* port() { return &m_port; }
    int tcpPort() const { return m_server ? m_server->port() : 0; }
    // Times the port library reported the printer gone and back.
    int wentAway() const { return m_away.load(); }
    int cameBack() const { return m_back.load(); }
    // Command log lines that begin with `prefix`.
    std::vector<std::string> logged(const std::string& prefix) const;
    // Waits (in short real steps) until the printer is back after its latest restart and the port
    // library reconnected after the server closed the connection of before (its report of the new
    // connection came), so that the next write goes out.
    bool waitUntilBack(int realMs = 5000);

private:
    static void deviceState(DWORD state, void* context);

    outtest::MachineRoot m_root{"engines-test"};
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
    LibPort m_port;
    bool m_ready = false;
    std::string m_error;
    std::atomic<int> m_away{0}, m_back{0};
    // What the port library reported last: the port is open on a present printer once Open
    // succeeded. The counts alone cannot tell it, since the news of the open may come before the
    // test registered for it or after.
    std::atomic<bool> m_libraryHasPrinter{true};
};

// An engine library of build/bin, opened by absolute path.
class Library {
public:
    explicit Library(const std::string& name);
    ~Library();
    bool loaded() const { return m_handle != nullptr; }
    const std::string& error() const { return m_error; }
    template <typename Fn> Fn get(const char* name) const { return reinterpret_cast<Fn>(raw(name)); }
    void* raw(const char* name) const;

private:
    void* m_handle = nullptr;
    std::string m_error;
};

// The port library's record of a NET port at 127.0.0.1:port.
PortEntry netEntry(int port);

}   // namespace enginetest

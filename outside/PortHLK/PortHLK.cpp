// PortHLK stand-in: the link hub service's port library. ConnectDll hands out a port object of its
// own that appends each call to <CommonAppData>/TALVO/LinkHubService/PortHLK.log and answers 0.
#include "outside/PortHLK/PortInterface.h"
#include "platform/base/Path.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#define PORTHLK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_logLock;

void logLine(const std::string& line)
{
    std::lock_guard guard(g_logLock);
    const std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO/LinkHubService");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (FILE* f = std::fopen(plat::joinPath(folder, "PortHLK.log").c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string text(const char* s) { return s ? std::string("\"") + s + "\"" : "null"; }

class CHlkPort final : public CPortInterfaceEx {
public:
    explicit CHlkPort(CPortDllEvents* events) : m_events(events) {}
    ~CHlkPort() override { logLine("~CPortInterface"); }
    int AttachWithSettings(const PortSettingsRecord* record, std::uint32_t* client) override
    {
        logLine("AttachWithSettings " + (record ? text(record->port) : std::string("null")));
        if (client) *client = ++m_clients;
        return 0;
    }
    int Attach(const char* device, std::uint32_t* client) override
    {
        logLine("Attach " + text(device));
        m_device = device ? device : "";
        if (client) *client = ++m_clients;
        return 0;
    }
    int Detach(std::uint32_t client) override
    {
        logLine("Detach " + std::to_string(client));
        return 0;
    }
    int OpenPort(std::uint32_t startTimeoutMs) override
    {
        logLine("OpenPort " + std::to_string(startTimeoutMs));
        return 0;
    }
    int ClosePort() override
    {
        logLine("ClosePort");
        return 0;
    }
    int WriteData(const void*, std::uint32_t length, std::uint32_t requestId, std::uint32_t flags,
                  std::uint32_t client) override
    {
        logLine("WriteData " + std::to_string(length) + " " + std::to_string(requestId) + " " + std::to_string(flags) +
                " " + std::to_string(client));
        // The service takes the whole request at once.
        if (m_events) m_events->OnOutputComplete(0, flags, requestId, length, client);
        return 0;
    }
    int CancelOutput(std::uint32_t kind, std::int32_t requestId, std::uint32_t client) override
    {
        logLine("CancelOutput " + std::to_string(kind) + " " + std::to_string(requestId) + " " + std::to_string(client));
        return 0;
    }
    int GetValue(std::uint32_t number, std::int32_t* value, std::intptr_t) override
    {
        logLine("GetValue " + std::to_string(number));
        if (value) *value = 0;
        return 0;
    }
    int SetValue(std::uint32_t number, std::intptr_t a, std::intptr_t b) override
    {
        logLine("SetValue " + std::to_string(number) + " " + std::to_string(a) + " " + std::to_string(b));
        return 0;
    }
    const char* GetDeviceName() override
    {
        logLine("GetDeviceName");
        return m_device.c_str();
    }
    int Reserved() override
    {
        logLine("Reserved");
        return 0;
    }
    int IoControl(std::uint32_t code, std::intptr_t, std::intptr_t, void*, std::intptr_t value, std::intptr_t* out) override
    {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", code);
        logLine(std::string("IoControl ") + hex);
        if (out) *out = value;
        return 0;
    }

private:
    CPortDllEvents* m_events;
    std::string m_device;
    std::uint32_t m_clients = 0;
};

}   // namespace

PORTHLK_EXPORT int ConnectDll(CPortDllEvents* events, CPortInterface** port)
{
    logLine(std::string("ConnectDll") + (port ? "" : " (no port)"));
    if (!port) return 0;
    *port = new CHlkPort(events);
    return 0;
}

// A caller of the port relay as a program of its own, for the process tests:
//   portrelay_client [--relay MODULE] [--no-port] DEVICE START_TIMEOUT TEXT [HOLD_FILE]
// loads PortRelay.so beside the tests' folder (or MODULE), connects, attaches DEVICE, opens the
// port, writes TEXT ("\n" a line feed) with a cut after it, waits for its output-complete event,
// then (with HOLD_FILE) keeps the port until that file exists, and closes. One line per step:
// "open rc=0", a failure with the result's name and meaning: "open rc=200050 (PORT_E_BUSY: the port
// is held elsewhere)". With --no-port it connects without a port pointer and tells whether the link
// hub service's library beside the relay is still loaded: "hub library loaded 0".
// Exit codes: 0 every step succeeded, 1 a step failed (its line says which), 2 bad arguments.
#include "outside/PortHLK/PortInterface.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

class Sink final : public CPortDllEvents {
public:
    void OnOutputComplete(std::intptr_t result, std::intptr_t, std::intptr_t, std::intptr_t bytes, std::intptr_t) override
    {
        std::lock_guard guard(m_lock);
        m_result = static_cast<int>(result);
        m_bytes = static_cast<long>(bytes);
        m_done = true;
        m_cv.notify_all();
    }
    bool wait(int& result, long& bytes)
    {
        std::unique_lock guard(m_lock);
        const bool done = m_cv.wait_for(guard, std::chrono::seconds(30), [&] { return m_done; });
        result = m_result;
        bytes = m_bytes;
        return done;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_done = false;
    int m_result = -1;
    long m_bytes = 0;
};

void line(const std::string& text)
{
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// The relay's results by name, as PortInterface.h gives them.
struct ResultName {
    int code;
    const char* name;
    const char* meaning;
};
constexpr ResultName kResults[] = {
    {PORT_E_RESOURCE, "PORT_E_RESOURCE", "out of memory or of a system resource"},
    {PORT_E_ARGUMENT, "PORT_E_ARGUMENT", "bad argument, malformed port string or settings that differ"},
    {PORT_E_NOTRUNNING, "PORT_E_NOTRUNNING", "stop without a start; no port control made"},
    {PORT_E_STARTED, "PORT_E_STARTED", "already started, or the port is open in this object"},
    {PORT_E_WRITETIMEOUT, "PORT_E_WRITETIMEOUT", "the write could not be queued within the port's timeout"},
    {PORT_E_NOMATCH, "PORT_E_NOMATCH", "nothing matched a cancel request"},
    {PORT_E_SETTINGS, "PORT_E_SETTINGS", "the logical device's settings are missing or unreadable"},
    {PORT_E_LIBRARY, "PORT_E_LIBRARY", "a library is missing, lacks an entry point or failed to start"},
    {PORT_E_RECOVER, "PORT_E_RECOVER", "the port control asked for recovery when connecting"},
    {PORT_E_NOTREADY, "PORT_E_NOTREADY", "not initialised, nothing attached, or the client not found"},
    {PORT_E_ATTACHED, "PORT_E_ATTACHED", "the client is already attached"},
    {PORT_E_BUSY, "PORT_E_BUSY", "the port is held elsewhere"},
    {PORT_E_OPEN, "PORT_E_OPEN", "the port cannot be opened"},
    {PORT_E_CONNECT1, "PORT_E_CONNECT1", "the port control's connect code 0x40000001"},
    {PORT_E_CONNECT, "PORT_E_CONNECT", "another connect failure"},
    {PORT_E_VALUE, "PORT_E_VALUE", "value number not listed"},
    {PORT_E_CANNOTSET, "PORT_E_CANNOTSET", "the value cannot be set"},
};

// "open rc=0", or the failure with its name; a failed step makes the run's exit code 1.
int g_exitCode = 0;
void result(const char* step, int rc, const std::string& more = {})
{
    std::string text = std::string(step) + " rc=" + std::to_string(rc) + more;
    if (rc != 0) {
        g_exitCode = 1;
        const ResultName* found = nullptr;
        for (const ResultName& r : kResults)
            if (r.code == rc) found = &r;
        text += found ? std::string(" (") + found->name + ": " + found->meaning + ")" : " (not a result of the relay)";
    }
    line(text);
}

}   // namespace

int main(int argc, char** argv)
{
    std::string relayPath =
        plat::joinPath(plat::parentPath(plat::parentPath(plat::modulePath(reinterpret_cast<const void*>(&line)))),
                       "PortRelay.so");
    bool noPort = false;
    for (; argc > 1 && std::string(argv[1]).rfind("--", 0) == 0; --argc, ++argv) {
        const std::string option = argv[1];
        if (option == "--no-port") {
            noPort = true;
        } else if (option == "--relay" && argc > 2) {
            relayPath = argv[2];
            --argc;
            ++argv;
        } else {
            argc = 0;
            break;
        }
    }
    if (argc < (noPort ? 1 : 4)) {
        std::fprintf(stderr, "usage: portrelay_client [--relay MODULE] [--no-port] DEVICE START_TIMEOUT TEXT [HOLD_FILE]\n");
        return 2;
    }
    HMODULE relay = plat::loadModule(relayPath);
    if (!relay) {
        line("load failed: " + plat::lastModuleError());
        return 1;
    }
    auto connect = plat::symbol<ConnectDll_t>(relay, "ConnectDll");
    if (!connect) {
        line("load failed: " + relayPath + " has no ConnectDll");
        return 1;
    }
    Sink sink;
    if (noPort) {
        result("connect", connect(&sink, nullptr));
        const std::string hub = plat::joinPath(plat::parentPath(relayPath), "PortHLK.so");
        void* loaded = dlopen(hub.c_str(), RTLD_NOW | RTLD_NOLOAD);
        line(std::string("hub library loaded ") + (loaded ? "1" : "0"));
        if (loaded) dlclose(loaded);
        return g_exitCode;
    }
    CPortInterface* port = nullptr;
    const int connected = connect(&sink, &port);
    result("connect", connected);
    if (connected != 0 || !port) {
        if (connected == 0) line("connect gave no port object");
        return 1;
    }
    std::uint32_t client = 0;
    const int attached = port->Attach(argv[1], &client);
    result("attach", attached, " client=" + std::to_string(client));
    const int opened = port->OpenPort(static_cast<std::uint32_t>(std::atoi(argv[2])));
    result("open", opened);
    if (opened == 0) {
        std::string text;
        for (const char* p = argv[3]; *p; ++p) {
            if (p[0] == '\\' && p[1] == 'n') {
                text += '\n';
                ++p;
            } else {
                text += *p;
            }
        }
        text += std::string("\x1d\x56\x42\x00", 4);   // feed and cut
        result("write", port->WriteData(text.data(), static_cast<std::uint32_t>(text.size()), 1, 0, client));
        int completed = -1;
        long bytes = 0;
        if (sink.wait(completed, bytes)) {
            line("complete " + std::to_string(completed) + " bytes " + std::to_string(bytes));
            if (completed != 0) g_exitCode = 1;
        } else {
            line("no complete (none within 30 s)");
            g_exitCode = 1;
        }
        if (argc > 4)
            for (int i = 0; i < 3000 && !std::filesystem::exists(argv[4]); ++i) plat::sleepMs(20);
        result("close", port->ClosePort());
    }
    delete port;
    return g_exitCode;
}

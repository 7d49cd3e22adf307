// A caller of the port relay as a program of its own, for the process tests:
//   portrelay_client [--relay MODULE] [--no-port] DEVICE START_TIMEOUT TEXT [HOLD_FILE]
// loads PortRelay.so beside the tests' folder (or MODULE), connects, attaches DEVICE, opens the
// port, writes TEXT ("\n" a line feed) with a cut after it, waits for its output-complete event,
// then (with HOLD_FILE) keeps the port until that file exists, and closes. One line per step:
// "open rc=0". With --no-port it connects without a port pointer and tells whether the link hub
// service's library beside the relay is still loaded: "hub library loaded 0".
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
    Sink sink;
    if (noPort) {
        line("connect rc=" + std::to_string(connect ? connect(&sink, nullptr) : -1));
        const std::string hub = plat::joinPath(plat::parentPath(relayPath), "PortHLK.so");
        void* loaded = dlopen(hub.c_str(), RTLD_NOW | RTLD_NOLOAD);
        line(std::string("hub library loaded ") + (loaded ? "1" : "0"));
        if (loaded) dlclose(loaded);
        return 0;
    }
    CPortInterface* port = nullptr;
    const int connected = connect ? connect(&sink, &port) : -1;
    line("connect rc=" + std::to_string(connected));
    if (connected != 0 || !port) return 1;
    std::uint32_t client = 0;
    const int attached = port->Attach(argv[1], &client);
    line("attach rc=" + std::to_string(attached) + " client=" + std::to_string(client));
    const int opened = port->OpenPort(static_cast<std::uint32_t>(std::atoi(argv[2])));
    line("open rc=" + std::to_string(opened));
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
        line("write rc=" + std::to_string(port->WriteData(text.data(), static_cast<std::uint32_t>(text.size()), 1, 0, client)));
        int result = -1;
        long bytes = 0;
        if (sink.wait(result, bytes))
            line("complete " + std::to_string(result) + " bytes " + std::to_string(bytes));
        else
            line("no complete");
        if (argc > 4)
            for (int i = 0; i < 3000 && !std::filesystem::exists(argv[4]); ++i) plat::sleepMs(20);
        line("close rc=" + std::to_string(port->ClosePort()));
    }
    delete port;
    return 0;
}

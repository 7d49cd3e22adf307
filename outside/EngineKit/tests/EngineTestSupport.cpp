#include "outside/EngineKit/tests/EngineTestSupport.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace enginetest {

namespace {

// Every test program of the engines runs on a clock twice as fast as real time, so that restarts
// and retry pauses cost less; replies must still come well inside the time-outs on a loaded
// machine (all tests run at once), which a faster clock would shorten too much.
class FastClock : public ::testing::Environment {
public:
    void SetUp() override { plat::installClock(&m_clock); }
    void TearDown() override { plat::installClock(nullptr); }

private:
    plat::ScaledClock m_clock{2.0};
};
[[maybe_unused]] ::testing::Environment* const g_clock = ::testing::AddGlobalTestEnvironment(new FastClock);

}   // namespace

const PortLib& portLib()
{
    static PortLib lib = [] {
        PortLib l;
        void* h = dlopen(POS_BIN_DIR "/PortCommLib.so", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            l.error = dlerror();
            return l;
        }
#define BIND(n) l.n = reinterpret_cast<decltype(l.n)>(dlsym(h, "QVC_" #n));
        BIND(SetPort)
        BIND(Open) BIND(Close) BIND(Terminate) BIND(Read) BIND(Write) BIND(Purge) BIND(SetFlowCtrlForced)
            BIND(RecoverySending) BIND(RegisterDeviceStateCallback) BIND(UnregisterDeviceStateCallback)
#undef BIND
                if (!l.Open || !l.Read || !l.Write || !l.RegisterDeviceStateCallback)
                    l.error = "entry points missing";
        return l;
    }();
    return lib;
}

PortEntry netEntry(int port)
{
    PortEntry e;
    std::memset(&e, 0, sizeof e);
    std::u16string kind = u"NET", name = u"devsim",
                   path = plat::toUtf16("tcp://127.0.0.1:" + std::to_string(port));
    std::copy(kind.begin(), kind.end(), e.szInterface);
    std::copy(name.begin(), name.end(), e.szPortName);
    std::copy(path.begin(), path.end(), e.szPortPath);
    return e;
}

SimulatedPrinter::SimulatedPrinter(const std::string& model)
{
    devsim::Options options;
    options.restartMs = 300;
    m_printer = devsim::Printer::create(model, options, &m_error);
    if (!m_printer) return;
    m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0, &m_error);
    if (!m_server) return;
    const PortLib& lib = portLib();
    if (!lib.error.empty()) {
        m_error = lib.error;
        return;
    }
    PortEntry e = netEntry(m_server->port());
    if (lib.SetPort(&e) != 0 || lib.Open(0) != 0) {
        m_error = "the port library did not open the printer";
        return;
    }
    lib.RegisterDeviceStateCallback(&SimulatedPrinter::deviceState, this);
    m_ready = true;
}

SimulatedPrinter::~SimulatedPrinter()
{
    const PortLib& lib = portLib();
    if (lib.error.empty()) {
        lib.UnregisterDeviceStateCallback();
        lib.Terminate();
    }
    m_server.reset();
    m_printer.reset();
}

void SimulatedPrinter::deviceState(DWORD state, void* context)
{
    auto* self = static_cast<SimulatedPrinter*>(context);
    self->m_libraryHasPrinter = state != 0;
    (state ? self->m_back : self->m_away)++;
}

std::vector<std::string> SimulatedPrinter::logged(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& line : m_printer->commandLog())
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

bool SimulatedPrinter::waitUntilBack(int realMs)
{
    // The server closes every connection from before a restart, at once or at its next look, so a
    // look at the printer and the connection alone can pass before that close. A connection the
    // server took after the latest restart is the library's new one: it reports the printer gone
    // before it connects again, so its last report, read after, is the news of that connection.
    const unsigned restart = m_printer->restarts();
    return outtest::eventually(
        [&] {
            return m_printer->present() && m_server->connectionRestarts() >= restart &&
                m_server->connected() && m_libraryHasPrinter.load();
        },
        realMs);
}

Library::Library(const std::string& name)
{
    std::string path = std::string(POS_BIN_DIR) + "/" + name + ".so";
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) m_error = dlerror();
}

Library::~Library()
{
    if (m_handle) dlclose(m_handle);
}

void* Library::raw(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

}   // namespace enginetest

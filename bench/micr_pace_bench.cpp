// A cheque at the MICR reader's pace: on the QV-N184 through MicrServiceL (the service object that
// the control object creates by the component runtime), from the insertion (BeginInsertion with the
// cheque offered, then EndInsertion) to the data event, beside the device's own exchange of the same
// insertion replayed straight on the printer's port in the same run (goal: within 2 times that plus
// the pacing the service keeps on this path: the lamp's 10 ms pause after each lamp command and the
// 100 ms pause before the read command, 120 ms, reported as `pacing_ms`).
//
// The printer is devsim in process, served on loopback. A relay between the service and the printer
// records the insertion's conversation up to the read's data; the straight run replays it on a
// connection of its own with a cheque offered, waiting for each answer as the service did.
#include "bench/LoopbackRelay.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/opos/OposControl.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace {

using namespace bench;
using namespace plat::opos;
using Clock = std::chrono::steady_clock;

constexpr double kPacingMs = 10 + 10 + 100;
const std::string kLine = "t907150448t 4089157302o 0715 a0000012345a";

struct Installation : RelayedInstallation {
    Installation() : RelayedInstallation("micr-pace-bench", "QV-N184", 32)
    {
        if (!error.empty()) return;
        plat::createDirectories(root.at("Temp/Stats"), 0770);
        std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0]\r\n"
                          "\"TemporaryDir\"=\"C:\\\\Temp\"\r\n"
                          "\"Statistics\"=\"Stats\"\r\n\r\n";
        for (const auto& [name, port] : {std::pair<const char*, int>{"QV-N184_Direct", server->port()},
                                         std::pair<const char*, int>{"QV-N184_Relayed", relay->port()}})
            reg += plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\%s]\r\n"
                                "@=\"SoTALVO.MICR.1\"\r\n"
                                "\"DllName\"=\"MicrServiceL.dll\"\r\n"
                                "\"Port\"=\"NET:127.0.0.1:%d\"\r\n"
                                "\"CapASB\"=dword:00000001\r\n"
                                "\"DataWaitTime\"=dword:00002710\r\n"
                                "\"Settings\"=dword:00000008\r\n"
                                "\"DSSFireError\"=dword:00000000\r\n\r\n",
                                name, port);
        install("MicrServiceL.so", reg);
    }
    static Installation& get()
    {
        static Installation i;
        return i;
    }
};

// An open, claimed and enabled reader with its data events enabled; the time of the last data
// event.
struct Claimed {
    ControlObject c;
    std::mutex mutex;
    std::condition_variable changed;
    int data = 0;
    Clock::time_point dataAt;
    bool ok = false;

    explicit Claimed(const std::u16string& name)
    {
        c.setEventHandler([this](const OposEvent& e) {
            if (e.kind != OposEvent::Kind::Data) return;
            {
                std::lock_guard<std::mutex> lock(mutex);
                dataAt = Clock::now();
                ++data;
            }
            changed.notify_all();
        });
        ok = c.open(u"MICR", name) == OPOS_SUCCESS && c.claim(20000) == OPOS_SUCCESS &&
             c.setDeviceEnabled(true) == OPOS_SUCCESS;
    }
    ~Claimed()
    {
        c.setDeviceEnabled(false);
        c.release();
        c.close();
    }
    LONG call(std::u16string_view method, LONG timeout = -2)
    {
        const plat::com::CallArg args[] = {timeout};
        plat::com::Variant r;
        if (FAILED(c.call(method, timeout == -2 ? std::span<const plat::com::CallArg>() : std::span(args), &r)))
            return OPOS_E_FAILURE;
        return r.asLong();
    }
    // One cheque: offered, inserted and read (the time to its data event, and from it to the end of
    // EndInsertion), taken out again.
    bool cheque(double* toData, double* dataToEnd = nullptr)
    {
        Installation& i = Installation::get();
        c.setPropertyNumber(PIDX_DataEventEnabled, 1);
        if (!i.printer->offerMicrCheck(kLine)) return false;
        int before = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            before = data;
        }
        const auto t = Clock::now();
        if (call(u"BeginInsertion", 10000) != OPOS_SUCCESS || call(u"EndInsertion") != OPOS_SUCCESS) return false;
        const auto ended = Clock::now();
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (!changed.wait_for(lock, std::chrono::seconds(10), [&] { return data > before; })) return false;
            if (toData) *toData = std::chrono::duration<double>(dataAt - t).count();
            if (dataToEnd) *dataToEnd = std::chrono::duration<double>(ended - dataAt).count();
        }
        i.printer->takeMicrCheck();
        return call(u"BeginRemoval", 10000) == OPOS_SUCCESS && call(u"EndRemoval") == OPOS_SUCCESS;
    }
};

bool ready(benchmark::State& state) { return bench::ready(state, Installation::get()); }

// The insertion's conversation up to the read's data (0x5F), as the service holds it.
const Conversation& insertionConversation()
{
    static Conversation c;
    if (c.empty()) {
        Installation& i = Installation::get();
        Claimed d(u"QV-N184_Relayed");
        if (d.ok && d.cheque(nullptr)) {   // the first one after a claim
            i.relay->record();
            i.relay->mark();
            if (d.cheque(nullptr)) {
                Conversation all = i.relay->record();
                for (const Step& s : all) {
                    c.push_back(s);
                    if (s.out.find("\x1C\x61\x30") != std::string::npos) break;   // the read command
                }
            }
        }
    }
    return c;
}

void BM_ChequeThroughTheService(benchmark::State& state)
{
    if (!ready(state)) return;
    if (insertionConversation().empty()) return state.SkipWithError("no insertion recorded");
    Claimed d(u"QV-N184_Direct");
    if (!d.ok) return state.SkipWithError("claim failed");
    double afterData = 0;
    for (auto _ : state) {
        double s = 0, after = 0;
        if (!d.cheque(&s, &after)) return state.SkipWithError("the cheque was not read");
        state.SetIterationTime(s);
        afterData += after;
    }
    state.counters["pacing_ms"] = kPacingMs;
    // The settle after a read (500 ms on this model, WaitAfterRead) is in it.
    state.counters["end_insertion_after_data_ms"] = afterData * 1000.0 / static_cast<double>(state.iterations());
}

// Drains what the printer sent on fd until a cheque could be offered (the one before has left the
// path); bounded by 5 s.
bool offerOnceFree(int fd)
{
    Installation& i = Installation::get();
    char buf[4096];
    for (int n = 0; n < 500; ++n) {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 0) == 1 && ::read(fd, buf, sizeof buf) > 0) {}
        if (i.printer->offerMicrCheck(kLine)) return true;
        ::poll(&p, 1, 10);
    }
    return false;
}

void BM_ChequeExchangeStraight(benchmark::State& state)
{
    if (!ready(state)) return;
    const Conversation& insertion = insertionConversation();
    if (insertion.empty()) return state.SkipWithError("no insertion recorded");
    Installation& i = Installation::get();
    const int fd = connectLoopback(i.server->port());
    if (fd < 0) return state.SkipWithError("no connection");
    for (auto _ : state) {
        if (!offerOnceFree(fd)) {
            ::close(fd);
            return state.SkipWithError("the cheque could not be offered");
        }
        const auto t = Clock::now();
        const bool answered = replay(fd, insertion);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t).count());
        // The cheque out again: taken as the eject brings it out.
        i.printer->takeMicrCheck();
        const char eject = 0x0C;
        if (!answered || ::write(fd, &eject, 1) != 1) {
            ::close(fd);
            return state.SkipWithError("the printer did not answer");
        }
    }
    ::close(fd);
    state.counters["requests"] = static_cast<double>(insertion.size());
}

}   // namespace

BENCHMARK(BM_ChequeExchangeStraight)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChequeThroughTheService)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

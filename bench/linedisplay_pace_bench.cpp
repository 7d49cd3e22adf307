// The line display at the device's pace: 200 DisplayText lines on a claimed 2 x 20 display through
// the service object that the control object creates by the component runtime, beside the same
// bytes written straight to the simulated printer's display port in the same run (goal: within 2
// times that), all at once and one line at a time as the printer takes them.
//
// The printer is devsim's RC-80T in process, served on loopback; a relay between the service and
// the printer records one line's bytes, and the straight run writes them on a connection of its
// own. Each run ends when the printer has taken every byte of it.
#include "bench/LoopbackRelay.h"
#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/opos/OposControl.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace bench;
using namespace plat::opos;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 200;
const std::u16string kLine = u"APPLES 2 x 1.20 2.40";

struct Installation : RelayedInstallation {
    Installation() : RelayedInstallation("linedisplay-pace-bench", "RC80T", 32)
    {
        if (!error.empty()) return;
        std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n";
        for (const auto& [name, port] : {std::pair<const char*, int>{"Direct", server->port()},
                                         std::pair<const char*, int>{"Relayed", relay->port()}})
            reg += plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\%s]\r\n"
                                "@=\"SoTALVO.GraphicDisplay.1\"\r\n"
                                "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                                "\"CapBlink\"=dword:00000001\r\n"
                                "\"CapBlinkRate\"=dword:00000001\r\n"
                                "\"CapBrightness\"=dword:00000001\r\n"
                                "\"CapCharacterSet\"=dword:0000000a\r\n"
                                "\"CapCursorType\"=dword:00000000\r\n"
                                "\"CapCustomGlyph\"=dword:00000001\r\n"
                                "\"CapDescriptors\"=dword:00000000\r\n"
                                "\"CapICharWait\"=dword:00000001\r\n"
                                "\"CapHMarquee\"=dword:00000001\r\n"
                                "\"CapReadBack\"=dword:00000001\r\n"
                                "\"CapReverse\"=dword:00000001\r\n"
                                "\"CapVMarquee\"=dword:00000001\r\n"
                                "\"DeviceWindows\"=dword:00000004\r\n"
                                "\"DeviceRows\"=dword:00000002\r\n"
                                "\"DeviceColumns\"=dword:00000014\r\n"
                                "\"RCEInfo\"=dword:00000001\r\n"
                                "\"CharacterSetListE\"=\"437,850,858,1252\"\r\n"
                                "\"CustomGlyphList\"=\"20-7F\"\r\n"
                                "\"MaxDefCnt\"=dword:00000010\r\n"
                                "\"CapStatisticsReporting\"=dword:00000000\r\n"
                                "\"CapUpdateStatistics\"=dword:00000000\r\n\r\n",
                                name, port);
        install("LineDisplayServiceL.so", reg);
    }
    static Installation& get()
    {
        static Installation i;
        return i;
    }
};

struct Claimed {
    ControlObject c;
    bool ok = false;
    explicit Claimed(const std::u16string& name)
    {
        ok = c.open(u"LineDisplay", name) == OPOS_SUCCESS && c.claim(20000) == OPOS_SUCCESS &&
             c.setDeviceEnabled(true) == OPOS_SUCCESS;
    }
    ~Claimed()
    {
        c.setDeviceEnabled(false);
        c.release();
        c.close();
    }
    LONG displayText()
    {
        const plat::com::CallArg args[] = {kLine.c_str(), 0};
        plat::com::Variant r;
        if (FAILED(c.call(u"DisplayText", args, &r))) return OPOS_E_FAILURE;
        return r.asLong();
    }
};

bool ready(benchmark::State& state) { return bench::ready(state, Installation::get()); }

// One line's conversation as the service holds it (a line after the first).
const Conversation& lineConversation()
{
    static Conversation c;
    if (c.empty()) {
        Installation& i = Installation::get();
        Claimed d(u"Relayed");
        if (d.ok && d.displayText() == OPOS_SUCCESS) {
            i.relay->record();
            i.relay->mark();
            if (d.displayText() == OPOS_SUCCESS) c = i.relay->record();
        }
    }
    return c;
}

bool printerTook(std::uint64_t from, size_t bytes)
{
    return Installation::get().printer->waitForBytesTaken(from + bytes, 60000);
}

void perLine(benchmark::State& state, double total)
{
    state.counters["ms_per_line"] = total * 1000.0 / static_cast<double>(state.iterations() * kLines);
}

void BM_LinesThroughTheService(benchmark::State& state)
{
    if (!ready(state)) return;
    const size_t bytes = bytesOf(lineConversation());
    if (bytes == 0) return state.SkipWithError("no line recorded");
    Claimed d(u"Direct");
    if (!d.ok) return state.SkipWithError("claim failed");
    std::uint64_t from = 0;
    const double total = timedRuns(
        state, [&] { from = Installation::get().printer->bytesTaken(); },
        [&]() -> const char* {
            for (int n = 0; n < kLines; ++n)
                if (d.displayText() != OPOS_SUCCESS) return "DisplayText failed";
            return printerTook(from, kLines * bytes) ? nullptr : "the printer did not take them";
        });
    if (total < 0) return;
    perLine(state, total);
}

// Straight, all the lines' bytes at once (state.range(0) 0), or each line once the printer took the
// one before (1), as the service's synchronous output hands over one block at a time.
void BM_LinesStraightToThePort(benchmark::State& state)
{
    const bool oneByOne = state.range(0) == 1;
    if (!ready(state)) return;
    const Conversation& line = lineConversation();
    if (line.empty()) return state.SkipWithError("no line recorded");
    const int fd = connectLoopback(Installation::get().server->port());
    if (fd < 0) return state.SkipWithError("no connection");
    const size_t bytes = bytesOf(line);
    std::uint64_t from = 0;
    const double total = timedRuns(
        state, [&] { from = Installation::get().printer->bytesTaken(); },
        [&]() -> const char* {
            for (int n = 0; n < kLines; ++n)
                if (!replay(fd, line) || (oneByOne && !printerTook(from, (n + 1) * bytes)))
                    return "the printer did not answer";
            return printerTook(from, kLines * bytes) ? nullptr : "the printer did not take them";
        });
    ::close(fd);
    if (total < 0) return;
    perLine(state, total);
    state.counters["bytes_per_line"] = static_cast<double>(bytes);
}

}   // namespace

BENCHMARK(BM_LinesStraightToThePort)->ArgName("oneByOne")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesThroughTheService)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

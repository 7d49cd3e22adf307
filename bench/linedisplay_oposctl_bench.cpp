// The line display as a person drives it: 1,000 DisplayText lines through oposctl (a process of its
// own) on the character display of the devsim program, beside the same display bytes written
// straight to devsim's port at once, in the same run (goal: the lines within 2 times that).
//
// The set-up is the one an installation makes: regsvr of LineDisplayServiceL.so, reg import of the
// 2 x 20 display's device key (the values the display's process test imports), devsim as a
// program on loopback. One line's bytes are recorded once through a relay in front of devsim, from
// the same service object in this process. Each run ends when devsim has taken every byte: its
// answer to a status request sent after them (on the next connection, for oposctl's run, which
// devsim serves once oposctl's has ended). oposctl's own start, open, claim, release and close are
// measured apart (the same oposctl without lines) and taken off, as `lines_ms`.
#include "bench/LoopbackRelay.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/opos/OposControl.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "testing/DevsimProgram.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace plat::opos;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 1000;
const std::string kLine = "APPLES 2 x 1.20 2.40";
const std::string kBin = POS_BIN_DIR;
// The printer selected, then DLE EOT 1: its one-byte answer comes once everything before it is
// taken.
const std::string kProbe = "\x1b\x3d\x01\x10\x04\x01";

// The display's device key as the display's process test writes it.
std::string deviceKey(const char* name, int port)
{
    static const char* const kValues[][2] = {
        {"CapBlink", "dword:00000001"},       {"CapBlinkRate", "dword:00000001"},
        {"CapBrightness", "dword:00000001"},  {"CapCharacterSet", "dword:0000000a"},
        {"CapCursorType", "dword:00000000"},  {"CapCustomGlyph", "dword:00000001"},
        {"CapDescriptors", "dword:00000000"}, {"CapICharWait", "dword:00000001"},
        {"CapHMarquee", "dword:00000001"},    {"CapReadBack", "dword:00000001"},
        {"CapReverse", "dword:00000001"},     {"CapVMarquee", "dword:00000001"},
        {"DeviceWindows", "dword:00000004"},  {"DeviceRows", "dword:00000002"},
        {"DeviceColumns", "dword:00000014"},  {"RCEInfo", "dword:00000001"},
        {"CharacterSetListE", "\"437,850,858,1252\""}, {"CustomGlyphList", "\"20-7F\""},
        {"MaxDefCnt", "dword:00000010"},      {"CapStatisticsReporting", "dword:00000000"},
        {"CapUpdateStatistics", "dword:00000000"},
    };
    std::string text = plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\%s]\r\n"
                                    "@=\"SoTALVO.GraphicDisplay.1\"\r\n\"Port\"=\"TCP:127.0.0.1:%d\"\r\n",
                                    name, port);
    for (const auto& [value, data] : kValues) text += std::string("\"") + value + "\"=" + data + "\r\n";
    return text + "\r\n";
}

struct Installation {
    plat::testing::MachineRoot root{"linedisplay-oposctl-bench"};
    suitetest::DevsimProgram devsim;
    std::unique_ptr<Relay> relay;
    std::string line;   // one line's bytes, as the service writes a line after the first
    std::string error;

    Installation()
    {
        if (!devsim.start("RC80T", root.at("devsim"))) {
            error = "devsim did not start";
            return;
        }
        relay = std::make_unique<Relay>(devsim.port);
        std::string out;
        if (plat::runProcess(kBin + "/regsvr", {kBin + "/LineDisplayServiceL.so"}, 20000, &out) !=
            std::optional<DWORD>(0)) {
            error = "regsvr: " + out;
            return;
        }
        const std::string file = root.at("devices.reg");
        const std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n" + deviceKey("LD1", devsim.port) +
                                deviceKey("Relayed", relay->port());
        if (!plat::writeFileAtomic(file, reg) ||
            plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out) != std::optional<DWORD>(0)) {
            error = "reg import: " + out;
            return;
        }
        plat::resetRegistry();
        CoInitialize(nullptr);
        line = recordLine();
        if (line.empty()) error = "no line recorded";
    }
    std::string recordLine()
    {
        ControlObject c;
        std::string bytes;
        if (c.open(u"LineDisplay", u"Relayed") == OPOS_SUCCESS && c.claim(20000) == OPOS_SUCCESS &&
            c.setDeviceEnabled(true) == OPOS_SUCCESS && displayText(c) == OPOS_SUCCESS) {
            relay->record();
            relay->mark();
            if (displayText(c) == OPOS_SUCCESS)
                for (const Step& s : relay->record()) bytes += s.out;
        }
        c.setDeviceEnabled(false);
        c.release();
        c.close();
        return bytes;
    }
    static LONG displayText(ControlObject& c)
    {
        const std::u16string text = plat::toUtf16(kLine);
        const plat::com::CallArg args[] = {text.c_str(), 0};
        plat::com::Variant r;
        if (FAILED(c.call(u"DisplayText", args, &r))) return OPOS_E_FAILURE;
        return r.asLong();
    }
    static Installation& get()
    {
        static Installation i;
        return i;
    }
};

bool writeAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// bytes, then the probe, on a connection of their own; true once devsim answered the probe.
bool writeAndProbe(const std::string& bytes)
{
    const int fd = connectLoopback(Installation::get().devsim.port);
    if (fd < 0) return false;
    char answer = 0;
    const bool ok = writeAll(fd, bytes + kProbe) && ::read(fd, &answer, 1) == 1;
    ::close(fd);
    return ok;
}

// oposctl on LD1 with lines DisplayText calls between the claim and the release, until devsim
// took all of it; its time in seconds, or a negative number when a step failed.
double oposctlRun(int lines)
{
    std::vector<std::string> args = {"LineDisplay", "LD1", "claim", "1000", "enable"};
    for (int n = 0; n < lines; ++n) args.insert(args.end(), {"call", "DisplayText", kLine, "0"});
    args.insert(args.end(), {"release", "close"});
    plat::ProcessOptions o;
    o.captureOutput = true;
    std::string out;
    const auto t = Clock::now();
    if (plat::runProcess(kBin + "/oposctl", args, 120000, &out, o) != std::optional<DWORD>(0) || !writeAndProbe(""))
        return -1;
    return std::chrono::duration<double>(Clock::now() - t).count();
}

double straightRun(const std::string& all)
{
    const auto t = Clock::now();
    if (!writeAndProbe(all)) return -1;
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Each iteration: the straight bytes, oposctl without lines, oposctl with the 1,000 lines.
void BM_ThousandLinesThroughOposctl(benchmark::State& state)
{
    Installation& i = Installation::get();
    if (!i.error.empty()) return state.SkipWithError(i.error.c_str());
    std::string all;
    all.reserve(i.line.size() * kLines);
    for (int n = 0; n < kLines; ++n) all += i.line;
    double straight = 0, bare = 0, through = 0;
    for (auto _ : state) {
        const double s = straightRun(all);
        const double b = oposctlRun(0);
        const double t = oposctlRun(kLines);
        if (s < 0 || b < 0 || t < 0) return state.SkipWithError("a run failed");
        state.SetIterationTime(t);
        straight += s;
        bare += b;
        through += t;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["straight_ms"] = straight * 1000.0 / runs;
    state.counters["oposctl_without_lines_ms"] = bare * 1000.0 / runs;
    state.counters["lines_ms"] = (through - bare) * 1000.0 / runs;
    state.counters["lines_ratio"] = (through - bare) / straight;
    state.counters["whole_ratio"] = through / straight;
    state.counters["bytes_per_line"] = static_cast<double>(i.line.size());
}

}   // namespace

BENCHMARK(BM_ThousandLinesThroughOposctl)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

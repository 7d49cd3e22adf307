// PosUtility's start as a person makes it on the simulated RC-80T: `PosUtility /pWVNPRT1` on the
// offscreen presentation, port WVNPRT1 of the port list on the devsim program on loopback, a fresh
// machine root each run, to the first picture of its main frame (which shows once every page has
// read the printer); beside `uidemo` to the first picture of its window, the presentation's own
// start (goal: the utility within 1.5 s plus the printer's restarts on the way, `pacing_ms`).
//
// The restarts are the printer's own: the network-printer page reads its supported-printer block in
// the printer's user-setting mode, and leaving that mode restarts the printer (devsim logs each
// "-- restart (N ms)"; their N is `pacing_ms`, their number `restarts`). `beyond_pacing_ms` is the
// start less that pacing. Three runs an invocation; each ends when the program has ended after its
// pictures (POSSUITE_QUIT_AFTER_SHOT), and a picture's time is its file's modification time.
#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"
#include "testing/DevsimProgram.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;
constexpr DWORD kRunBoundMs = 120000;

double wallSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The modification time of the first picture in `folder` whose name starts with `prefix` and ends
// with "-001.png" (the window's first picture), in seconds of the wall clock.
std::optional<double> firstPictureTime(const std::string& folder, const std::string& prefix)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.size() < 8 ||
            name.compare(name.size() - 8, 8, "-001.png") != 0)
            continue;
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) != 0) return std::nullopt;
        return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
    }
    return std::nullopt;
}

std::string readFrom(const std::string& path, std::streamoff offset)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Printer {
    plat::testing::TempFolder base{"utility-start-bench"};
    suitetest::DevsimProgram devsim;
    std::string log;   // devsim's commands.log
    bool ready = false;
    int runs = 0;

    Printer()
    {
        const std::string out = base.path() + "/devsim";
        ready = devsim.start("RC80T", out);
        log = out + "/commands.log";
    }
    static Printer& get()
    {
        static Printer p;
        return p;
    }
};

// The picture's time after the start, in seconds; the program has ended when it returns.
std::optional<double> timedRun(const std::string& program, const std::vector<std::string>& args,
                               const std::string& root, const std::string& pictures,
                               const std::string& prefix, std::string* why)
{
    std::filesystem::create_directories(pictures);
    plat::ProcessOptions options;
    options.captureOutput = true;
    options.extraEnvironment = {"POSSUITE_ROOT=" + root,
                                "QT_QPA_PLATFORM=offscreen",
                                "POSSUITE_SCREENSHOT_DIR=" + pictures,
                                "POSSUITE_QUIT_AFTER_SHOT=1",
                                "DISPLAY=",
                                "WAYLAND_DISPLAY="};
    const double start = wallSeconds();
    HANDLE process = plat::startProcess(program, args, options);
    if (!process) {
        *why = program + " did not start";
        return std::nullopt;
    }
    const bool ended = WaitForSingleObject(process, kRunBoundMs) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process, 9);
    const std::string output = plat::processOutput(process);
    CloseHandle(process);
    const std::optional<double> shot = firstPictureTime(pictures, prefix);
    if (!ended || !shot) {
        *why = program + (ended ? " pictured no window " + prefix : " did not end") + ": " + output;
        return std::nullopt;
    }
    return *shot - start;
}

void BM_PosUtilityToItsMainFrame(benchmark::State& state)
{
    Printer& printer = Printer::get();
    if (!printer.ready) {
        state.SkipWithError("devsim did not start");
        return;
    }
    const std::regex restart(R"(-- restart \((\d+) ms\))");
    double pacingMs = 0, restarts = 0, startMs = 0;
    for (auto _ : state) {
        const std::string run = printer.base.path() + "/run" + std::to_string(++printer.runs);
        const std::string root = run + "/root";
        std::filesystem::create_directories(root + "/ProgramData/PortCommLib");
        std::filesystem::permissions(run, std::filesystem::perms::owner_all);
        std::ofstream(root + "/ProgramData/PortCommLib/ports.ini")
            << "[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" << printer.devsim.port << "\n";
        std::error_code ec;
        const auto logged = static_cast<std::streamoff>(std::filesystem::file_size(printer.log, ec));
        std::string why;
        const auto seconds =
            timedRun(kBin + "/PosUtility", {"/pWVNPRT1"}, root, run + "/shots", "RC-80T_Utility", &why);
        if (!seconds) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(*seconds);
        startMs += *seconds * 1000;
        const std::string said = readFrom(printer.log, ec ? 0 : logged);
        for (std::sregex_iterator m(said.begin(), said.end(), restart), end; m != end; ++m) {
            pacingMs += std::stod((*m)[1].str());
            ++restarts;
        }
    }
    const double n = double(state.iterations());
    state.counters["main_frame_ms"] = startMs / n;
    state.counters["restarts"] = restarts / n;
    state.counters["pacing_ms"] = pacingMs / n;
    state.counters["beyond_pacing_ms"] = (startMs - pacingMs) / n;
}
BENCHMARK(BM_PosUtilityToItsMainFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UidemoToItsWindow(benchmark::State& state)
{
    Printer& printer = Printer::get();
    double startMs = 0;
    for (auto _ : state) {
        const std::string run = printer.base.path() + "/uidemo" + std::to_string(++printer.runs);
        std::filesystem::create_directories(run + "/root");
        std::filesystem::permissions(run, std::filesystem::perms::owner_all);
        std::string why;
        const auto seconds =
            timedRun(kBin + "/uidemo", {}, run + "/root", run + "/shots", "Control_Demo", &why);
        if (!seconds) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(*seconds);
        startMs += *seconds * 1000;
    }
    state.counters["window_ms"] = startMs / double(state.iterations());
}
BENCHMARK(BM_UidemoToItsWindow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

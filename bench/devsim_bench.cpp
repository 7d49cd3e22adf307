// The simulated printer under a flood of random bytes: how fast it takes them, and its resident
// size afterwards (goal: under 64 MiB for 13 MiB of random bytes, with pages and the command log
// written to a folder as the devsim program does).
#include "outside/devsim/Printer.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Sync.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> randomBytes(size_t n)
{
    std::vector<std::uint8_t> noise(n);
    std::mt19937 rng(18);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    return noise;
}

// A /proc/<pid>/status field in KiB (VmRSS now, VmHWM the peak).
double statusKiB(const std::string& field, const std::string& pid = "self")
{
    std::ifstream in("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
    return 0;
}

void randomBytesThenStatus(benchmark::State& state)
{
    const size_t total = static_cast<size_t>(state.range(0)) << 20;
    std::vector<std::uint8_t> noise = randomBytes(total);
    const std::string out =
        (std::filesystem::temp_directory_path() / ("devsim-bench-" + std::to_string(getpid()))).string();
    double before = statusKiB("VmRSS");
    for (auto _ : state) {
        std::filesystem::remove_all(out);
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        o.outFolder = out;
        auto printer = devsim::Printer::create("RC80T", o);
        if (!printer) {
            state.SkipWithError("no RC80T printer");
            break;
        }
        // In blocks of 4 KiB, as the TCP server reads them, then the connection ends.
        std::uint8_t reply[4096];
        for (size_t at = 0; at < total; at += sizeof reply) {
            printer->receive(noise.data() + at, std::min(sizeof reply, total - at));
            while (printer->transmit(reply, sizeof reply, 0) > 0) {}
        }
        printer->endConnection();
        const std::uint8_t status[] = {0x10, 0x04, 0x01};
        printer->receive(status, sizeof status);
        if (printer->transmit(reply, sizeof reply, 0) != 1) state.SkipWithError("no answer to DLE EOT 1");
        state.counters["printer_rss_MiB"] = (statusKiB("VmRSS") - before) / 1024;
    }
    state.counters["peak_rss_MiB"] = statusKiB("VmHWM") / 1024;
    state.counters["input_MiB"] = static_cast<double>(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
    std::filesystem::remove_all(out);
}

// The devsim program fed over TCP; its peak resident size is the figure of the goal.
void programPeakResidentSize(benchmark::State& state)
{
    const size_t total = static_cast<size_t>(state.range(0)) << 20;
    std::vector<std::uint8_t> noise = randomBytes(total);
    const std::string out =
        (std::filesystem::temp_directory_path() / ("devsim-bench-" + std::to_string(getpid()))).string();
    for (auto _ : state) {
        std::filesystem::remove_all(out);
        plat::ProcessOptions po;
        po.captureOutput = true;
        HANDLE process = plat::startProcess(
            POS_BIN_DIR "/devsim", {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", out}, po);
        if (!process) {
            state.SkipWithError("cannot start devsim");
            break;
        }
        int port = 0;
        const std::string marker = "listening on 127.0.0.1:";
        for (int i = 0; i < 250 && port == 0; ++i) {
            std::string text = plat::processOutput(process);
            if (size_t at = text.find(marker);
                at != std::string::npos && text.find('\n', at) != std::string::npos)
                port = std::atoi(text.c_str() + at + marker.size());
            else
                WaitForSingleObject(process, 20);
        }
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        if (port == 0 || connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            state.SkipWithError("cannot reach devsim");
        } else {
            // Everything sent, then read to the end so that devsim has taken all of it.
            send(fd, noise.data(), noise.size(), MSG_NOSIGNAL);
            shutdown(fd, SHUT_WR);
            std::uint8_t buf[4096];
            pollfd p{fd, POLLIN, 0};
            while (poll(&p, 1, 10000) > 0 && read(fd, buf, sizeof buf) > 0) {}
            state.counters["program_peak_rss_MiB"] =
                statusKiB("VmHWM", std::to_string(plat::processId(process))) / 1024;
        }
        close(fd);
        kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        CloseHandle(process);
    }
    state.counters["input_MiB"] = static_cast<double>(state.range(0));
    std::filesystem::remove_all(out);
}

}   // namespace

BENCHMARK(randomBytesThenStatus)->Arg(13)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(programPeakResidentSize)->Arg(13)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

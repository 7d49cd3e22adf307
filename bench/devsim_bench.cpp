// The simulated printer under a flood of random bytes: how fast it takes them, and its resident
// size (goal: under 64 MiB for 13 MiB of random bytes, for a minute or ten of random bytes over TCP
// and for two million datagrams to its UDP agent, with pages and the command log written to a
// folder as the devsim program does).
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

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// The devsim program as a process of its own on loopback, until it goes.
struct DevsimProcess {
    HANDLE process = nullptr;
    int port = 0;
    std::string out;

    explicit DevsimProcess(std::vector<std::string> extra = {})
        : out((std::filesystem::temp_directory_path() / ("devsim-bench-" + std::to_string(getpid())))
                  .string())
    {
        std::filesystem::remove_all(out);
        plat::ProcessOptions po;
        po.captureOutput = true;
        std::vector<std::string> args{"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", out};
        args.insert(args.end(), extra.begin(), extra.end());
        process = plat::startProcess(POS_BIN_DIR "/devsim", args, po);
        const std::string marker = "listening on 127.0.0.1:";
        for (int i = 0; process && i < 250 && port == 0; ++i) {
            std::string text = plat::processOutput(process);
            if (size_t at = text.find(marker);
                at != std::string::npos && text.find('\n', at) != std::string::npos)
                port = std::atoi(text.c_str() + at + marker.size());
            else
                WaitForSingleObject(process, 20);
        }
    }
    ~DevsimProcess()
    {
        if (process) {
            kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
            if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
            CloseHandle(process);
        }
        std::filesystem::remove_all(out);
    }
    double peakMiB() const { return statusKiB("VmHWM", std::to_string(plat::processId(process))) / 1024; }
    double residentMiB() const { return statusKiB("VmRSS", std::to_string(plat::processId(process))) / 1024; }
    // A TCP connection to its printer, or -1.
    int connectTcp() const
    {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        if (port == 0 || connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }
};

// The devsim program fed over TCP; its peak resident size is the figure of the goal.
void programPeakResidentSize(benchmark::State& state)
{
    const size_t total = static_cast<size_t>(state.range(0)) << 20;
    std::vector<std::uint8_t> noise = randomBytes(total);
    for (auto _ : state) {
        DevsimProcess devsim;
        int fd = devsim.connectTcp();
        if (fd < 0) {
            state.SkipWithError("cannot reach devsim");
            break;
        }
        // Everything sent, then read to the end so that devsim has taken all of it.
        send(fd, noise.data(), noise.size(), MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        std::uint8_t buf[4096];
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && read(fd, buf, sizeof buf) > 0) {}
        state.counters["program_peak_rss_MiB"] = devsim.peakMiB();
        close(fd);
    }
    state.counters["input_MiB"] = static_cast<double>(state.range(0));
}

// Random bytes over TCP for a while (the argument in seconds; POSSUITE_BENCH_TCP_SECONDS overrides
// it, 600 for the ten-minute run), reading whatever comes back and connecting again whenever the
// printer closes the connection. Goal: the program's resident size stays under 64 MiB.
void programUnderRandomTcp(benchmark::State& state)
{
    long seconds = state.range(0);
    if (const char* env = std::getenv("POSSUITE_BENCH_TCP_SECONDS")) seconds = std::max(1L, std::atol(env));
    std::vector<std::uint8_t> noise = randomBytes(size_t{4} << 20);
    for (auto _ : state) {
        DevsimProcess devsim;
        double highest = 0;
        size_t sent = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int fd = -1;
        std::uint8_t buf[65536];
        for (size_t at = 0; std::chrono::steady_clock::now() < end; at = (at + 65536) % noise.size()) {
            if (fd < 0 && (fd = devsim.connectTcp()) < 0) {
                WaitForSingleObject(devsim.process, 50);   // the printer restarting: back soon
                continue;
            }
            pollfd p{fd, POLLIN | POLLOUT, 0};
            if (poll(&p, 1, 1000) <= 0) continue;
            ssize_t n = (p.revents & POLLIN) ? read(fd, buf, sizeof buf) : 1;
            if (n > 0 && (p.revents & POLLOUT))
                n = send(fd, noise.data() + at, 65536, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0 && (p.revents & POLLOUT)) sent += static_cast<size_t>(n);
            if (n == 0 || (n < 0 && errno != EAGAIN) || (p.revents & (POLLHUP | POLLERR))) {
                close(fd);
                fd = -1;
            }
            if ((at & 0xFFFFF) == 0) highest = std::max(highest, devsim.residentMiB());
        }
        if (fd >= 0) close(fd);
        state.counters["program_peak_rss_MiB"] = devsim.peakMiB();
        state.counters["program_highest_rss_MiB"] = std::max(highest, devsim.residentMiB());
        state.counters["input_MiB"] = static_cast<double>(sent >> 20);
    }
    state.counters["seconds"] = static_cast<double>(seconds);
}

// Two million datagrams of 1,000 random bytes to the UDP agent (the argument in thousands). Goal:
// the program's resident size stays under 64 MiB (the agent keeps only the last datagrams).
void programUnderUdpDatagrams(benchmark::State& state)
{
    const long count = state.range(0) * 1000;
    const char* address = "127.0.0.57";
    std::vector<std::uint8_t> noise = randomBytes(size_t{1} << 20);
    for (auto _ : state) {
        DevsimProcess devsim({"--udp", address});
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(3289);
        inet_pton(AF_INET, address, &sa.sin_addr);
        if (devsim.port == 0 || fd < 0) {
            state.SkipWithError("cannot start devsim with its agent");
            break;
        }
        for (long i = 0; i < count; ++i) {
            const size_t at = (static_cast<size_t>(i) * 997) % (noise.size() - 1000);
            // Paced a little, so that most of them reach the agent rather than fill the socket.
            while (sendto(fd, noise.data() + at, 1000, 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa) < 0 &&
                   errno == ENOBUFS) {}
            if (i % 20000 == 0) usleep(1000);
        }
        close(fd);
        state.counters["program_peak_rss_MiB"] = devsim.peakMiB();
    }
    state.counters["datagrams"] = static_cast<double>(count);
}

}   // namespace

BENCHMARK(randomBytesThenStatus)->Arg(13)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(programPeakResidentSize)->Arg(13)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(programUnderRandomTcp)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(programUnderUdpDatagrams)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

// The simulated printer under a flood of random bytes: how fast it takes them, and its resident
// size (goal: under 64 MiB for 13 MiB of random bytes, for a minute or ten of random bytes or of the
// random command mix over TCP and for two million datagrams to its UDP agent, with pages and the command log written to a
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

// One connection's payload of the random command mix, replayable from its seed: ESC, GS, FS and
// DLE commands with random parameters, function blocks of random length, graphics defined and
// printed as a host writes them (NV and download graphics under random keys), pictures, cuts,
// text and noise (the shape of testing/devsim-random-tcp.py).
std::vector<std::uint8_t> commandMix(std::uint32_t seed)
{
    std::mt19937 rng(seed);
    auto below = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    auto between = [&](unsigned low, unsigned high) { return low + below(high - low + 1); };
    std::vector<std::uint8_t> out;
    auto put = [&](std::initializer_list<unsigned> bytes) {
        for (unsigned b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    };
    auto noise = [&](size_t n) {
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(rng()));
    };
    static const char kEsc[] = "@dJEG-!aM3 2$\\tRVr{c=pBCNSTUWLc*&%?'(u";
    static const char kGs[] = "!BvVkhwHfL*/:^a(WPIrgCcxQET";
    static const char kFs[] = "pq(&.CS!-|2sgC";
    const unsigned fragments = between(1, 24);
    for (unsigned f = 0; f < fragments; ++f) {
        const unsigned kind = below(100);
        if (kind < 5) {
            // An NV (fn 0x43) or download (fn 0x53) graphic of up to 512 x 256 dots, or its print.
            const unsigned x = between(1, 512), y = between(1, 256), k1 = between(0x20, 0x7E),
                           k2 = between(0x20, 0x7E);
            const bool nv = below(2) == 0;
            if (below(2) == 0) {
                const size_t rows = (x + 7) / 8 * y, length = rows + 11;
                put({0x1D, '8', 'L', static_cast<unsigned>(length & 0xFF), static_cast<unsigned>(length >> 8 & 0xFF),
                     static_cast<unsigned>(length >> 16), 0, 0x30, nv ? 0x43u : 0x53u, 0x30, k1, k2, 1, x & 0xFF,
                     x >> 8, y & 0xFF, y >> 8, 0x31});
                noise(rows);
            } else {
                put({0x1D, '(', 'L', 6, 0, 0x30, nv ? 0x45u : 0x55u, k1, k2, 1, 1});
            }
        } else if (kind < 7) {
            put({0x1B, 'd', below(9), 0x1D, 'V', 0x42, 0});
        } else if (kind < 25) {
            put({0x1B, static_cast<unsigned char>(kEsc[below(sizeof kEsc - 1)])});
            noise(below(7));
        } else if (kind < 40) {
            put({0x1D, static_cast<unsigned char>(kGs[below(sizeof kGs - 1)])});
            noise(below(9));
        } else if (kind < 50) {
            put({0x1C, static_cast<unsigned char>(kFs[below(sizeof kFs - 1)])});
            noise(below(9));
        } else if (kind < 58) {
            static const unsigned kDle[] = {0x04, 0x05, 0x14};
            put({0x10, kDle[below(3)], between(1, 8)});
            noise(below(4));
        } else if (kind < 75) {
            static const unsigned kOwners[] = {0x1D, 0x1C, 0x1B};
            const unsigned length = below(3) == 0 ? below(4001) : below(301);
            put({kOwners[below(3)], '(', between('A', 'Z'), length & 0xFF, length >> 8, between(0x30, 0x75)});
            if (length > 1) noise(length - 1);
        } else if (kind < 90) {
            const unsigned n = between(1, 80);
            for (unsigned i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(between(0x20, 0x7E)));
            if (below(10) < 7) out.push_back('\n');
        } else {
            noise(between(1, 200));
        }
    }
    return out;
}

// The devsim program fed the random command mix over TCP for a while (the argument in seconds;
// POSSUITE_BENCH_TCP_SECONDS overrides it, 600 for the ten-minute run), connection n with the mix
// of seed 95163868 + n, sent whole and read until devsim ends it; every 200 connections one of its
// own asks DLE EOT 1. Goals: the resident size stays under 64 MiB and every answer comes within
// 0.2 s (the state kept across connections, NV graphics above all, neither grows past its memory
// nor slows the printer, and no one command's sizes, such as ESC SP after a GS P 1, make a buffer
// beyond the paper). largest_peak_step_* names the connection that raised the peak most.
void programUnderRandomCommandMix(benchmark::State& state)
{
    long seconds = state.range(0);
    if (const char* env = std::getenv("POSSUITE_BENCH_TCP_SECONDS")) seconds = std::max(1L, std::atol(env));
    constexpr std::uint32_t kSeed = 95163868;
    for (auto _ : state) {
        DevsimProcess devsim;
        double highest = 0, slowestMs = 0, peak = devsim.peakMiB(), largestStep = 0;
        long connections = 0, unanswered = 0, largestStepAt = -1;
        std::uint8_t buf[65536];
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (std::uint32_t n = 0; std::chrono::steady_clock::now() < end; ++n) {
            int fd = devsim.connectTcp();
            if (fd < 0) {
                WaitForSingleObject(devsim.process, 50);   // the printer restarting: back soon
                continue;
            }
            const std::vector<std::uint8_t> mix = commandMix(kSeed + n);
            timeval tv{10, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            send(fd, mix.data(), mix.size(), MSG_NOSIGNAL);
            shutdown(fd, SHUT_WR);
            while (read(fd, buf, sizeof buf) > 0) {}
            close(fd);
            ++connections;
            // The connection that raised the peak most, to replay what led to it.
            const double now = devsim.peakMiB();
            if (now - peak > largestStep) {
                largestStep = now - peak;
                largestStepAt = n;
            }
            peak = now;
            if (n % 200 != 199) continue;
            if ((fd = devsim.connectTcp()) < 0) continue;
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            const std::uint8_t status[] = {0x10, 0x04, 0x01};
            const auto asked = std::chrono::steady_clock::now();
            send(fd, status, sizeof status, MSG_NOSIGNAL);
            if (read(fd, buf, 1) == 1)
                slowestMs = std::max(slowestMs, std::chrono::duration<double, std::milli>(
                                                    std::chrono::steady_clock::now() - asked)
                                                    .count());
            else
                ++unanswered;
            close(fd);
            highest = std::max(highest, devsim.residentMiB());
        }
        state.counters["program_peak_rss_MiB"] = devsim.peakMiB();
        state.counters["program_highest_rss_MiB"] = std::max(highest, devsim.residentMiB());
        state.counters["slowest_status_ms"] = slowestMs;
        state.counters["unanswered"] = static_cast<double>(unanswered);
        state.counters["connections"] = static_cast<double>(connections);
        state.counters["largest_peak_step_MiB"] = largestStep;
        state.counters["largest_peak_step_connection"] = static_cast<double>(largestStepAt);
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
BENCHMARK(programUnderRandomCommandMix)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(programUnderUdpDatagrams)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

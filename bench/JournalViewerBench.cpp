// The journal viewer's engine: a 366-day listing of 10,000 and of 100,000 receipts, each with its
// section in its day's Coupon.ini as the command emulator writes one for a receipt that printed
// coupons (goal: within twice the time of `find -size +0 | sort` on the same tree, measured beside
// it; `ejtool list` of it as a process within 1.5 times, reported as `times_find`, with its peak
// memory growing with the receipts, `peak_MiB` beside find's), and tmp.bmp of a 576-dot receipt of
// 20,000 rows streamed row by row as the renderer binding writes it (goal: 100 ms).
#include "journalviewer/FontFiles.h"
#include "journalviewer/JournalStore.h"
#include "journalviewer/StartUp.h"
#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace journalviewer;

constexpr int kDays = 366;

// A machine root with a year of journal: `receipts` receipts spread over kDays days from 1 Jan
// 2024, a Coupon.ini per day with a section for each of its receipts. One tree at a time: each
// machine root is the process's.
struct Year {
    explicit Year(int receipts) : receipts(receipts)
    {
        std::string ej = plat::joinPath(dataFolder(), "EJ/QV-C47");
        std::vector<std::string> coupons(kDays, "[Coupon]\nLoadNo=0\n");
        std::vector<std::string> folders(kDays);
        for (int i = 0; i < receipts; ++i) {
            const int d = i % kDays;
            if (i < kDays) {
                std::time_t t = 1704067200 + static_cast<std::time_t>(d) * 86400;   // 2024-01-01
                std::tm tm{};
                gmtime_r(&t, &tm);
                char day[16];
                std::snprintf(day, sizeof day, "%04d%02d%02d", (tm.tm_year + 1900) % 10000, (tm.tm_mon + 1) % 100,
                              tm.tm_mday % 100);
                folders[static_cast<size_t>(d)] = plat::joinPath(ej, day);
                plat::createDirectories(folders[static_cast<size_t>(d)], 0755);
            }
            char digits[16];
            std::snprintf(digits, sizeof digits, "%09d", (i / kDays) * 1000 % 1000000000);
            plat::writeFileAtomic(plat::joinPath(folders[static_cast<size_t>(d)], std::string("[1]") + digits + ".bin"),
                                  "\x1B@receipt\n\x1DVA\x03");
            coupons[static_cast<size_t>(d)] += std::string("[") + digits + "]\nCoupon000=1\n";
        }
        for (int d = 0; d < kDays && d < receipts; ++d)
            plat::writeFileAtomic(plat::joinPath(folders[static_cast<size_t>(d)], "Coupon.ini"),
                                  coupons[static_cast<size_t>(d)]);
        plat::writeFileAtomic(parserSettingsFile(), "[COM3]\nModel=QV-C47\nPort=COM3\nFontType=ENGLISH\n");
    }
    int receipts;
    plat::testing::MachineRoot root{"journal-bench"};
};

Year& yearOf(int receipts)
{
    static std::unique_ptr<Year> year;
    if (!year || year->receipts != receipts) {
        year.reset();
        year = std::make_unique<Year>(receipts);
    }
    return *year;
}

// A command through the shell, its output lines counted: the lines, and the peak resident size of
// the largest process it ran (KiB); nullopt when it could not run or failed.
struct Run {
    size_t lines = 0;
    long peakKiB = 0;
};
std::optional<Run> runCounted(const std::string& command)
{
    // The child's peak counts the copy of this process it starts as: what the listings in this
    // process freed is given back first, so that only a few MiB of it remain.
    ::malloc_trim(0);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    Run run;
    char buf[65536];
    ssize_t n = 0;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0)
        for (ssize_t i = 0; i < n; ++i) run.lines += buf[i] == '\n';
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    // The shell's usage takes in the largest of the processes it waited for.
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

std::string findCommand()
{
    return "find '" + plat::joinPath(dataFolder(), "EJ/QV-C47") + "' -size +0 | sort";
}

void BM_ListYear(benchmark::State& state)
{
    Year& year = yearOf(static_cast<int>(state.range(0)));
    (void)year;
    JournalStore store("QV-C47", Language::English);
    size_t n = 0;
    for (auto _ : state) {
        auto items = store.listSelection({2024, 1, 1}, {2024, 12, 31});
        n = items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["receipts"] = static_cast<double>(n);
}

// The same tree listed by `find -size +0 | sort` as a process: what the listing is measured against
// (goal: the listing within twice this).
void BM_FindSizeSortOfTheYear(benchmark::State& state)
{
    yearOf(static_cast<int>(state.range(0)));
    std::optional<Run> run;
    for (auto _ : state)
        if (!(run = runCounted(findCommand()))) return state.SkipWithError("find did not run");
    state.counters["lines"] = static_cast<double>(run->lines);
    state.counters["peak_MiB"] = static_cast<double>(run->peakKiB) / 1024;
}

// `ejtool list` of the same year as a process, its lines read as find's are (goal: within 1.5 times
// `find -size +0 | sort`, run as many times beside it: `times_find`).
void BM_EjtoolListOfTheYear(benchmark::State& state)
{
    yearOf(static_cast<int>(state.range(0)));
    const std::string command = std::string(POS_BIN_DIR) + "/ejtool list COM3 20240101 20241231";
    using Clock = std::chrono::steady_clock;
    Clock::duration ejtool{}, find{};
    std::optional<Run> run;
    for (auto _ : state) {
        const auto start = Clock::now();
        run = runCounted(command);
        ejtool += Clock::now() - start;
        if (!run) return state.SkipWithError("ejtool failed");
        state.PauseTiming();
        const auto findStart = Clock::now();
        if (!runCounted(findCommand())) return state.SkipWithError("find did not run");
        find += Clock::now() - findStart;
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(run->lines);
    state.counters["peak_MiB"] = static_cast<double>(run->peakKiB) / 1024;
    state.counters["times_find"] =
        std::chrono::duration<double>(ejtool).count() / std::chrono::duration<double>(find).count();
}

// Grouped by the tree's size, so that each tree is made once.
BENCHMARK(BM_ListYear)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(10000);
BENCHMARK(BM_FindSizeSortOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->Arg(10000);
BENCHMARK(BM_EjtoolListOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->Arg(10000);
BENCHMARK(BM_ListYear)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100000);
BENCHMARK(BM_FindSizeSortOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->Arg(100000);
BENCHMARK(BM_EjtoolListOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->Arg(100000);

void BM_ReceiptBmp(benchmark::State& state)
{
    constexpr int kWidth = 576, kRows = 20000, kMargin = 27;
    std::vector<std::uint8_t> picture(static_cast<size_t>(kWidth) * kRows);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = (i / 7) % 3 ? 255 : 0;
    plat::testing::TempFolder folder("bmp-bench");
    std::string path = state.range(0) ? folder.at("tmp.bmp") : std::string("/dev/null");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
        std::vector<std::uint8_t> row(kWidth + 2 * kMargin, 255);
        writeBmp(f, kWidth + 2 * kMargin, kRows, 24, [&](int y) {
            std::memcpy(row.data() + kMargin, picture.data() + static_cast<size_t>(y) * kWidth, kWidth);
            return BmpRow{row.data(), row.data(), row.data()};
        });
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (kWidth + 2 * kMargin) * 3 *
                            kRows);
}
BENCHMARK(BM_ReceiptBmp)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);   // 1: a real file, 0: no disk

}   // namespace

BENCHMARK_MAIN();

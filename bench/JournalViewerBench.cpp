// The journal viewer's engine: a 366-day listing of 10,000 receipts (goal: within twice the time of
// `find -size +0 | sort` on the same tree, measured beside it; `ejtool list` of it as a process within
// 1.5 times), and tmp.bmp of a 576-dot receipt of 20,000 rows streamed row by row as the renderer
// binding writes it (goal: 100 ms).
#include "journalviewer/FontFiles.h"
#include "journalviewer/JournalStore.h"
#include "journalviewer/StartUp.h"
#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>
#include <ctime>

namespace {

using namespace journalviewer;

constexpr int kReceipts = 10000;
constexpr int kDays = 366;

// A machine root with a year of journal: kReceipts receipts spread over kDays days from
// 1 Jan 2024, a Coupon.ini per day.
struct Year {
    plat::testing::MachineRoot root{"journal-bench"};
    Year()
    {
        std::string ej = plat::joinPath(dataFolder(), "EJ/QV-C47");
        for (int i = 0; i < kReceipts; ++i) {
            std::time_t t = 1704067200 + static_cast<std::time_t>(i % kDays) * 86400;   // 2024-01-01
            std::tm tm{};
            gmtime_r(&t, &tm);
            char day[16], name[40];
            std::snprintf(day, sizeof day, "%04d%02d%02d", (tm.tm_year + 1900) % 10000, (tm.tm_mon + 1) % 100,
                          tm.tm_mday % 100);
            std::snprintf(name, sizeof name, "[1]%09d.bin", (i / kDays) * 1000 % 1000000000);
            std::string folder = plat::joinPath(ej, day);
            if (i < kDays) {
                plat::createDirectories(folder, 0755);
                plat::writeFileAtomic(plat::joinPath(folder, "Coupon.ini"),
                                      "[Coupon]\nLoadNo=0\n[000000000]\nCoupon000=1\n");
            }
            plat::writeFileAtomic(plat::joinPath(folder, name), "\x1B@receipt\n\x1DVA\x03");
        }
    }
};

void BM_ListYear(benchmark::State& state)
{
    static Year year;
    JournalStore store("QV-C47", Language::English);
    size_t n = 0;
    for (auto _ : state) {
        auto items = store.listSelection({2024, 1, 1}, {2024, 12, 31});
        n = items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["receipts"] = static_cast<double>(n);
}
BENCHMARK(BM_ListYear)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same tree listed by `find -size +0 | sort` as a process: what the listing is measured against
// (goal: the listing within twice this).
void BM_FindSizeSortOfTheYear(benchmark::State& state)
{
    static Year year;
    const std::string command = "find '" + plat::joinPath(dataFolder(), "EJ/QV-C47") + "' -size +0 | sort";
    size_t lines = 0;
    for (auto _ : state) {
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) {
            state.SkipWithError("find did not start");
            break;
        }
        lines = 0;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p)) ++lines;
        ::pclose(p);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_FindSizeSortOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// `ejtool list` of the same year as a process, its lines read as find's are (goal: within 1.5 times
// `find -size +0 | sort`).
void BM_EjtoolListOfTheYear(benchmark::State& state)
{
    static Year year;
    if (!plat::writeFileAtomic(parserSettingsFile(), "[COM3]\nModel=QV-C47\nPort=COM3\nFontType=ENGLISH\n"))
        return state.SkipWithError("no settings file");
    const std::string command = std::string(POS_BIN_DIR) + "/ejtool list COM3 20240101 20241231";
    size_t lines = 0;
    for (auto _ : state) {
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return state.SkipWithError("ejtool did not start");
        lines = 0;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p)) ++lines;
        if (::pclose(p) != 0) return state.SkipWithError("ejtool failed");
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_EjtoolListOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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

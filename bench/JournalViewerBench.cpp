// The journal viewer's engine: a 366-day listing of 10,000 receipts (goal: 500 ms).
#include "journalviewer/JournalStore.h"
#include "journalviewer/StartUp.h"
#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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
                plat::writeFileAtomic(plat::joinPath(folder, "Coupon.ini"), "[Coupon]\nLoadNo=0\n[000000000]\nCoupon000=1\n");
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

} // namespace

BENCHMARK_MAIN();

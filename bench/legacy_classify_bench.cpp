// The legacy printer's reply classifier over 1 MiB of what a printer sends while it prints:
// automatic status, process-ID responses, information and power notices, counted blocks and
// single status bytes, mixed, handed over in 64-byte calls as the port delivers them (goal:
// 100 MB/s or more, and no allocation per byte: `allocations_per_KiB` counts every operator new
// of the runs, a few per counted block at most).
#include "bench/AllocationCounter.h"
#include "printerkit/legacystate/CPtrInputData.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr size_t kSize = 1 << 20;
constexpr size_t kCall = 64;

// The mixed replies, in a fixed order that repeats until 1 MiB is full.
std::vector<BYTE> replies()
{
    const std::vector<std::vector<BYTE>> kinds = {
        {0x14, 0x00, 0x00, 0x0F},                                     // automatic status
        {0x37, 0x22, 0x30, 0x30, 0x41, 0x31, 0x00},                   // process-ID response
        {0x12},                                                       // real-time status byte
        {0x5F, 0x41, 0x42, 0x43, 0x44, 0x00},                         // information
        {0x3B, 0x31, 0x00},                                           // power notice
        {0x35, 0x41, 0x42, 0x00},                                     // ink status
        {0x53, 0x01, 0x02, 0x20, 0x00},                               // a counted block of 32 bytes
    };
    std::vector<BYTE> out;
    out.reserve(kSize);
    for (size_t i = 0; out.size() < kSize; ++i) {
        const std::vector<BYTE>& p = kinds[i % kinds.size()];
        out.insert(out.end(), p.begin(), p.end());
        if (p[0] == 0x53)
            for (int n = 0; n < 32; ++n) out.push_back(static_cast<BYTE>(n));
    }
    out.resize(kSize);
    return out;
}

void BM_ClassifyMixedReplies(benchmark::State& state)
{
    const std::vector<BYTE> data = replies();
    std::vector<printerkit::CoreBytes> records;
    records.reserve(64);
    size_t allocations = 0, count = 0;
    for (auto _ : state) {
        printerkit::legacystate::CPtrInputData classifier;
        const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
        for (size_t at = 0; at < data.size(); at += kCall) {
            records.clear();
            classifier.ClassifyData(data.data() + at, static_cast<LONG>(kCall), records);
            count += records.size();
        }
        allocations += bench::g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
    state.counters["allocations_per_KiB"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations()) / (kSize / 1024.0);
    state.counters["records"] = static_cast<double>(count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ClassifyMixedReplies)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

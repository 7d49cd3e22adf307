// The fetch of a TSE export: 64 MiB through the TSE client and a scripted peripheral manager that
// answers GetExportData with replies of 48 KiB of Base64, handed chunk by chunk into a file.
// Goal: 100 MB/s or more, with no buffer that grows with the export's size (the largest chunk
// held is reported).
#include "pages/FiscalDePage/TSEManager.h"
#include "pages/FiscalDePage/testing/ScriptedManagers.h"

#include "pagekit/FrameworkUtil.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace fiscaldepage;

constexpr std::size_t kExportBytes = std::size_t{64} << 20;
constexpr std::size_t kChunkBytes = 48 * 1024 / 4 * 3;

std::string ReplyOf(const Bytes& chunk, bool last)
{
    std::string data;
    pagekit::Base64Encode(chunk, data);
    return R"({"output":{"exportData":")" + data + R"(","exportStatus":")" +
        (last ? "EXPORT_COMPLETE" : "EXPORT_INCOMPLETE") + R"("},"result":"EXECUTION_OK"})";
}

void BM_FetchExportToFile(benchmark::State& state)
{
    Bytes chunk(kChunkBytes);
    for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<std::uint8_t>(i * 31 + 7);
    const std::size_t full = kExportBytes / kChunkBytes;
    const Bytes tail(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(kExportBytes % kChunkBytes));
    const std::string more = ReplyOf(chunk, false), last = ReplyOf(tail, true);

    testing::ScriptedRealTime realTime;
    testing::ScriptedPeripheral peripheral;
    peripheral.keepRequests = false;
    CTSEManager tse(&realTime, &peripheral, 1);
    char path[] = "/tmp/tse-fetch-bench-XXXXXX";
    const int fd = ::mkstemp(path);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        state.SkipWithError("no temporary file");
        return;
    }
    std::size_t written = 0, largest = 0;
    for (auto _ : state) {
        std::size_t served = 0;
        peripheral.script = [&](const std::string&) {
            return testing::ScriptedReply{1, served++ < full ? more : last};
        };
        std::rewind(file);
        written = 0;
        const int result = FetchExport(tse, static_cast<std::int64_t>(kExportBytes), [&](const Bytes& c) {
            largest = std::max(largest, c.size());
            written += c.size();
            return std::fwrite(c.data(), 1, c.size(), file) == c.size();
        });
        std::fflush(file);
        if (result != 0 || written != kExportBytes) state.SkipWithError("fetch failed");
    }
    std::fclose(file);
    ::unlink(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kExportBytes));
    state.counters["largest_chunk"] = static_cast<double>(largest);
}
BENCHMARK(BM_FetchExportToFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}   // namespace

BENCHMARK_MAIN();

// The network-printer dialog's search over 16 addresses that never answer: the probes run at once,
// so the search lasts about one probe's time-out and retries (goal: within 10 s).
#include "pages/NetPrinterPage/NetworkSearch.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void SearchOfSixteenSilentAddresses(benchmark::State& state)
{
    std::vector<std::u16string> addresses;
    for (int i = 1; i <= 16; ++i) {
        const std::string a = "127.0.77." + std::to_string(i);
        addresses.emplace_back(a.begin(), a.end());
    }
    netprinter::SnmpProbeSettings settings;
    settings.enterprise = 61234;
    settings.port = 39161;   // nothing listens there
    for (auto _ : state) benchmark::DoNotOptimize(netprinter::ProbeAddresses(addresses, settings));
}
BENCHMARK(SearchOfSixteenSilentAddresses)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}   // namespace

BENCHMARK_MAIN();

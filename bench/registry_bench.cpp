// The registry with a large hive: 100,000 keys of one value each. Goals: a value read when the hive
// has not changed answers in under 50 ms (the hive is read once, not on every call), and so does
// `reg query` of one value as a process (its first read builds only the path asked, though the
// whole file is read and judged); the first read of a process and its first read of the whole tree
// (sub-keys counted: every key built) are measured beside them.
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kKeys = 100000;

struct LargeHive {
    plat::testing::MachineRoot root{"registry-bench"};

    LargeHive()
    {
        plat::resetRegistry();
        std::string text = "Windows Registry Editor Version 5.00\n";
        text.reserve(static_cast<size_t>(kKeys) * 64);
        char line[96];
        for (int i = 0; i < kKeys; ++i) {
            std::snprintf(line, sizeof line,
                          "[HKLM\\SOFTWARE\\Bench\\Group%03d\\Key%06d]\n\"Port\"=\"COM%d\"\n", i % 500, i,
                          i % 9 + 1);
            text += line;
        }
        if (plat::importRegistryText(text).status != ERROR_SUCCESS) std::abort();
    }
};

LargeHive& hive()
{
    static LargeHive h;
    return h;
}

const char16_t kKey[] = u"SOFTWARE\\Bench\\Group123\\Key050123";

void BM_QueryWhenUnchanged(benchmark::State& state)
{
    hive();
    (void)plat::regGetString(HKEY_LOCAL_MACHINE, kKey, u"Port");   // the one read of the file
    for (auto _ : state) {
        auto v = plat::regGetString(HKEY_LOCAL_MACHINE, kKey, u"Port");
        if (!v) state.SkipWithError("value not found");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_QueryWhenUnchanged)->Unit(benchmark::kMicrosecond);

void BM_FirstQueryOfAProcess(benchmark::State& state)
{
    hive();
    for (auto _ : state) {
        plat::resetRegistry();   // as a process that starts now
        auto v = plat::regGetString(HKEY_LOCAL_MACHINE, kKey, u"Port");
        if (!v) state.SkipWithError("value not found");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_FirstQueryOfAProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstWholeTreeReadOfAProcess(benchmark::State& state)
{
    hive();
    for (auto _ : state) {
        plat::resetRegistry();   // as a process that starts now
        HKEY k = nullptr;
        DWORD subKeys = 0;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Bench", 0, KEY_READ, &k) != ERROR_SUCCESS ||
            RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            subKeys != 500)
            state.SkipWithError("the sub-keys were not counted");
        if (k) RegCloseKey(k);
    }
}
BENCHMARK(BM_FirstWholeTreeReadOfAProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RegToolQuery(benchmark::State& state)
{
    hive();
    plat::ProcessOptions o;
    o.extraEnvironment = {"POSSUITE_ROOT=" + hive().root.path()};
    const std::string reg = std::string(POS_BIN_DIR) + "/reg";
    for (auto _ : state) {
        std::string out;
        auto rc = plat::runProcess(reg, {"query", "HKLM\\SOFTWARE\\Bench\\Group123\\Key050123", "/v", "Port"},
                                   60000, &out, o);
        if (!rc || *rc != 0) state.SkipWithError(("reg query failed: " + out).c_str());
    }
}
BENCHMARK(BM_RegToolQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace

BENCHMARK_MAIN();

// The registry with a large hive: 100,000 keys of one value each. Goals: a value read when the hive
// has not changed answers in under 50 ms (the hive is read once, not on every call), and so does
// `reg query` of one value as a process (its first read builds only the path asked, though the
// whole file is read and judged); the first read of a process and its first read of the whole tree
// (sub-keys counted: every key built) are measured beside them. A key of 100,000 sub-keys is listed
// by `reg query` within twice the time of its `reg export` (each step of a listing is one step on,
// not a walk from the first sub-key), and by a RegEnumKeyExW loop in this process.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

// A machine root of its own whose HKLM\SOFTWARE\Wide holds 100,000 sub-keys, made by `reg import`.
struct WideHive {
    plat::testing::TempFolder root{"registry-bench-wide"};
    plat::ProcessOptions env;

    WideHive()
    {
        env.extraEnvironment = {"POSSUITE_ROOT=" + root.path()};
        std::string text = "Windows Registry Editor Version 5.00\n";
        char line[64];
        for (int i = 0; i < kKeys; ++i) {
            std::snprintf(line, sizeof line, "[HKLM\\SOFTWARE\\Wide\\Key%06d]\n", i);
            text += line;
        }
        const std::string file = root.at("wide.reg");
        std::string out;
        auto rc = plat::writeFileAtomic(file, text, 0600)
            ? plat::runProcess(std::string(POS_BIN_DIR) + "/reg", {"import", file}, 120000, &out, env)
            : std::nullopt;
        if (!rc || *rc != 0) std::abort();
    }
    // The milliseconds a reg command took, or a negative number when it failed.
    double run(const std::vector<std::string>& args) const
    {
        const auto start = std::chrono::steady_clock::now();
        std::string out;
        auto rc = plat::runProcess(std::string(POS_BIN_DIR) + "/reg", args, 120000, &out, env);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        return rc && *rc == 0 ? took.count() : -1.0;
    }
};

WideHive& wideHive()
{
    static WideHive h;
    return h;
}

// Goal: query_per_export at most 2.
void BM_RegToolQueryOfAWideKey(benchmark::State& state)
{
    WideHive& h = wideHive();
    double queryMs = 0, exportMs = 0;
    const std::string exported = h.root.at("exported.reg");
    for (auto _ : state) {
        const double q = h.run({"query", "HKLM\\SOFTWARE\\Wide"});
        state.PauseTiming();
        const double e = h.run({"export", "HKLM\\SOFTWARE\\Wide", exported, "/y"});
        state.ResumeTiming();
        if (q < 0 || e < 0) {
            state.SkipWithError("reg query or reg export failed");
            return;
        }
        queryMs += q;
        exportMs += e;
    }
    state.counters["export_ms"] = exportMs / static_cast<double>(state.iterations());
    state.counters["query_per_export"] = queryMs / exportMs;
}
BENCHMARK(BM_RegToolQueryOfAWideKey)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EnumKeyLoopOverAWideKey(benchmark::State& state)
{
    WideHive& h = wideHive();
    plat::testing::ScopedMachineRoot scope(h.root.path());
    plat::resetRegistry();
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Wide", 0, KEY_READ, &k) != ERROR_SUCCESS) {
        state.SkipWithError("the wide key did not open");
        return;
    }
    for (auto _ : state) {
        char16_t name[256];
        DWORD i = 0;
        for (;; ++i) {
            DWORD size = 256;
            if (RegEnumKeyExW(k, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        }
        if (i != static_cast<DWORD>(kKeys)) state.SkipWithError("the listing missed sub-keys");
    }
    RegCloseKey(k);
    plat::resetRegistry();
}
BENCHMARK(BM_EnumKeyLoopOverAWideKey)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

BENCHMARK_MAIN();

// The statistics unit: RetrieveStatistics of 34 statistics (every one a UnifiedPOS or a maker's
// statistic, the two common ones among them) from a file of 40 entries, with the file written
// once at the end as every retrieval does. Goal: under 5 ms.
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "posshared/statistics/CCommonStatistics.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using posshared::CStringEx;
// Times one engine call against a fixture that is built once and kept. The subclass adds indices 2
// to 33 to what the base class already knows, and its name, id and registry-value overrides must
// agree with each other and with the values the fixture writes. The fixture seeds the registry and
// the folder first, then creates and initialises the engine, then fills in further entries. The
// benchmark turns ids into names, joins them with commas and passes that list to each timed
// retrieval.
constexpr int kStatistics = 34;
constexpr const char* kKeyPath = "POSPrinter\\LP1";

// A device with 32 statistics of its own beside the two common ones.
class BenchStatistics : public posshared::CCommonStatistics {
public:
    using CCommonStatistics::CCommonStatistics;

    // Single source of the names: both lookups, the registry value names and the fixture's seeding
    // build on it, so a change here keeps them in step.
    static std::string nameOf(DWORD index) { return "BenchStatistic" + std::to_string(index) + "Count"; }
    LONG StatisticsToID(const std::string& name, LONG& id, LONG& ext) override
    {
        // Builds and compares up to 32 names for each lookup, and that cost is part of what a
        // retrieval by name measures. Indices 0 and 1 go to the base class.
        for (DWORD index = 2; index < kStatistics; ++index)
            if (name == nameOf(index)) {
                id = static_cast<LONG>(posshared::stats::kStatisticBase + index);
                ext = 0;
                return 0;
            }
        return CCommonStatistics::StatisticsToID(name, id, ext);
    }
    LONG IDToStatistics(LONG id, std::string& name, LONG& ext) override
    {
        // The subtraction is unsigned, so an id below kStatisticBase wraps to a huge index, fails
        // the range test and is left to the base class.
        const DWORD index = static_cast<DWORD>(id) - posshared::stats::kStatisticBase;
        if (index >= 2 && index < kStatistics) {
            name = nameOf(index);
            ext = 0;
            return 0;
        }
        return CCommonStatistics::IDToStatistics(id, name, ext);
    }
    LONG GetRegValueName(LONG id, std::string& name) override
    {
        std::string statistic;
        LONG ext = 0;
        const DWORD index = static_cast<DWORD>(id) - posshared::stats::kStatisticBase;
        if (index >= 2 && index < kStatistics && IDToStatistics(id, statistic, ext) == 0) {
            // Index 5 gives "StatsBenchStatistic5Count", the very value name that Device writes
            // under the device key.
            name = "Stats" + statistic;
            return 0;
        }
        return CCommonStatistics::GetRegValueName(id, name);
    }
    void InitEvent() override
    {
        CCommonStatistics::InitEvent();
        // Runs 32 times, once for each index from 2 to 33, after the base class has set up its
        // own.
        for (int i = 2; i < kStatistics; ++i) AddStatistic();
    }
};

struct Device {
    // Declared before the engine, so it is destroyed after it and the engine never outlives its
    // machine root.
    plat::testing::MachineRoot root{"statistics-bench"};
    std::unique_ptr<BenchStatistics> engine;

    Device()
    {
        plat::resetRegistry();
        const std::u16string kit = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";
        const std::u16string device = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\LP1";
        plat::regSetString(HKEY_LOCAL_MACHINE, kit, u"TemporaryDir", u"C:\\Temp");
        plat::regSetString(HKEY_LOCAL_MACHINE, kit, u"Statistics", u"Stats");
        plat::regSetString(HKEY_LOCAL_MACHINE, device, u"Port", u"COM1");
        plat::regSetDword(HKEY_LOCAL_MACHINE, device, u"StatsCommunicationErrorCount", 0x107);
        // Indices 4, 8 and so on up to 32 get 0x207, eight in all; the other 24 get 0x107.
        for (DWORD index = 2; index < kStatistics; ++index)
            plat::regSetDword(HKEY_LOCAL_MACHINE, device,
                              plat::toUtf16("Stats" + BenchStatistics::nameOf(index)),
                              index % 4 ? 0x107 : 0x207);
        plat::createDirectories(root.at("Temp/Stats"), 0700);
        // Created only now, when the registry values and the folder are in place for
        // initialisation.
        engine = std::make_unique<BenchStatistics>(kKeyPath);
        LONG ext = 0;
        // A failed set-up step aborts the program, so no time is reported for a half-built
        // fixture.
        if (engine->InitInstance() != 0 || engine->InitStatistics(ext) != 0) std::abort();
        // 33 counted statistics, the powered seconds and six more of the maker's: 40 entries.
        if (engine->UpdateStatistics("U_=5,M_=7", ext) != 0) std::abort();
        for (int i = 0; i < 6; ++i)
            engine->SetValueToXMLInfo("BenchBaseline" + std::to_string(i) + "_Reset", CStringEx("1250", 4),
                                      1);
        std::string all;
        // An untimed first retrieval, so that a failure shows here and not in the measured loop.
        if (engine->RetrieveStatistics(all, ext) != 0) std::abort();
    }
};

void BM_RetrieveAllStatistics(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the set-up then runs once.
    static Device device;
    std::string list;
    for (DWORD index = 0; index < kStatistics; ++index) {
        std::string name;
        LONG ext = 0;
        device.engine->IDToStatistics(static_cast<LONG>(posshared::stats::kStatisticBase + index), name, ext);
        list += (index ? "," : "") + name;
    }
    for (auto _ : state) {
        device.engine->SetValue(0x20001, 1);
        // The call takes the string by reference and returns its result in it, so each pass needs
        // a fresh copy of the request.
        std::string buffer = list;
        LONG ext = 0;
        if (device.engine->RetrieveStatistics(buffer, ext) != 0) state.SkipWithError("retrieval failed");
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_RetrieveAllStatistics)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

// The multi-font families' UTF-8 measuring and layouts with the real property store and the
// multi-font builder. Goals: IsFullWidthChar at least 100 million characters a second over mixed
// text; the page-mode and rotated layouts of a 4 KB UTF-8 receipt under 1 ms a call, 16 and 64 KB
// in linear time (time per KB within 1.5 times the 4 KB case).
#include "bench/ReceiptComposition.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"
#include "posprinter2/models/shared/CPtrMultiFontRotate.h"
#include "posprinter2/models/shared/CPtrMultiFontText.h"
#include "posprinter2/models/shared/Utf8Width.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontPageMode.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontRotate.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontText.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/CPtrCommonProperty.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using posshared::CStringEx;

const char16_t kDeviceKeyPath[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Receipt1";

// A 576-dot receipt printer with 12 x 24 and 24 x 24 cells, a page area of 576 dots across and
// room for every line, and a sideways length of 1662 dots.
struct Printer {
    plat::testing::MachineRoot root{"multifont-bench"};
    printerkit::testing::SoPropertyDouble base;
    std::unique_ptr<printerkit::CPtrCommonProperty> store;
    printerkit::CPtrBaseProperty* storePtr = nullptr;
    std::unique_ptr<printerkit::CPtrCommonRcmd> rcmd;
    printerkit::CPtrCommonRcmd* rcmdPtr = nullptr;
    std::unique_ptr<printerkit::CPtrText> text;
    printerkit::CPtrText* textPtr = nullptr;

    Printer()
    {
        plat::resetRegistry();
        plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKeyPath, u"Port", u"SIM");
        store = std::make_unique<printerkit::CPtrCommonProperty>(&base);
        store->ReadRegistrySettings(u"POSPrinter\\Receipt1");
        struct Value {
            LONG id, value;
        };
        static constexpr Value kReceipt[] = {
            {0x100000, 12}, {0x100001, 24},  {0x100003, 24},     {0x100004, 24}, {0x40029, 20},
            {8018, 30},     {8010, 30},      {0x4000D, 1662},    {0x8000A, 0},   {0x8000B, 0},
            {0x8000C, 576}, {0x8000D, 1000000}, {8048, 1},       {8519, 1},      {8520, 1},
        };
        for (const Value& v : kReceipt) store->SetPropertyNumber(v.id, v.value, 0, 1);
        storePtr = store.get();
        rcmd = std::make_unique<posprinter2::CPtrF172MultiFontRcmd>(&storePtr);
        rcmdPtr = rcmd.get();
        text = std::make_unique<posprinter2::CPtrF172MultiFontText>(&storePtr, &rcmdPtr, nullptr, nullptr);
        textPtr = text.get();
    }
};

// About 4 KB of UTF-8: a double-size title, 108 item lines mixing ASCII, accented Latin,
// kana and ideographs (long enough to wrap), a total.
std::string receipt(int number)
{
    std::string r = "\x1b|cA\x1b|4C\xE9\xA0\x98\xE5\x8F\x8E\xE6\x9B\xB8 RECEIPT " + std::to_string(number) + "\x1b|N\n";
    char line[160];
    for (int i = 0; i < 108; ++i) {
        std::snprintf(line, sizeof line, "%02d caf\xC3\xA9 \xE3\x81\x8A\xE8\x8C\xB6 \xE4\xB8\x80\xE7\x82\xB9 %3d x %4d.%02d\n",
                      i, i % 7 + 1, i * 3 % 1000, i % 100);
        r += line;
    }
    r += "\x1b|bC\xE5\x90\x88\xE8\xA8\x88 TOTAL 1234.56\x1b|N\n";
    return r;
}

std::string data(size_t kilobytes) { return bench::receiptsOf(kilobytes, receipt); }

void measureFullWidth(benchmark::State& state)
{
    const std::string s = data(64);
    const std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(s.data()), s.size());
    int64_t characters = 0;
    for (auto _ : state) {
        int wide = 0;
        for (int pos = 0; static_cast<size_t>(pos) < bytes.size(); ++characters)
            wide += posprinter2::IsFullWidthChar(bytes, pos);
        benchmark::DoNotOptimize(wide);
    }
    state.counters["characters_per_second"] =
        benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kIsRate);
}
BENCHMARK(measureFullWidth)->Unit(benchmark::kMicrosecond);

void layOutPage(benchmark::State& state)
{
    Printer printer;
    posprinter2::CPtrF172MultiFontPageMode page(0, &printer.storePtr, &printer.rcmdPtr, &printer.textPtr);
    const std::string s = data(static_cast<size_t>(state.range(0)));
    const CStringEx input(s.data(), static_cast<int>(s.size()));
    size_t pageBytes = 0;
    for (auto _ : state) {
        page.PageModePrint(1);
        page.AddPrintData(input);
        pageBytes = page.PageBuffer().size();
        page.PageModePrint(4);   // the page dropped
    }
    if (pageBytes < input.size() / 2) state.SkipWithError("the page holds less than its text");
    state.counters["page_bytes"] = static_cast<double>(pageBytes);
    bench::reportPerKB(state, input.size());
}
BENCHMARK(layOutPage)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void layOutSideways(benchmark::State& state)
{
    Printer printer;
    posprinter2::CPtrF172MultiFontRotate rotate(0, &printer.storePtr, &printer.rcmdPtr, &printer.textPtr);
    const std::string s = data(static_cast<size_t>(state.range(0)));
    const CStringEx input(s.data(), static_cast<int>(s.size()));
    if (bench::measureSidewaysBlock(state, rotate, input) < input.size() / 2)
        state.SkipWithError("the block holds less than its text");
}
BENCHMARK(layOutSideways)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}   // namespace

BENCHMARK_MAIN();

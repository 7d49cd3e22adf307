// The text part composing receipts with the real property store and command builder. Goals: a
// 4 KB receipt under 1 ms per call; 16 KB and 64 KB inputs in linear time (time per KB within
// 1.5 times the 4 KB case); bytes allocated per call at most 4 times the output's size. The same
// goals for a multi-byte receipt (half of its text GB18030) through the multi-byte text part, and
// for a rotated block of 4 and 64 KB of it through the multi-byte rotation part, and for the same
// receipts with the second service's command builder and command ids (the same text part).
#include "bench/AllocationCounter.h"
#include "bench/ReceiptComposition.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/text/CPtrText.h"
#include "posprinter/models/standard/common/CPtrMultiByteRotate.h"
#include "posprinter/models/standard/common/CPtrMultiByteText.h"
#include "posprinter2/output/CPtrCommonRcmd.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace printerkit;

const char16_t kDeviceKeyPath[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Receipt1";

// A receipt printer as its store reads it from the registry, with a font and the character sizes.
struct Printer {
    plat::testing::MachineRoot root{"text-bench"};
    printerkit::testing::SoPropertyDouble base;
    std::unique_ptr<CPtrCommonProperty> store;
    CPtrBaseProperty* storePtr = nullptr;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    CPtrCommonRcmd* rcmdPtr = nullptr;
    std::unique_ptr<CPtrText> text;

    enum class Service { A, B };
    // multiByte: a GB18030 font (CapCharacterSet 11, 936, 0x80012) and the multi-byte text part.
    // Service B: the second service's builder and ids, its receipt capabilities on.
    explicit Printer(bool multiByte = false, Service service = Service::A)
    {
        plat::resetRegistry();
        plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKeyPath, u"Port", u"SIM");
        store = std::make_unique<CPtrCommonProperty>(&base);
        store->ReadRegistrySettings(u"POSPrinter\\Receipt1");
        struct Value {
            LONG id, value;
        };
        static constexpr Value kReceipt[] = {
            {0x100000, 12}, {0x100003, 24}, {8507, 1},     {8508, 1},      {8526, 1},      {0x40026, 0x72},
            {0x40424, 1},   {0x40025, 0},   {0x40027, 96}, {0x10000B, 12}, {0x10000C, 24},
        };
        for (const Value& v : kReceipt) store->SetPropertyNumber(v.id, v.value, 0, 1);
        storePtr = store.get();
        if (service == Service::B) {
            static constexpr Value kReceiptB[] = {{8518, 1}, {8519, 1}, {8520, 1}};
            for (const Value& v : kReceiptB) store->SetPropertyNumber(v.id, v.value, 0, 1);
            rcmd = std::make_unique<posprinter2::CPtrCommonRcmd>(&storePtr);
            rcmdPtr = rcmd.get();
            text = std::make_unique<CPtrText>(&storePtr, &rcmdPtr, nullptr, nullptr, kServiceBTextIds);
            return;
        }
        rcmd = std::make_unique<CPtrCommonRcmd>(&storePtr);
        rcmdPtr = rcmd.get();
        if (!multiByte) {
            text = std::make_unique<CPtrText>(&storePtr, &rcmdPtr, nullptr, nullptr);
            return;
        }
        static constexpr Value kFont[] = {{8548, 11}, {8002, 936}, {0x80012, 1}};
        for (const Value& v : kFont) store->SetPropertyNumber(v.id, v.value, -1, 1);
        static constexpr Value kSideways[] = {{0x4000D, 1662}, {0x40029, 20}, {0x100001, 24}, {0x100004, 24},
                                              {8010, 30}};
        for (const Value& v : kSideways) store->SetPropertyNumber(v.id, v.value, 0, 1);
        text = std::make_unique<posprinter::CPtrC463Text>(&storePtr, &rcmdPtr, nullptr, nullptr);
    }
};

// About 4 KB like receipt(), half of the text bytes GB18030: two-byte characters and one
// four-byte character a line.
std::string multiByteReceipt(int number)
{
    std::string r = "\x1b|cA\x1b|bC\x1b|2C\xca\xd5\xbe\xdd " + std::to_string(number) + "\x1b|N\n";
    r += "\x1b|3lF";
    std::string line;
    for (int i = 0; i < 40; ++i) {
        const char* style = i % 4 == 0 ? "\x1b|2uC" : i % 4 == 1 ? "\x1b|2stC" : i % 4 == 2 ? "\x1b|bC" : "";
        line = style;
        line += "Item " + std::to_string(i % 100) + " ";
        for (int k = 0; k < 12; ++k) line += "\xc9\xcc\xc6\xb7";   // two characters of two bytes
        line += "\x81\x30\x81\x30";                                // one of four
        line += "\x1b|N" + std::to_string(i % 7 + 1) + " x " + std::to_string(i * 3 % 100) + ".00    " +
            std::to_string(i * 17 % 1000) + ".00\n";
        r += line;
    }
    r += "\x1b|3lF\x1b|cA\x1b|bCTOTAL        1234.56\x1b|N\n\x1b|3lF\x1b|100P";
    return r;
}

std::string multiByteData(size_t kilobytes) { return bench::receiptsOf(kilobytes, multiByteReceipt); }

// About 4 KB: 44 lines of text and three feeds of three lines; a centred bold double-size title,
// items with underlined, struck and bold parts, and a cut.
std::string receipt(int number)
{
    std::string r = "\x1b|cA\x1b|bC\x1b|2CRECEIPT " + std::to_string(number) + "\x1b|N\n";
    r += "\x1b|cA12 Harbour Street, Unit 4\n\x1b|3lF";
    char line[160];
    for (int i = 0; i < 40; ++i) {
        const char* style = i % 4 == 0 ? "\x1b|2uC" : i % 4 == 1 ? "\x1b|2stC" : i % 4 == 2 ? "\x1b|bC" : "";
        std::snprintf(line, sizeof line, "%sItem %02d %-44s\x1b|N%3d x %6d.%02d   \x1b|bC%7d.%02d\x1b|N\n",
                      style, i, "goods of the day", i % 7 + 1, i * 3 % 100, i % 100, i * 17 % 1000,
                      i * 7 % 100);
        r += line;
    }
    r += "\x1b|3lF\x1b|cA\x1b|bCTOTAL        1234.56\x1b|N\n\x1b|cAThank you\n\x1b|3lF\x1b|100P";
    return r;
}

std::string data(size_t kilobytes) { return bench::receiptsOf(kilobytes, receipt); }

void compose(benchmark::State& state, Printer& printer, const std::string& s)
{
    PTR_DATA_INFO record;
    record.Station = 0;
    record.Control = 0x10000000;
    bench::measureComposition(state, *printer.text, CStringEx(s.data(), static_cast<int>(s.size())), record);
}
void composeReceipts(benchmark::State& state)
{
    Printer printer;
    compose(state, printer, data(static_cast<size_t>(state.range(0))));
}
BENCHMARK(composeReceipts)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void composeServiceBReceipts(benchmark::State& state)
{
    Printer printer(false, Printer::Service::B);
    compose(state, printer, data(static_cast<size_t>(state.range(0))));
}
BENCHMARK(composeServiceBReceipts)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void composeMultiByteReceipts(benchmark::State& state)
{
    Printer printer(true);
    compose(state, printer, multiByteData(static_cast<size_t>(state.range(0))));
}
BENCHMARK(composeMultiByteReceipts)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// The block of a sideways page: every line ends at the page length, double-size titles raise
// their line.
void rotateMultiByteBlock(benchmark::State& state)
{
    Printer printer(true);
    CPtrText* textPtr = printer.text.get();
    posprinter::CPtrC464MltRotate rotate(0, &printer.storePtr, &printer.rcmdPtr, &textPtr);
    const std::string s = multiByteData(static_cast<size_t>(state.range(0)));
    const CStringEx input(s.data(), static_cast<int>(s.size()));
    bench::measureSidewaysBlock(state, rotate, input);
}
BENCHMARK(rotateMultiByteBlock)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);

}   // namespace

BENCHMARK_MAIN();

// The legacy printer's text part building receipts with its real property store (the receipt of
// devsim's RC-80T: 576 dots, fonts of 12 x 24 dots, bold, double sizes, underline, cuts) and its
// real command builder. Goals: a 4 KB receipt with escape sequences built in 1 ms or less; 64 KB
// in linear time (time per KB within 1.5 times the 4 KB case); both for the direct composition
// and for the aligned one (the receipt's alignment method 3, the service placing centred and
// right-aligned lines itself). `allocated_per_output` is what a build allocates against its
// output (a counting operator new): the output is reserved once.
#include "bench/AllocationCounter.h"
#include "bench/ReceiptComposition.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrStCommonProperty.h"
#include "posprinterlegacy/output/CPtrText.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using posshared::CStringEx;

class Receipt final : public posprinterlegacy::CPtrStCommonProperty {
public:
    explicit Receipt(LONG alignmentMethod) : posprinterlegacy::CPtrStCommonProperty(0), m_method(alignmentMethod) {}

protected:
    void ModelHook() override
    {
        LONG ext = 0;
        ClearFonts();
        AddFont(12, 24, 0);
        AddFont(9, 17, 1);
        SetPropertyNumber(printerkit::stid::CapPresent, 1, &ext, 1, 1);
        for (LONG id : {0x40000, 0x40001, 0x40002, 0x40003}) SetPropertyNumber(id, 203, &ext, 1, 1);
        AssignNumber(printerkit::stid::LineWidthMax, 576);
        AssignNumber(printerkit::stid::UnderlineMax, 2);      // underline up to 2 dots
        AssignNumber(printerkit::stid::Cutter, 0x70);         // cuts of 70, 90 and 100
        AssignNumber(printerkit::stid::FunctionFlags, 0x2);   // ESC a
        AssignNumber(printerkit::stid::Head, m_method);
        for (LONG cap : {8506, 8507, 8508, 8526}) SetPropertyNumber(cap, 1, &ext, 1, 1);
    }

private:
    LONG m_method;
};

class Store final : public posprinterlegacy::CPtrCommonProperty {
public:
    explicit Store(LONG alignmentMethod) : posprinterlegacy::CPtrCommonProperty(nullptr), m_method(alignmentMethod)
    {
        InitProperties(u"");
    }

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override
    {
        if (index != 0) return posprinterlegacy::CPtrCommonProperty::MakeStation(index);
        return std::make_unique<Receipt>(m_method);
    }

private:
    LONG m_method;
};

struct Parts {
    Store store;
    printerkit::CPtrBaseProperty* holder = &store;
    posprinterlegacy::CPtrCommonRcmd rcmd{&holder};
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    posprinterlegacy::CPtrText text{&holder, &rcmdHolder};
    explicit Parts(LONG alignmentMethod) : store(alignmentMethod) {}
};

// About 4 KB: a centred bold double-size title, 40 item lines with underlined and bold parts, the
// amounts after a tab and right-aligned totals, feeds of three lines and a cut.
std::string receipt(int number)
{
    std::string r = "\x1b|cA\x1b|bC\x1b|2CRECEIPT " + std::to_string(number) + "\x1b|N\n";
    r += "\x1b|cA12 Harbour Street, Unit 4\n\x1b|lA\x1b|3lF";
    char line[160];
    for (int i = 0; i < 40; ++i) {
        const char* style = i % 3 == 0 ? "\x1b|uC" : i % 3 == 1 ? "\x1b|bC" : "";
        std::snprintf(line, sizeof line, "%sItem %02d %-51s\x1b|N%3d x %6d.%02d\t\x1b|bC%7d.%02d\x1b|N\n", style,
                      i, "goods of the day, by the kilogram", i % 7 + 1, i * 3 % 100, i % 100, i * 17 % 1000, i * 7 % 100);
        r += line;
    }
    r += "\x1b|3lF\x1b|rA\x1b|bCTOTAL        1234.56\x1b|N\n\x1b|cAThank you\n\x1b|3lF\x1b|100P";
    return r;
}

std::string data(size_t kilobytes) { return bench::receiptsOf(kilobytes, receipt); }

void build(benchmark::State& state, LONG alignmentMethod)
{
    Parts parts(alignmentMethod);
    const std::string s = data(static_cast<size_t>(state.range(0)));
    printerkit::PTR_DATA_INFO record;
    record.Station = 0;
    record.SecondStation = -2;
    record.Control = 0x10000000;
    bench::measureComposition(state, parts.text, CStringEx(s.data(), static_cast<int>(s.size())), record);
}

void buildReceipts(benchmark::State& state) { build(state, 0); }
BENCHMARK(buildReceipts)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);

void buildAlignedReceipts(benchmark::State& state) { build(state, 3); }
BENCHMARK(buildAlignedReceipts)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);

}   // namespace

BENCHMARK_MAIN();

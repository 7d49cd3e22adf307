// The print-buffered bitmaps' band building at load and the joining of the stored bands at print,
// on a full-width 576 x 2000 picture of random dots (QV-C47II receipt table): raster graphics
// (bands of 256 rows), raster (GS v 0 blocks), column graphics (bands of 256 dots) and two colour
// planes of an 8-bit picture, each with its half turn; MakePrintData upright and turned. Each runs
// with the first service's builder and command ids (argument 0) and the second's (1): the same code.
// Goals: raster 1 ms, column 1.5 ms, two planes 4 ms, MakePrintData 0.2 ms.
#include "platform/testing/PlatformTesting.h"
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/StationIds.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace printerkit;

constexpr int kWidth = 576, kHeight = 2000;

std::vector<BYTE> bmpOf(unsigned bits)
{
    const std::size_t entries = std::size_t{1} << bits;
    const std::size_t stride = (static_cast<std::size_t>(kWidth) * bits + 31) / 32 * 4;
    const std::size_t offset = 54 + 4 * entries;
    std::vector<BYTE> b(offset + stride * kHeight, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, static_cast<std::uint32_t>(offset));
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    b[26] = 1;
    b[28] = static_cast<BYTE>(bits);
    for (std::size_t i = 0; i < entries; ++i) {
        // 1 bit: black and white; 8 bits: a grey ramp with red at 1.
        const std::uint32_t c = bits == 1 ? (i ? 0xFFFFFF : 0)
            : i == 1                      ? 0xFF0000
                                          : static_cast<std::uint32_t>(i) * 0x010101;
        put32(54 + 4 * i, c);
    }
    std::mt19937 rng(7);
    if (bits == 1) {
        for (std::size_t i = offset; i < b.size(); ++i) b[i] = static_cast<BYTE>(rng());
    } else {
        for (std::size_t i = offset; i < b.size(); ++i)
            b[i] = static_cast<BYTE>(rng() % 3 == 0 ? 1 : rng() % 2 ? 0 : 255);
    }
    return b;
}

template <class Base> class Open : public Base {
public:
    using Base::Base;
    void build() { this->MakeBufferedRows(this->m_rows, this->m_converter); }
    void markLoaded(LONG height, LONG width)
    {
        this->m_printHeight = height;
        this->m_printWidth = width;
        this->m_alignment = kBmpCenter;
        this->m_fine = 1;
        this->m_loaded = 1;
    }
};

struct Station {
    plat::testing::MachineRoot root{"band-bench"};
    printerkit::testing::StationValues values;
    printerkit::testing::Options options;
    CPtrBaseProperty* propertyPtr = &values;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    CPtrCommonRcmd* rcmdPtr = nullptr;

    const BitmapCommandIds* ids;

    explicit Station(bool serviceB) : ids(serviceB ? &kServiceBBitmapIds : &kServiceABitmapIds)
    {
        if (serviceB)
            rcmd = std::make_unique<posprinter2::CPtrCommonRcmd>(&propertyPtr);
        else
            rcmd = std::make_unique<CPtrCommonRcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
        values.set[{stid::Bitmap, 0}] = 0x2F;
        values.set[{stid::LineWidthMax, 0}] = kWidth;
        values.set[{stid::RasterBandY, 0}] = 256;
        values.set[{stid::BmpRasterY, 0}] = 256;
        values.set[{stid::Cap2Color, 0}] = 1;
        values.set[{8015, 0}] = 1;
    }
    template <class T> std::unique_ptr<Open<T>> loaded(const std::vector<BYTE>& image)
    {
        auto b = std::make_unique<Open<T>>(0, &propertyPtr, &rcmdPtr, &options);
        b->SetCommandIds(*ids);
        long ext = 0;
        b->Converter().SetBitmap(CStringEx(image.data(), static_cast<int>(image.size())),
                                 static_cast<long>(image.size()), ext);
        return b;
    }
};

template <class T> void bands(benchmark::State& state, unsigned bits)
{
    Station station(state.range(0) == 1);
    auto b = station.loaded<T>(bmpOf(bits));
    for (auto _ : state) {
        b->build();
        benchmark::DoNotOptimize(b->Rows().data());
    }
    state.counters["bands"] = static_cast<double>(b->Rows().size());
    state.counters["bytes"] = static_cast<double>(b->Rows().empty() ? 0 : b->Rows()[0].size());
}

void BM_RasterGraphics1Bit(benchmark::State& s) { bands<CPtrBmpRasterGraphics>(s, 1); }
void BM_Raster1Bit(benchmark::State& s) { bands<CPtrBmpRaster>(s, 1); }
void BM_ColumnGraphics1Bit(benchmark::State& s) { bands<CPtrBmpColumnGraphics>(s, 1); }
void BM_RasterGraphicsTwoPlanes8Bit(benchmark::State& s) { bands<CPtrBmpRasterGraphics>(s, 8); }

void BM_MakePrintData(benchmark::State& state)
{
    Station station(state.range(1) == 1);
    auto b = station.loaded<CPtrBmpRasterGraphics>(bmpOf(1));
    b->build();
    b->markLoaded(kHeight, kWidth);
    CStringEx out;
    const LONG rotation = static_cast<LONG>(state.range(0));
    for (auto _ : state) {
        b->MakePrintData(out, kBmpLeft, rotation, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

}   // namespace

BENCHMARK(BM_RasterGraphics1Bit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raster1Bit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnGraphics1Bit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterGraphicsTwoPlanes8Bit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakePrintData)
    ->Args({1, 0})
    ->Args({259, 0})
    ->Args({1, 1})
    ->Args({259, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

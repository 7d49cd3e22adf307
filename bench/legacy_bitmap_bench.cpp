// The legacy service's print-buffered bitmaps on a full-width 576 x 2000 picture of random dots,
// with this service's command builder: the bands built at load with their half turn (raster blocks
// of 128 rows, column bands of 256 dots, two colour planes of an 8-bit picture in the print
// buffer) and the print data of the stored blocks, upright and turned.
// Goals: raster 1 ms, column bands 1.5 ms, two planes 4 ms.
#include "platform/testing/PlatformTesting.h"
#include "posprinterlegacy/graphics/CPtrBmpGraphics.h"
#include "posprinterlegacy/graphics/CPtrBmpRaster.h"
#include "posprinterlegacy/graphics/CPtrBmpVariable.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/ImgLoad.h"
#include "printerkit/image/tests/BmpBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace posprinterlegacy;

constexpr int kWidth = 576, kHeight = 2000;

// Random dots; an 8-bit picture of black, red (index 1) and white.
std::vector<BYTE> picture(unsigned bits)
{
    const std::size_t stride = printerkit::ImgRowBytes(kWidth, bits);
    std::vector<BYTE> pixels(stride * kHeight);
    std::mt19937 rng(7);
    for (BYTE& b : pixels)
        b = bits == 1 ? static_cast<BYTE>(rng()) : static_cast<BYTE>(rng() % 3 == 0 ? 1 : rng() % 2 ? 0 : 255);
    std::vector<std::uint32_t> palette;
    if (bits == 1) {
        palette = {0x000000, 0xFFFFFF};
    } else {
        for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(i == 1 ? 0xFF0000 : i * 0x010101);
    }
    return printerkit::testing::bmp(kWidth, kHeight, bits, 0, palette, pixels);
}

template <class Base> class Open : public Base {
public:
    using Base::Base;
    void build() { this->MakeBufferedRows(this->m_rows, this->m_converter); }
    void markLoaded()
    {
        this->m_printHeight = kHeight;
        this->m_printWidth = kWidth;
        this->m_alignment = -2;
        this->m_fine = 1;
        this->m_loaded = 1;
    }
};

// The receipt as the RC-80T's: 576 dots, raster blocks of 128 rows, graphics and column bands of
// 256, two colours, letter quality.
struct Receipt {
    plat::testing::MachineRoot root{"legacy-bitmap-bench"};
    printerkit::testing::StationValues values;
    printerkit::testing::Options options;
    printerkit::CPtrBaseProperty* propertyPtr = &values;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    printerkit::CPtrCommonRcmd* rcmdPtr = nullptr;

    explicit Receipt(LONG bits)
    {
        rcmd = std::make_unique<CPtrCommonRcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
        values.set[{0x4000E, 0}] = bits;
        for (LONG id : {0x40004, 0x40012, 0x40014}) values.set[{id, 0}] = kWidth;
        values.set[{0x40013, 0}] = 128;
        values.set[{0x40015, 0}] = 256;
        values.set[{0x40017, 0}] = 256;
        values.set[{8515, 0}] = 1;
        values.set[{8007, 0}] = 1;
        values.set[{8015, 0}] = 1;
        options.values[16] = 0;
        options.values[17] = 0xFF;
    }
    template <class T> std::unique_ptr<Open<T>> loaded(const std::vector<BYTE>& image)
    {
        auto b = std::make_unique<Open<T>>(0, &propertyPtr, &rcmdPtr, &options);
        long ext = 0;
        b->Converter().SetBitmap(CStringEx(image.data(), static_cast<int>(image.size())),
                                 static_cast<long>(image.size()), ext);
        return b;
    }
};

template <class T> void bands(benchmark::State& state, LONG bits, unsigned depth)
{
    Receipt receipt(bits);
    auto b = receipt.loaded<T>(picture(depth));
    for (auto _ : state) {
        b->build();
        benchmark::DoNotOptimize(b->Rows().data());
    }
    state.counters["bands"] = static_cast<double>(b->Rows().size());
    state.counters["turned"] = static_cast<double>(b->RotatedRows().size());
    state.counters["bytes"] = static_cast<double>(b->Rows().empty() ? 0 : b->Rows()[0].size());
}

void BM_RasterBands(benchmark::State& s) { bands<CPtrBmpRaster>(s, 0x02, 1); }
void BM_ColumnBands(benchmark::State& s) { bands<CPtrBmpVariable>(s, 0x04, 1); }
void BM_TwoPlanes(benchmark::State& s) { bands<CPtrBmpRasterGraphics>(s, 0x22, 8); }

void BM_RasterPrintData(benchmark::State& state)
{
    Receipt receipt(0x02);
    auto b = receipt.loaded<CPtrBmpRaster>(picture(1));
    b->build();
    b->markLoaded();
    CStringEx out;
    const LONG rotation = static_cast<LONG>(state.range(0));
    for (auto _ : state) {
        b->MakePrintData(out, -1, rotation, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

}   // namespace

BENCHMARK(BM_RasterBands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnBands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterPrintData)->Arg(1)->Arg(259)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

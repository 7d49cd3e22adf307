// Pictures to raster command bytes as the printer service prints a bitmap on a 203-dpi receipt:
// 24-bit BMP and JPEG (made here with libjpeg) at 576 x 2000 and 2015 x 2015 pixels, with the
// ordered dither (method 1) and the error diffusion (method 2). Goals at 2015 x 2015: 50 ms (BMP)
// and 70 ms (JPEG); at 576 x 2000: 15 and 25 ms. Beside them, on the same BMP: only reading the
// picture to grey (the ordered dither's goal: at most 1.1 times that), and a plain 12-tap error
// diffusion from grey to packed bits (the error diffusion's goal: at most 1.05 times that).
#include "printerkit/image/ImgConvert.h"
#include "printerkit/image/ImgRaster.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A picture with smooth gradients and some edges, as a photograph or a logo has.
std::vector<BYTE> pixels(int w, int h)
{
    std::vector<BYTE> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(x)) *
                           3];
            const bool edge = ((x / 64) + (y / 64)) % 5 == 0;
            p[0] = static_cast<BYTE>(edge ? 0 : x * 255 / w);
            p[1] = static_cast<BYTE>(edge ? 0 : y * 255 / h);
            p[2] = static_cast<BYTE>(((x + y) * 255 / (w + h)));
        }
    return rgb;
}

std::vector<BYTE> bmpOf(int w, int h)
{
    const auto rgb = pixels(w, h);
    const std::size_t stride = printerkit::ImgRowBytes(static_cast<std::size_t>(w), 24);
    std::vector<BYTE> b(54 + stride * static_cast<std::size_t>(h), 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BYTE* s = &rgb[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(x)) *
                                 3];
            BYTE* d = &b[54 + stride * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x)];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    return b;
}

std::vector<BYTE> jpegOf(int w, int h)
{
    auto rgb = pixels(w, h);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = &rgb[static_cast<std::size_t>(c.next_scanline) * static_cast<std::size_t>(w) * 3];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<BYTE> b(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return b;
}

void run(benchmark::State& state, bool jpeg)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto file = jpeg ? jpegOf(w, h) : bmpOf(w, h);
    printerkit::ImgRasterSettings s;
    s.halftone = state.range(2) == 2 ? 1 : -1;
    s.rowsPerBlock = 2000;
    std::size_t bytes = 0;
    for (auto _ : state) {
        LONG ext = 0;
        auto r = printerkit::ImgToRaster(file.data(), file.size(), jpeg, s, &ext);
        if (!r) state.SkipWithError("conversion failed");
        bytes = 0;
        if (r)
            for (const auto& b : r->blocks) bytes += b.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["raster_bytes"] = static_cast<double>(bytes);
}

// The BMP's rows, bottom-up, to one grey byte a pixel (the usual luminance weights).
std::vector<BYTE> greyOf(const std::vector<BYTE>& bmp, int w, int h)
{
    const std::size_t stride = printerkit::ImgRowBytes(static_cast<std::size_t>(w), 24);
    std::vector<BYTE> grey(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const BYTE* s = &bmp[54 + stride * static_cast<std::size_t>(h - 1 - y)];
        BYTE* d = &grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        for (int x = 0; x < w; ++x, s += 3)
            d[x] = static_cast<BYTE>((s[0] * 29 + s[1] * 150 + s[2] * 77) >> 8);
    }
    return grey;
}

// A plain 12-tap error diffusion (weights 7 5 / 3 5 7 5 3 / 1 3 5 3 1 over 48) of the grey picture
// to packed bits, a set bit a black dot; three rows of errors.
std::vector<BYTE> plainDiffusion(const std::vector<BYTE>& grey, int w, int h)
{
    const std::size_t rowBytes = static_cast<std::size_t>(w + 7) / 8;
    std::vector<BYTE> bits(rowBytes * static_cast<std::size_t>(h), 0);
    const int pad = 2;
    std::vector<int> err[3];
    for (auto& e : err) e.assign(static_cast<std::size_t>(w + 2 * pad), 0);
    for (int y = 0; y < h; ++y) {
        int* e0 = err[y % 3].data() + pad;
        int* e1 = err[(y + 1) % 3].data() + pad;
        int* e2 = err[(y + 2) % 3].data() + pad;
        std::fill(e2 - pad, e2 + w + pad, 0);
        const BYTE* g = &grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        BYTE* out = &bits[static_cast<std::size_t>(y) * rowBytes];
        for (int x = 0; x < w; ++x) {
            const int v = g[x] + e0[x] / 48;
            const int q = v < 128 ? 0 : 255;
            if (q == 0) out[x >> 3] = static_cast<BYTE>(out[x >> 3] | (0x80 >> (x & 7)));
            const int d = v - q;
            e0[x + 1] += d * 7;
            e0[x + 2] += d * 5;
            e1[x - 2] += d * 3;
            e1[x - 1] += d * 5;
            e1[x] += d * 7;
            e1[x + 1] += d * 5;
            e1[x + 2] += d * 3;
            e2[x - 2] += d;
            e2[x - 1] += d * 3;
            e2[x] += d * 5;
            e2[x + 1] += d * 3;
            e2[x + 2] += d;
        }
        std::fill(e0 - pad, e0 + w + pad, 0);
    }
    return bits;
}

void ReadPicture(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto file = bmpOf(w, h);
    for (auto _ : state) benchmark::DoNotOptimize(greyOf(file, w, h));
}

void PlainDiffusion(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto file = bmpOf(w, h);
    for (auto _ : state) benchmark::DoNotOptimize(plainDiffusion(greyOf(file, w, h), w, h));
}

void BmpToRaster(benchmark::State& state) { run(state, false); }
void JpegToRaster(benchmark::State& state) { run(state, true); }

}   // namespace

// Arguments: width, height, method.
BENCHMARK(BmpToRaster)
    ->Args({576, 2000, 1})
    ->Args({576, 2000, 2})
    ->Args({2015, 2015, 1})
    ->Args({2015, 2015, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(JpegToRaster)
    ->Args({576, 2000, 1})
    ->Args({576, 2000, 2})
    ->Args({2015, 2015, 1})
    ->Args({2015, 2015, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: width, height.
BENCHMARK(ReadPicture)->Args({576, 2000})->Args({2015, 2015})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainDiffusion)
    ->Args({576, 2000})
    ->Args({2015, 2015})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();

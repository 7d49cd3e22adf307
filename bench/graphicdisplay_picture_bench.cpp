// A display picture from a 6000 x 4000 file: CImageData cuts it to 800 x 480 and encodes it again.
// Goals: at most 150 ms a picture and 24 MiB above the resident size before it (the file's bytes
// already in memory), for a JPEG and a PNG. The files are written row by row here, so that making
// them raises no peak; the peak is reset (/proc/self/clear_refs) before each measured load.
#include "graphicdisplay/CImageData.h"

#include <benchmark/benchmark.h>

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using graphicdisplay::CImageData;
using graphicdisplay::CStringEx;

constexpr int kWidth = 6000, kHeight = 4000;

// One row of the source picture: smooth colours with a fine texture, as a photograph has.
void sourceRow(int y, std::vector<unsigned char>& rgb)
{
    rgb.resize(static_cast<size_t>(kWidth) * 3);
    for (int x = 0; x < kWidth; ++x) {
        rgb[3 * x] = static_cast<unsigned char>((x / 24 + y / 16) & 0xFF);
        rgb[3 * x + 1] = static_cast<unsigned char>((y / 16) & 0xFF);
        rgb[3 * x + 2] = static_cast<unsigned char>(((x ^ y) & 7) + 120);
    }
}

CStringEx makeJpeg()
{
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row;
    while (info.next_scanline < info.image_height) {
        sourceRow(static_cast<int>(info.next_scanline), row);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    CStringEx out(buffer, static_cast<int>(size));
    std::free(buffer);
    return out;
}

void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<CStringEx*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void pngFlush(png_structp) {}

CStringEx makePng()
{
    CStringEx out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row;
    for (int y = 0; y < kHeight; ++y) {
        sourceRow(y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A /proc/self/status field in KiB (VmRSS now, VmHWM the peak).
double statusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + key.size());
    return 0;
}

void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

void cutAndEncode(benchmark::State& state, const CStringEx& file)
{
    double peakMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const double before = statusKiB("VmRSS");
        CImageData picture;
        picture.SetOrientation(20);
        state.ResumeTiming();
        if (picture.LoadFromBytes(file) != CImageData::Loaded) state.SkipWithError("the picture was refused");
        benchmark::DoNotOptimize(picture.Bytes().data());
        state.PauseTiming();
        peakMiB = std::max(peakMiB, (statusKiB("VmHWM") - before) / 1024);
        state.ResumeTiming();
    }
    state.counters["peak_above_MiB"] = peakMiB;
    state.counters["file_MiB"] = static_cast<double>(file.size()) / (1 << 20);
}

void JpegCutTo800x480(benchmark::State& state)
{
    static const CStringEx file = makeJpeg();
    cutAndEncode(state, file);
}
BENCHMARK(JpegCutTo800x480)->Unit(benchmark::kMillisecond);

void PngCutTo800x480(benchmark::State& state)
{
    static const CStringEx file = makePng();
    cutAndEncode(state, file);
}
BENCHMARK(PngCutTo800x480)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

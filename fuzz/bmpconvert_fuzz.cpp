// Applications hand the printer service any file as a bitmap: the converter must split, check,
// convert and scale it, or refuse it, without reading or writing outside what it holds.
#include "printerkit/image/CPtrTransBitmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using printerkit::CPtrTransBitmap;
    using printerkit::CStringEx;
    if (size > (1u << 20)) return 0;
    CPtrTransBitmap t;
    long ext = 0;
    if (t.SetBitmap(CStringEx(data, static_cast<int>(size)), static_cast<long>(size), ext) != 0) return 0;
    std::vector<CStringEx> rows;
    for (long colour : {-1L, 0L, 255L}) {
        t.TransToColumn(rows, 1, 0, 0, colour);
        t.TransToColumn(rows, 3, t.GetWidth() + 8, 1, colour);
        t.TransToRaster(rows, 24, colour);
    }
    // Scaling to a small size keeps the run short; the conversions then read the new geometry.
    CPtrTransBitmap copy = t;
    if (copy.GetBitCount() <= 8)
        copy.StretchData(17, 9, size % 2);
    else
        copy.StretchDataForNoColorTable(17, 9, size % 2);
    copy.TransToRaster(rows, 8, -1);
    copy.TransToColumn(rows, 3, 0, 0, -1);
    return 0;
}

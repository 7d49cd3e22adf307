// Pictures reach the image-conversion unit from applications and files: BMP of every depth, the
// run-length forms and JPEG must load or be refused, never misread.
#include "printerkit/image/ImgLoad.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (auto image : {printerkit::ImgLoadMemory(data, size), printerkit::ImgDecodeJpeg(data, size)}) {
        if (!image) continue;
        // A working image is exactly its rows behind the plain header.
        const auto width = static_cast<std::size_t>(printerkit::ImgWidth(*image));
        const auto height = static_cast<std::size_t>(printerkit::ImgHeight(*image));
        if (width == 0 || height == 0 ||
            image->size() < printerkit::kImgHeaderBytes + printerkit::ImgRowBytes(width, 24) * height)
            __builtin_trap();
        volatile BYTE sink = 0;
        for (std::size_t i = printerkit::kImgHeaderBytes; i < image->size(); i += 97)
            sink = sink ^ (*image)[i];
    }
    // The header alone declares sides within the limit, or none.
    constexpr auto kMaxSide = static_cast<std::uint32_t>(printerkit::kImgMaxSide);
    for (bool jpeg : {false, true})
        if (auto sides = printerkit::ImgDeclaredSides(data, size, jpeg))
            if (sides->width == 0 || sides->height == 0 || sides->width > kMaxSide ||
                sides->height > kMaxSide)
                __builtin_trap();
    return 0;
}

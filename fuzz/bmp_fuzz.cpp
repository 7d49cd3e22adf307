// The BMP reader takes files from applications and from outside; it must refuse, never misread.
#include "platform/gdi/Image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plat::gdi::BmpError error;
    auto dib = plat::gdi::parseBmp(std::span<const BYTE>(data, size), &error);
    if (!dib) return 0;
    // Whatever is accepted must be fully readable, and must survive writing and reading again.
    volatile COLORREF sink = 0;
    for (int y = 0; y < dib->height; y += 1 + dib->height / 16)
        for (int x = 0; x < dib->width; x += 1 + dib->width / 16) sink = sink ^ dib->pixel(x, y);
    auto again = plat::gdi::parseBmp(plat::gdi::encodeBmp(*dib));
    if (!again || again->bits != dib->bits) __builtin_trap();
    return 0;
}

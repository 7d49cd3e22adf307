// The services hand the raster-tone library whatever bitmap an application printed: it must take
// a 24-bit picture or refuse it, never read past the length, write past the room it is given, or
// leave a real-time request in the dots. The input is the picture; its last bytes also choose the
// levels and the scales.
#include "outside/RasterToneLib/RasterToneLib.h"
#include "outside/RasterToneLib/ToneRaster.h"

#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 20)) return 0;
    // An exact copy, so that a read past the length is one past the allocation.
    const std::vector<std::uint8_t> image(data, data + size);
    const std::uint8_t pick = data[size - 1];
    const std::int32_t levels = 2 + pick % 255;
    const std::int32_t params[4] = {RTL_FORM_STORE_AND_PRINT, 1 + (pick >> 6 & 1), 1 + (pick >> 7), 368};
    const std::int32_t mode = pick & 0x20 ? 2 : 0;
    const auto length = static_cast<std::int32_t>(size);

    std::int32_t need = -1;
    const std::int32_t rc =
        rastertone::toneRaster(image.data(), length, levels, nullptr, &need, params, mode);
    if (rc != RTL_OK) {
        check(need == -1);
        return 0;
    }
    check(need > 0);
    if (need > (16 << 20)) return 0;

    constexpr std::uint8_t kFill = 0xEE;
    const auto room = static_cast<std::size_t>(need);
    std::vector<std::uint8_t> out(room + 16, kFill);
    std::int32_t n = need - 1;
    check(rastertone::toneRaster(image.data(), length, levels, out.data(), &n, params, mode) ==
          RTL_ERR_SHORT);
    check(n == need - 1);
    for (std::uint8_t b : out) check(b == kFill);

    n = need + 16;
    check(rastertone::toneRaster(image.data(), length, levels, out.data(), &n, params, mode) == RTL_OK);
    check(n == need);
    for (std::size_t i = room; i < out.size(); ++i) check(out[i] == kFill);

    // Blocks: GS 8 L store with its counted rows, then the print; no DLE EOT/ENQ/DC4 in the rows.
    std::size_t at = 0, rows = 0;
    while (at < room) {
        check(room - at >= 26 && out[at] == 0x1D && out[at + 1] == '8' && out[at + 2] == 'L');
        std::uint32_t p = 0;
        std::memcpy(&p, &out[at + 3], 4);
        check(p >= 10 && p - 10 <= room - at - 26);
        const std::size_t block = out[at + 15] | out[at + 16] << 8;
        const std::size_t width = out[at + 13] | out[at + 14] << 8;
        check(block >= 1 && block <= static_cast<std::size_t>(rastertone::kBlockRows));
        check((width + 7) / 8 * block == p - 10);
        const std::uint8_t* dots = &out[at + 17];
        for (std::size_t i = 0; i + 1 < p - 10; ++i)
            check(!(dots[i] == 0x10 && (dots[i + 1] == 0x04 || dots[i + 1] == 0x05 || dots[i + 1] == 0x14)));
        at += 17 + (p - 10);
        static const std::uint8_t print[9] = {0x1D, '8', 'L', 2, 0, 0, 0, 0x30, 0x02};
        check(std::memcmp(&out[at], print, sizeof print) == 0);
        at += sizeof print;
        rows += block;
    }
    check(at == room && rows > 0);
    return 0;
}

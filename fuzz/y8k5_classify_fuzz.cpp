// The slip-and-validation family's reply classifier on arbitrary printer bytes, fed in pieces cut
// where the first byte says, so that pieces kept between calls are exercised too. No time passes,
// so nothing may be dropped: every byte comes out at most once.
#include "posprinter/models/slip/common/CPtrY8k5InputData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t step = 1 + data[0] % 16;
    posprinter::CPtrY8k5InputData classifier;
    std::vector<printerkit::CoreBytes> pieces;
    std::size_t out = 0;
    for (std::size_t at = 1; at < size; at += step) {
        const std::size_t n = at + step <= size ? step : size - at;
        classifier.ClassifyData(data + at, static_cast<LONG>(n), pieces);
        for (const printerkit::CoreBytes& p : pieces) {
            if (p.size() < 2) __builtin_trap();
            const int kind = static_cast<std::uint8_t>(p[0]);
            if (kind == 255 && p.size() != 2) __builtin_trap();
            if (kind == 1 && p.size() != 5) __builtin_trap();
            out += p.size() - 1;
        }
    }
    if (out > size - 1) __builtin_trap();
    return 0;
}

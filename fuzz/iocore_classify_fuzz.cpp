// The device core's reply classifier on arbitrary printer bytes, fed in two calls so that pieces
// kept between calls are exercised too.
#include "outside/IoCoreA/include/PtrInputData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CPtrInputData classifier;
    std::vector<CoreBytes> pieces;
    std::size_t half = size / 2;
    classifier.ClassifyData(data, static_cast<LONG>(half), pieces);
    classifier.ClassifyData(data + half, static_cast<LONG>(size - half), pieces);
    for (const CoreBytes& p : pieces) {
        if (p.empty()) __builtin_trap();
        int kind = static_cast<std::uint8_t>(p[0]);
        if (kind == 1 && p.size() != 5) __builtin_trap();
        if (kind == 255 && p.size() < 2) __builtin_trap();
    }
    return 0;
}

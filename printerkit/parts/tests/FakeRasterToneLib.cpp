// A stand-in for the raster-tone library in tests: it records each call's arguments and answers
// as the test scripts it (FakeToneScript), writing `written` bytes 0xA5 on the fill call. Built
// once with the export and once without it (FAKE_TONE_NO_EXPORT).
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

struct Call {
    std::int32_t length, levels, outLenIn, mode;
    std::int32_t params[4];
    bool nullOut;
};
Call g_calls[8];
int g_count = 0;
std::int32_t g_firstRc = 0, g_size = 16, g_secondRc = 0, g_written = 16;

}   // namespace

extern "C" __attribute__((visibility("default"))) void
FakeToneScript(std::int32_t firstRc, std::int32_t size, std::int32_t secondRc, std::int32_t written)
{
    g_firstRc = firstRc;
    g_size = size;
    g_secondRc = secondRc;
    g_written = written;
    g_count = 0;
}

extern "C" __attribute__((visibility("default"))) int FakeToneCalls(void* into, int max)
{
    const int n = std::min(g_count, max);
    std::memcpy(into, g_calls, sizeof(Call) * static_cast<std::size_t>(n));
    return g_count;
}

#ifndef FAKE_TONE_NO_EXPORT
extern "C" __attribute__((visibility("default"))) std::int32_t
RasterToneLib(const std::uint8_t*, std::int32_t length, std::int32_t levels, std::uint8_t* out,
              std::int32_t* outLen, const std::int32_t* params, std::int32_t mode)
{
    if (g_count < 8) {
        Call& c = g_calls[g_count];
        c = Call{length, levels, *outLen, mode, {params[0], params[1], params[2], params[3]}, out == nullptr};
    }
    ++g_count;
    if (!out) {
        *outLen = g_size;
        return g_firstRc;
    }
    if (g_secondRc != 0) return g_secondRc;
    const std::int32_t n = std::max<std::int32_t>(0, std::min(g_written, *outLen));
    std::memset(out, 0xA5, static_cast<std::size_t>(n));
    *outLen = g_written;
    return 0;
}
#endif

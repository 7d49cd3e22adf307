// A scripted raster library: the output is "KC" key1 key2, the tones and the path's length; the
// second call fails for the path "bad.bmp" and for a buffer shorter than needed.
#include <cstdint>
#include <string>

#define DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))

DOUBLE_EXPORT std::int32_t BmpFileToRaster(const char16_t* path, std::int32_t tones, std::uint8_t* out,
                                           std::int32_t* count, const std::int32_t* params, std::int32_t mode)
{
    std::u16string p(path);
    std::string bytes = {'K',
                         'C',
                         static_cast<char>(params[1]),
                         static_cast<char>(params[2]),
                         static_cast<char>(tones),
                         static_cast<char>(p.size()),
                         static_cast<char>(params[0]),
                         static_cast<char>(mode)};
    if (!out) {
        *count = static_cast<std::int32_t>(bytes.size());
        return 0;
    }
    if (p == u"bad.bmp" || *count < static_cast<std::int32_t>(bytes.size())) return 1;
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<std::uint8_t>(bytes[i]);
    *count = static_cast<std::int32_t>(bytes.size());
    return 0;
}

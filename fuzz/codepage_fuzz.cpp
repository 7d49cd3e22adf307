// Code-page text from printers, files and the registry: decoding never fails, and text that
// encodes without loss decodes to itself.
#include "platform/base/Strings.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

// The first byte picks a code page and the rest is the text. Three properties are then tested in
// turn: the round trip through that page, the round trip through UTF-8, and the length
// MultiByteToWideChar reports. A mismatch aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    static const UINT pages[] = {437, 850, 858, 874, 932, 936, 949, 950, 1252, 51949, 65001};
    const UINT page = pages[data[0] % std::size(pages)];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::u16string text = plat::decode(page, bytes);
    bool lossy = false;
    const std::string back = plat::encode(page, text, &lossy);
    // The decoded texts are compared, not the bytes, since different byte sequences can stand for
    // the same character.
    if (!lossy && plat::decode(page, back) != text) std::abort();

    const std::u16string once = plat::toUtf16(bytes);
    if (plat::toUtf16(plat::toUtf8(once)) != once) std::abort();

    // MultiByteToWideChar treats a zero length as an error, and the upper bound keeps the cast to
    // int exact.
    if (!bytes.empty() && bytes.size() < 0x10000) {
        const int n = MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        if (n != static_cast<int>(text.size())) std::abort();
    }
    return 0;
}

// Application print data as the multi-font families measure it: walked from the start, every call
// moves past at least one byte and never past the end; a character it decodes is exactly the
// bytes it moved past (the same bits written back in the same number of bytes give them again);
// the width test moves as the decoder does and calls ASCII half-width and beyond the plane full.
#include "FuzzCheck.h"

#include "posprinter2/models/shared/Utf8Width.h"

#include <cstddef>
#include <cstdint>

namespace {

// The code point written in n bytes (n 1..4), overlong forms included.
bool encodesAs(int codePoint, const uint8_t* bytes, int n)
{
    if (n == 1) return bytes[0] == codePoint;
    const int lead = (0xFF << (8 - n)) & 0xFF;
    if (bytes[0] != (lead | (codePoint >> (6 * (n - 1))))) return false;
    for (int i = 1; i < n; ++i)
        if (bytes[i] != (0x80 | ((codePoint >> (6 * (n - 1 - i))) & 0x3F))) return false;
    return true;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const posprinter2::Utf8Bytes bytes(data, size);
    const posshared::CStringEx copy(data, static_cast<int>(size));
    const int end = static_cast<int>(size);
    int pos = 0;
    while (pos < end) {
        const int before = pos;
        const int c = posprinter2::DecodeUtf8Char(bytes, pos);
        check(pos > before && pos <= end);
        check(c >= -1 && c <= 0x10FFFF);
        const int n = pos - before;
        if (c >= 0) {
            check(n <= 4);
            check(encodesAs(c, data + before, n));
        }
        int again = before, widthPos = before;
        check(posprinter2::DecodeUtf8Char(copy, again) == c && again == pos);
        const int full = posprinter2::IsFullWidthChar(bytes, widthPos);
        check(widthPos == pos);
        check(full == 0 || full == 1);
        if (c >= 0x20 && c <= 0x7F) check(full == 0);
        if (c > 0xFFFF) check(full == 1);
        if (c == -1) check(full == 0);
    }
    check(posprinter2::DecodeUtf8Char(bytes, pos) == -1 && pos == end);
    return 0;
}

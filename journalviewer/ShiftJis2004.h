// Shift_JIS-2004 (JIS X 0213:2004) decoding from a constant table built into the viewer: no file,
// no allocation. A code is a single byte or lead * 256 + trail.
#pragma once

#include <cstddef>
#include <cstdint>

namespace journalviewer {

namespace sjis2004 {
struct Entry {
    std::uint32_t code;
    // 0: no character; up to 0x10FFFF: one code point; above: two (first << 16 | second), a base
    // character and its combining mark.
    std::uint32_t value;
};
// Sorted by code; made at build time from the system's iconv.
extern const Entry kTable[];
extern const std::size_t kTableSize;
}   // namespace sjis2004

class ShiftJis2004 {
public:
    static std::uint32_t decode(std::uint32_t code);

    struct Units {
        int count = 0;   // 0, 1 or 2
        char16_t first = 0;
        char16_t second = 0;
        // The two units as first * 65536 + second.
        std::uint32_t packed() const { return static_cast<std::uint32_t>(first) << 16 | second; }
    };
    // The UTF-16 units of a code: one, a surrogate pair, or a base character and its mark.
    static Units toUtf16(std::uint32_t code);
};

}   // namespace journalviewer

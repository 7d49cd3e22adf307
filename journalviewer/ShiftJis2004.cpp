#include "journalviewer/ShiftJis2004.h"

#include <algorithm>

namespace journalviewer {

std::uint32_t ShiftJis2004::decode(std::uint32_t code)
{
    const auto* end = sjis2004::kTable + sjis2004::kTableSize;
    const auto* it = std::lower_bound(sjis2004::kTable, end, code,
                                      [](const sjis2004::Entry& e, std::uint32_t c) { return e.code < c; });
    return it != end && it->code == code ? it->value : 0;
}

ShiftJis2004::Units ShiftJis2004::toUtf16(std::uint32_t code)
{
    std::uint32_t r = decode(code);
    Units u;
    if (r > 0x10FFFF) {
        u = {2, static_cast<char16_t>(r >> 16), static_cast<char16_t>(r & 0xFFFF)};
    } else if (r >= 0x10000) {
        u = {2, static_cast<char16_t>(((r - 0x10000) >> 10) + 0xD800),
             static_cast<char16_t>(((r - 0x10000) & 0x3FF) + 0xDC00)};
    } else if (r != 0) {
        u = {1, static_cast<char16_t>(r), 0};
    }
    return u;
}

}   // namespace journalviewer

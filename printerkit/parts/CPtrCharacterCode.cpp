/*
 * Maps print data byte by byte through a code table, so the output is as long as the input; the
 * Thai table is built at compile time.
 */
#include "printerkit/parts/CPtrCharacterCode.h"

#include "platform/opos/OposConstants.h"

#include <array>

namespace printerkit {

namespace {

// Outputs for 0x80..0xFF: the additions of code page 874 (euro sign, quotation marks, dashes,
// no-break space) and its unassigned values become spaces.
constexpr std::array<BYTE, 128> k874To121 = [] {
    std::array<BYTE, 128> t{};
    for (int b = 0x80; b <= 0xFF; ++b) {
        // 0xA1 is inside a kept range and stays 0xA1; 0x80 and 0xDB are outside and become 0x20.
        const bool kept = (b >= 0xA1 && b <= 0xDA) || (b >= 0xDF && b <= 0xFB);
        t[static_cast<size_t>(b - 0x80)] = kept ? static_cast<BYTE>(b) : BYTE{0x20};
    }
    return t;
}();

}   // namespace

BYTE CPtr874To121CodeTable::ConvertByte(LONG byte) const
{
    const BYTE b = static_cast<BYTE>(byte & 0xFF);
    return b < 0x80 ? b : k874To121[static_cast<size_t>(b - 0x80)];
}

LONG CPtrCharacterCode::Convert(const CStringEx& input, CStringEx& output) const
{
    if (!m_table) return plat::opos::OPOS_E_ILLEGAL;
    // One string for both is converted in place, without the resize below.
    if (&input == &output) {
        for (BYTE& b : output) b = m_table->ConvertByte(b);
        return 0;
    }
    return Convert(input.data(), input.size(), output);
}

LONG CPtrCharacterCode::Convert(const BYTE* input, size_t length, CStringEx& output) const
{
    if (!m_table) return plat::opos::OPOS_E_ILLEGAL;
    // This may move output's buffer, so input must not point into it.
    output.resize(length);
    for (size_t i = 0; i < length; ++i) output[i] = m_table->ConvertByte(input[i]);
    return 0;
}

}   // namespace printerkit

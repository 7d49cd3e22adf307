/*
 * Keeps display glyphs for the codes a list allows and builds the ESC sequences that define them.
 * DefineGlyphData checks a glyph given as one byte per row, Convert turns it into column bytes and
 * StoreGlyph files it. Codes stay ascending and m_glyphs runs parallel to m_codes, which lets
 * BuildDefineAll send consecutive codes as one run. m_last is the index stored most recently, the
 * one BuildDefineLast sends.
 */
#include "posshared/display/GlyphStore.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace posshared::display {

using namespace plat::opos;

namespace {

constexpr BYTE ESC = 0x1B;

// A code of 1 to 8 hexadecimal digits, blanks around it allowed; usual: it has 2 or 4.
bool readCode(std::string text, LONG& code, bool& usual)
{
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
    text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
    // Eight digits fill 32 bits exactly, so value cannot overflow; a text of blanks alone is empty
    // by now.
    if (text.empty() || text.size() > 8) return false;
    std::uint32_t value = 0;
    for (unsigned char c : text) {
        if (!std::isxdigit(c)) return false;
        value = value * 16 + static_cast<std::uint32_t>(std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    code = static_cast<LONG>(value);
    usual = text.size() == 2 || text.size() == 4;
    return true;
}

}   // namespace

GlyphStore::GlyphStore(const std::string& codeList, LONG maxCount, LONG height, LONG width, CodeDigits digits)
    : m_height(height), m_width(width), m_maxCount(maxCount), m_columnBytes((std::max<LONG>(height, 0) + 7) / 8),
      m_digits(digits)
{
    ParseGlyphCodeList(codeList);
}

// Ranges read before a bad item stay in m_ranges. A trailing comma leaves an empty last item,
// which is refused.
LONG GlyphStore::ParseGlyphCodeList(const std::string& codeList)
{
    // A blank list allows nothing.
    if (codeList.find_first_not_of(" \t") == std::string::npos) return OPOS_SUCCESS;
    size_t start = 0;
    for (;;) {
        const size_t comma = codeList.find(',', start);
        const std::string item = codeList.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = item.find('-');
        LONG low = 0, high = 0;
        bool lowUsual = false, highUsual = false;
        if (dash == std::string::npos) {
            if (!readCode(item, low, lowUsual)) return OPOS_E_ILLEGAL;
            high = low;
            highUsual = lowUsual;
        } else if (!readCode(item.substr(0, dash), low, lowUsual) || !readCode(item.substr(dash + 1), high, highUsual)) {
            return OPOS_E_ILLEGAL;
        }
        // With EveryCode "20-100" is refused, since 100 has three digits; otherwise the two digits
        // of 20 are enough.
        const bool taken = m_digits == CodeDigits::EveryCode ? lowUsual && highUsual : lowUsual || highUsual;
        if (!taken) return OPOS_E_ILLEGAL;
        m_ranges.emplace_back(low, high);
        if (comma == std::string::npos) return OPOS_SUCCESS;
        start = comma + 1;
    }
}

LONG GlyphStore::IsGlyphCodeAllowed(LONG code) const
{
    for (const auto& [low, high] : m_ranges)
        if (low <= code && code <= high) return OPOS_SUCCESS;
    return OPOS_E_ILLEGAL;
}

// Gives the width byte, then m_columnBytes bytes per column, left column first and upper rows in
// higher bits. For height 12 and width 5, pad is 4 and blankBits 3: row 0 lands in bit 0x08 of a
// column's first byte, and the columns are read through masks 0x10 down to 0x01.
CStringEx GlyphStore::Convert(const BYTE* data) const
{
    const LONG h = m_height, w = m_width, y = m_columnBytes;
    const LONG pad = (8 - h % 8) % 8;         // empty rows above the data
    const LONG blankBits = (8 - w % 8) % 8;   // unused high bits of each row byte
    CStringEx out;
    out.push_back(static_cast<BYTE>(w));
    for (LONG c = blankBits; c < 8 * ((w + 7) / 8); ++c) {
        for (LONG k = 0; k < y; ++k) {
            BYTE b = 0;
            for (LONG j = 0; j < 8; ++j) {
                const LONG row = 8 * k + j - pad;
                if (row < 0 || row >= h) continue;
                if (data[row] & (0x80 >> (c % 8))) b = static_cast<BYTE>(b | (0x80 >> j));
            }
            out.push_back(b);
        }
    }
    return out;
}

LONG GlyphStore::DefineGlyphData(LONG code, const BYTE* data, LONG length, LONG& ext)
{
    if (Count() >= m_maxCount) {
        ext = kExtStoreFull;
        return OPOS_E_ILLEGAL;
    }
    if (IsGlyphCodeAllowed(code) != OPOS_SUCCESS) {
        ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    // Convert reads m_height bytes, one per row, so the length must match exactly, and a row byte
    // holds at most 8 columns.
    if (!data || length != m_height || m_width < 1 || m_width > 8) {
        ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    StoreGlyph(code, Convert(data));
    ext = 0;
    return OPOS_SUCCESS;
}

void GlyphStore::StoreGlyph(LONG code, const CStringEx& storedForm)
{
    const auto at = std::lower_bound(m_codes.begin(), m_codes.end(), code);
    // Taken before the insert, which invalidates at; both vectors use it, so they stay parallel.
    const auto index = at - m_codes.begin();
    if (at != m_codes.end() && *at == code) {
        m_glyphs[static_cast<size_t>(index)] = storedForm;
    } else {
        m_codes.insert(at, code);
        m_glyphs.insert(m_glyphs.begin() + index, storedForm);
    }
    m_last = static_cast<long>(index);
}

// The header names only the first and last code, each cut to its low byte, so the codes between
// must be consecutive. A negative last gives a header without glyphs, and false.
bool GlyphStore::BuildDefineRun(CStringEx& out, size_t first, long last) const
{
    out.clear();
    const BYTE lastCode = static_cast<BYTE>(last >= 0 ? m_codes[static_cast<size_t>(last)] : 0);
    const BYTE head[] = {ESC, 0x26, static_cast<BYTE>(m_columnBytes), static_cast<BYTE>(m_codes[first]), lastCode};
    for (BYTE b : head) out.push_back(b);
    bool added = false;
    for (long i = static_cast<long>(first); i <= last; ++i) {
        const CStringEx& glyph = m_glyphs[static_cast<size_t>(i)];
        out.insert(out.end(), glyph.begin(), glyph.end());
        added = true;
    }
    return added;
}

LONG GlyphStore::BuildDefineLast(CStringEx& out) const
{
    if (m_codes.empty() || m_last < 0) return OPOS_E_ILLEGAL;
    BuildDefineRun(out, static_cast<size_t>(m_last), m_last);
    return OPOS_SUCCESS;
}

LONG GlyphStore::BuildDefineAll(CStringEx& out) const
{
    if (m_codes.empty()) return OPOS_E_ILLEGAL;
    out.clear();
    size_t first = 0;
    // i goes one past the end to flush the final run. Codes 20, 21, 22, 30 give indexes 0 to 2 at
    // i = 3, then index 3 alone at i = 4.
    for (size_t i = 1; i <= m_codes.size(); ++i) {
        if (i < m_codes.size() && m_codes[i] == m_codes[i - 1] + 1) continue;
        CStringEx run;
        BuildDefineRun(run, first, static_cast<long>(i) - 1);
        out.insert(out.end(), run.begin(), run.end());
        first = i;
    }
    return OPOS_SUCCESS;
}

}   // namespace posshared::display

#include "posshared/display/GlyphStore.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cctype>

namespace posshared::display {

using namespace plat::opos;

namespace {

constexpr BYTE ESC = 0x1B;

// A code of 2 or 4 hexadecimal digits, blanks around it allowed.
bool readCode(std::string text, LONG& code)
{
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
    text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
    if (text.size() != 2 && text.size() != 4) return false;
    code = 0;
    for (unsigned char c : text) {
        if (!std::isxdigit(c)) return false;
        code = code * 16 + (std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    return true;
}

}   // namespace

GlyphStore::GlyphStore(const std::string& codeList, LONG maxCount, LONG height, LONG width)
    : m_height(height), m_width(width), m_maxCount(maxCount), m_columnBytes((std::max<LONG>(height, 0) + 7) / 8)
{
    ParseGlyphCodeList(codeList);
}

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
        if (dash == std::string::npos) {
            if (!readCode(item, low)) return OPOS_E_ILLEGAL;
            high = low;
        } else if (!readCode(item.substr(0, dash), low) || !readCode(item.substr(dash + 1), high)) {
            return OPOS_E_ILLEGAL;
        }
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

void GlyphStore::StoreGlyph(LONG code, const CStringEx& storedForm)
{
    const auto at = std::lower_bound(m_codes.begin(), m_codes.end(), code);
    const auto index = at - m_codes.begin();
    if (at != m_codes.end() && *at == code) {
        m_glyphs[static_cast<size_t>(index)] = storedForm;
    } else {
        m_codes.insert(at, code);
        m_glyphs.insert(m_glyphs.begin() + index, storedForm);
    }
    m_last = static_cast<long>(index);
}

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

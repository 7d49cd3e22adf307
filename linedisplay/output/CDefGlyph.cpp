/*
 * Parses a glyph list into code ranges, keeps the defined glyphs as column records sorted by code,
 * and builds the commands that download them. The constructor fixes the dot geometry that Define
 * uses to turn rows into columns. Define also leaves the table index of its glyph in m_last, which
 * BuildLastDefinition reads. The Build methods leave the table as it is, and BuildRangeDefinition
 * writes the command for the other two.
 */
#include "linedisplay/output/CDefGlyph.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cctype>

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr LONG kBadCode = 300001, kBadLength = 300002;
constexpr BYTE ESC = 0x1B, kDefine = 0x26;

// A code as the list writes it; taken is whether it has two or four digits.
bool parseCode(const std::string& text, LONG& code, bool& taken)
{
    // Eight hexadecimal digits fit 32 bits, and the digit test below keeps std::stoul from
    // throwing.
    if (text.empty() || text.size() > 8) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    code = static_cast<LONG>(std::stoul(text, nullptr, 16));
    // "20" and "0020" are taken; "020" parses but is not.
    taken = text.size() == 2 || text.size() == 4;
    return true;
}

}   // namespace

// Sixteen rows give 2 column bytes, seven give 1; a width of 5 skips the 3 high bits of a row
// byte.
CDefGlyph::CDefGlyph(const std::string& glyphList, LONG maximumCount, LONG height, LONG width)
    : m_height(height), m_width(width), m_maximum(maximumCount), m_columnBytes((height + 7) / 8),
      m_skippedBits(width % 8 ? 8 - width % 8 : 0)
{
    size_t start = 0;
    // "20-7F,A0" gives 0x20 to 0x7F, then 0xA0 to 0xA0. After a trailing comma the item is empty,
    // and parseCode ends the loop.
    while (start <= glyphList.size()) {
        const size_t comma = glyphList.find(',', start);
        const std::string item = glyphList.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = item.find('-');
        LONG first = 0, last = 0;
        bool firstTaken = false, lastTaken = false;
        if (!parseCode(item.substr(0, dash), first, firstTaken)) break;
        if (dash == std::string::npos) {
            last = first;
            lastTaken = firstTaken;
        } else if (!parseCode(item.substr(dash + 1), last, lastTaken)) {
            break;
        }
        // Reading stops at the first item that is not taken.
        if (!firstTaken && !lastTaken) break;
        m_ranges.emplace_back(first, last);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

LONG CDefGlyph::IsDefinable(LONG code) const
{
    for (const auto& [first, last] : m_ranges)
        if (first <= code && code <= last) return OPOS_SUCCESS;
    return OPOS_E_ILLEGAL;
}

// The first check that fails sets extended and leaves the table unchanged.
LONG CDefGlyph::Define(LONG code, const BYTE* data, LONG length, LONG& extended)
{
    auto refuse = [&](LONG why) {
        extended = why;
        return OPOS_E_ILLEGAL;
    };
    if (static_cast<LONG>(m_table.size()) >= m_maximum) return refuse(OPOS_EX_GLYPH_TABLE_FULL);
    if (IsDefinable(code) != OPOS_SUCCESS) return refuse(kBadCode);
    if (length != m_height || !data) return refuse(kBadLength);
    // Rows from the top, with empty rows above to whole column bytes.
    const LONG padding = m_height % 8 ? 8 - m_height % 8 : 0;
    // Seven rows get one empty row on top, so the first data row becomes 0x40 in the column byte.
    std::vector<BYTE> rows(static_cast<size_t>(padding), 0);
    rows.insert(rows.end(), data, data + length);
    CStringEx record;
    record.push_back(static_cast<BYTE>(m_width));
    // From the leftmost dot: width 5 starts at bit 4. Within a column the bytes go from top to
    // bottom.
    for (LONG bit = 7 - m_skippedBits; bit >= 0; --bit)
        for (LONG group = 0; group < m_columnBytes; ++group) {
            BYTE b = 0;
            for (LONG r = 0; r < 8; ++r)
                if (rows[static_cast<size_t>(group * 8 + r)] & (1 << bit)) b |= static_cast<BYTE>(0x80 >> r);
            record.push_back(b);
        }
    // Keeps the codes ascending, which BuildAllDefinitions needs to find its runs.
    auto it = std::lower_bound(m_table.begin(), m_table.end(), code,
                               [](const auto& entry, LONG c) { return entry.first < c; });
    if (it != m_table.end() && it->first == code) it->second = std::move(record);
    else it = m_table.insert(it, {code, std::move(record)});
    // Taken after the insertion, when the iterator gives the glyph's final place.
    m_last = static_cast<LONG>(it - m_table.begin());
    extended = 0;
    return OPOS_SUCCESS;
}

// Appends without clearing out. first and last are inclusive table indexes, and their codes must
// be consecutive because the command names only the two ends.
LONG CDefGlyph::BuildRangeDefinition(CStringEx& out, size_t first, size_t last) const
{
    out.insert(out.end(), {ESC, kDefine, static_cast<BYTE>(m_columnBytes), static_cast<BYTE>(m_table[first].first),
                           static_cast<BYTE>(m_table[last].first)});
    for (size_t i = first; i <= last; ++i) out.insert(out.end(), m_table[i].second.begin(), m_table[i].second.end());
    return OPOS_SUCCESS;
}

LONG CDefGlyph::BuildLastDefinition(CStringEx& out) const
{
    out.clear();
    if (m_table.empty() || m_last < 0) return OPOS_E_ILLEGAL;
    const size_t i = static_cast<size_t>(m_last);
    return BuildRangeDefinition(out, i, i);
}

LONG CDefGlyph::BuildAllDefinitions(CStringEx& out) const
{
    out.clear();
    if (m_table.empty()) return OPOS_E_ILLEGAL;
    if (m_table.size() == 1) return BuildLastDefinition(out);
    // Every run of consecutive codes is one command.
    size_t first = 0;
    // Runs one step past the table to close the last run: 20, 21, A0 give one command for 20 to 21
    // and one for A0.
    for (size_t i = 1; i <= m_table.size(); ++i) {
        if (i < m_table.size() && m_table[i].first == m_table[i - 1].first + 1) continue;
        BuildRangeDefinition(out, first, i - 1);
        first = i;
    }
    return OPOS_SUCCESS;
}

}   // namespace linedisplay

#include "printerkit/parts/CPtrRuledLine.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace printerkit {

using namespace plat::opos;

namespace {

struct GlyphGroup {
    LONG codePage;   // 0: the one-byte group
    unsigned middle, top, blank;
};
constexpr GlyphGroup kGroups[] = {
    {0, 0xC4, 0xEE, 0x20},
    {932, 0x815C, 0x8151, 0x8140},
    {936, 0xA9A4, 0xA3FE, 0xA3A0},
    {950, 0xA277, 0xA1C3, 0xA140},
};

// The code page of ESC t n; 0 leaves the code page as it is. Pairs give the first value when
// the device's table choice is -1.
struct TableRow {
    BYTE n;
    LONG first, second;
};
constexpr TableRow kTables[] = {
    {1, 932, 932},    {2, 850, 850},    {3, 860, 860},    {4, 863, 863},    {5, 865, 865},
    {11, 851, 851},   {12, 853, 853},   {13, 857, 857},   {14, 737, 737},   {15, 150, 150},
    {16, 1252, 1252}, {17, 866, 866},   {18, 852, 852},   {19, 858, 858},   {20, 874, 120},
    {21, 874, 121},   {22, 874, 874},   {23, 874, 874},   {24, 874, 874},   {25, 874, 874},
    {26, 874, 126},   {30, 130, 130},   {31, 131, 131},   {32, 720, 720},   {33, 775, 775},
    {34, 855, 855},   {35, 861, 861},   {36, 862, 862},   {37, 864, 864},   {38, 869, 869},
    {39, 151, 151},   {40, 152, 152},   {41, 1098, 1098}, {42, 153, 153},   {43, 154, 154},
    {44, 1125, 1125}, {45, 1250, 1250}, {46, 1251, 1251}, {47, 1253, 1253}, {48, 1254, 1254},
    {49, 1258, 1255}, {50, 1258, 1256}, {51, 1257, 1257}, {52, 1258, 1258}, {53, 155, 155},
};

}   // namespace

CPtrRuledLine::CPtrRuledLine(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, const TextIds& ids)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_ids(ids)
{}

LONG CPtrRuledLine::P(LONG id, LONG station) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyNumber(id, station, 1) : 0;
}

void CPtrRuledLine::command(CStringEx& out, LONG id, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) const
{
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    if (!rcmd) return;
    const CStringEx bytes = rcmd->GetCommand(id, m_station, p1, p2, p3, p4, p5);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void CPtrRuledLine::begin(LONG station)
{
    m_startAttributes = m_attributes;
    m_glyphs.clear();
    m_startPosition = 0;
    m_keepsHeight = P(stid::Head, station) != 1 ? 1 : 0;
    m_station = station;
    m_strikeSeen = 0;
    m_lastGlyphCodePage = 0;
    m_insertionPoint = 0;
}

void CPtrRuledLine::Start(LONG owner, std::initializer_list<ByteSpan> data, LONG station)
{
    if (m_owner == 0) m_owner = owner;
    if (!Targets(owner)) return;
    begin(station);
    m_active = ContainsStrike(data);
}

void CPtrRuledLine::Restart(LONG owner, LONG station)
{
    if (m_owner == 0) m_owner = owner;
    if (Targets(owner)) begin(station);
}

void CPtrRuledLine::Reset(LONG owner)
{
    if (!Targets(owner)) return;
    m_active = 0;
    m_codePage = 0;
    m_owner = 0;
    m_glyphs.clear();
    m_startAttributes = {};
    m_attributes = {};
    m_startPosition = 0;
    m_strikeSeen = 0;
    m_keepsHeight = 1;
    m_lastGlyphCodePage = 0;
    m_station = 0;
    m_insertionPoint = 0;
}

void CPtrRuledLine::SetCodePage(LONG owner, LONG codePage)
{
    if (Targets(owner)) m_codePage = codePage;
}

void CPtrRuledLine::SetStartPosition(LONG owner, LONG dots)
{
    if (Targets(owner)) m_startPosition = std::max<LONG>(dots, 0);
}

void CPtrRuledLine::SetParameters(LONG owner, const PtrTextAttributes& attributes)
{
    if (Targets(owner)) m_attributes = attributes;
}

void CPtrRuledLine::MarkPosition(LONG owner)
{
    if (Targets(owner)) m_insertionPoint = m_glyphs.size();
}

void CPtrRuledLine::AppendLineCharacters(LONG owner, LONG strike, LONG twoByte, LONG byteCount)
{
    if (!Targets(owner) || !m_active) return;
    const GlyphGroup* group = &kGroups[0];
    if (twoByte)
        for (const GlyphGroup& g : kGroups)
            if (g.codePage != 0 && g.codePage == m_codePage) group = &g;
    const LONG groupPage = group->codePage != 0 ? group->codePage : (m_keepsHeight ? 437 : 850);
    if (groupPage != m_lastGlyphCodePage) {
        command(m_glyphs, m_ids.codePage, groupPage);
        m_lastGlyphCodePage = groupPage;
    }
    unsigned glyph = group->blank;
    if (strike) {
        glyph = !m_keepsHeight && m_attributes.Height > 1 ? group->top : group->middle;
        m_strikeSeen = 1;
    }
    LONG written = 0;
    if (group->codePage != 0) {
        m_glyphs.push_back(static_cast<BYTE>(glyph >> 8));
        ++written;
    }
    m_glyphs.push_back(static_cast<BYTE>(glyph & 0xFF));
    ++written;
    for (; written < byteCount; ++written) m_glyphs.push_back(0);
}

void CPtrRuledLine::AppendText(LONG owner, ByteSpan bytes)
{
    if (Targets(owner) && m_active) m_glyphs.insert(m_glyphs.end(), bytes.begin(), bytes.end());
}

void CPtrRuledLine::InsertAt(LONG owner, LONG, ByteSpan bytes)
{
    if (!Targets(owner) || !m_active || m_insertionPoint > m_glyphs.size()) return;
    m_glyphs.insert(m_glyphs.begin() + static_cast<std::ptrdiff_t>(m_insertionPoint), bytes.begin(),
                    bytes.end());
}

void CPtrRuledLine::PassThrough(ByteSpan bytes)
{
    if (bytes.size() <= 2) return;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != 0x1B || bytes[i + 1] != 't') continue;
        // ESC t n: the selection counts as soon as its n is there, also at the end of the data.
        if (bytes.size() - i < 3) return;
        const BYTE n = bytes[i + 2];
        if (n == 0) {
            const LONG cs = P(pid::CharacterSet, -1);
            m_codePage = cs == 997 ? 437 : cs;
            return;
        }
        const bool first = P(pid::TableChoice, -1) == -1;
        for (const TableRow& row : kTables)
            if (row.n == n) m_codePage = first ? row.first : row.second;
        return;
    }
}

void CPtrRuledLine::MergeLine(LONG owner, const PTR_DATA_INFO& info, CStringEx& out)
{
    if (!Targets(owner) || !m_active || m_glyphs.empty() || !m_strikeSeen) return;
    const LONG font = P(stid::FontIndex, m_station);
    const PtrTextAttributes& s = m_startAttributes;
    const PtrTextAttributes& c = m_attributes;
    if (s.Bold != c.Bold) command(out, m_ids.bold, font, s.Bold, c.Underline, c.Height, c.Width);
    if (c.Reverse) command(out, m_ids.reverse, 0);
    if (s.Underline != c.Underline)
        command(out, m_ids.underline, font, s.Bold, s.Underline, c.Height, c.Width);
    PtrTextAttributes scratch = m_attributes;
    if (s.Width == c.Width && s.Height == c.Height) {
        if (!m_keepsHeight && c.Height >= 2) SetScale(out, c.Width, 1, m_station, scratch);
    } else {
        SetScale(out, s.Width, s.Height, m_station, scratch);
    }
    if (m_keepsHeight) {
        const CStringEx position = BuildPositionCommand(m_station, info.Rotation, m_startPosition);
        out.insert(out.end(), position.begin(), position.end());
    } else {
        out.push_back(0x0D);
    }
    out.insert(out.end(), m_glyphs.begin(), m_glyphs.end());
    if (m_codePage != m_lastGlyphCodePage) command(out, m_ids.codePage, m_codePage);
    if (!m_keepsHeight && c.Height > 1) SetScale(out, c.Width, c.Height, m_station, scratch);
    if (c.Reverse) command(out, m_ids.reverse, c.Reverse);
}

LONG CPtrRuledLine::ContainsStrike(std::initializer_list<ByteSpan> data)
{
    constexpr std::string_view kStrike = "stC";
    bool empty = true;
    BYTE a = 0, b = 0;   // the last two bytes of the spans before, across spans
    for (ByteSpan span : data) {
        if (span.empty()) continue;
        empty = false;
        const size_t n = span.size();
        // The letters that begin in the spans before and end in this one.
        if (a == 's' && b == 't' && span[0] == 'C') return 1;
        if (n >= 2 && b == 's' && span[0] == 't' && span[1] == 'C') return 1;
        const std::string_view text(reinterpret_cast<const char*>(span.data()), n);
        if (text.find(kStrike) != std::string_view::npos) return 1;
        a = n >= 2 ? span[n - 2] : b;
        b = span[n - 1];
    }
    return empty ? 1 : 0;
}

CStringEx CPtrRuledLine::BuildPositionCommand(LONG station, LONG rotation, LONG dots) const
{
    CStringEx out;
    const bool sideways = PtrRotation::isSideways(rotation);
    const LONG motion = P(sideways ? stid::BasePitchY : stid::BasePitchX, station);
    const LONG density = P(sideways ? stid::DpiY : stid::DpiX, station);
    if (density == 0) return out;
    const int64_t n = int64_t{dots} * motion / density;
    out = CStringEx("\x1B\x24", 2);
    out.push_back(static_cast<BYTE>(n & 0xFF));
    out.push_back(static_cast<BYTE>((n >> 8) & 0xFF));
    return out;
}

LONG CPtrRuledLine::SetScale(CStringEx& out, LONG width, LONG height, LONG station,
                             PtrTextAttributes& attributes) const
{
    if (P(m_ids.capDhigh, station) == 0 && P(m_ids.capDwide, station) == 0)
        return width == 1 && height == 1 ? 0 : OPOS_E_ILLEGAL;
    LONG result = 0;
    if (width == 0 || height == 0) result = OPOS_E_ILLEGAL;
    width = std::max<LONG>(width, 1);
    height = std::max<LONG>(height, 1);
    const LONG wMax = P(stid::FontWidthMax, station), hMax = P(stid::FontHeightMax, station);
    if (width > wMax) {
        width = wMax;
        result = OPOS_E_ILLEGAL;
    }
    if (height > hMax) {
        height = hMax;
        result = OPOS_E_ILLEGAL;
    }
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    if (rcmd) {
        const CStringEx bytes = rcmd->GetCommand(m_ids.size, station, P(stid::FontIndex, station), attributes.Bold,
                                                 attributes.Underline, height, width);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    attributes.Width = width;
    attributes.Height = height;
    return result;
}

}   // namespace printerkit

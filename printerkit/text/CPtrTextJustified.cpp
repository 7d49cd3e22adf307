// Multi-byte characters of the East-Asian code pages, and the justified composition that places
// each segment of a line itself with an absolute position and wraps lines at the line width.
#include "printerkit/text/CPtrText.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstring>

namespace printerkit {

using namespace plat::opos;

namespace {

struct ByteRange {
    BYTE low, high;
};
struct DoubleBytePage {
    LONG codePage;
    ByteRange lead[2];
    ByteRange trail[3];
};
// Empty ranges are {1, 0}.
constexpr DoubleBytePage kPages[] = {
    {932, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}, {1, 0}}},
    {936, {{0xA1, 0xA9}, {0xB0, 0xF7}}, {{0xA1, 0xFE}, {1, 0}, {1, 0}}},
    {949, {{0x81, 0xC8}, {0xCA, 0xFD}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}},
    {950, {{0xA1, 0xF9}, {1, 0}}, {{0x40, 0x7E}, {0xA1, 0xFE}, {1, 0}}},
};

const DoubleBytePage* pageOf(LONG codePage)
{
    for (const DoubleBytePage& p : kPages)
        if (p.codePage == codePage) return &p;
    return nullptr;
}

template <size_t N> bool inRanges(const ByteRange (&ranges)[N], BYTE b)
{
    for (const ByteRange& r : ranges)
        if (b >= r.low && b <= r.high) return true;
    return false;
}

}   // namespace

bool CPtrText::IsLeadByteOf(LONG codePage, BYTE b)
{
    const DoubleBytePage* p = pageOf(codePage);
    return p && inRanges(p->lead, b);
}

bool CPtrText::IsTrailByteOf(LONG codePage, BYTE b)
{
    const DoubleBytePage* p = pageOf(codePage);
    return p && inRanges(p->trail, b);
}

LONG CPtrText::IsLeadByte(BYTE b) { return IsLeadByteOf(P(pid::CharacterSet, -1), b) ? 1 : 0; }
LONG CPtrText::IsTrailByte(BYTE b) { return IsTrailByteOf(P(pid::CharacterSet, -1), b) ? 1 : 0; }

LONG CPtrText::DoubleByteCodePage()
{
    if (P(pid::CapCharacterSet, -1) != 11) return 0;
    const LONG cs = P(pid::CharacterSet, -1);
    return pageOf(cs) ? cs : 0;
}

LONG CPtrText::IsDoubleByteChar(ByteSpan pair)
{
    if (pair.size() < 2) return 0;
    const LONG cp = DoubleByteCodePage();
    return cp && IsLeadByteOf(cp, pair[0]) && IsTrailByteOf(cp, pair[1]) ? 1 : 0;
}

LONG CPtrText::Gb18030Length(ByteSpan run, size_t p)
{
    if (p >= run.size() || run[p] < 0x81 || run[p] > 0xFE) return 0;
    if (p + 1 >= run.size()) return 0;
    const BYTE b = run[p + 1];
    if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE)) return 1;
    if (b >= 0x30 && b <= 0x39 && p + 3 < run.size() && run[p + 2] >= 0x81 && run[p + 2] <= 0xFE &&
        run[p + 3] >= 0x30 && run[p + 3] <= 0x39)
        return 3;
    return 0;
}

LONG CPtrText::GetGb18030TrailLength(ByteSpan run, size_t position) { return Gb18030Length(run, position); }

bool CPtrText::Gb18030Mode()
{
    return P(pid::CapCharacterSet, -1) == 11 && P(pid::CharacterSet, -1) == 936 && P(pid::Gb18030, -1) == 1;
}

LONG CPtrText::GetSingleByteWidth(const PTR_DATA_INFO& info, const PtrTextAttributes& attr)
{
    const LONG fs = FontStation(info);
    const LONG twice = OneLine(info) && P(stid::FontCharType, fs) == 1 ? 2 : 1;
    return attr.Width * P(stid::FontCellWidth, fs) * twice;
}

LONG CPtrText::GetDoubleByteWidth(const PTR_DATA_INFO& info, const PtrTextAttributes& attr)
{
    const LONG fs = FontStation(info);
    const LONG twice = OneLine(info) && P(stid::FontDualCharType, fs) == 1 ? 2 : 1;
    return attr.Width * P(stid::FontDualCellWidth, fs) * twice;
}

LONG CPtrText::ComposeLineGb18030(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr)
{
    const LONG fontStation = FontStation(info);
    if (run.empty()) return 0;
    size_t runStart = out.size();
    out.insert(out.end(), run.begin(), run.end());
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    const LONG single = GetSingleByteWidth(info, attr);
    const LONG dbl = GetDoubleByteWidth(info, attr);
    const LONG codePage = DoubleByteCodePage();
    const bool merging = m_ruled->IsActive(2) != 0;
    const bool halve = merging && P(stid::FontCharType, fontStation) == 2;
    LONG result = 0;
    LONG extra = 0;
    CStringEx pending;
    for (size_t i = 0; i < run.size();) {
        LONG width = single;
        LONG bytes = 1;
        const LONG gb = Gb18030Length(run, i);
        if (gb > 0) {
            width = dbl;
            bytes = gb + 1;
        } else if (codePage && i + 1 < run.size() && IsLeadByteOf(codePage, run[i]) &&
                   IsTrailByteOf(codePage, run[i + 1])) {
            width = dbl;
            bytes = 2;
        } else if (run[i] < 0x20) {
            result = OPOS_E_ILLEGAL;
            ++i;
            continue;
        }
        extra += bytes - 1;
        if (merging) {
            const LONG w = halve ? width / 2 : width;
            if (m_linePosition + w > m_lineWidth) {
                pending.clear();
                m_ruled->MergeLine(2, info, pending);
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(runStart + i), pending.begin(),
                           pending.end());
                runStart += pending.size();
                m_ruled->Restart(2, info.Station);
                m_linePosition = w;
            } else {
                m_linePosition += w;
            }
            m_ruled->AppendLineCharacters(2, attr.Strike, bytes > 1 ? 1 : 0, bytes);
        }
        if (OneLine(info)) m_column += width;
        i += static_cast<size_t>(bytes);
    }
    m_stats.Characters += static_cast<LONG>(run.size()) - extra;
    m_stats.Content = 1;
    return result;
}

void CPtrText::InitLineState(PtrLineState& line, const PTR_DATA_INFO& info)
{
    line = PtrLineState{};
    line.LineWidth = P(stid::LineWidthMax, info.Station);
}

LONG CPtrText::UseJustifiedComposition(const CStringEx& data, const PTR_DATA_INFO& info)
{
    if (info.Station != 0 || info.SecondStation != -2 || P(stid::Head, 0) != 3) return 0;
    // The alignments and the normal control are escape sequences: without ESC, text alone is
    // left-aligned text.
    if (data.empty() || !std::memchr(data.data(), 0x1B, data.size())) return 0;
    LONG alignments = 0, lastAlignment = 0;
    bool normal = false, aligned = false;
    size_t pos = 0;
    while (pos < data.size()) {
        PtrToken t;
        NextToken(data, pos, t, 0);
        if (t.TextLength > 0 && !aligned) {
            // Text before the first alignment is left-aligned text.
            aligned = true;
            ++alignments;
            lastAlignment = ctl::Left;
        }
        switch (t.Code) {
        case ctl::Normal: normal = true; break;
        case ctl::Centre:
        case ctl::Right:
        case ctl::Left:
            aligned = true;
            ++alignments;
            lastAlignment = t.Code;
            break;
        default: break;
        }
    }
    if (alignments > 1) return 1;
    return alignments == 1 && lastAlignment != ctl::Left && normal ? 1 : 0;
}

LONG CPtrText::GetAlignmentOffset(const PtrLineState& line)
{
    if (line.Alignment == -3) return line.LineWidth - line.SegmentWidth;
    if (line.Alignment == -2) return (line.LineWidth - line.SegmentWidth) / 2;
    return 0;
}

void CPtrText::FlushJustifiedLine(CStringEx& out, PTR_DATA_INFO& info, PtrLineState& line)
{
    const LONG offset = GetAlignmentOffset(line);
    if (line.SegmentWidth != 0 && (offset != 0 || !line.First)) {
        CStringEx position;
        Emit(position, m_ids.position, info.Station, 0, 0, info.Rotation, offset);
        const size_t at = std::min(static_cast<size_t>(std::max<LONG>(line.SegmentStart, 0)), out.size());
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), position.begin(), position.end());
        m_ruled->InsertAt(2, static_cast<LONG>(at), ByteSpan(position.data(), position.size()));
    }
    line.First = 0;
}

LONG CPtrText::SetJustification(CStringEx& out, LONG alignment, PTR_DATA_INFO& info, PtrLineState& line)
{
    if (!(P(stid::FunctionFlags, info.Station) & 0x2)) return OPOS_E_FAILURE;
    if (info.SecondStation != -2 || alignment == line.Alignment) return 0;
    FlushJustifiedLine(out, info, line);
    line.Alignment = alignment;
    line.SegmentWidth = 0;
    line.SegmentStart = static_cast<LONG>(out.size());
    m_ruled->MarkPosition(2);
    return 0;
}

LONG CPtrText::HandleControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info,
                             PtrTextAttributes& attr, LONG& aux, ByteSpan attached, LONG pageMode,
                             PtrLineState& line)
{
    switch (code) {
    case ctl::Centre: return SetJustification(out, -2, info, line);
    case ctl::Right: return SetJustification(out, -3, info, line);
    case ctl::Left: return SetJustification(out, -1, info, line);
    default: break;
    }
    if (code != 0) {
        auto newSegment = [&] {
            FlushJustifiedLine(out, info, line);
            line.SegmentStart = static_cast<LONG>(out.size());
            line.SegmentWidth = 0;
        };
        if (IsLineBreakingControl(code)) {
            newSegment();
            line.First = 1;
            m_ruled->MarkPosition(2);
        }
        if (code == ctl::Normal && line.Alignment != -1) {
            newSegment();
            line.Alignment = -1;
            m_ruled->MarkPosition(2);
        }
    }
    return DispatchControl(code, number, out, info, attr, aux, attached, pageMode);
}

LONG CPtrText::ComposeLineEx(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                             PtrLineState& line)
{
    if (run.empty()) return 0;
    if (line.SegmentWidth == 0) {
        line.SegmentStart = static_cast<LONG>(out.size());
        m_ruled->MarkPosition(2);
    }
    const LONG single = GetSingleByteWidth(info, attr);
    const LONG dbl = GetDoubleByteWidth(info, attr);
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    const bool gbMode = P(pid::CharacterSet, -1) == 936 && P(pid::Gb18030, -1) == 1;
    const LONG codePage = DoubleByteCodePage();
    LONG result = 0;
    LONG extra = 0;
    bool afterEsc = false;
    for (size_t i = 0; i < run.size();) {
        LONG width = single;
        size_t bytes = 1;
        const LONG gb = gbMode ? Gb18030Length(run, i) : 0;
        if (gb > 0) {
            width = dbl;
            bytes = static_cast<size_t>(gb) + 1;
        } else if (codePage && i + 1 < run.size() && IsLeadByteOf(codePage, run[i]) &&
                   IsTrailByteOf(codePage, run[i + 1])) {
            width = dbl;
            bytes = 2;
        } else if (run[i] < 0x20 || (afterEsc && run[i] == '|')) {
            // Control bytes never reach the printer in a line the service positions itself.
            afterEsc = run[i] == 0x1B;
            result = OPOS_E_ILLEGAL;
            ++i;
            continue;
        }
        afterEsc = false;
        if (line.SegmentWidth + width > line.LineWidth) {
            FlushJustifiedLine(out, info, line);
            m_ruled->MergeLine(2, info, out);
            m_ruled->Restart(2, info.Station);
            Emit(out, m_ids.printFeed, 0, 1);
            line.SegmentStart = static_cast<LONG>(out.size());
            line.SegmentWidth = 0;
            line.First = 1;
            m_ruled->MarkPosition(2);
        }
        out.insert(out.end(), run.begin() + static_cast<std::ptrdiff_t>(i),
                   run.begin() + static_cast<std::ptrdiff_t>(i + bytes));
        m_ruled->AppendLineCharacters(2, attr.Strike, bytes > 1 ? 1 : 0, static_cast<LONG>(bytes));
        line.SegmentWidth += width;
        extra += static_cast<LONG>(bytes) - 1;
        i += bytes;
    }
    m_stats.Characters += static_cast<LONG>(run.size()) - extra;
    m_stats.Content = 1;
    return result;
}

}   // namespace printerkit

#include "printerkit/parts/CPtrThaiPrintAdjustment.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace plat::opos;

CPtrThaiPrintAdjustment::CPtrThaiPrintAdjustment(CPtrBaseProperty** propertyHolder,
                                                 CPtrCommonRcmd** rcmdHolder, const TextIds& ids)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_ids(ids)
{}

CPtrThaiPrintAdjustment::~CPtrThaiPrintAdjustment() = default;

LONG CPtrThaiPrintAdjustment::P(LONG id, LONG station) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyNumber(id, station, 1) : 0;
}

void CPtrThaiPrintAdjustment::Emit(CStringEx& out, LONG id, LONG station, LONG p1, LONG p2) const
{
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    if (!rcmd) return;
    const CStringEx bytes = rcmd->GetCommand(id, station, p1, p2);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

LONG CPtrThaiPrintAdjustment::IsActive() const
{
    return P(pid::CharacterSet, -1) == 874 && P(pid::OnePassThai, -1) == 0 && P(pid::OrdinaryThai, -1) == 0
        ? 1
        : 0;
}

void CPtrThaiPrintAdjustment::StartJob()
{
    m_lineStart = 0;
    Reset();
    m_firstLine = 1;
}

void CPtrThaiPrintAdjustment::Reset()
{
    m_pending.clear();
    m_height = 1;
    m_linePosition = 0;
}

bool CPtrThaiPrintAdjustment::IsSpacing(BYTE b)
{
    return b < 0x80 || (b >= 0xA0 && b <= 0xD0) || b == 0xD2 || b == 0xD3 || (b >= 0xDF && b <= 0xE6) ||
        (b >= 0xEF && b <= 0xFB) || b == 0xFF;
}

size_t CPtrThaiPrintAdjustment::GetCellLength(ByteSpan bytes)
{
    if (bytes.empty()) return 0;
    if (bytes[0] < 0x80 || !IsSpacing(bytes[0])) return 1;
    size_t n = 1;
    while (n < bytes.size() && !IsSpacing(bytes[n])) ++n;
    return n;
}

LONG CPtrThaiPrintAdjustment::GetLineSpacing() const
{
    const LONG base = P(stid::ThaiBase, 0);
    LONG s = P(stid::LineSpacing, 0) + base - P(stid::LineHeight, 0);
    s = std::min(s, P(stid::LfMax, 0));
    return std::max(s, base);
}

void CPtrThaiPrintAdjustment::FlushThaiLine(CStringEx& out, const PtrTextAttributes&, LONG axis)
{
    const bool ascii = std::all_of(m_pending.begin(), m_pending.end(), [](BYTE b) { return b < 0x80; });
    CStringEx first, second;
    LONG spacing = GetLineSpacing();
    if (ascii && !m_pending.empty()) {
        const LONG feed = P(stid::ThaiFeed, 0);
        if (m_firstLine == 0) Emit(first, m_ids.lineFeed, 0);
        Emit(first, m_ids.feedDots, 0, m_height * feed, axis);
        spacing = m_height > 1 ? std::min<LONG>((P(stid::ThaiGapA, 0) + P(stid::ThaiGapB, 0)) * m_height, 255)
                               : GetLineSpacing() - feed;
    }
    Emit(second, m_ids.lineSpacing, 0, spacing, axis);
    const size_t at = std::min(m_lineStart, out.size());
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), second.begin(), second.end());
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), first.begin(), first.end());
    Reset();
    m_lineStart = out.size();
}

LONG CPtrThaiAdjustmentStandard::FontStation(const PTR_DATA_INFO& info)
{
    if (info.Station == 0 && info.SecondStation == 1) return 1;
    if (info.Station == 2 && (info.SecondStation == 1 || info.SecondStation == 0)) return info.SecondStation;
    return info.Station;
}

LONG CPtrThaiAdjustmentStandard::GetCellWidth(const PTR_DATA_INFO& info, const PtrTextAttributes& attr)
{
    const LONG fs = FontStation(info);
    const LONG twice = (info.Control & txf::OneLine) && P(stid::FontCharType, fs) == 1 ? 2 : 1;
    return attr.Width * P(stid::FontCellWidth, fs) * twice;
}

void CPtrThaiAdjustmentStandard::MergeBefore(CStringEx& out, size_t at, const PTR_DATA_INFO& info)
{
    m_merged.clear();
    m_ruled->MergeLine(2, info, m_merged);
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(at, out.size())), m_merged.begin(),
               m_merged.end());
    m_ruled->Restart(2, info.Station);
}

LONG CPtrThaiAdjustmentStandard::ComposeThaiRun(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info,
                                                PtrTextAttributes& attr, LONG& column, PTR_STATS_INFO& stats)
{
    const LONG lineWidth = P(stid::LineWidth, 0);
    const LONG fontStation = FontStation(info);
    m_converter.SetCodeTable(&m_table);
    if (const LONG rc = m_converter.Convert(run.data(), run.size(), m_converted); rc != 0) return rc;
    if (m_converted.empty()) return 0;
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    m_height = std::max(m_height, attr.Height);
    const bool merging = m_ruled && m_ruled->IsActive(2);
    const bool oneLine = (info.Control & txf::OneLine) != 0;
    LONG result = 0;
    LONG extra = 0;
    const ByteSpan text(m_converted.data(), m_converted.size());
    for (size_t i = 0; i < text.size();) {
        const size_t len = GetCellLength(text.subspan(i));
        if (text[i] < 0x20) {
            result = OPOS_E_ILLEGAL;
            i += len;
            continue;
        }
        LONG width = GetCellWidth(info, attr);
        if (oneLine) column += width;
        if (m_linePosition + width > lineWidth) {
            FlushThaiLine(out, attr, 1);
            m_height = attr.Height;
            m_firstLine = 0;
            if (merging) {
                if (P(stid::FontCharType, fontStation) == 2) width /= 2;
                const size_t before = out.size();
                m_merged.clear();
                m_ruled->MergeLine(2, info, m_merged);
                out.insert(out.end(), m_merged.begin(), m_merged.end());
                m_lineStart += out.size() - before;
                m_ruled->Restart(2, info.Station);
            }
        }
        m_linePosition += width;
        m_pending.insert(m_pending.end(), text.begin() + static_cast<std::ptrdiff_t>(i),
                         text.begin() + static_cast<std::ptrdiff_t>(i + len));
        out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(i),
                   text.begin() + static_cast<std::ptrdiff_t>(i + len));
        if (merging) m_ruled->AppendLineCharacters(2, attr.Strike, 0, static_cast<LONG>(len));
        extra += static_cast<LONG>(len) - 1;
        i += len;
    }
    stats.Characters += static_cast<LONG>(text.size()) - extra;
    stats.Content = 1;
    return result;
}

LONG CPtrThaiAdjustmentStandard::ComposeThaiRunOnePass(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info,
                                                       PtrTextAttributes& attr, LONG& column,
                                                       PTR_STATS_INFO& stats)
{
    const LONG lineWidth = P(stid::LineWidth, 0);
    const LONG fontStation = FontStation(info);
    m_converter.SetCodeTable(&m_table);
    if (const LONG rc = m_converter.Convert(run.data(), run.size(), m_converted); rc != 0) return rc;
    if (m_converted.empty()) return 0;
    size_t runStart = out.size();
    out.insert(out.end(), m_converted.begin(), m_converted.end());
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    const bool merging = m_ruled && m_ruled->IsActive(2);
    const bool halve = merging && P(stid::FontCharType, fontStation) == 2;
    const bool oneLine = (info.Control & txf::OneLine) != 0;
    LONG result = 0;
    LONG extra = 0;
    const ByteSpan text(m_converted.data(), m_converted.size());
    for (size_t i = 0; i < text.size();) {
        const size_t len = GetCellLength(text.subspan(i));
        if (text[i] < 0x20) {
            result = OPOS_E_ILLEGAL;
            i += len;
            continue;
        }
        const LONG width = GetCellWidth(info, attr);
        if (oneLine) column += width;
        if (merging) {
            const LONG w = halve ? width / 2 : width;
            if (m_linePosition + w > lineWidth) {
                const size_t before = out.size();
                MergeBefore(out, runStart + i, info);
                runStart += out.size() - before;
                m_linePosition = w;
            } else {
                m_linePosition += w;
            }
            m_ruled->AppendLineCharacters(2, attr.Strike, 0, static_cast<LONG>(len));
        }
        extra += static_cast<LONG>(len) - 1;
        i += len;
    }
    stats.Characters += static_cast<LONG>(text.size()) - extra;
    stats.Content = 1;
    return result;
}

}   // namespace printerkit

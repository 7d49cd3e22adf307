/*
 * Builds the page-mode output for one station's sideways printing. Text, bitmaps and barcodes
 * gather in m_block and the settings they start from in m_prefix; Flush joins frame, prefix, block
 * and print-page command last, because the frame needs the longest line. Each line end leaves a
 * place in the block, m_preFeedPlace, where the next line's feed can still be rewritten once its
 * height is known, so code that inserts bytes there must keep place and length in step. Flush does
 * not empty the block; a change of rotation does, through Discard.
 */
#include "printerkit/text/CPtrRotate.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrSetting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kThaiCharacterSet = 874;
constexpr LONG kSlip = 1;
constexpr LONG kSidewaysAxis = 0;

// GS $ with a count of motion units, low byte first.
CStringEx verticalStart(LONG units)
{
    CStringEx out;
    out.push_back(0x1D);
    out.push_back(0x24);
    // Example: 300 units is 0x012C and goes out as 2C 01; bits above the low sixteen are dropped.
    out.push_back(static_cast<BYTE>(units & 0xFF));
    out.push_back(static_cast<BYTE>((units >> 8) & 0xFF));
    return out;
}

}   // namespace

// ids is kept as a reference and must outlive this object. The holders are read again at each use,
// so their parts may appear later; the Thai part alone takes its ids now, with kServiceATextIds if
// no text part exists yet.
CPtrRotate::CPtrRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                       CPtrText** textHolder, const RotateIds& ids)
    : m_ids(ids), m_station(station), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder),
      m_textHolder(textHolder),
      m_thai(std::make_unique<CPtrThaiPrintAdjustment>(
          propertyHolder, rcmdHolder, textHolder && *textHolder ? (*textHolder)->Ids() : kServiceATextIds))
{
    m_converter.SetCodeTable(&m_table);
}

CPtrRotate::~CPtrRotate() = default;

CPtrBaseSetting* CPtrRotate::CreateSetting() { return new CPtrSetting(m_propertyHolder, m_rcmdHolder); }

CPtrBaseSetting* CPtrRotate::GetSetting()
{
    // Created on first use, not in the constructor, where the virtual CreateSetting would not
    // reach a derived class; m_setting then owns it.
    if (!m_setting) m_setting.reset(CreateSetting());
    return m_setting.get();
}

LONG CPtrRotate::P(LONG id) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyNumber(id, m_station, 1) : 0;
}

LONG CPtrRotate::DeviceValue(LONG id) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyNumber(id, -1, 1) : 0;
}

CStringEx CPtrRotate::Command(LONG id, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) const
{
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    return rcmd ? rcmd->GetCommand(id, m_station, p1, p2, p3, p4, p5) : CStringEx{};
}

CPtrText* CPtrRotate::Text() const { return m_textHolder ? *m_textHolder : nullptr; }

CPtrRuledLine* CPtrRotate::Ruled() const
{
    CPtrText* text = Text();
    return text ? text->GetRuledLine() : nullptr;
}

LONG CPtrRotate::SidewaysLength() const
{
    return m_station == kSlip && P(stid::CapSlpFullslip) == 0 ? P(stid::ValidationPrintLen)
                                                              : P(stid::PageMax);
}

bool CPtrRotate::FsLVariant() const
{
    // In this case PlaceCharacters measures with font index 1 against a doubled line length, and
    // Flush halves the longest line again for the frame.
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return m_station == kSlip && store && store->GetPropertyNumber(stid::SlipRotateFont, kSlip, 1) != 0 &&
        DeviceValue(stid::RotateFontIndex) == 1;
}

void CPtrRotate::ClearLineValues()
{
    m_lineExtent = 0;
    m_lineHeight = 0;
    m_lineDescent = 0;
    m_lineVScale = 0;
}

void CPtrRotate::Discard()
{
    m_block.clear();
    m_prefix.clear();
    m_preFeedPlace = -1;
    m_preFeedLength = 0;
    m_longest = 0;
    ClearLineValues();
    m_lineHasContent = 0;
    m_lineHasChars = 0;
    m_printSpeed = 0;
    m_stats = PTR_STATS_INFO{};
    m_jobDummySize = 0;
    m_blockCharacterSet = -1;
    m_thaiAscentMax = 0;
    m_thaiGap = 0;
}

void CPtrRotate::SetRotation(LONG rotation)
{
    m_barcode = (rotation & PtrRotation::BarcodeFlag) ? 1 : 0;
    m_bitmap = (rotation & PtrRotation::BitmapFlag) ? 1 : 0;
    // The object flags are split off so that a change in them alone keeps the collected block;
    // only a new plain rotation discards it.
    const LONG plain = rotation & ~(PtrRotation::BarcodeFlag | PtrRotation::BitmapFlag);
    if (plain == m_rotation) return;
    m_rotation = plain;
    Discard();
}

void CPtrRotate::BringSettings(bool objectLine)
{
    CPtrBaseSetting* setting = GetSetting();
    if (m_block.empty()) {
        // The first settings go to m_prefix, so the block stays empty until it has content, and a
        // feed inserted at its start still follows the settings.
        setting->InvalidateAll();
        m_prefix = setting->MakeFullSettingCommand(m_station, m_rotation, 0);
        return;
    }
    Append(m_block, setting->MakeSettingCommand(m_station, m_rotation, 0));
    if (objectLine && m_lineHasContent) {
        CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
        if (rcmd) Append(m_block, rcmd->GetCommand(m_ids.feedLines, 0, 1));
    }
}

LONG CPtrRotate::DescentTerm() const
{
    return m_lineDescent != 0 && m_lineVScale > 1 ? m_lineDescent * (m_lineVScale - 1) : 0;
}

void CPtrRotate::EndLine(LONG feed)
{
    Append(m_block, Command(m_ids.feedDots, feed, kSidewaysAxis));
    // The place is taken after the closing feed, so a rewrite touches only the placeholder, whose
    // length is measured rather than assumed.
    m_preFeedPlace = static_cast<LONG>(m_block.size());
    const CStringEx placeholder = Command(m_ids.feedDots, 0, kSidewaysAxis);
    m_preFeedLength = static_cast<LONG>(placeholder.size());
    Append(m_block, placeholder);
}

void CPtrRotate::WritePreFeed(LONG dots)
{
    // A feed above what one ESC J moves becomes several; the place keeps its start and the bytes
    // after it move on.
    const CStringEx feed = Command(m_ids.feedDots, dots, kSidewaysAxis);
    // No feed place exists yet: the feed goes in front of the whole block, and place 0 marks a
    // first line that has its own feed.
    if (m_preFeedPlace < 0) {
        m_block.insert(m_block.begin(), feed.begin(), feed.end());
        m_preFeedPlace = 0;
    } else {
        const auto at = m_block.begin() + m_preFeedPlace;
        const auto length = std::min<std::ptrdiff_t>(m_preFeedLength, m_block.end() - at);
        m_block.erase(at, at + length);
        // begin() is taken again because erase invalidated the iterator. The length stored below
        // lets a second call replace this feed instead of adding to it.
        m_block.insert(m_block.begin() + m_preFeedPlace, feed.begin(), feed.end());
    }
    m_preFeedLength = static_cast<LONG>(feed.size());
}

void CPtrRotate::InsertThaiGap()
{
    if (m_preFeedPlace < 0 || m_thaiGap <= 0 || m_preFeedPlace > static_cast<LONG>(m_block.size())) return;
    const CStringEx gap = Command(m_ids.feedDots, m_thaiGap, kSidewaysAxis);
    // The gap goes ahead of the pre-feed and the place moves past it, so a later WritePreFeed
    // replaces only the pre-feed. A first line without a place gets no gap.
    m_block.insert(m_block.begin() + m_preFeedPlace, gap.begin(), gap.end());
    m_preFeedPlace += static_cast<LONG>(gap.size());
}

void CPtrRotate::MergeRuledLine()
{
    CPtrRuledLine* ruled = Ruled();
    if (!m_mergesRuledLines || !ruled || !ruled->IsActive(3)) return;
    const PTR_DATA_INFO info{m_station, -2, m_rotation, txf::TextJob, 0, 0, 0, 0};
    ruled->MergeLine(3, info, m_block);
    ruled->Restart(3, m_station);
}

void CPtrRotate::PlaceEmbeddedBitmap(const CStringEx& bytes, LONG length, LONG spacing)
{
    const LONG ascent = P(stid::BaseLine);
    const LONG lineSpacing = P(stid::LineSpacing);
    // Example: ascent 24 and line spacing 20 give 4 more dots ahead of the image. Place 0, a first
    // line with its own feed, gets none.
    if (m_preFeedPlace != 0 && lineSpacing < ascent)
        Append(m_block, Command(m_ids.feedDots, ascent - lineSpacing, kSidewaysAxis));
    Append(m_block, bytes);
    m_longest = std::max(m_longest, length);
    if (length != 0) EndLine(spacing);
}

void CPtrRotate::PlaceEmbeddedBarcode(const CStringEx& bytes, LONG length, LONG spacing)
{
    PlaceEmbeddedBitmap(bytes, length, spacing);
}

LONG CPtrRotate::AddBitmap(const CStringEx& bytes, LONG width)
{
    if (!IsSideways()) return OPOS_E_ILLEGAL;
    BringSettings(true);
    PlaceEmbeddedBitmap(bytes, width, P(pid::LineSpacing));
    return OPOS_SUCCESS;
}

// Unlike AddBitmap this bypasses the virtual placing method: no ascent feed is added, and the line
// ends even for width 0.
LONG CPtrRotate::AddBarcode(const CStringEx& bytes, LONG width)
{
    if (!IsSideways()) return OPOS_E_ILLEGAL;
    BringSettings(true);
    m_longest = std::max(m_longest, width);
    Append(m_block, bytes);
    EndLine(P(pid::LineSpacing));
    return OPOS_SUCCESS;
}

void CPtrRotate::Assemble(CStringEx& out, const CStringEx& frame, const CStringEx& start) const
{
    out = frame;
    Append(out, start);
    Append(out, m_prefix);
    Append(out, m_block);
    Append(out, Command(m_ids.printPage));
    if (m_printSpeed != 0) {
        CStringEx wrapped = Command(m_ids.printSpeed, m_printSpeed);
        Append(wrapped, out);
        Append(wrapped, Command(m_ids.printSpeed, 0));
        out.swap(wrapped);
    }
}

LONG CPtrRotate::Flush(CStringEx& out)
{
    out.clear();
    // The last line may still be open, so no line end has put in its gap.
    InsertThaiGap();
    if (m_blockCharacterSet == kThaiCharacterSet) return FlushThai(out);
    if (!IsSideways() || m_block.empty()) return OPOS_E_ILLEGAL;
    // A block that holds only feeds has no extent: success with empty output.
    if (m_longest == 0) return OPOS_SUCCESS;
    // Example: a longest line of 101 in the doubled measure gives 51 here, rounded up so that the
    // last dot fits.
    const CStringEx frame = FsLVariant() ? Command(m_ids.frame, m_rotation, (m_longest + 1) / 2, 1)
                                         : Command(m_ids.frame, m_rotation, m_longest);
    Assemble(out, frame, {});
    return OPOS_SUCCESS;
}

// The start positions below convert dots to motion units multiplying first: the densities need
// not divide each other.
LONG CPtrRotate::FlushThai(CStringEx& out)
{
    out.clear();
    if (!IsSideways() || m_block.empty()) return OPOS_E_ILLEGAL;
    if (m_longest == 0) return OPOS_SUCCESS;
    CStringEx start;
    const LONG thaiAscent = P(stid::ThaiAscent);
    const LONG dpi = P(stid::DpiX);
    // Needed only when the Thai ascent noted for the first line exceeds the normal one. Example:
    // 48 dots at pitch 180 and 203 dpi give 8640 / 203 = 42 units; dividing first would give 0.
    if (P(stid::BaseLine) < m_thaiAscentMax && thaiAscent >= 1 && dpi > 0)
        start = verticalStart(static_cast<LONG>(static_cast<long long>(thaiAscent) * P(stid::BasePitchX) / dpi));
    Assemble(out, Command(m_ids.frame, m_rotation, m_longest), start);
    return OPOS_SUCCESS;
}

LONG CPtrRotate::Flush42Column(CStringEx& out)
{
    out.clear();
    InsertThaiGap();
    if (m_blockCharacterSet == kThaiCharacterSet) return FlushThai(out);
    if (!IsSideways() || m_block.empty()) return OPOS_E_ILLEGAL;
    if (m_longest == 0) return OPOS_SUCCESS;
    CStringEx start;
    const LONG ascent = P(stid::BaseLine);
    const LONG dpi = P(stid::DpiX);
    // Example: ascent 24 at pitch 360 and 180 dpi gives 23 * 360 / 180 = 46 units. Below 2 no dot
    // would be left, so no start is sent.
    if (ascent >= 2 && dpi > 0)
        start = verticalStart(static_cast<LONG>(static_cast<long long>(ascent - 1) * P(stid::BasePitchX) / dpi));
    Assemble(out, Command(m_ids.frame, m_rotation, m_longest), start);
    return OPOS_SUCCESS;
}

}   // namespace printerkit

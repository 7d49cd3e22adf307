// The later generations' sideways line layout. The line values of the kit's rotation part carry
// this layout's values: the line height, the extra feed (in the descent's place), the line scale
// (in the vertical scale's place), the line position and the has-characters flags; so the
// closing feed of a line break (LS plus extra feed times (scale - 1)) is the kit's.
#include "posprinter/models/slip/common/CPtrY8kSideParts.h"

#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace posprinter {

namespace {

constexpr LONG kKanji = 11;
constexpr LONG kLeftOutKind = 2;
constexpr LONG kComposeFlags = 0x20;

}   // namespace

CPtrY8k2Rotate::CPtrY8k2Rotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                               CPtrText** textHolder)
    : CPtrY8kRotate(station, propertyHolder, rcmdHolder, textHolder, SlipRotateForm::RestoresEmphasis)
{}

CPtrY8k2Rotate::~CPtrY8k2Rotate() = default;

void CPtrY8k2Rotate::LayoutText(ByteSpan run, PtrTextAttributes& attr)
{
    CPtrText* text = Text();
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    if (run.empty() || !text || !store) return;
    const LONG gap = P(stid::BaseLine);
    const bool pairs = DeviceValue(pid::CapCharacterSet) == kKanji;
    const LONG spacing = P(pid::LineSpacing);
    const bool halving = P(stid::HalfLineHeight) != 0;
    const LONG limit = SidewaysLength();
    const LONG dw = P(stid::FontDualCellWidth), dh = P(stid::FontDualCellHeight),
               dk = P(stid::FontDualCharType);
    LONG sw = P(stid::FontCellWidth), sh = P(stid::FontCellHeight), sk = P(stid::FontCharType);
    if (sk == kLeftOutKind) {
        // The single-byte cell of such a font is read as the station prints one character a line.
        const LONG chars = P(stid::LineChars);
        store->SetPropertyNumber(stid::LineChars, 1, m_station, 1);
        sw = P(stid::FontCellWidth);
        sh = P(stid::FontCellHeight);
        sk = P(stid::FontCharType);
        store->SetPropertyNumber(stid::LineChars, chars, m_station, 1);
    }
    const LONG sx = attr.Width, sy = attr.Height;
    const auto extraFeedOf = [gap](LONG h) { return h < gap ? 1 : h - gap; };

    size_t runStart = 0;
    const auto putRun = [&](size_t end) {
        if (end > runStart)
            m_block.insert(m_block.end(), run.begin() + static_cast<std::ptrdiff_t>(runStart),
                           run.begin() + static_cast<std::ptrdiff_t>(end));
        runStart = end;
    };
    for (size_t i = 0; i < run.size();) {
        const size_t count =
            pairs && i + 1 < run.size() && text->IsLeadByte(run[i]) && text->IsTrailByte(run[i + 1]) ? 2 : 1;
        const LONG w = count == 2 ? dw : sw;
        LONG h = count == 2 ? dh : sh;
        const LONG kind = count == 2 ? dk : sk;
        if (halving) h /= 2;
        if (kind == kLeftOutKind) {
            putRun(i);
            i += count;
            runStart = i;
            continue;
        }
        if (limit < sx * w + m_lineExtent) {
            putRun(i);
            EndLine(spacing + DescentTerm());
            ClearLineValues();
            m_lineHasContent = 0;
            m_lineHasChars = 0;
        }
        if (m_lineHeight == 0) {
            m_lineHeight = h;
            m_lineDescent = extraFeedOf(h);
            m_lineVScale = 1;
        }
        if (m_lineHeight < h * sy) {
            const LONG feed = m_preFeedPlace > 0 ? (sy - 1) * (h - m_lineDescent)
                                                 : (h < gap ? h : gap) * (sy - 1);
            // The pre-feed is replaced whole (its length is kept with it): a feed of more than
            // one ESC J moves what follows instead of writing over it.
            WritePreFeed(feed);
            m_lineHeight = h * sy;
            m_lineDescent = extraFeedOf(h);
            m_lineVScale = sy;
        }
        m_lineExtent += sx * w;
        m_lineHasContent = 1;
        m_lineHasChars = 1;
        m_longest = std::max(m_longest, m_lineExtent);
        i += count;
    }
    putRun(run.size());
    CStringEx composed;
    PTR_DATA_INFO info{m_station, -2, m_rotation, kComposeFlags, 0, 0, 0, 0};
    text->ComposeLine(run, composed, info, attr);
}

}   // namespace posprinter

/*
 * Breaks a run of text into the lines of a sideways block, measuring it character by character and
 * copying its bytes into the block one line at a time. Thai and one-pass multilingual text leave
 * early for layouts of their own. The line's extent, height and descent are members that are not
 * reset on entry, so a run goes on with the line the one before it left open.
 */
#include "posprinter2/models/shared/CPtrMultiFontRotate.h"

#include "posprinter2/models/shared/MultiFontLayout.h"
#include "posprinter2/models/shared/Utf8Width.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"

#include <algorithm>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace multifont;
using printerkit::ByteSpan;
using printerkit::PTR_DATA_INFO;
using printerkit::PtrTextAttributes;

CPtrMultiFontRotate::CPtrMultiFontRotate(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                                         printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrText** textHolder)
    : CPtrRotate(station, propertyHolder, rcmdHolder, textHolder)
{
    // The strike-through escapes never reach these printers' text.
    m_mergesRuledLines = false;
}

void CPtrMultiFontRotate::LayoutText(ByteSpan run, PtrTextAttributes& attr)
{
    const LONG baseline = P(stid::BaseLine), spacing = P(stid::LineSpacing);
    CellMetrics cells;
    cells.halfHeightPrint = P(stid::HalfLineHeight) != 0;
    if (m_thai->IsActive()) return LayoutThaiText(run, attr);
    if (DeviceValue(pid::OnePassThai) == 1) return LayoutMultilingualText(run, attr);
    if (run.empty()) return;
    const LONG limit = P(stid::PageMax);
    cells.halfWidth = P(stid::FontCellWidth);
    cells.halfHeight = P(stid::FontCellHeight);
    cells.fullWidth = P(stid::FontDualCellWidth);
    cells.fullHeight = P(stid::FontDualCellHeight);

    // The bytes before the scan start go into the block with the text behind them, unmeasured.
    const size_t start = ScanStart(run, Command(cmd::Font, P(stid::FontIndex)));
    // copyFrom is the first byte not yet in the block, pending the count of measured bytes. While
    // copyFrom is 0 the unmeasured prefix comes first, so the end to copy to is start + pending.
    size_t copyFrom = 0, pending = 0;
    const auto copyPending = [&](size_t end) {
        Append(m_block, CStringEx(run.data() + copyFrom, static_cast<int>(end - copyFrom)));
        pending = 0;
    };
    const LONG hscale = std::max<LONG>(attr.Width, 1), vscale = std::max<LONG>(attr.Height, 1);
    for (int pos = static_cast<int>(start); static_cast<size_t>(pos) < run.size();) {
        const size_t from = static_cast<size_t>(pos);
        const int wide = IsFullWidthChar(run, pos);
        const LONG w = cells.Width(wide), h = cells.Height(wide);
        // A line may fill the limit exactly: with limit 576 and extent 564, a cell 12 wide stays
        // at scale 1 (576) and wraps at scale 2 (588). With nothing pending, the prefix is held
        // back and follows the line break.
        if (m_lineExtent + hscale * w > limit) {
            if (pending > 0) {
                copyPending(copyFrom == 0 ? start + pending : copyFrom + pending);
                copyFrom = from;
            }
            EndLine(spacing + DescentTerm());
            ClearLineValues();
            m_lineHasContent = 0;
            m_lineHasChars = 0;
        }
        if (m_lineHeight == 0) {
            OnLineStart(vscale);
            m_lineHeight = h;
            m_lineDescent = DescentOf(h, baseline);
            m_lineVScale = 1;
        }
        // The height starts unscaled, so a first character of height 24 at scale 2 gets here (48 >
        // 24), while a second one like it does not and the feed is written once.
        if (vscale * h > m_lineHeight) {
            // The first line of the block rises by its ascent; a later line by what its taller
            // characters add above the descent it had.
            WritePreFeed(m_preFeedPlace > 0 ? (h - m_lineDescent) * (vscale - 1)
                                            : (vscale - 1) * std::min(h, baseline));
            m_lineHeight = vscale * h;
            m_lineDescent = DescentOf(h, baseline);
            m_lineVScale = vscale;
        }
        m_lineExtent += hscale * w;
        m_lineHasContent = 1;
        m_lineHasChars = 1;
        pending += static_cast<size_t>(pos) - from;
        m_longest = std::max(m_longest, m_lineExtent);
    }
    // A run that is all prefix leaves pending at 0; without the second test its bytes would never
    // reach the block.
    if (pending > 0 || start == run.size()) copyPending(run.size());

    // The composed bytes are dropped, since the block already holds the run. The scales above were
    // read from attr before this call.
    if (printerkit::CPtrText* text = Text()) {
        PTR_DATA_INFO info{m_station, -2, m_rotation, printerkit::txf::TextJob, 0, 0, 0, 0};
        CStringEx unused;
        text->ComposeLine(run, unused, info, attr);
    }
}

}   // namespace posprinter2

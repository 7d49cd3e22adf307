/*
 * Lays out page-mode text one character at a time, collecting the bytes in the current line and
 * tracking its width, height and descent in members that persist between calls. A line is printed
 * when the next character would pass the limit, so one run may fill several lines and a later run
 * may continue the last. Thai text and one-pass multilingual text leave for their own layouts
 * first. Separately, AddPrintData arms a flag that makes the next state commands carry the font
 * priority as well.
 */
#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"

#include "posprinter2/models/shared/MultiFontLayout.h"
#include "posprinter2/models/shared/MultiFontOutput.h"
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
using printerkit::PTR_DATA_INFO;
using printerkit::PtrTextAttributes;

CPtrMultiFontPageMode::CPtrMultiFontPageMode(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                                             printerkit::CPtrCommonRcmd** rcmdHolder,
                                             printerkit::CPtrText** textHolder, PageLayoutVariant variant)
    : printerkit::CPtrPageMode(station, propertyHolder, rcmdHolder, textHolder, printerkit::kServiceBPageModeIds),
      m_variant(variant)
{
}

LONG CPtrMultiFontPageMode::AddPrintData(const CStringEx& data)
{
    m_stateWithFonts = true;
    const LONG rc = printerkit::CPtrPageMode::AddPrintData(data);
    // Cleared here as well, in case the base call built no state commands; otherwise a later,
    // unrelated build would pick up the font priority commands.
    m_stateWithFonts = false;
    return rc;
}

CStringEx CPtrMultiFontPageMode::BuildStateCommands()
{
    if (!m_stateWithFonts) return printerkit::CPtrPageMode::BuildStateCommands();
    // Dropped before building, so only the first build within one AddPrintData carries the font
    // priority.
    m_stateWithFonts = false;
    return BuildStateCommandsWithFonts();
}

CStringEx CPtrMultiFontPageMode::BuildStateCommandsWithFonts()
{
    CStringEx out = printerkit::CPtrPageMode::BuildStateCommands();
    Append(out, BuildFontPriorityCommands());
    return out;
}

CStringEx CPtrMultiFontPageMode::BuildFontPriorityCommands()
{
    // The namespace qualifier is needed: unqualified, the name would find this member and not the
    // free function. A missing holder is passed on as a null part.
    return posprinter2::BuildFontPriorityCommands(PropertyHolder() ? *PropertyHolder() : nullptr,
                                                  RcmdHolder() ? *RcmdHolder() : nullptr);
}

// Directions 1 and 3 run the line along the area's width, the others along its height. For the
// label variant with area index 1 the limit doubles, so a width of 400 allows 800.
LONG CPtrMultiFontPageMode::LineLimit() const
{
    const LONG d = P(stid::PageModePrintDirection);
    const LONG limit = d == 1 || d == 3 ? P(stid::PrintAreaWidth) : P(stid::PrintAreaHeight);
    return m_variant == PageLayoutVariant::Label && P(stid::PageAreaIndex) == 1 ? 2 * limit : limit;
}

void CPtrMultiFontPageMode::ReadLabelHalfCell(LONG& width, LONG& height)
{
    const LONG alternative = P(stid::PageAreaIndex);
    const LONG type = P(stid::FontCharType);
    if (alternative != 0 && type == 1) {
        width *= 2;
        height *= 2;
    } else if (alternative == 0 && type == 2) {
        // A two-cell font is measured on the font one character a line selects.
        printerkit::CPtrBaseProperty* store = *PropertyHolder();
        // The font cell depends on the characters per line, so the count is set to 1 just for the
        // two reads and then put back. Leaving out the restore would keep the station on the wrong
        // font for everything after.
        const LONG chars = P(stid::LineChars);
        store->SetPropertyNumber(stid::LineChars, 1, m_station, 1);
        width = P(stid::FontCellWidth);
        height = P(stid::FontCellHeight);
        store->SetPropertyNumber(stid::LineChars, chars, m_station, 1);
    }
}

void CPtrMultiFontPageMode::LayoutText(printerkit::ByteSpan run, PtrTextAttributes& attr)
{
    if (m_thai->IsActive()) return LayoutThaiText(run, attr);
    if (DeviceValue(pid::OnePassThai) == 1) return LayoutMultilingualText(run, attr);
    const LONG baseline = P(stid::BaseLine);
    CellMetrics cells;
    cells.halfHeightPrint = P(stid::HalfLineHeight) != 0;
    if (run.empty()) return;
    const LONG limit = LineLimit();
    cells.fullWidth = P(stid::FontDualCellWidth);
    cells.fullHeight = P(stid::FontDualCellHeight);
    cells.halfWidth = P(stid::FontCellWidth);
    cells.halfHeight = P(stid::FontCellHeight);
    const bool label = m_variant == PageLayoutVariant::Label;
    if (label) ReadLabelHalfCell(cells.halfWidth, cells.halfHeight);
    // The horizontal position counts once, on a line that has no extent yet. On a label with a
    // non-zero area index it is doubled: position 30 takes up 60.
    if (!m_lineStarted && m_lineAlignment == -1 && m_lineExtent == 0)
        m_lineExtent += (label && P(stid::PageAreaIndex) != 0 ? 2 : 1) * P(stid::PageModeHorizontalPosition);

    printerkit::CPtrText* text = Text();
    const size_t start = ScanStart(run, Command(cmd::Font, P(stid::FontIndex)));
    const LONG hscale = std::max<LONG>(attr.Width, 1), vscale = std::max<LONG>(attr.Height, 1);
    PTR_DATA_INFO info{m_station, -2, 1, printerkit::txf::TextJob, 0, 0, 0, 0};
    CStringEx unused;
    for (int pos = static_cast<int>(start); static_cast<size_t>(pos) < run.size();) {
        const int from = pos;
        // Moves pos past the character it classifies; from and pos then bound that character's
        // bytes, and the loop relies on this to advance.
        const int wide = IsFullWidthChar(run, pos);
        const LONG w = cells.Width(wide), h = cells.Height(wide);
        // Tested before the character is added, so it goes whole to the next line. With a limit of
        // 576 and an extent of 564, a 12-wide cell at double width needs 588 and breaks; at single
        // width it ends exactly on 576 and stays.
        if (m_lineExtent + hscale * w > limit) PrintPageData(-1);
        if (m_lineHeight == 0) {
            m_lineHeight = h;
            m_lineDescent = DescentOf(h, baseline);
            m_lineVScale = 1;
        }
        // The line grows to its tallest character and never shrinks for a smaller one. For a cell
        // 24 high, baseline 21 and vertical scale 2, the height becomes 48 and the pre-feed 21.
        // The descent is taken from the unscaled cell, with the scale kept beside it.
        if (vscale * h > m_lineHeight) {
            m_linePreFeed = (vscale - 1) * std::min(h, baseline);
            m_lineHeight = vscale * h;
            m_lineDescent = DescentOf(h, baseline);
            m_lineVScale = vscale;
        }
        m_lineExtent += hscale * w;
        const printerkit::ByteSpan bytes = run.subspan(static_cast<size_t>(from), static_cast<size_t>(pos - from));
        m_line.insert(m_line.end(), bytes.begin(), bytes.end());
        if (text) {
            // The composed bytes are discarded, since the line already holds the raw ones;
            // clearing keeps the buffer from growing with each character.
            unused.clear();
            text->ComposeLine(bytes, unused, info, attr);
        }
        m_lineHasContent = 1;
    }
}

}   // namespace posprinter2

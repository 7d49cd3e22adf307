/*
 * Collects one page of printer commands in memory and turns it into the bytes that print it.
 * PageModePrint opens and closes the page; in between, AddBitmap, AddBarcode and ClearPrintArea
 * append to m_page. BuildStateCommands compares the station's settings with the m_emitted fields,
 * which hold what was sent before, and adds the commands for those that differ. PrintPage wraps
 * the buffer without emptying it, while leaving page mode discards it, so the page has to be
 * fetched before that.
 */
#include "printerkit/text/CPtrPageMode.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace plat::opos;

namespace {

// PageModePrint controls.
constexpr LONG kPageMode = 1;
constexpr LONG kNormal = 3;
constexpr LONG kCancel = 4;

// The direction the page starts with: bottom to top.
constexpr LONG kStartDirection = 2;
constexpr BYTE kBlank = 0x20;

}   // namespace

namespace {

// Both the holder and the part it points to may be null; the default table then stands in, so
// callers always have ids to work with.
const TextIds& textIdsOf(CPtrText** textHolder)
{
    return textHolder && *textHolder ? (*textHolder)->Ids() : kServiceATextIds;
}

}   // namespace

// The Thai part gets the id table known at this moment, while TextCommandIds looks it up on each
// call. A text part put into the holder later changes the page's own commands, but not the table
// passed here.
CPtrPageMode::CPtrPageMode(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                           CPtrText** textHolder, const PageModeIds& ids)
    : m_ids(ids), m_station(station), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder),
      m_textHolder(textHolder),
      m_thai(std::make_unique<CPtrThaiPrintAdjustment>(propertyHolder, rcmdHolder, textIdsOf(textHolder)))
{
    m_converter.SetCodeTable(&m_table);
    // A virtual call in a constructor runs this class's version, so a derived override of
    // InitState is not reached from here.
    InitState();
}

CPtrPageMode::~CPtrPageMode() = default;

LONG CPtrPageMode::P(LONG id) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyNumber(id, m_station, 1) : 0;
}

LONG CPtrPageMode::DeviceValue(LONG id) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyNumber(id, -1, 1) : 0;
}

// Without a command builder the result is empty, and appending it changes nothing, so callers need
// no check of their own.
CStringEx CPtrPageMode::Command(LONG id, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) const
{
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    return rcmd ? rcmd->GetCommand(id, m_station, p1, p2, p3, p4, p5) : CStringEx{};
}

CPtrText* CPtrPageMode::Text() const { return m_textHolder ? *m_textHolder : nullptr; }

const TextIds& CPtrPageMode::TextCommandIds() const { return textIdsOf(m_textHolder); }

CPtrRuledLine* CPtrPageMode::Ruled() const
{
    CPtrText* text = Text();
    return text ? text->GetRuledLine() : nullptr;
}

CPtrPageMode::Area CPtrPageMode::PrintArea() const
{
    return {P(stid::PrintAreaX), P(stid::PrintAreaY), P(stid::PrintAreaWidth), P(stid::PrintAreaHeight)};
}

LONG CPtrPageMode::WidthExtent() const
{
    switch (Direction()) {
    case 1:
    case 3: return P(stid::PrintAreaWidth);
    case 2:
    case 4: return P(stid::PrintAreaHeight);
    default: return 0;
    }
}

LONG CPtrPageMode::HeightExtent() const
{
    switch (Direction()) {
    case 1:
    case 3: return P(stid::PrintAreaHeight);
    case 2:
    case 4: return P(stid::PrintAreaWidth);
    default: return 0;
    }
}

LONG CPtrPageMode::FeedAxis() const
{
    const LONG d = Direction();
    return d == 1 || d == 3 ? 1 : 0;
}

// m_stateNotEmitted forces out the half-height and quality settings, whose start value 0 may also
// be a real setting. The page buffer is left to the callers.
void CPtrPageMode::InitState()
{
    m_emittedQuality = 0;
    m_emittedHalfHeight = 0;
    m_emittedCharacterSet = 0;
    m_emittedFont = -1;
    m_emittedDirection = -1;
    m_emittedArea = Area{};
    m_stateNotEmitted = 1;
    m_pageBottom = 0;
    m_barcodeCount = 0;
    m_stats = PTR_STATS_INFO{};
    m_jobDummySize = 0;
    m_lineAlignment = -1;
}

// Replaces the buffer instead of appending to it. The area and direction are not recorded as
// emitted, so the first BuildStateCommands sends the real ones again. An area without width or
// height leaves the buffer as it is.
void CPtrPageMode::BuildAreaCommands()
{
    const Area a = PrintArea();
    if (a.Width == 0 || a.Height == 0) return;
    m_page = Command(m_ids.printArea, a.X, a.Y, a.Width, a.Height);
    Append(m_page, Command(m_ids.direction, kStartDirection));
    m_page.push_back(kBlank);
    m_pageBottom = a.Y + a.Height;
}

// Asking for page mode again while in it keeps the collected page. Normal and cancel act alike:
// neither prints, both drop the page and its state.
LONG CPtrPageMode::PageModePrint(LONG control)
{
    if (control == kPageMode) {
        if (!m_inPageMode) {
            BuildAreaCommands();
            m_inPageMode = 1;
        }
    } else if (control == kNormal || control == kCancel) {
        m_inPageMode = 0;
        m_page.clear();
        InitState();
    }
    return OPOS_SUCCESS;
}

// Empty when the area equals the last one sent; otherwise the area is recorded as sent, so the
// caller has to use the returned bytes.
CStringEx CPtrPageMode::BuildPrintAreaCommand()
{
    const Area a = PrintArea();
    if (a == m_emittedArea) return {};
    m_emittedArea = a;
    return Command(m_ids.printArea, a.X, a.Y, a.Width, a.Height);
}

// With a baseline of 24 and a vertical position of 100 the command gets 123; in an area only 120
// deep it gets 120.
CStringEx CPtrPageMode::BuildVerticalPosition()
{
    return Command(m_ids.vertical,
                   std::min(HeightExtent(), P(stid::BaseLine) + P(stid::PageModeVerticalPosition) - 1));
}

// The area and direction go before the vertical position, which is limited by the extent they
// define. That position is sent on each call, since earlier output may have moved it.
CStringEx CPtrPageMode::BuildStateCommands()
{
    CStringEx out;
    const bool all = m_stateNotEmitted != 0;
    if (const LONG v = P(stid::HalfLineHeight); RestoresHalfHeight() && (all || v != m_emittedHalfHeight)) {
        Append(out, Command(m_ids.printMode, v));
        m_emittedHalfHeight = v;
    }
    if (const LONG v = P(stid::LetterQuality); all || v != m_emittedQuality) {
        Append(out, Command(m_ids.quality, v));
        m_emittedQuality = v;
    }
    if (const LONG v = DeviceValue(pid::CharacterSet); v != m_emittedCharacterSet) {
        Append(out, Command(m_ids.characterSet, v));
        m_emittedCharacterSet = v;
    }
    if (const LONG v = P(stid::FontIndex); FontInEveryPage() || v != m_emittedFont) {
        Append(out, Command(TextCommandIds().font, v));
        m_emittedFont = v;
    }
    Append(out, BuildPrintAreaCommand());
    if (const LONG v = Direction(); v != m_emittedDirection) {
        Append(out, Command(m_ids.direction, v));
        m_emittedDirection = v;
    }
    Append(out, BuildVerticalPosition());
    m_stateNotEmitted = 0;
    // Keeps the lowest edge of the areas used: after one ending at 400, another ending at 250
    // leaves it at 400.
    m_pageBottom = std::max(m_pageBottom, m_emittedArea.Y + m_emittedArea.Height);
    return out;
}

// Alignment -2 centres, -3 sets right, -1 takes the page-mode position on the first line only, and
// 0 or more is a position in MapMode units. For an extent of 400 and a width of 100, centring
// gives 150 and right gives 299. In the FsL variant widths count half dots, so the result is
// halved again.
CStringEx CPtrPageMode::BuildHorizontalPosition(LONG width, LONG alignment)
{
    const LONG extent = WidthExtent();
    const bool fsl = FsLVariant();
    const LONG w = fsl ? 2 * extent : extent;
    const LONG d = FeedAxis() ? P(stid::DpiX) : P(stid::DpiY);
    LONG f = 0;
    switch (alignment) {
    case -2: f = (w - width) / 2; break;
    case -3: f = std::max<LONG>(w - width - 1, 0); break;
    case -1:
        if (m_lineStarted) return {};
        f = P(stid::PageModeHorizontalPosition);
        break;
    default:
        if (alignment < 0) return {};
        f = CPtrMisc::UnitsToDots(alignment, DeviceValue(pid::MapMode), d);
        break;
    }
    if (fsl && (alignment == -2 || alignment == -3)) f /= 2;
    return Command(m_ids.horizontal, std::min(f, extent));
}

// The height has to fit below the vertical position: in an extent of 600 at position 500, 100 dots
// fit and 101 do not.
LONG CPtrPageMode::FitTest(LONG width, LONG height, LONG alignment) const
{
    const LONG w = WidthExtent();
    if (height > HeightExtent() - P(stid::PageModeVerticalPosition)) return OPOS_EPTR_TOOBIG;
    switch (alignment) {
    case -2:
    case -3:
        if (width > w) return OPOS_EPTR_TOOBIG;
        break;
    case -1:
        if (P(stid::PageModeHorizontalPosition) + width > w) return OPOS_EPTR_TOOBIG;
        break;
    default:
        // An explicit position is in MapMode units, as BuildHorizontalPosition takes it.
        if (alignment > 0) {
            const LONG d = FeedAxis() ? P(stid::DpiX) : P(stid::DpiY);
            if (width + CPtrMisc::UnitsToDots(alignment, DeviceValue(pid::MapMode), d) > w)
                return OPOS_EPTR_TOOBIG;
        }
        break;
    }
    return OPOS_SUCCESS;
}

// Both checks come before the first append, so a refused image leaves the page and the emitted
// state unchanged.
LONG CPtrPageMode::AddBitmap(const CStringEx& image, LONG width, LONG height, LONG alignment)
{
    if (!m_inPageMode) return OPOS_E_ILLEGAL;
    if (const LONG rc = FitTest(width, height, alignment); rc != 0) return rc;
    Append(m_page, BuildStateCommands());
    Append(m_page, image);
    return OPOS_SUCCESS;
}

LONG CPtrPageMode::AddBarcode(const CStringEx& symbol, LONG width, LONG height, LONG alignment,
                              LONG textBelow)
{
    if (!m_inPageMode) return OPOS_E_ILLEGAL;
    // The text line under the symbol counts in the fit test: 80 dots with a font height of 24 need
    // 106.
    if (textBelow) height += P(stid::DefaultFontHeight) + 2;
    if (const LONG rc = FitTest(width, height, alignment); rc != 0) return rc;
    Append(m_page, BuildStateCommands());
    Append(m_page, BuildHorizontalPosition(width, alignment));
    Append(m_page, symbol);
    Append(m_page, Command(TextCommandIds().feedDots, P(m_ids.lineSpacing), FeedAxis()));
    ++m_barcodeCount;
    return OPOS_SUCCESS;
}

// The tail is added only when the area changed after the last one sent, and it goes into the
// output, not into m_page. Without an area and without page data the output stays empty and the
// call still succeeds.
LONG CPtrPageMode::PrintPage(CStringEx& out)
{
    out.clear();
    const Area a = PrintArea();
    CStringEx tail;
    if (a.Width != 0 && a.Height != 0) {
        tail = BuildPrintAreaCommand();
        if (!tail.empty()) {
            Append(tail, Command(m_ids.direction, kStartDirection));
            tail.push_back(kBlank);
        }
    } else if (m_page.empty()) {
        return OPOS_SUCCESS;
    }
    out = Command(m_ids.selectPageMode, P(stid::PageAreaIndex));
    Append(out, m_page);
    Append(out, tail);
    Append(out, Command(m_ids.printPage));
    return OPOS_SUCCESS;
}

// When the area is the whole page, the buffer is dropped and begun again, which also zeroes the
// barcode count and statistics. A smaller area is cleared by commands, so data outside it stays.
LONG CPtrPageMode::ClearPrintArea()
{
    if (!m_inPageMode) return OPOS_SUCCESS;
    const Area a = PrintArea();
    if (a.X == 0 && a.Y == 0 && a.Width == P(stid::PageAreaX) && a.Height == P(stid::PageAreaY)) {
        m_page.clear();
        InitState();
        BuildAreaCommands();
    } else if (a.Width != 0 && a.Height != 0) {
        Append(m_page, Command(m_ids.printArea, a.X, a.Y, a.Width, a.Height));
        Append(m_page, Command(m_ids.clearArea));
    }
    return OPOS_SUCCESS;
}

}   // namespace printerkit

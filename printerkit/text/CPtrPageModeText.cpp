// The text of PrintNormal on the page: characters are laid into lines no wider than the print
// area, each finished line goes into the page between feeds that move the baseline down, and the
// control codes end lines, feed, align, tab and place images.
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace plat::opos;

namespace {

// The owner code of the page in the strike-through merger.
constexpr LONG kRuledOwner = 4;

// With a tab font cell of 12 dots the stops lie 96 dots apart, the last one at 3072.
constexpr LONG kTabStops = 32;
constexpr LONG kTabColumns = 8;
constexpr BYTE kBlank = 0x20;
// CapCharacterSet of the double-byte character sets.
constexpr LONG kDoubleByteSets = 11;
constexpr LONG kGb18030 = 936;

}   // namespace

// Alignment, m_lineStarted and m_baseline are not touched, because they carry over from one line
// to the next.
void CPtrPageMode::ClearLine()
{
    m_line.clear();
    m_lineExtent = 0;
    m_lineHeight = 0;
    m_lineVScale = 0;
    m_lineDescent = 0;
    m_linePreFeed = 0;
    m_lineHasContent = 0;
}

// Ends what the lines of one AddPrintData call share, so the next call begins left aligned and at
// the page-mode position again.
void CPtrPageMode::ResetLineState()
{
    m_lineAlignment = -1;
    m_lineStarted = 0;
    m_baseline = 0;
}

// The merge writes into m_line, so it has to come before that line is appended to the page.
void CPtrPageMode::MergeRuledLine()
{
    CPtrRuledLine* ruled = Ruled();
    if (!ruled || !ruled->IsActive(kRuledOwner)) return;
    ruled->MergeLine(kRuledOwner, m_mergeRecord, m_line);
    ruled->Restart(kRuledOwner, m_station);
}

// Splits the data into runs of text and control codes, passing runs to LayoutText and codes to
// AddText, which fill m_line and let PrintPageData move finished lines to m_page. A print area
// without width or height accepts the data and prints nothing.
LONG CPtrPageMode::AddPrintData(const CStringEx& data)
{
    if (!m_inPageMode) return OPOS_E_ILLEGAL;
    const Area area = PrintArea();
    if (area.Width == 0 || area.Height == 0) return OPOS_SUCCESS;
    CPtrText* text = Text();
    if (!text) return OPOS_E_ILLEGAL;

    m_mergeRecord = PTR_DATA_INFO{m_station, -2, 1, txf::TextJob, 0, 0, 0, 0};
    m_dataDummySize = 0;
    CPtrRuledLine* ruled = DrawsRuledLines() ? Ruled() : nullptr;
    if (ruled) {
        ruled->Start(kRuledOwner, {ByteSpan(data.data(), data.size())}, m_station);
        ruled->SetCodePage(kRuledOwner, DeviceValue(pid::CharacterSet));
    }
    Append(m_page, BuildStateCommands());
    // Tracks in dots where the current baseline lies, so that PrintPageData can tell when a line
    // would leave the area. A baseline of 24 at vertical position 100 starts it at 124.
    m_baseline = P(stid::BaseLine) + P(stid::PageModeVerticalPosition);
    text->ResetStatistics();

    // A logo is laid out as print data put in front of what remains; it holds no logo control.
    CStringEx logo;
    const CStringEx* source = &data;
    size_t pos = 0, resume = 0;
    PtrTextAttributes attr;
    for (;;) {
        // At the end of a logo, reading goes back to the data just after the logo's code. The loop
        // then tests the end again, because the logo may have been the last thing in the data.
        if (pos >= source->size()) {
            if (source == &data) break;
            source = &data;
            pos = resume;
            continue;
        }
        PtrToken t;
        text->NextToken(*source, pos, t, 1);
        // The text before a control code is laid out first, so a change of attributes affects only
        // what follows the code.
        LayoutText(ByteSpan(source->data() + t.TextBegin, t.TextLength), attr);
        if (t.Code != 0) {
            AddText(t.Code, t.Number, attr, ByteSpan(source->data() + t.AttachedBegin, t.AttachedLength));
            if ((t.Code == ctl::TopLogo || t.Code == ctl::BottomLogo) && source == &data) {
                logo = text->GetLogoData(t.Code == ctl::TopLogo ? 1 : 2);
                if (!logo.empty()) {
                    resume = pos;
                    source = &logo;
                    pos = 0;
                }
            }
        }
        // Set after the code was handled, so the strike-through of the next run uses the new
        // attributes.
        if (ruled) ruled->SetParameters(kRuledOwner, attr);
    }
    // The last line is printed before the attributes return to normal; the bytes for that return
    // then go into the page without a feed of their own.
    if (!m_line.empty()) PrintPageData(-1);
    AddText(ctl::Normal, -1, attr, {});
    if (ruled) {
        ruled->MergeLine(kRuledOwner, m_mergeRecord, m_line);
        ruled->Reset(kRuledOwner);
    }
    Append(m_page, m_line);
    ClearLine();
    ResetLineState();
    return OPOS_SUCCESS;
}

// Ends the line first when the character would cross the right edge. With an extent of 384 and 372
// dots used, a 12-dot character still fits, while at double width it starts a new line.
void CPtrPageMode::PlaceCharacter(ByteSpan bytes, LONG width, LONG height, LONG ascent,
                                  const PtrTextAttributes& attr)
{
    const LONG w = FsLVariant() ? 2 * WidthExtent() : WidthExtent();
    const LONG hscale = std::max<LONG>(attr.Width, 1);
    const LONG vscale = std::max<LONG>(attr.Height, 1);
    if (w < m_lineExtent + width * hscale) PrintPageData(-1);
    const LONG descent = std::max<LONG>(height - ascent, 1);
    // The first character sets the line's measures at normal height; the next test raises them if
    // the character is enlarged.
    if (m_lineHeight == 0) {
        m_lineHeight = height;
        m_lineDescent = descent;
        m_lineVScale = 1;
    }
    // The tallest character decides the feeds around the line. With height 24, ascent 21 and
    // double height, 21 dots are fed before the line and the descent is 3; at a spacing of 30
    // PrintPageData then feeds 33 after it.
    if (height * vscale > m_lineHeight) {
        m_linePreFeed = (vscale - 1) * std::min(height, ascent);
        m_lineHeight = height * vscale;
        m_lineDescent = descent;
        m_lineVScale = vscale;
        if (m_thai->IsActive()) m_thaiUpperExtra = P(stid::ThaiAscent) * vscale;
    }
    m_lineExtent += width * hscale;
    m_line.insert(m_line.end(), bytes.begin(), bytes.end());
    // Differs from a non-empty m_line, which may hold nothing but attribute commands.
    m_lineHasContent = 1;
    // The text part's line composer counts the placed character in its statistics (the statistics
    // and the journal counters of the page block); what it composes is not used.
    if (CPtrText* text = Text()) {
        // The composer works on copies, so m_mergeRecord and the caller's attributes keep their
        // values.
        CStringEx composed;
        PTR_DATA_INFO info = m_mergeRecord;
        PtrTextAttributes counted = attr;
        text->ComposeLine(bytes, composed, info, counted);
    }
}

// Active Thai adjustment takes precedence over the one-pass setting, and only without either is
// the run laid out here.
void CPtrPageMode::LayoutText(ByteSpan run, PtrTextAttributes& attr)
{
    if (m_thai->IsActive()) return LayoutThaiText(run, attr);
    if (DeviceValue(pid::OnePassThai) == 1) return LayoutMultilingualText(run, attr);
    if (run.empty()) return;
    CPtrText* text = Text();
    CPtrRuledLine* ruled = Ruled();
    const bool fsl = FsLVariant();
    LONG sw = P(stid::FontCellWidth), sh = P(stid::FontCellHeight), sk = P(stid::FontCharType);
    const LONG dw = P(stid::FontDualCellWidth), dh = P(stid::FontDualCellHeight),
               dk = P(stid::FontDualCharType);
    // In the FsL variant the line is measured in half dots, so a cell of type 1 counts double to
    // match the doubled line width.
    if (fsl && sk == 1) {
        sw *= 2;
        sh *= 2;
    } else if (!fsl && sk == 2) {
        // The single-byte cell is measured with LineChars set to 1 for a moment, and the old value
        // has to be put back before anything else uses the station's font. The type can read 2
        // only if a store exists, so the pointer is not null here.
        CPtrBaseProperty* store = *m_propertyHolder;
        const LONG chars = P(stid::LineChars);
        store->SetPropertyNumber(stid::LineChars, 1, m_station, 1);
        sw = P(stid::FontCellWidth);
        sh = P(stid::FontCellHeight);
        sk = P(stid::FontCharType);
        store->SetPropertyNumber(stid::LineChars, chars, m_station, 1);
    }
    // The first left-aligned line begins at the page-mode position, which uses up line width. In
    // an area of 400 with position 40 and 12-dot cells, 30 characters fit on that line and 33 on
    // the following ones.
    if (!m_lineStarted && m_lineAlignment == -1 && m_lineExtent == 0 && !m_lineHasContent)
        m_lineExtent = fsl ? 2 * P(stid::PageModeHorizontalPosition) : P(stid::PageModeHorizontalPosition);
    const bool pairs = DeviceValue(pid::CapCharacterSet) == kDoubleByteSets;
    const bool gb18030 = DeviceValue(pid::CharacterSet) == kGb18030 && DeviceValue(pid::Gb18030) == 1;
    const bool half = P(stid::HalfLineHeight) != 0;
    const LONG ascent = P(stid::BaseLine);
    for (size_t i = 0; i < run.size();) {
        size_t count = 1;
        if (gb18030) {
            // One lead byte plus its trail bytes make the character: a trail length of 1 gives 2
            // bytes and 3 gives 4. A negative length counts as no trail.
            count = 1 + static_cast<size_t>(std::max<LONG>(text->GetGb18030TrailLength(run, i), 0));
        } else if (pairs && i + 1 < run.size() && text->IsLeadByte(run[i]) && text->IsTrailByte(run[i + 1])) {
            count = 2;
        }
        // A character cut off by the end of the run must not read past it.
        count = std::min(count, run.size() - i);
        const bool twoByte = count == 2 || count == 4;
        const LONG kind = twoByte ? dk : sk;
        const LONG width = twoByte ? dw : sw;
        LONG height = twoByte ? dh : sh;
        if (half) height /= 2;
        if (kind != 2 || fsl) PlaceCharacter(run.subspan(i, count), width, height, ascent, attr);
        if (ruled)
            ruled->AppendLineCharacters(kRuledOwner, attr.Strike, twoByte ? 1 : 0, static_cast<LONG>(count));
        i += count;
    }
}

// Thai text is printed through table 121; a cell is a base character with its marks.
void CPtrPageMode::LayoutThaiText(ByteSpan run, PtrTextAttributes& attr)
{
    if (run.empty()) return;
    CStringEx converted;
    // A run that cannot be converted is left out as a whole; the line keeps what it had.
    if (m_converter.Convert(run.data(), run.size(), converted) != 0) return;
    // Inactive when the call comes through LayoutMultilingualText, and then the ordinary font
    // measures apply.
    const bool thai = m_thai->IsActive() != 0;
    const LONG height = thai ? P(stid::ThaiBase) : P(stid::FontCellHeight);
    const LONG ascent = thai ? P(stid::ThaiAscent) : P(stid::BaseLine);
    const LONG width = P(stid::FontCellWidth);
    if (!m_lineStarted && m_lineAlignment == -1 && m_lineExtent == 0 && !m_lineHasContent)
        m_lineExtent = P(stid::PageModeHorizontalPosition);
    if (thai && m_thaiUpperExtra == 0) m_thaiUpperExtra = P(stid::ThaiAscent);
    CPtrRuledLine* ruled = Ruled();
    const ByteSpan all(converted.data(), converted.size());
    for (size_t i = 0; i < all.size();) {
        size_t count = 1;
        // Codes below 0x80 stand alone. The length of other cells is held to at least 1, so the
        // loop moves on, and to at most what remains of the run.
        if (all[i] >= 0x80)
            count =
                std::clamp<size_t>(CPtrThaiPrintAdjustment::GetCellLength(all.subspan(i)), 1, all.size() - i);
        // Has to be worked out before the character is placed, because a wrap prints the line and
        // sets m_thaiUpperExtra to 0; the new line's value is then set again below.
        const bool wraps =
            (FsLVariant() ? 2 * WidthExtent() : WidthExtent()) < m_lineExtent + width * attr.Width;
        PlaceCharacter(all.subspan(i, count), width, height, ascent, attr);
        if (thai && wraps) m_thaiUpperExtra = P(stid::ThaiAscent) * std::max<LONG>(m_lineVScale, 1);
        if (ruled) ruled->AppendLineCharacters(kRuledOwner, attr.Strike, 0, static_cast<LONG>(count));
        i += count;
    }
}

// LayoutText comes here only with the Thai adjustment inactive, so the codes are converted as for
// Thai but the cells keep the station's font size.
void CPtrPageMode::LayoutMultilingualText(ByteSpan run, PtrTextAttributes& attr)
{
    LayoutThaiText(run, attr);
}

// The baseline now lies beyond the extent itself, so later lines of the same AddPrintData call are
// dropped as well.
void CPtrPageMode::DropLineBelowArea(LONG depth)
{
    m_baseline = m_linePreFeed + m_baseline;
    plat::tracef("PageMode: a line of %zu bytes below the print area dropped (baseline %d, depth %d)",
                 m_line.size(), static_cast<int>(m_baseline), static_cast<int>(depth));
    ClearLine();
}

// Writes the line as feed, horizontal position, line bytes and closing feed, and adds both feeds
// to m_baseline. With a direction outside 1 to 4 nothing is written and the line stays pending.
void CPtrPageMode::PrintPageData(LONG feed)
{
    if (m_thai->IsActive()) return PrintThaiPageData(feed);
    if (feed == -1) feed = P(m_ids.lineSpacing);
    const LONG d = Direction();
    if (d < 1 || d > 4) return;
    const LONG h = HeightExtent();
    if (h < m_linePreFeed + m_baseline) {
        // Below the print area: clipped, as the printer clips a page.
        DropLineBelowArea(h);
        return;
    }
    MergeRuledLine();
    const LONG axis = FeedAxis();
    // Enlarged characters rise above the baseline, so it is lowered first by the height they add.
    if (m_linePreFeed != 0) Append(m_page, Command(TextCommandIds().feedDots, m_linePreFeed, axis));
    if (m_lineExtent != 0) Append(m_page, BuildHorizontalPosition(m_lineExtent, m_lineAlignment));
    Append(m_page, m_line);
    // The descent of enlarged characters is added to the spacing: feed 30, descent 3 and scale 2
    // give 33, while scale 1 gives 30.
    const LONG closing = feed + m_lineDescent * (std::max<LONG>(m_lineVScale, 1) - 1);
    Append(m_page, Command(TextCommandIds().feedDots, closing, axis));
    m_baseline += closing + m_linePreFeed;
    ClearLine();
    // From here on, left-aligned lines begin at the area's edge and no longer at the page-mode
    // position.
    m_lineStarted = 1;
}

// Follows PrintPageData, with room added above the baseline for the upper marks and the Thai
// part's own line spacing for -1.
void CPtrPageMode::PrintThaiPageData(LONG feed)
{
    if (feed == -1) feed = m_thai->GetLineSpacing();
    const LONG d = Direction();
    if (d < 1 || d > 4) return;
    if (HeightExtent() < m_linePreFeed + m_baseline) {
        DropLineBelowArea(HeightExtent());
        return;
    }
    MergeRuledLine();
    const LONG axis = FeedAxis();
    if (m_linePreFeed != 0) Append(m_page, Command(TextCommandIds().feedDots, m_linePreFeed, axis));
    LONG extra = 0;
    if (m_thaiUpperExtra > 0) {
        // Only what the feed before the line and the normal baseline do not cover is added: an
        // upper height of 34 with a baseline of 24 and no earlier feed gives 10.
        extra = std::max<LONG>(m_thaiUpperExtra - m_linePreFeed - P(stid::BaseLine), 0);
        if (extra > 0) Append(m_page, Command(TextCommandIds().feedDots, extra, axis));
    }
    if (m_lineExtent != 0) Append(m_page, BuildHorizontalPosition(m_lineExtent, m_lineAlignment));
    Append(m_page, m_line);
    // The room added above is taken off the feed below, so the line pitch stays the same: a feed
    // of 40 with 10 above leaves 30. It cannot go below 0, so a carriage return without feed still
    // moves down by the extra.
    const LONG closing =
        std::max<LONG>(feed + m_lineDescent * (std::max<LONG>(m_lineVScale, 1) - 1) - extra, 0);
    Append(m_page, Command(TextCommandIds().feedDots, closing, axis));
    m_baseline += closing + extra + m_linePreFeed;
    m_thaiUpperExtra = 0;
    ClearLine();
    m_lineStarted = 1;
}

// The size command is always sent, while underline, bold and reverse depend on what the station
// reports. Size, underline and bold get the same full set of values, and each command takes from
// it what it needs.
CStringEx CPtrPageMode::BuildAttributeCommands(const PtrTextAttributes& attr)
{
    const LONG font = P(stid::FontIndex);
    CStringEx out = Command(TextCommandIds().size, font, attr.Bold, attr.Underline, attr.Height, attr.Width);
    if (P(m_ids.capUnderline))
        Append(out, Command(TextCommandIds().underline, font, attr.Bold, attr.Underline, attr.Height, attr.Width));
    if (P(TextCommandIds().capBold))
        Append(out, Command(TextCommandIds().bold, font, attr.Bold, attr.Underline, attr.Height, attr.Width));
    if (P(stid::ReverseVideo)) Append(out, Command(TextCommandIds().reverse, attr.Reverse));
    return out;
}

void CPtrPageMode::AddTab(const CStringEx& bytes, const PtrTextAttributes& attr)
{
    const LONG m = FsLVariant() ? 2 : 1;
    const LONG limit = m * WidthExtent();
    // The two rules differ for a line that holds only attribute commands: its bytes are not empty,
    // but its extent is still 0.
    const bool atStart = m_ids.tabLineStart == TabLineStart::EmptyLine ? m_line.empty() : m_lineExtent == 0;
    if (!m_lineStarted && atStart && m_lineAlignment == -1) {
        m_lineExtent = m * P(stid::PageModeHorizontalPosition);
        m_lineStarted = 1;
    }
    CPtrBaseProperty* store = *m_propertyHolder;
    const LONG font = P(stid::FontIndex);
    const LONG tabFont = P(stid::HriFont);
    // The font command and the font metrics follow the station's current font, whatever font
    // the command is asked with: each is taken while its font is the current one.
    const auto selectFont = [&](LONG f) { store->SetPropertyNumber(stid::FontIndex, f, m_station, 1); };
    selectFont(tabFont);
    const LONG c = P(stid::FontCellWidth);
    selectFont(font);
    // Past the last stop, or without a width to measure with, the tab ends the line as a stop
    // beyond the area would.
    LONG stop = -1;
    // Takes the first stop strictly beyond the current extent. With 12-dot cells an extent of 100
    // goes to 192, and so does one of exactly 96 + 0 dots, since a line standing on a stop moves
    // to the next.
    for (LONG k = 1; k <= kTabStops && c > 0; ++k)
        if (k * kTabColumns * c * m > m_lineExtent) {
            stop = k * kTabColumns * c * m;
            break;
        }
    if (stop < 0 || limit < stop) {
        m_lineExtent = limit;
        PrintPageData(-1);
        return;
    }
    CPtrRuledLine* ruled = Ruled();
    // A left-aligned line can use the tab bytes from the text part. The start of a centred or
    // right-aligned line is known only when it ends, so there the gap is filled with blanks.
    if (m_lineAlignment == -1) {
        Append(m_line, bytes);
        if (ruled) ruled->AppendText(kRuledOwner, ByteSpan(bytes.data(), bytes.size()));
    } else {
        selectFont(tabFont);
        CStringEx gap = Command(TextCommandIds().font, tabFont);
        Append(gap, BuildAttributeCommands(PtrTextAttributes{}));
        selectFont(font);
        // Whole blanks only: from 100 to 192 with 12-dot cells makes 7. The loop above found a
        // stop only with a width above 0, so the division is defined.
        gap.insert(gap.end(), static_cast<size_t>((stop - m_lineExtent) / (c * m)), kBlank);
        // The blanks used the tab font and default attributes, so the text's own font and
        // attributes have to follow them.
        Append(gap, Command(TextCommandIds().font, font));
        Append(gap, BuildAttributeCommands(attr));
        Append(m_line, gap);
        if (ruled) ruled->AppendText(kRuledOwner, ByteSpan(gap.data(), gap.size()));
    }
    m_lineExtent = stop;
}

// The image goes straight into m_page, ahead of anything still waiting in m_line. With an ascent
// of 24 and a block spacing of 10, 14 dots are fed before it and 24 after it.
void CPtrPageMode::PlaceEmbeddedBitmap(const CStringEx& bytes, LONG, LONG)
{
    const LONG axis = FeedAxis();
    const LONG ascent = P(stid::BaseLine);
    const LONG spacing = P(m_ids.blockSpacing);
    if (spacing < ascent) Append(m_page, Command(TextCommandIds().feedDots, ascent - spacing, axis));
    Append(m_page, bytes);
    Append(m_page, Command(TextCommandIds().feedDots, ascent, axis));
}

void CPtrPageMode::PlaceEmbeddedBarcode(const CStringEx& bytes, LONG width, LONG lineSpacing)
{
    PlaceEmbeddedBitmap(bytes, width, lineSpacing);
}

// Lets the text part turn the code into bytes, then decides where they go: into the line, into the
// page, or nowhere.
void CPtrPageMode::AddText(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData)
{
    const LONG d = Direction();
    // Without a property store the direction reads 0, so this also keeps AddTab from running
    // without the store it needs.
    if (d < 1 || d > 4) return;
    CPtrText* text = Text();
    PTR_DATA_INFO info{m_station, -2, 1, txf::TextJob, 0, 0, 0, 0};
    if (m_ids.fullSlip != kNoCommand && P(m_ids.fullSlip) == 0 && (P(stid::Paper) & 0x80)) info.Control |= txf::OneLine;
    if (m_lineStarted || !m_line.empty()) info.Control |= txf::PageNoPosition;
    CStringEx out;
    LONG aux = 0;
    const LONG rc = text->DispatchControl(code, number, out, info, attr, aux, codeData, 1);
    m_dataDummySize = std::max(m_dataDummySize, info.DummySize);
    // Text waiting in the line has to reach the page before the object that follows it, or the two
    // would change places.
    if ((info.Control & txf::ImageFirst) && !m_line.empty()) PrintPageData(-1);
    switch (code) {
    case ctl::Tab: AddTab(out, attr); break;
    case ctl::LineFeed:
    case ctl::CrLf: PrintPageData(-1); break;
    // Without a minimum feed the paper stays where it is, so the next text can print over this
    // line.
    case ctl::CarriageReturn: PrintPageData(P(stid::LfMin) != 0 ? -1 : 0); break;
    case ctl::Normal:
        Append(m_line, out);
        m_lineAlignment = -1;
        break;
    case ctl::TopLogo:
    case ctl::BottomLogo:
        if (!out.empty()) {
            Append(m_line, out);
            m_lineHasContent = 1;
        }
        break;
    // Alignment is only noted here and applied when the line is printed, so the last such code on
    // a line decides for all of its text.
    case ctl::Centre: m_lineAlignment = -2; break;
    case ctl::Right: m_lineAlignment = -3; break;
    case ctl::Left: m_lineAlignment = -1; break;
    case ctl::Bitmap:
        if (!out.empty()) {
            if (m_mergesRuledLinesBeforeObjects) MergeRuledLine();
            PlaceEmbeddedBitmap(out, info.Reserved, P(m_ids.lineSpacing));
        }
        break;
    case ctl::Barcode:
        if (m_mergesRuledLinesBeforeObjects) MergeRuledLine();
        PlaceEmbeddedBarcode(out, info.Reserved, P(m_ids.lineSpacing));
        break;
    // Stamps and cuts add nothing to the page; the bytes made for them are left unused.
    case ctl::Stamp:
    case ctl::Cut:
    case ctl::FeedCut:
    case ctl::FeedCutStamp: break;
    // -1 feeds one line spacing, and 3 at a spacing of 30 feeds 90. For 0, a line with content
    // feeds the line height if the station has a minimum feed; otherwise nothing is fed.
    case ctl::FeedLines: {
        if (rc != 0) break;
        const LONG spacing = P(m_ids.lineSpacing);
        LONG feed = 0;
        if (number == -1)
            feed = spacing;
        else if (number > 0)
            feed = number * spacing;
        else if (P(stid::LfMin) != 0 && m_lineHasContent)
            feed = P(stid::LineHeight);
        PrintPageData(feed);
        break;
    }
    case ctl::FeedUnits: {
        if (rc != 0) break;
        LONG n = number == -1 ? 1 : number;
        const LONG v = P(stid::LfMin);
        // After content the feed is raised to the station's minimum, where -1 stands for the line
        // height: 5 units with a minimum of 10 become 10.
        if (v != 0 && m_lineHasContent) n = std::max(n, v == -1 ? P(stid::LineHeight) : v);
        PrintPageData(CPtrMisc::UnitsToDots(n, DeviceValue(pid::MapMode), P(stid::DpiX)));
        break;
    }
    // Other codes, such as attribute changes, add bytes but neither width nor content, so the line
    // still counts as not begun for the start position.
    default: Append(m_line, out); break;
    }
}

}   // namespace printerkit

// The text of PrintNormal in a sideways block: characters are laid into lines no longer than the
// sideways length, each line ends with a feed across the paper, and a taller line rewrites the
// feed in front of it (its pre-feed).
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <vector>

namespace printerkit {

using namespace plat::opos;

namespace {

// Must match the 3 that MergeRuledLine passes: lines started here are merged there.
constexpr LONG kRuledOwner = 3;

constexpr LONG kDoubleByteSets = 11;
constexpr LONG kGb18030 = 936;

}   // namespace

// Only adds to m_block; Flush makes the output. A line left open at the end is continued by the
// next call, so its extent and content state outlive this one.
LONG CPtrRotate::AddPrintData(const CStringEx& data)
{
    if (!IsSideways()) return OPOS_E_ILLEGAL;
    CPtrText* text = Text();
    if (!text) return OPOS_E_ILLEGAL;
    m_dataDummySize = 0;
    PtrTextAttributes attr;
    CPtrRuledLine* ruled = Ruled();
    const CStringEx top = text->GetLogoData(1), bottom = text->GetLogoData(2);
    if (ruled) {
        ruled->Start(kRuledOwner,
                     {ByteSpan(data.data(), data.size()), ByteSpan(top.data(), top.size()),
                      ByteSpan(bottom.data(), bottom.size())},
                     m_station);
        ruled->SetCodePage(kRuledOwner, DeviceValue(pid::CharacterSet));
        ruled->SetStartPosition(kRuledOwner, m_lineExtent);
    }
    BringSettings(false);
    text->ResetStatistics();

    // A logo is laid out as print data put in front of what remains; it holds no logo control.
    const CStringEx* source = &data;
    // Example: a logo control that ends at byte 4 of data sets resume to 4; the logo is read from
    // 0 to its end, then reading goes on in data at 4. A logo control inside a logo does not
    // switch again.
    size_t pos = 0, resume = 0;
    for (;;) {
        if (pos >= source->size()) {
            if (source == &data) break;
            source = &data;
            pos = resume;
            continue;
        }
        PtrToken t;
        text->NextToken(*source, pos, t, 0);
        LayoutText(ByteSpan(source->data() + t.TextBegin, t.TextLength), attr);
        if (t.Code != 0) {
            AddLine(t.Code, t.Number, attr, ByteSpan(source->data() + t.AttachedBegin, t.AttachedLength));
            const CStringEx& logo = t.Code == ctl::TopLogo ? top : bottom;
            if ((t.Code == ctl::TopLogo || t.Code == ctl::BottomLogo) && source == &data && !logo.empty()) {
                resume = pos;
                source = &logo;
                pos = 0;
            }
        }
        // Done after the control, so that the ruled line sees attributes the control may have
        // changed.
        if (ruled) ruled->SetParameters(kRuledOwner, attr);
    }
    AddLine(ctl::Normal, -1, attr, {});
    const PTR_DATA_INFO after{m_station, -2, m_rotation, m_lineHasContent ? 0 : 2, 0, 0, 1, 0};
    GetSetting()->SetSentFromProperties(after);
    if (ruled) {
        if (m_mergesRuledLines) ruled->MergeLine(kRuledOwner, after, m_block);
        ruled->Reset(kRuledOwner);
    }
    return OPOS_SUCCESS;
}

// Places the run character by character: bytes collect in segment while width and height update
// the line. segment must be emptied into m_block before anything else is appended there, but not
// before WritePreFeed, which works ahead of the current line's bytes.
void CPtrRotate::PlaceCharacters(ByteSpan run, PtrTextAttributes& attr, bool thai)
{
    CPtrText* text = Text();
    CPtrRuledLine* ruled = Ruled();
    CPtrBaseProperty* store = *m_propertyHolder;
    const bool fsl = !thai && FsLVariant();
    LONG length = thai ? P(stid::PageMax) : SidewaysLength();
    const LONG font = P(stid::FontIndex), chars = P(stid::LineChars);
    // The cells are read under font index 1, and both properties are put back before the ascent is
    // read, so the ascent belongs to the station's own font.
    if (fsl) {
        store->SetPropertyNumber(stid::FontIndex, 1, m_station, 1);
        length *= 2;
    }
    LONG sw = P(stid::FontCellWidth), sh = P(stid::FontCellHeight), sk = P(stid::FontCharType);
    const LONG dw = P(stid::FontDualCellWidth), dh = P(stid::FontDualCellHeight),
               dk = P(stid::FontDualCharType);
    bool charsChanged = false;
    if (!fsl && sk == 2) {
        // The single-byte cell of a kind-2 font is read as the station prints one character a line.
        store->SetPropertyNumber(stid::LineChars, 1, m_station, 1);
        charsChanged = true;
        sw = P(stid::FontCellWidth);
        sh = P(stid::FontCellHeight);
        sk = P(stid::FontCharType);
    }
    if (fsl) store->SetPropertyNumber(stid::FontIndex, font, m_station, 1);
    if (fsl || charsChanged) store->SetPropertyNumber(stid::LineChars, chars, m_station, 1);
    LONG ascent = P(stid::BaseLine);
    if (thai) {
        // thai alone is not enough: the multilingual path comes here with the Thai part inactive,
        // keeps the normal cell height and ascent, and adds no gap.
        sh = m_thai->IsActive() ? P(stid::ThaiBase) : P(stid::FontCellHeight);
        if (m_thai->IsActive()) ascent = P(stid::ThaiAscent);
    }
    const bool pairs = !thai && DeviceValue(pid::CapCharacterSet) == kDoubleByteSets;
    const bool gb18030 = !thai && m_fourByteCharacters && DeviceValue(pid::CharacterSet) == kGb18030 &&
        DeviceValue(pid::Gb18030) == 1;
    const bool half = P(stid::HalfLineHeight) != 0;
    const LONG hscale = std::max<LONG>(attr.Width, 1), vscale = std::max<LONG>(attr.Height, 1);
    CStringEx segment;
    auto putSegment = [&] {
        Append(m_block, segment);
        segment.clear();
    };
    for (size_t i = 0; i < run.size();) {
        size_t count = 1;
        if (thai) {
            if (run[i] >= 0x80)
                count = std::clamp<size_t>(CPtrThaiPrintAdjustment::GetCellLength(run.subspan(i)), 1,
                                           run.size() - i);
        } else if (gb18030) {
            count = 1 + static_cast<size_t>(std::max<LONG>(text->GetGb18030TrailLength(run, i), 0));
        } else if (pairs && i + 1 < run.size() && text->IsLeadByte(run[i]) && text->IsTrailByte(run[i + 1])) {
            count = 2;
        }
        // Each branch above gives at least 1, and this caps it at what is left, so the loop
        // advances and stays within run.
        count = std::min(count, run.size() - i);
        const bool twoByte = !thai && (count == 2 || count == 4);
        const LONG width = twoByte ? dw : sw;
        LONG height = twoByte ? dh : sh;
        if (half) height /= 2;
        if (!thai && (twoByte ? dk : sk) == 2 && !fsl) {
            putSegment();
            i += count;
            continue;
        }
        if (thai && m_thai->IsActive()) {
            // Collected until a feed place exists, so from the first line. Flush uses the
            // character set to choose FlushThai, which compares the ascent with the normal one.
            if (m_preFeedPlace < 0) {
                m_thaiAscentMax = std::max(m_thaiAscentMax, P(stid::ThaiAscent));
                if (m_blockCharacterSet < 0) m_blockCharacterSet = DeviceValue(pid::CharacterSet);
            }
            m_thaiGap = std::max(m_thaiGap, P(stid::ThaiFeed) + P(stid::ThaiGapB));
        }
        // A character that exactly fills the line still fits. Example: with length 100 and 24 dots
        // a character, four make 96 and the fifth, at 120, starts a new line. The order matters:
        // segment first, then the ruled line, then the Thai gap at the old place, because EndLine
        // records a new one.
        if (length < m_lineExtent + width * hscale) {
            putSegment();
            MergeRuledLine();
            if (thai && m_thai->IsActive()) {
                InsertThaiGap();
                m_thaiGap = P(stid::ThaiFeed) + P(stid::ThaiGapB);
            }
            EndLine(P(pid::LineSpacing) + DescentTerm());
            ClearLineValues();
            m_lineHasContent = 0;
            m_lineHasChars = 0;
        }
        const LONG descent = std::max<LONG>(height - ascent, 1);
        // Height 0 marks the line's first character; the line starts at its unscaled height, so
        // that the test below catches a larger vscale.
        if (m_lineHeight == 0) {
            OnLineStart(vscale);
            m_lineHeight = height;
            m_lineDescent = descent;
            m_lineVScale = 1;
        }
        // The line grew taller, so the feed in front of it is rewritten. Example: height 24,
        // ascent 21 and vscale 2 give descent 3; a later line then gets (24 - 3) * 1 = 21 dots,
        // and the first line min(24, 21) = 21. The remaining 3 dots come from DescentTerm in the
        // closing feed.
        if (height * vscale > m_lineHeight) {
            const LONG amount = m_preFeedPlace > 0 ? (height - m_lineDescent) * (vscale - 1)
                                                   : (vscale - 1) * std::min(height, ascent);
            WritePreFeed(amount);
            m_lineHeight = height * vscale;
            m_lineDescent = descent;
            m_lineVScale = vscale;
        }
        m_lineExtent += width * hscale;
        m_lineHasContent = 1;
        m_lineHasChars = 1;
        segment.insert(segment.end(), run.begin() + static_cast<std::ptrdiff_t>(i),
                       run.begin() + static_cast<std::ptrdiff_t>(i + count));
        if (ruled)
            ruled->AppendLineCharacters(kRuledOwner, attr.Strike, twoByte ? 1 : 0, static_cast<LONG>(count));
        m_longest = std::max(m_longest, m_lineExtent);
        i += count;
    }
    putSegment();
}

void CPtrRotate::OnLineStart(LONG) {}

void CPtrRotate::LayoutText(ByteSpan run, PtrTextAttributes& attr)
{
    if (m_thai->IsActive()) return LayoutThaiText(run, attr);
    if (DeviceValue(pid::OnePassThai) == 1) return LayoutMultilingualText(run, attr);
    if (run.empty()) return;
    PlaceCharacters(run, attr, false);
    if (!m_ids.countsCharacters) return;
    // What the composer makes of the run is not used: only its statistics.
    if (CPtrText* text = Text()) {
        CStringEx composed;
        PTR_DATA_INFO info{m_station, -2, m_rotation, txf::TextJob, 0, 0, 0, 0};
        // A copy, so that composing the run for its counts leaves the caller's attributes alone.
        PtrTextAttributes counted = attr;
        text->ComposeLine(run, composed, info, counted);
    }
}

void CPtrRotate::LayoutThaiText(ByteSpan run, PtrTextAttributes& attr)
{
    if (run.empty()) return;
    CStringEx converted;
    // A run that fails to convert is dropped whole; cells are measured on the converted bytes.
    if (m_converter.Convert(run.data(), run.size(), converted) != 0) return;
    PlaceCharacters(ByteSpan(converted.data(), converted.size()), attr, true);
}

void CPtrRotate::LayoutMultilingualText(ByteSpan run, PtrTextAttributes& attr) { LayoutThaiText(run, attr); }

void CPtrRotate::AddTab(const CStringEx& bytes, LONG spacing)
{
    Append(m_block, bytes);
    const std::string list =
        plat::toUtf8((*m_propertyHolder)->GetPropertyString(stid::LengthStepList, m_station, 1));
    LONG stop = -1;
    if (!list.empty()) {
        // The first call, without a buffer, yields the count and the second fills the list.
        // Entries start as 0, which is never beyond the extent.
        const LONG need = CPtrMisc::ParseNumberList(list.c_str(), 0, nullptr);
        std::vector<LONG> stops(static_cast<size_t>(std::max<LONG>(need, 1)));
        CPtrMisc::ParseNumberList(list.c_str(), static_cast<LONG>(stops.size()), stops.data());
        // Takes the first match in list order. Example: at extent 100 the stops 100, 200 and 300
        // give 200, since a stop at the extent itself does not count.
        for (LONG s : stops)
            if (s > m_lineExtent) {
                stop = s;
                break;
            }
    }
    // Without a stop beyond the line the tab moves nothing, or ends the line where the builder's
    // table says so.
    if (stop < 0 && !m_ids.tabWithoutStopEndsLine) return;
    // A stop past PageMax ends the line whatever tabWithoutStopEndsLine says.
    if (stop < 0 || P(stid::PageMax) < stop) {
        EndLine(spacing);
        ClearLineValues();
        m_lineHasContent = 0;
        return;
    }
    m_lineExtent = stop;
    m_longest = std::max(m_longest, stop);
}

void CPtrRotate::AddThaiLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData)
{
    AddLine(code, number, attr, codeData);
}

// Has the text part carry out the control, then applies the result: content state first, then
// feeds or bytes, then cleared line values if the line holds nothing. AddPrintData has already
// checked that the text part exists.
void CPtrRotate::AddLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData)
{
    const bool thai = m_thai->IsActive() != 0;
    CPtrText* text = Text();
    PTR_DATA_INFO info{m_station, -2, m_rotation, txf::TextJob, 0, 0, 0, 0};
    if (P(stid::CapSlpFullslip) == 0 && (P(stid::Paper) & 0x80)) info.Control |= txf::OneLine;
    if (!m_lineHasContent) info.Control |= txf::Fresh;
    CStringEx out;
    LONG speed = 0;
    const LONG rc = text->DispatchControl(code, number, out, info, attr, speed, codeData, 0);
    // A speed of 0 keeps the one set earlier; Assemble puts it around the whole output.
    if (speed != 0 && m_ids.keepsImageSpeed) m_printSpeed = speed;
    m_dataDummySize = std::max(m_dataDummySize, info.DummySize);
    const LONG spacing = P(pid::LineSpacing);
    if ((info.Control & txf::ImageFirst) && m_lineHasContent) {
        m_preFeedPlace = static_cast<LONG>(m_block.size());
        MergeRuledLine();
        const CStringEx feed = Command(m_ids.feedDots, spacing, 0);
        m_preFeedLength = static_cast<LONG>(feed.size());
        Append(m_block, feed);
    }
    // Normal and the alignments leave the content state as it was; for the other codes the Fresh
    // flag now in info decides.
    if (code != ctl::Normal && code != ctl::Centre && code != ctl::Right && code != ctl::Left)
        m_lineHasContent = (info.Control & txf::Fresh) ? 0 : 1;
    // Must come before the switch: EndLine there moves the place to the next line, and the gap
    // would land behind this one.
    if (thai && !m_lineHasContent) InsertThaiGap();
    auto endWith = [&](LONG feed, bool merge) {
        if (merge) MergeRuledLine();
        EndLine(feed);
        m_lineHasChars = 0;
    };
    switch (code) {
    case ctl::Tab: AddTab(out, spacing); break;
    case ctl::Stamp:
    case ctl::Centre:
    case ctl::Right:
    case ctl::Left:
    case ctl::Cut:
    case ctl::FeedCut:
    case ctl::FeedCutStamp: break;
    case ctl::LineFeed:
    case ctl::CrLf: endWith(spacing + DescentTerm(), true); break;
    case ctl::CarriageReturn:
        // With LfMin 0 the line closes with a feed of 0 dots, but the next line still gets its
        // pre-feed place.
        endWith(P(stid::LfMin) != 0 ? spacing + DescentTerm() : 0, !thai);
        break;
    case ctl::Bitmap:
        MergeRuledLine();
        PlaceEmbeddedBitmap(out, info.Reserved, spacing);
        break;
    case ctl::Barcode:
        MergeRuledLine();
        PlaceEmbeddedBarcode(out, info.Reserved, spacing);
        break;
    case ctl::FeedLines: {
        if (rc != 0) break;
        const LONG n = number == -1 ? 1 : number;
        // Example: spacing 30 and n 3 feed 90 dots. With n 0 the product is 0, so a line with
        // characters takes LineHeight unless LfMin is 0.
        LONG feed = spacing * n;
        if (m_lineHasChars && n == 0 && P(stid::LfMin) != 0) feed = P(stid::LineHeight);
        endWith(feed + DescentTerm(), true);
        break;
    }
    case ctl::FeedUnits: {
        if (rc != 0) break;
        LONG n = number == -1 ? 1 : number;
        const LONG v = P(stid::LfMin);
        // An explicit feed on a line with characters has a minimum. Example: 5 with LfMin 10
        // becomes 10; LfMin -1 makes LineHeight the minimum.
        if (number != -1 && v != 0 && m_lineHasChars) n = std::max(n, v == -1 ? P(stid::LineHeight) : v);
        endWith(CPtrMisc::UnitsToDots(n, DeviceValue(pid::MapMode), P(stid::DpiX)), true);
        break;
    }
    default: Append(m_block, out); break;
    }
    // An open line keeps its extent and height for the text or call that follows; a finished one
    // must not pass them on.
    if (!m_lineHasContent) {
        ClearLineValues();
        if (thai) m_thaiGap = 0;
    }
}

}   // namespace printerkit

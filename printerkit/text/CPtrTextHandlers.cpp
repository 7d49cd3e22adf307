// The handlers of the print-data controls: feeds, attributes, alignment, cuts and the data sent
// unchanged.
#include "printerkit/text/CPtrText.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <vector>

namespace printerkit {

using namespace plat::opos;

LONG CPtrText::DoCarriageReturn(CStringEx& out, PTR_DATA_INFO& info)
{
    // A non-zero LfMin only makes the result a failure; outside the one-line mode the line is
    // still flushed and the feed of 0 emitted.
    const LONG result = P(stid::LfMin, info.Station) != 0 ? OPOS_E_FAILURE : 0;
    if (OneLine(info)) return result;
    FlushMerger(out, info);
    Emit(out, m_ids.printFeed, info.Station, 0);
    SetLineFresh(info);
    return result;
}

LONG CPtrText::DoLineFeed(CStringEx& out, PTR_DATA_INFO& info)
{
    // Refused before anything is written, so out, the flags and the statistics stay as they were.
    if (OneLine(info) || (P(stid::Paper, info.Station) & 0x80)) return OPOS_E_FAILURE;
    FlushMerger(out, info);
    Emit(out, m_ids.lineFeed, info.Station);
    MarkLineFed(info);
    m_stats.LineFeeds += 1;
    return 0;
}

LONG CPtrText::FeedLines(CStringEx& out, PTR_DATA_INFO& info, LONG n)
{
    if (OneLine(info) || (P(stid::Paper, info.Station) & 0x80)) return OPOS_E_FAILURE;
    LONG result = 0;
    // Any negative count feeds one line. A count that is too large is cut but still fed: 12000
    // feeds 9999 and returns OPOS_E_ILLEGAL.
    if (n < 0) n = 1;
    if (n > 9999) {
        n = 9999;
        result = OPOS_E_ILLEGAL;
    }
    FlushMerger(out, info);
    Emit(out, m_ids.printFeed, info.Station, n);
    MarkLineFed(info);
    m_stats.LineFeeds += n;
    return result;
}

LONG CPtrText::DoTab(CStringEx& out, PTR_DATA_INFO& info)
{
    if (OneLine(info)) {
        const std::string list = plat::toUtf8(PS(stid::LengthStepList, info.Station));
        // The first call only asks for the number of stops, the second fills them in. At least one
        // element is kept, so an empty list becomes a single 0, which ends the loop below.
        const LONG need = CPtrMisc::ParseNumberList(list.c_str(), 0, nullptr);
        std::vector<LONG> stops(static_cast<size_t>(std::max<LONG>(need, 1)));
        CPtrMisc::ParseNumberList(list.c_str(), static_cast<LONG>(stops.size()), stops.data());
        for (LONG stop : stops) {
            if (stop == 0) break;
            // Stops are in half the unit of m_column. At column 50 with stops 20 and 30, 20 is not
            // beyond 25 but 30 is, so the column becomes 60. Beyond the last stop the column does
            // not move.
            if (stop > m_column / 2) {
                m_column = 2 * stop;
                break;
            }
        }
    }
    // Built apart because the same bytes go to both the output and the merger's line.
    CStringEx tab;
    Emit(tab, m_ids.tab, info.Station);
    out.insert(out.end(), tab.begin(), tab.end());
    m_ruled->AppendText(2, ByteSpan(tab.data(), tab.size()));
    info.Control &= ~(txf::Fresh | txf::NothingYet);
    return 0;
}

CStringEx CPtrText::MakeFontCommand(LONG rotation, LONG station, LONG font)
{
    CStringEx out;
    // A builder without a rotated-font command resets with the font command on every station.
    if (m_ids.rotatedFont != kNoCommand && station == 1 && PtrRotation::isSideways(rotation) &&
        P(stid::SlipRotateFont, 1) != 0)
        Emit(out, m_ids.rotatedFont, station, font);
    else
        Emit(out, m_ids.font, station, font);
    return out;
}

// The font command is sent each time, but bold, underline, reverse and size are reset only where
// attr says they are on. Each attribute is cleared before the next command is built, so with bold
// and underline both on, the underline command already carries bold 0.
LONG CPtrText::SetNormal(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr)
{
    const LONG s = info.Station;
    const LONG font = P(stid::FontIndex, s);
    const CStringEx f = MakeFontCommand(info.Rotation, s, font);
    out.insert(out.end(), f.begin(), f.end());
    if (attr.Reverse) {
        Emit(out, m_ids.reverse, s, 0);
        attr.Reverse = 0;
    }
    if (attr.Bold) {
        Emit(out, m_ids.bold, s, font, 0, attr.Underline, attr.Height, attr.Width);
        attr.Bold = 0;
    }
    attr.Italic = 0;
    if (attr.Underline) {
        Emit(out, m_ids.underline, s, font, attr.Bold, 0, attr.Height, attr.Width);
        attr.Underline = 0;
    }
    if (attr.Width > 1 || attr.Height > 1) {
        Emit(out, m_ids.size, s, font, attr.Bold, attr.Underline, 1, 1);
        attr.Width = attr.Height = 1;
    }
    const bool sideways = PtrRotation::isSideways(info.Rotation);
    if (m_alignment != -1 && m_ids.resetAlignsLikeTheData) {
        // Left alignment as the data's own ESC|lA: a carriage return first, and the last alignment
        // follows that handler's rule; a sideways job leaves it.
        if (!sideways) SetAlignment(out, info, -1);
    } else if (m_alignment != -1) {
        if (!sideways) Emit(out, m_ids.align, s, -1);
        // Forgotten on a sideways job too, although that one got no command.
        m_alignment = -1;
    }
    // attr holds no colour, so the colour is reset wherever the station has the capability,
    // whether or not the data changed it. The cast lets the top bit be tested as an unsigned
    // value.
    if (static_cast<uint32_t>(P(m_ids.capColor, s)) & 0x80000000u) Emit(out, m_ids.fullColour, s, 0);
    if (P(m_ids.cap2Color, s)) Emit(out, m_ids.colour, s, 0);
    if ((P(stid::FunctionFlags, s) & 0x1) && !sideways) Emit(out, m_ids.leftMargin, s, 0);
    attr.Strike = 0;
    return 0;
}

// Unlike SetNormal, this leaves alignment, left margin and Control alone and does not use the
// rotated font. The attributes stay set until the end, so the later commands pass 0 for those
// already reset.
LONG CPtrText::SetNormalPage(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr)
{
    const LONG s = info.Station;
    const LONG font = P(stid::FontIndex, s);
    Emit(out, m_ids.font, s, font);
    if (attr.Reverse) Emit(out, m_ids.reverse, s, 0);
    if (attr.Bold) Emit(out, m_ids.bold, s, font, 0, attr.Underline, attr.Height, attr.Width);
    if (attr.Underline) Emit(out, m_ids.underline, s, font, 0, 0, attr.Height, attr.Width);
    if (attr.Width > 1 || attr.Height > 1) Emit(out, m_ids.size, s, font, 0, 0, 1, 1);
    if (static_cast<uint32_t>(P(m_ids.capColor, s)) & 0x80000000u) Emit(out, m_ids.fullColour, s, 0);
    if (P(m_ids.cap2Color, s)) Emit(out, m_ids.colour, s, 0);
    attr = PtrTextAttributes{};
    return 0;
}

LONG CPtrText::MirrorNormal(CStringEx&, PTR_DATA_INFO& info, PtrTextAttributes& attr)
{
    // The glyph line returns to normal characters with the text.
    if (!m_ruled->IsActive(2)) return 0;
    // SetNormal runs on copies because it clears attr and, through SetAlignment, may change
    // Control. m_alignment is a member it also changes, hence the save and restore; only the
    // merger's line receives the bytes.
    m_mirror.clear();
    PTR_DATA_INFO infoCopy = info;
    PtrTextAttributes attrCopy = attr;
    const LONG alignment = m_alignment;
    SetNormal(m_mirror, infoCopy, attrCopy);
    m_alignment = alignment;
    m_ruled->AppendText(2, ByteSpan(m_mirror.data(), m_mirror.size()));
    return 0;
}

LONG CPtrText::FireStamp(CStringEx& out, PTR_DATA_INFO& info)
{
    if (info.Station != 0 || P(stid::CapRecStamp, 0) == 0) return OPOS_E_FAILURE;
    Emit(out, m_ids.stamp, info.Station);
    // Fresh is left as it is, so an alignment that follows the stamp can still find the line
    // fresh.
    info.Control &= ~txf::NothingYet;
    m_stats.Stamps += 1;
    return 0;
}

LONG CPtrText::SetBold(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on)
{
    const LONG s = info.Station;
    if (P(m_ids.capBold, s) == 0) return OPOS_E_FAILURE;
    // The command carries font, underline and size along with bold, so attr must match what was
    // sent before. It is updated only after the capability check, and a refusal leaves it
    // unchanged.
    Emit(out, m_ids.bold, s, P(stid::FontIndex, s), on, attr.Underline, attr.Height, attr.Width);
    attr.Bold = on;
    return 0;
}

LONG CPtrText::SetItalic(PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on)
{
    if (P(m_ids.capItalic, info.Station) == 0) return OPOS_E_FAILURE;
    // No bytes are sent; the attribute is only noted for the code that reads attr.
    attr.Italic = on;
    return 0;
}

LONG CPtrText::SetColor(CStringEx& out, PTR_DATA_INFO& info, LONG colour)
{
    if (colour == -1) colour = 2;
    const LONG s = info.Station;
    // The capability is a bit mask. With a value of 3, colour 2 passes and colour 4 is refused.
    // Colour 5 shares a bit with it and passes here, but is refused by the list below because it
    // combines two values.
    if ((colour & P(m_ids.capColor, s)) == 0) return OPOS_E_ILLEGAL;
    if (colour == 2) {
        Emit(out, m_ids.colour, s, 1);
        return 0;
    }
    static constexpr LONG kFirstColour[] = {1, 4, 8, 16, 32, 64, 256, 512, 1024};
    if (std::find(std::begin(kFirstColour), std::end(kFirstColour), colour) == std::end(kFirstColour))
        return OPOS_E_ILLEGAL;
    Emit(out, m_ids.colour, s, 0);
    return 0;
}

LONG CPtrText::SetFullColor(CStringEx& out, PTR_DATA_INFO& info, LONG value)
{
    if (!(static_cast<uint32_t>(P(m_ids.capColor, info.Station)) & 0x80000000u)) return OPOS_E_FAILURE;
    Emit(out, m_ids.fullColour, info.Station, value);
    return 0;
}

LONG CPtrText::SetCharacterScale(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG width,
                                 LONG height)
{
    return m_ruled->SetScale(out, width, height, info.Station, attr);
}

LONG CPtrText::SetAlignment(CStringEx& out, PTR_DATA_INFO& info, LONG alignment)
{
    const LONG s = info.Station;
    if (!(P(stid::FunctionFlags, s) & 0x2)) return OPOS_E_FAILURE;
    // A job with a second station is not aligned, and this counts as success.
    if (info.SecondStation != -2) return 0;
    Emit(out, m_ids.carriageReturn, s);
    Emit(out, m_ids.align, s, alignment);
    // Both commands are sent either way, but the alignment is remembered only if the line was
    // fresh or LfMin is 0. SetNormal later relies on m_alignment to decide whether there is
    // something to reset.
    if (info.Control & (txf::Fresh | txf::NothingYet)) {
        m_alignment = alignment;
    } else if (P(stid::LfMin, s) == 0) {
        SetLineFresh(info);
        m_alignment = alignment;
    }
    return 0;
}

LONG CPtrText::SetReverseVideo(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on)
{
    if (P(stid::ReverseVideo, info.Station) == 0) return OPOS_E_FAILURE;
    Emit(out, m_ids.reverse, info.Station, on);
    attr.Reverse = on;
    return 0;
}

LONG CPtrText::CutPaper(CStringEx& out, PTR_DATA_INFO& info, LONG percentage, bool fromStamp)
{
    if (P(stid::CapRecPapercut, info.Station) == 0) return OPOS_E_FAILURE;
    LONG result = 0;
    const LONG kinds = P(stid::Cutter, info.Station);
    LONG p = percentage;
    // -1 and values above 100 become a full cut with OPOS_E_ILLEGAL; other negative values return
    // without cutting.
    if (p == -1 || p > 100) {
        p = 100;
        result = OPOS_E_ILLEGAL;
    } else if (p < 0) {
        return OPOS_E_ILLEGAL;
    }
    // The values 70, 90 and 100 each need their own cutter bit, and 0 needs none. A value that
    // fails only here is still sent: 80 returns OPOS_E_ILLEGAL, yet the command carries 80.
    if ((p == 70 && !(kinds & 0x40)) || (p == 90 && !(kinds & 0x20)) || (p == 100 && !(kinds & 0x10)))
        result = OPOS_E_ILLEGAL;
    else if (p != 0 && p != 70 && p != 90 && p != 100)
        result = OPOS_E_ILLEGAL;
    // FeedCutAndStamp has already flushed the line ahead of its stamp, so a second flush here
    // would come after the stamp.
    if (!fromStamp) {
        FlushMerger(out, info);
        m_ruled->SetStartPosition(2, m_linePosition);
    }
    Emit(out, m_ids.cut, info.Station, p);
    m_stats.Cuts += 1;
    return result;
}

LONG CPtrText::FeedAndCut(CStringEx& out, PTR_DATA_INFO& info)
{
    const LONG s = info.Station;
    FlushMerger(out, info);
    Emit(out, m_ids.feedDots, s, 0, 1);
    Emit(out, m_ids.feedAndCut, s, 0);
    MarkLineFed(info);
    // The feed to the cutter is counted in whole lines: a distance of 130 with a font height of 24
    // adds 5.
    m_stats.LineFeeds += Divide(P(stid::HeadToCutter, s), stid::DefaultFont2Height, s);
    return 0;
}

LONG CPtrText::FeedCutAndStamp(CStringEx& out, PTR_DATA_INFO& info, LONG percentage)
{
    const LONG s = info.Station;
    // Both capabilities are checked first, so a station lacking either one gets no stamp without a
    // cut.
    if (P(stid::CapRecPapercut, s) == 0 || P(stid::CapRecStamp, s) == 0) return OPOS_E_FAILURE;
    FlushMerger(out, info);
    Emit(out, m_ids.stamp, s);
    // The feed stands between stamp and cut. With a line height of 30 and a distance of 90 it is
    // 120 dots, which counts as 5 lines at a font height of 24.
    const LONG feed = P(stid::LineHeight, s) + P(stid::StampToCutter, s);
    Emit(out, m_ids.feedDots, s, feed, 1);
    const LONG result = CutPaper(out, info, percentage, true);
    SetLineFresh(info);
    m_stats.LineFeeds += Divide(feed, stid::DefaultFont2Height, s);
    m_stats.Stamps += 1;
    return result;
}

LONG CPtrText::FeedUnits(CStringEx& out, PTR_DATA_INFO& info, LONG n)
{
    const LONG s = info.Station;
    if (OneLine(info)) return OPOS_E_FAILURE;
    LONG result = 0;
    if (n < 0) n = 1;
    // The limit is applied before the conversion, to bound the value that is converted; the
    // resulting dots are limited separately.
    if (n > 999999999) {
        n = 999999999;
        result = OPOS_E_ILLEGAL;
    }
    const LONG vdpi = P(stid::DpiY, s);
    LONG dots = CPtrMisc::UnitsToDots(n, P(pid::MapMode, -1), vdpi);
    // The longest feed: 50000 metric units (0.01 mm) in dots.
    const LONG maximum = CPtrMisc::UnitsToDots(50000, kMapMetric, vdpi);
    // The maximum depends on the station's resolution: at 203 dpi it is about 3996 dots. A
    // negative conversion result is treated like one that is too long, and the feed still goes out
    // at the maximum.
    if (dots > maximum || dots < 0) {
        dots = maximum;
        result = OPOS_E_ILLEGAL;
    }
    FlushMerger(out, info);
    Emit(out, m_ids.feedDots, s, dots, 1);
    CountFedDots(s, dots);
    MarkLineFed(info);
    return result;
}

LONG CPtrText::FeedReverse(CStringEx& out, PTR_DATA_INFO& info, LONG n)
{
    if (P(stid::ReverseFeedMax, info.Station) == 0) return OPOS_E_FAILURE;
    // A count of 0 and the one-line mode send nothing, but the line is still marked as fed and the
    // result is success.
    if (!OneLine(info) && n != 0) {
        FlushMerger(out, info);
        Emit(out, m_ids.reverseFeed, info.Station, n == -1 ? 1 : n);
    }
    MarkLineFed(info);
    return 0;
}

LONG CPtrText::SetUnderline(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG thickness)
{
    const LONG s = info.Station;
    const LONG maximum = P(stid::UnderlineMax, s);
    if (maximum == 0) return OPOS_E_FAILURE;
    LONG result = 0;
    LONG t = thickness == -1 ? 1 : thickness;
    // Zero and other values below 1 switch the underline off, while -1 has already become 1. With
    // a maximum of 2, thickness 3 is sent as 2 and returns OPOS_E_ILLEGAL.
    if (t < 1) t = 0;
    if (t > maximum) {
        t = maximum;
        result = OPOS_E_ILLEGAL;
    }
    Emit(out, m_ids.underline, s, P(stid::FontIndex, s), attr.Bold, t, attr.Height, attr.Width);
    attr.Underline = t;
    return result;
}

LONG CPtrText::SetStrikeThrough(PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on, LONG thickness)
{
    const LONG maximum = P(stid::StrikeMax, info.Station);
    if (maximum <= 0) return OPOS_E_FAILURE;
    const LONG t = thickness == -1 ? 1 : thickness;
    // Strike is just 0 or 1, so the thickness matters only in being above 0. No bytes are sent:
    // ComposeLine passes the flag to the merger with each character.
    attr.Strike = on && std::min(t, maximum) > 0 ? 1 : 0;
    return 0;
}

LONG CPtrText::PutEmbeddedData(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached)
{
    out.insert(out.end(), attached.begin(), attached.end());
    // Unknown bytes may have printed something, so the line counts neither as fresh nor as
    // untouched.
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    return 0;
}

LONG CPtrText::PutPassThroughData(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached)
{
    out.insert(out.end(), attached.begin(), attached.end());
    // The merger is given these bytes as well, which embedded data is not. NothingYet stays set
    // here, so SetAlignment still treats the job as not yet begun.
    m_ruled->PassThrough(attached);
    info.Control &= ~txf::Fresh;
    return 0;
}

// These defaults refuse with OPOS_E_FAILURE, which makes ValidatePrintData stop at once when a
// handler returns it; a family overrides those it can serve.
LONG CPtrText::SetTypeface(LONG) { return OPOS_E_FAILURE; }

// Goes through the virtual SetTypeface, so a family that needs no bytes in the output has only
// that one to override.
LONG CPtrText::SelectTypeface(CStringEx&, PTR_DATA_INFO&, PtrTextAttributes&, LONG n) { return SetTypeface(n); }
LONG CPtrText::SetShading(LONG) { return OPOS_E_FAILURE; }
LONG CPtrText::SetSubscript(LONG) { return OPOS_E_FAILURE; }
LONG CPtrText::SetSuperscript(LONG) { return OPOS_E_FAILURE; }

}   // namespace printerkit

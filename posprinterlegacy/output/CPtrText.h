// The legacy printer's text part: it turns the bytes an application hands PrintNormal,
// PrintTwoNormal and ValidateData (characters, HT, LF, CR and the escape sequences that begin with
// ESC "|") into this builder's commands. It stands on the kit's text part (printerkit::CPtrText):
// the kit's handlers, multi-byte tables, logo store, statistics record and the helpers of the
// composition are used as they are, with this builder's command ids (kLegacyTextIds). This
// service's own are the control-code table (codes 9 to 0x6002 and nothing else), the dispatch of
// those codes, the feed-and-cut with its percentage, the normal-characters handler (its alignment
// through the justification handler), the three driving operations and the aligned composition,
// which centres and right-aligns lines itself and wraps them at the printable width.
//
// The print data is read by offsets: a control ends a text run where it begins and the scan goes
// on after it, a logo is read in place, and the output is reserved once for the whole build.
//
// Files: CPtrText.cpp (the grammar, the cut at the next control, the dispatch and this service's
// handlers), CPtrTextCompose.cpp (building, the filtered build, validation and the aligned
// composition).
//
// The building, validating and width-reading operations take the part's lock for their whole run;
// the rest runs under it when they call it.
#pragma once

#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/text/CPtrText.h"

namespace printerkit {
class CPtrBaseBmp;
}

namespace posprinterlegacy {

using posshared::CStringEx;
using printerkit::ByteSpan;
using printerkit::PTR_DATA_INFO;
using printerkit::PtrLineState;
using printerkit::PtrTextAttributes;
using printerkit::PtrToken;

// This builder's commands of the text part: no sideways slip font and no feed-and-cut command (the
// feed-and-cut escape feeds and cuts by its own commands). Capabilities are the station's (the
// receipt's ids asked with the station index).
constexpr printerkit::TextIds kLegacyTextIds = {
    cmd::Justification, cmd::LeftMargin, cmd::PrintPosition, cmd::PrintFeed, cmd::LineFeed,
    cmd::CarriageReturn, cmd::FeedDots, cmd::ReverseFeedLines, cmd::LineSpacing, cmd::Bold, cmd::Font,
    cmd::Underline, cmd::CharacterSize, cmd::ReverseVideo, cmd::Colour, cmd::FullColour, cmd::Stamp, cmd::Cut,
    cmd::CharacterSet, cmd::Tab, printerkit::kNoCommand, printerkit::kNoCommand,
    8505, 8506, 8507, 8508, 8511, 8551,
};

class CPtrText : public printerkit::CPtrText {
public:
    // The control's holders; the registered bitmaps and options may be null.
    CPtrText(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
             printerkit::CPtrRegisteredBmpList* bitmaps = nullptr, printerkit::CPtrOptions** optionsHolder = nullptr);

    // The three driving operations. MakePrintData builds the printer bytes of the data for the
    // record's station; the record's job flags come back as the handlers left them and the
    // statistics record (GetCounters) holds this build's counts. MakeFilteredPrintData is the
    // same without stamp, cuts, reverse feed, embedded data, italic, typeface and shading (the
    // journal copy). ValidateData answers 0, or the last 106, or the first 111, building nothing.
    CStringEx MakePrintData(const CStringEx& data, PTR_DATA_INFO& info) override;
    CStringEx MakeFilteredPrintData(const CStringEx& data, PTR_DATA_INFO& info);
    LONG ValidateData(LONG station, const CStringEx& data, LONG pageMode);
    // The kit's names of the filtered build and validation.
    CStringEx MakeJournalData(const CStringEx& data, PTR_DATA_INFO& info) override
    {
        return MakeFilteredPrintData(data, info);
    }
    LONG ValidatePrintData(LONG station, const CStringEx& data, LONG pageMode) override
    {
        return ValidateData(station, data, pageMode);
    }

    // CheckLogoEscape: SetLogoData (refuses data holding a logo escape, 106 with 300002).
    LONG CheckLogoEscape(LONG location, const CStringEx& data, LONG* ext) { return SetLogoData(location, data, ext); }
    // GetCounters: GetStatistics; ResetCounters: ResetStatistics.
    printerkit::PTR_STATS_INFO GetCounters() { return GetStatistics(); }
    void ResetCounters() { ResetStatistics(); }
    // The measured column of a measuring build, in dots (its half dots halved, rounded up).
    LONG GetMeasuredWidth();
    // IsKeptInFilteredData: whether the filtered build runs a control's handler.
    LONG IsKeptInFilteredData(LONG code) { return IsJournalControl(code); }

    // The grammar: one escape sequence at index (code 0 when the bytes are none).
    LONG ParseEscape(ByteSpan data, size_t index, LONG& code, LONG& number, LONG& length, LONG pageMode) override;
    // SplitLines: the text run from pos up to the next control, the control and the bytes an
    // embedded-data or barcode escape carries, as offsets into data; pos moves past the control.
    LONG SplitLines(const CStringEx& data, size_t& pos, PtrToken& token, LONG pageMode)
    {
        return NextToken(data, pos, token, pageMode);
    }
    LONG DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                         LONG& aux, ByteSpan attached, LONG pageMode) override;

    // This service's handlers.
    // ESC | # fP: the line printed, the cutter distance fed, the cut of the percentage.
    using printerkit::CPtrText::FeedAndCut;
    virtual LONG FeedAndCut(CStringEx& out, PTR_DATA_INFO& info, LONG percentage);
    // ESC | N, and the end of every build.
    LONG SetNormal(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr) override;
    // ESC | cA, rA, lA in direct composition are the kit's alignment handler (SetAlignment).

    // ESC | # B: the bitmap registered under the number for the station, printed with its job
    // flags (0x400 for print-buffer graphics, 0x800 and the record's count raised to its first
    // row for the other print modes), a kind the station does not allow refused (111); in page
    // mode at the page's horizontal position (0 with job flag 0x20000000) in the page's direction,
    // whose rotation name the bitmap rotation list must hold (106). A number without a bitmap, or
    // one whose bytes cannot be built, prints nothing (0).
    LONG PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& speed) override;
    LONG PrintRegisteredBitmapPage(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& speed) override;

    // The barcode escape's builder: this service's builder of the symbology (graphics/CPtrBarcode.h)
    // by the station's horizontal resolution.
    std::unique_ptr<printerkit::CPtrEscapeBarcode> CreateBarcode(LONG station, LONG symbology) override;

    // The aligned composition.
    LONG NeedsAlignedComposition(const CStringEx& data, const PTR_DATA_INFO& info);
    LONG ComposeAlignedLine(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                            PtrLineState& line);
    // The kit's name of the aligned line, which its composition loop calls.
    LONG ComposeLineEx(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                       PtrLineState& line) override
    {
        return ComposeAlignedLine(run, out, info, attr, line);
    }
    // A control in aligned composition: the alignments change the line's alignment, a control
    // that breaks the line (and ESC | N after an alignment) finishes it, then the dispatch.
    LONG HandleControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                       LONG& aux, ByteSpan attached, LONG pageMode, PtrLineState& line) override;
    LONG ChangeAlignment(CStringEx& out, LONG alignment, PTR_DATA_INFO& info, PtrLineState& line);
    void ApplyAlignment(CStringEx& out, const PTR_DATA_INFO& info, PtrLineState& line);
    // InitAlignmentState: the line width of the record's station, left, nothing composed.
    void InitAlignmentState(PtrLineState& line, const PTR_DATA_INFO& info) { InitLineState(line, info); }

private:
    // The build of MakePrintData and MakeFilteredPrintData.
    CStringEx Build(const CStringEx& data, PTR_DATA_INFO& info, bool filtered);
    // The character height of font 0 of a station, in dots (the font put back afterwards).
    LONG FontZeroHeight(LONG station);
    // A registered bitmap's job flags, count and counters once its bytes are built.
    void MarkBitmap(PTR_DATA_INFO& info, printerkit::CPtrBaseBmp& bitmap);
};

}   // namespace posprinterlegacy

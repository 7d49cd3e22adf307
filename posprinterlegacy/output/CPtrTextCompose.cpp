// Building, the filtered build, validation, and the aligned composition.
#include "posprinterlegacy/output/CPtrText.h"

#include "platform/opos/OposConstants.h"

namespace posprinterlegacy {

using namespace plat::opos;
namespace ctl = printerkit::ctl;
namespace txf = printerkit::txf;

namespace {

constexpr BYTE kEsc = 0x1B;

}   // namespace

CStringEx CPtrText::MakePrintData(const CStringEx& data, PTR_DATA_INFO& info) { return Build(data, info, false); }

CStringEx CPtrText::MakeFilteredPrintData(const CStringEx& data, PTR_DATA_INFO& info)
{
    return Build(data, info, true);
}

CStringEx CPtrText::Build(const CStringEx& data, PTR_DATA_INFO& info, bool filtered)
{
    std::lock_guard guard(m_lock);
    ResetCounters();
    // The kit's loop: its aligned lines are this service's (ComposeLineEx), the filtered build
    // runs the handlers IsKeptInFilteredData keeps.
    return Compose(data, info, RunKind::Ordinary, filtered ? Handlers::JournalKept : Handlers::All);
}

LONG CPtrText::ValidateData(LONG station, const CStringEx& data, LONG pageMode)
{
    std::lock_guard guard(m_lock);
    PTR_DATA_INFO info;
    info.Station = station;
    info.SecondStation = -2;
    info.Rotation = 1;
    info.Control = 0;
    info.OutputId = 0;
    PtrTextAttributes attr;
    CStringEx scratch;
    LONG result = 0;
    // Every non-zero answer is kept; 111 ends the validation.
    auto note = [&](LONG rc) {
        if (rc != 0) result = rc;
        return rc == OPOS_E_FAILURE;
    };
    DataCursor cursor(data);
    while (cursor.More()) {
        PtrToken t;
        if (note(SplitLines(*cursor.source, cursor.pos, t, pageMode))) return OPOS_E_FAILURE;
        const ByteSpan run(cursor.source->data() + t.TextBegin, t.TextLength);
        const ByteSpan attached(cursor.source->data() + t.AttachedBegin, t.AttachedLength);
        if (note(ComposeLine(run, scratch, info, attr))) return OPOS_E_FAILURE;
        LONG aux = 0;
        if (note(DispatchControl(t.Code, t.Number, scratch, info, attr, aux, attached, pageMode)))
            return OPOS_E_FAILURE;
        if (pageMode && t.Code == ctl::Embedded) result = OPOS_E_ILLEGAL;
        if (t.Code == ctl::TopLogo) cursor.PutInFront(m_topLogo);
        if (t.Code == ctl::BottomLogo) cursor.PutInFront(m_bottomLogo);
        scratch.clear();
    }
    SetNormal(scratch, info, attr);
    return result;
}

LONG CPtrText::NeedsAlignedComposition(const CStringEx& data, const PTR_DATA_INFO& info)
{
    return UseJustifiedComposition(data, info);
}

LONG CPtrText::ChangeAlignment(CStringEx& out, LONG alignment, PTR_DATA_INFO& info, PtrLineState& line)
{
    return SetJustification(out, alignment, info, line);
}

void CPtrText::ApplyAlignment(CStringEx& out, const PTR_DATA_INFO& info, PtrLineState& line)
{
    PTR_DATA_INFO record = info;
    FlushJustifiedLine(out, record, line);
}

LONG CPtrText::ComposeAlignedLine(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                                  PtrLineState& line)
{
    if (run.empty()) return 0;
    if (line.SegmentWidth == 0) line.SegmentStart = static_cast<LONG>(out.size());
    const LONG single = GetSingleByteWidth(info, attr);
    const LONG dbl = GetDoubleByteWidth(info, attr);
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    const LONG codePage = DoubleByteCodePage();
    LONG result = 0;
    LONG characters = 0;
    bool dropBar = false;   // an ESC was dropped: the next "|" goes with it
    for (size_t i = 0; i < run.size();) {
        LONG width = single;
        size_t bytes = 1;
        if (codePage && i + 1 < run.size() && IsLeadByteOf(codePage, run[i]) && IsTrailByteOf(codePage, run[i + 1])) {
            width = dbl;
            bytes = 2;
        } else if (run[i] < 0x20 || (dropBar && run[i] == '|')) {
            // A line the service places itself carries no control bytes.
            dropBar = run[i] == kEsc || (dropBar && run[i] != '|');
            result = OPOS_E_ILLEGAL;
            ++i;
            continue;
        }
        // A line that is full is finished and printed; an empty line is never fed.
        if (line.SegmentWidth > 0 && line.SegmentWidth + width > line.LineWidth) {
            ApplyAlignment(out, info, line);
            Emit(out, m_ids.printFeed, 0, 1);
            line.SegmentStart = static_cast<LONG>(out.size());
            line.SegmentWidth = 0;
            line.First = 1;
        }
        out.insert(out.end(), run.begin() + static_cast<std::ptrdiff_t>(i),
                   run.begin() + static_cast<std::ptrdiff_t>(i + bytes));
        line.SegmentWidth += width;
        ++characters;
        i += bytes;
    }
    m_stats.Characters += characters;
    m_stats.Content = 1;
    return result;
}

LONG CPtrText::HandleControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                             LONG& aux, ByteSpan attached, LONG, PtrLineState& line)
{
    switch (code) {
    case ctl::Centre: return ChangeAlignment(out, -2, info, line);
    case ctl::Right: return ChangeAlignment(out, -3, info, line);
    case ctl::Left: return ChangeAlignment(out, -1, info, line);
    default: break;
    }
    auto newLine = [&] {
        ApplyAlignment(out, info, line);
        line.SegmentStart = static_cast<LONG>(out.size());
        line.SegmentWidth = 0;
        line.First = 1;
    };
    if (code != 0 && IsLineBreakingControl(code)) newLine();
    if (code == ctl::Normal && line.Alignment != -1) {
        newLine();
        line.Alignment = -1;
    }
    return DispatchControl(code, number, out, info, attr, aux, attached, 0);
}

}   // namespace posprinterlegacy

// The composition entries of the text part, its text runs, logos and statistics.
#include "printerkit/text/CPtrText.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <utility>

namespace printerkit {

using namespace plat::opos;

// The holders are pointers to pointers, looked up again at each use, so a store or command builder
// put in later is seen without rebuilding this part. ids is kept by reference and must outlive the
// object.
CPtrText::CPtrText(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                   CPtrRegisteredBmpList* bitmaps, CPtrOptions** optionsHolder, const TextIds& ids)
    : m_ids(ids), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_optionsHolder(optionsHolder),
      m_bitmaps(bitmaps), m_ruled(std::make_unique<CPtrRuledLine>(propertyHolder, rcmdHolder, ids)),
      m_thai(std::make_unique<CPtrThaiAdjustmentStandard>(propertyHolder, rcmdHolder, ids))
{
    // The Thai adjuster gets a plain pointer to the ruled line. m_thai is declared after m_ruled
    // and so is destroyed first, which keeps that pointer valid for the adjuster's whole life.
    m_thai->SetRuledLine(m_ruled.get());
}

// Defined here because the header only forward-declares CPtrThaiAdjustmentStandard, and its
// unique_ptr needs the complete type to delete it.
CPtrText::~CPtrText() = default;

LONG CPtrText::P(LONG id, LONG station) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    if (!store) return 0;
    const int slot = KeptSlot(id);
    // Relaxed order is enough: a thread only has to recognise the mark it stored itself. Other
    // threads go to the store, so m_kept is touched by the job's thread alone.
    if (slot < 0 || m_jobThread.load(std::memory_order_relaxed) != plat::thisThreadMark())
        return store->GetPropertyNumber(id, station, 1);
    KeptValue& kept = m_kept[static_cast<size_t>(slot)];
    if (kept.read && kept.station == station) return kept.value;
    const LONG value = store->GetPropertyNumber(id, station, 1);
    // The first station read takes the slot and is not displaced. If LineWidthMax is read for
    // station 2 first, reads for station 1 go to the store each time.
    if (!kept.read) kept = {true, station, value};
    return value;
}

// Capabilities and the station's geometry: the job writes none of them (a family's typeface
// switch writes its own value, which is not among them).
int CPtrText::KeptSlot(LONG id)
{
    // The results index m_kept, so they must be distinct and below kKeptSlots; a new case needs
    // that constant raised too.
    switch (id) {
    case pid::CapCharacterSet: return 0;
    case pid::CharacterSet: return 1;
    case stid::LineWidthMax: return 2;
    case stid::FontCellWidth: return 3;
    case stid::Paper: return 4;
    default: return -1;
    }
}

CPtrText::JobScope::JobScope(CPtrText& text)
    : m_text(text), m_nested(text.m_jobThread.load(std::memory_order_relaxed) == plat::thisThreadMark())
{
    if (m_nested) return;
    // Cleared at the start of each outermost job, so a property changed between two jobs is read
    // afresh.
    for (KeptValue& kept : m_text.m_kept) kept.read = false;
    m_text.m_jobThread.store(plat::thisThreadMark(), std::memory_order_relaxed);
}

CPtrText::JobScope::~JobScope()
{
    // Only the outermost scope removes the mark; if an inner one did, the rest of the outer job
    // would lose its kept values.
    if (!m_nested) m_text.m_jobThread.store(nullptr, std::memory_order_relaxed);
}

std::u16string CPtrText::PS(LONG id, LONG station) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyString(id, station, 1) : std::u16string();
}

// Without a command builder nothing is appended and the caller is not told. Parameters left out
// reach the builder as -1.
void CPtrText::Emit(CStringEx& out, LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) const
{
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    if (!rcmd) return;
    CStringEx bytes = rcmd->GetCommand(id, station, p1, p2, p3, p4, p5);
    // An output without room of its own takes the command's block instead of a copy.
    if (out.empty() && out.capacity() < bytes.size())
        out = std::move(bytes);
    else
        out.insert(out.end(), bytes.begin(), bytes.end());
}

// For example, station 2 with second station 0 uses the fonts of 0, while station 2 with second
// station -2 keeps its own.
LONG CPtrText::FontStation(const PTR_DATA_INFO& info)
{
    if (info.Station == 0 && info.SecondStation == 1) return 1;
    if (info.Station == 2 && (info.SecondStation == 1 || info.SecondStation == 0)) return info.SecondStation;
    return info.Station;
}

void CPtrText::FlushMerger(CStringEx& out, const PTR_DATA_INFO& info)
{
    // Handlers call this before they emit a feed or a cut, so the struck line's bytes come ahead
    // of the command that leaves the line.
    if (!m_ruled->IsActive(2)) return;
    m_ruled->MergeLine(2, info, out);
    m_ruled->Restart(2, info.Station);
}

void CPtrText::MarkLineFed(PTR_DATA_INFO& info)
{
    // With NothingYet set the whole word is replaced and its other flags go too; SetLineFresh, in
    // contrast, keeps them.
    if (info.Control & txf::NothingYet)
        info.Control = txf::Fresh;
    else
        info.Control |= txf::Fresh;
}

void CPtrText::SetLineFresh(PTR_DATA_INFO& info)
{
    info.Control |= txf::Fresh;
    info.Control &= ~txf::NothingYet;
}

LONG CPtrText::Divide(LONG value, LONG id, LONG station) const
{
    const LONG d = P(id, station);
    // A property of 0 gives 0 instead of a division by zero. The quotient is cut to whole numbers:
    // 100 / 24 gives 4.
    return d == 0 ? 0 : value / d;
}

void CPtrText::ResetStatistics()
{
    m_stats = PTR_STATS_INFO{};
    m_lineCounted = 0;
}

PTR_STATS_INFO CPtrText::GetStatistics()
{
    // The line is added once after each reset, so asking for the statistics repeatedly does not
    // raise the count.
    if (!m_lineCounted) {
        m_stats.Lines += 1;
        m_lineCounted = 1;
    }
    return m_stats;
}

LONG CPtrText::GetColumn()
{
    std::lock_guard guard(m_lock);
    return m_column;
}

LONG CPtrText::SetLogoData(LONG location, const CStringEx& data, LONG* ext)
{
    std::lock_guard guard(m_lock);
    // A logo must not hold a logo control: DataCursor has a single place to resume from and
    // ignores a second logo while one is being read. The refusal comes before the assignment, so
    // the stored logo stays.
    if (data.FindString("\033|tL") >= 0 || data.FindString("\033|bL") >= 0) {
        if (ext) *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (location == 1) m_topLogo = data;
    if (location == 2) m_bottomLogo = data;
    return 0;
}

CStringEx CPtrText::GetLogoData(LONG location)
{
    std::lock_guard guard(m_lock);
    if (location == 1) return m_topLogo;
    if (location == 2) return m_bottomLogo;
    return {};
}

void CPtrText::BeginJob(const CStringEx& data, PTR_DATA_INFO& info, bool logos)
{
    ResetStatistics();
    // These two values drive the wrapping of struck lines in ComposeLine, so each job has to start
    // them afresh.
    m_lineWidth = P(stid::LineWidthMax, info.Station);
    m_linePosition = 0;
    const ByteSpan d(data.data(), data.size());
    if (logos)
        m_ruled->Start(2,
                       {d, ByteSpan(m_topLogo.data(), m_topLogo.size()),
                        ByteSpan(m_bottomLogo.data(), m_bottomLogo.size())},
                       info.Station);
    else
        m_ruled->Start(2, {d}, info.Station);
    m_ruled->SetCodePage(2, P(pid::CharacterSet, -1));
}

void CPtrText::EndJob(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, bool justified,
                      PtrLineState& line)
{
    SetNormal(out, info, attr);
    if (justified) FlushJustifiedLine(out, info, line);
    // The merger's last line must be written before Reset. This tail also runs for empty data,
    // which therefore still yields the reset commands of SetNormal.
    m_ruled->MergeLine(2, info, out);
    m_ruled->Reset(2);
}

CStringEx CPtrText::MakePrintData(const CStringEx& data, PTR_DATA_INFO& info)
{
    std::lock_guard guard(m_lock);
    // Declared after the guard, so the job's mark is removed before the lock is released and a
    // waiting job never meets this one's mark.
    const JobScope job(*this);
    BeginJob(data, info, true);
    // The adjuster comes first: when it is active, OnePassThai is not even looked at.
    if (m_thai->IsActive()) return MakeThaiPrintData(data, info);
    if (P(pid::OnePassThai, -1) == 1) return MakeThaiOnePassData(data, info);
    return Compose(data, info, RunKind::Ordinary);
}

// Each pass cuts one token, composes its text and then runs its control, so a control affects only
// what follows it. Results are not collected here; ValidatePrintData is the entry that reports
// them.
CStringEx CPtrText::Compose(const CStringEx& data, PTR_DATA_INFO& info, RunKind runs, Handlers handlers)
{
    if (OneLine(info)) m_column = 0;
    // A Control of exactly TextJob is replaced; any other value keeps its flags and gains
    // NothingYet.
    if (info.Control == txf::TextJob)
        info.Control = txf::NothingYet;
    else
        info.Control |= txf::NothingYet;
    PtrLineState line;
    InitLineState(line, info);
    const bool justified = UseJustifiedComposition(data, info) != 0;

    CStringEx out;
    // Commands are seldom longer than the sequences they stand for; the glyph lines of struck text
    // are the exception that may grow the output once more.
    out.reserve(data.size() + data.size() / 2 + m_topLogo.size() + m_bottomLogo.size() + 64);
    PtrTextAttributes attr;
    DataCursor cursor(data);
    while (cursor.More()) {
        PtrToken t;
        NextToken(*cursor.source, cursor.pos, t, 0);
        // Both spans view the source string without a copy. The source is the job's data or a
        // stored logo, and the lock keeps other threads from replacing the logo meanwhile.
        const ByteSpan run(cursor.source->data() + t.TextBegin, t.TextLength);
        const ByteSpan attached(cursor.source->data() + t.AttachedBegin, t.AttachedLength);
        LONG aux = 0;
        const bool handled = handlers == Handlers::All || IsJournalControl(t.Code) != 0;
        if (justified) {
            ComposeLineEx(run, out, info, attr, line);
            if (handled) HandleControl(t.Code, t.Number, out, info, attr, aux, attached, 0, line);
        } else {
            switch (runs) {
            case RunKind::Ordinary: ComposeLine(run, out, info, attr); break;
            case RunKind::ThaiAdjusted:
                m_thai->ComposeThaiRun(run, out, info, attr, m_column, m_stats);
                break;
            case RunKind::ThaiOnePass:
                m_thai->ComposeThaiRunOnePass(run, out, info, attr, m_column, m_stats);
                break;
            }
            if (handled) DispatchControl(t.Code, t.Number, out, info, attr, aux, attached, 0);
            // The adjuster's line is closed only when a control has left the printer's line fresh;
            // a token with Code 0 keeps it open for the next run.
            if (runs == RunKind::ThaiAdjusted && t.Code != 0 && (info.Control & txf::Fresh)) {
                m_thai->FlushThaiLine(out, attr, 1);
                m_thai->SetFirstLine();
            }
        }
        // The cursor already stands behind the control, so reading resumes there once the logo is
        // used up.
        if (t.Code == ctl::TopLogo) cursor.PutInFront(m_topLogo);
        if (t.Code == ctl::BottomLogo) cursor.PutInFront(m_bottomLogo);
        // Done after the control, so the merger has the new attributes before the next run.
        m_ruled->SetParameters(2, attr);
    }
    EndJob(out, info, attr, justified, line);
    return out;
}

CStringEx CPtrText::MakeJournalData(const CStringEx& data, PTR_DATA_INFO& info)
{
    std::lock_guard guard(m_lock);
    const JobScope job(*this);
    BeginJob(data, info, false);
    // The text is composed in full; only the handlers of controls that IsJournalControl refuses
    // are skipped.
    return Compose(data, info, RunKind::Ordinary, Handlers::JournalKept);
}

// Runs the same tokenizer, text composition and handlers as printing, but keeps only their result
// codes.
LONG CPtrText::ValidatePrintData(LONG station, const CStringEx& data, LONG sideways)
{
    std::lock_guard guard(m_lock);
    PTR_DATA_INFO info;
    info.Station = station;
    // With -2, FontStation stays with the given station and SetAlignment goes through its full
    // path instead of returning early.
    info.SecondStation = -2;
    info.Rotation = 1;
    info.Control = 0;
    info.OutputId = 0;
    PtrTextAttributes attr;
    CStringEx out;
    DataCursor cursor(data);
    LONG result = 0;
    auto note = [&](LONG rc) {
        // The latest non-zero code wins and a later success does not clear it. OPOS_E_FAILURE ends
        // the check at once, while OPOS_E_ILLEGAL lets it go on, since a failure may still follow.
        if (rc != 0) result = rc;
        return rc == OPOS_E_FAILURE;
    };
    while (cursor.More()) {
        PtrToken t;
        if (note(NextToken(*cursor.source, cursor.pos, t, sideways))) return OPOS_E_FAILURE;
        const ByteSpan run(cursor.source->data() + t.TextBegin, t.TextLength);
        const ByteSpan attached(cursor.source->data() + t.AttachedBegin, t.AttachedLength);
        if (note(ComposeLine(run, out, info, attr))) return OPOS_E_FAILURE;
        LONG aux = 0;
        if (note(DispatchControl(t.Code, t.Number, out, info, attr, aux, attached, 0))) return OPOS_E_FAILURE;
        // Embedded data is refused for sideways printing even when its handler accepted it.
        if (sideways == 1 && t.Code == ctl::Embedded) result = OPOS_E_ILLEGAL;
        if (t.Code == ctl::TopLogo) cursor.PutInFront(m_topLogo);
        if (t.Code == ctl::BottomLogo) cursor.PutInFront(m_bottomLogo);
        // The bytes are of no use here, so the buffer is emptied for each token.
        out.clear();
    }
    note(SetNormal(out, info, attr));
    return result;
}

LONG CPtrText::ComposeLine(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr)
{
    if (Gb18030Mode()) return ComposeLineGb18030(run, out, info, attr);
    const LONG fontStation = FontStation(info);
    // An empty run, as between two adjacent controls, leaves Control alone; SetAlignment relies on
    // the line still counting as fresh then.
    if (run.empty()) return 0;
    // The run is copied whole and then measured; runStart maps an index of the run to its place in
    // out.
    size_t runStart = out.size();
    out.insert(out.end(), run.begin(), run.end());
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    const LONG codePage = DoubleByteCodePage();
    const LONG single = GetSingleByteWidth(info, attr);
    const LONG dbl = codePage ? GetDoubleByteWidth(info, attr) : 0;
    const bool merging = m_ruled->IsActive(2) != 0;
    const bool halve = merging && P(stid::FontCharType, fontStation) == 2;
    const bool oneLine = OneLine(info);
    LONG result = 0;
    LONG pairs = 0;
    CStringEx pending;
    for (size_t i = 0; i < run.size();) {
        LONG width = single;
        LONG bytes = 1;
        // A lead byte at the very end of the run has no partner and is measured as a single byte.
        if (codePage && i + 1 < run.size() && IsLeadByteOf(codePage, run[i]) &&
            IsTrailByteOf(codePage, run[i + 1])) {
            width = dbl;
            bytes = 2;
            ++pairs;
        } else if (run[i] < 0x20) {
            // The control byte stays in the output but takes no width, and the rest of the run is
            // still measured.
            result = OPOS_E_ILLEGAL;
            ++i;
            continue;
        }
        if (merging) {
            const LONG w = halve ? width / 2 : width;
            // With a line width of 50 and a character of 12, position 38 still fits exactly;
            // position 40 would reach 52, so the struck line is merged in and the character opens
            // a new line at 12.
            if (m_linePosition + w > m_lineWidth) {
                pending.clear();
                m_ruled->MergeLine(2, info, pending);
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(runStart + i), pending.begin(),
                           pending.end());
                // Later indexes shift by what was inserted. With runStart 10, a break at index 4
                // puts 6 bytes at 14; runStart becomes 16, and a break at index 9 then lands at
                // 25.
                runStart += pending.size();
                m_ruled->Restart(2, info.Station);
                m_linePosition = w;
            } else {
                m_linePosition += w;
            }
            m_ruled->AppendLineCharacters(2, attr.Strike, bytes == 2 ? 1 : 0, bytes);
        }
        if (oneLine) m_column += width;
        i += static_cast<size_t>(bytes);
    }
    // A pair counts as one character: 5 bytes holding 2 pairs count as 3.
    m_stats.Characters += static_cast<LONG>(run.size()) - pairs;
    m_stats.Content = 1;
    return result;
}

}   // namespace printerkit

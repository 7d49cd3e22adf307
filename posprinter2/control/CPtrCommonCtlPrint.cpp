// The control's text print methods, its cutting, feeding, slip and ruled-line methods, and the three
// ways every text output ends in: an open transaction, the asynchronous queue, or the port directly.
// This service's printers have the receipt alone: the journal and the slip are absent stations.
#include "posprinter2/control/CPtrCommonCtl.h"
#include "printerkit/parts/CharacterSetLists.h"
#include "posprinter2/control/ControlRecords.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/assembly/PrintRoad.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/control/StatisticsIds.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrTextRecords.h"

namespace pid = printerkit::pid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CPtrMisc;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;
using printerkit::PTR_STATS_INFO;
namespace PtrRotation = printerkit::PtrRotation;

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kTextJob = 0x10000000, kCutJob = 6;
// The options word of a record: ComposeText takes the second for the immediate route only; cuts
// and all other text take the first.
constexpr LONG kOptionsNormal = 801, kOptionsImmediate = 4641;
// The statistics the print counters go to, in the counters' order.
constexpr LONG kCounterStatistics[] = {statid::ReceiptCharacterPrintedCount, statid::ReceiptLineFeedCount,
                                       statid::ReceiptLinePrintedCount, statid::PaperCutCount,
                                       statid::StampFiredCount};

// CheckStation reports an unknown station without saying which argument it was. Here that code
// becomes the one for argument 1; other codes, such as OPOS_EX_NO_STATION, and the return value
// pass unchanged.
LONG stationArgument(LONG rc, LONG* ext)
{
    if (rc != 0 && *ext == OPOS_EX_BAD_ARGUMENT) *ext = badArgument(1);
    return rc;
}

void putInFront(CStringEx& out, const CStringEx& prefix) { out.insert(out.begin(), prefix.begin(), prefix.end()); }

}   // namespace

// ---- the station check and the shared pieces

LONG CPtrCommonCtl::CheckStation(LONG station, LONG allowedMask, LONG* ext)
{
    *ext = 0;
    // The station is compared for equality, so only a single station passes. Receipt and journal
    // combined match no branch and end as a bad argument.
    if (station == PTR_S_RECEIPT && (allowedMask & PTR_S_RECEIPT)) {
        if (Property(PIDXPtr_CapRecPresent, kReceipt)) return OPOS_SUCCESS;
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    // A station the method allows but this printer lacks gets OPOS_EX_NO_STATION. One outside the
    // mask falls through: the journal is a missing station for PrintNormal but a bad argument for
    // DrawRuledLine.
    if ((station == PTR_S_JOURNAL && (allowedMask & PTR_S_JOURNAL)) ||
        (station == PTR_S_SLIP && (allowedMask & PTR_S_SLIP))) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    *ext = OPOS_EX_BAD_ARGUMENT;
    return OPOS_E_ILLEGAL;
}

// Turns the caller's text into bytes as the BinaryConversion property says. A failure is reported
// as argument 2, which is where the data stands in PrintNormal, PrintImmediate and ValidateData.
LONG CPtrCommonCtl::ConvertPrintData(const std::string& data, CStringEx& out, LONG* ext)
{
    const LONG rc = CPtrMisc::ConvertFromText(Property(PIDX_BinaryConversion), data.data(),
                                              static_cast<LONG>(data.size()), out);
    if (rc != 0) *ext = badArgument(2);
    return rc;
}

LONG CPtrCommonCtl::JournalCopySwitch() const
{
    // The share is reached through a pointer to a pointer, and either may be null; both cases
    // count as no journal copy.
    return m_journalShare && *m_journalShare && (*m_journalShare)->GetJournalCapture() == 1 ? 1 : 0;
}

// Acts once for each change: the flag is reset before the settings are invalidated, and it is
// reset even when there is no port part to invalidate.
void CPtrCommonCtl::ResendSettingsWhenAsked()
{
    if (!m_journalShare || !*m_journalShare || (*m_journalShare)->GetSettingsChanged() != 1) return;
    (*m_journalShare)->SetSettingsChanged(0);
    if (m_io)
        if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
}

LONG CPtrCommonCtl::TextRotation(LONG stationIndex) const
{
    // Only the upside-down rotation is passed on. Sideways rotations, and any station but the
    // receipt, come out as Normal.
    return stationIndex == kReceipt && m_rotate && m_rotate->GetRotation() == PtrRotation::Rotate180
        ? PtrRotation::Rotate180
        : PtrRotation::Normal;
}

// Builds the printer bytes and, if asked, the journal bytes from the same data. It uses m_text
// unchecked, so callers must have passed the convertData step, which refuses a missing one.
CPtrCommonCtl::TextJob CPtrCommonCtl::ComposeTextJob(LONG stationIndex, const CStringEx& data, LONG rotation,
                                                     LONG options, bool journal)
{
    TextJob job;
    job.info = records::output(stationIndex, rotation, kTextJob, options);
    // Copied before MakePrintData is given job.info, so the journal starts from the same record
    // whatever that call does with it.
    job.journalInfo = job.info;
    job.out = m_text->MakePrintData(data, job.info);
    // Must be read before MakeJournalData runs: both calls go through the same text part, and the
    // statistics are asked for after each.
    job.stats = m_text->GetStatistics();
    if (journal) {
        job.journal = m_text->MakeJournalData(data, job.journalInfo);
        job.journalStats = m_text->GetStatistics();
    }
    return job;
}

void CPtrCommonCtl::StorePrintCounters(LONG stationIndex, const PTR_STATS_INFO& stats)
{
    if (stationIndex != kReceipt || !m_statistics) return;
    const PrintCounters c = records::counters(stats);
    // Matches by position: value i goes to statistic i of kCounterStatistics, so a new counter has
    // to be added at the same place in both.
    for (size_t i = 0; i < std::size(kCounterStatistics); ++i) m_statistics->SetValue(kCounterStatistics[i], c.value[i]);
}

// ---- the text print methods

const printerkit::PrintSteps<CPtrCommonCtl>& CPtrCommonCtl::PrintSteps()
{
    using C = CPtrCommonCtl;
    // Only the receipt has the collecting parts.
    static constexpr printerkit::PrintSteps<C> kSteps = {
        .checkStation =
            [](C& c, LONG station, LONG* index, LONG* ext) {
                *ext = 0;
                *index = CPtrMisc::StationToIndex(station);
                // The station is checked before the output mode, so a wrong station is reported as
                // such even while the mode is wrong too.
                if (const LONG rc = stationArgument(c.CheckStation(station, PTR_S_ALL, ext), ext); rc != 0)
                    return rc;
                if (c.m_familyOutputMode == 0) return OPOS_SUCCESS;
                *ext = OPOS_EX_WRONG_MODE;
                return OPOS_E_ILLEGAL;
            },
        .convertData =
            [](C& c, const std::string& data, CStringEx& bytes, LONG* ext) {
                if (const LONG rc = c.ConvertPrintData(data, bytes, ext); rc != 0) return rc;
                // Runs on the converted bytes, since before the conversion the text may still hold
                // them in encoded form.
                c.FilterPrintData(bytes);
                // The later steps use both parts without a check of their own, so a lacking one
                // has to be refused here.
                return c.m_text && c.m_io ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
            },
        .rotation = [](C& c, LONG i) -> printerkit::CPtrBaseRotate* {
            // Null tells the shared print code that the station has no such part; the page mode
            // and the two transactions below answer the same way.
            return i == kReceipt ? c.m_rotate : nullptr;
        },
        .pageMode = [](C& c, LONG i) -> printerkit::CPtrBasePageMode* {
            return i == kReceipt ? c.m_pageMode : nullptr;
        },
        .transaction = [](C& c, LONG i) -> printerkit::CPtrBaseTransaction* {
            return i == kReceipt ? c.m_transaction : nullptr;
        },
        .journalTransaction = [](C& c, LONG i) -> printerkit::CPtrBaseTransaction* {
            return i == kReceipt ? c.m_journalTransaction : nullptr;
        },
        // The family's prefix goes with a sideways text, never with a page's.
        .beforeCollection =
            [](C& c, printerkit::Collection kind, CStringEx& bytes) {
                if (kind == printerkit::Collection::Sideways) putInFront(bytes, c.TextOutputPrefix());
            },
        .composeText = [](C& c, LONG i, const CStringEx& data, printerkit::TextRoute route, TextJob& job,
                          LONG*) { return c.ComposeText(i, data, route, job); },
        .countPrinted = [](C& c, LONG i, const PTR_STATS_INFO& stats) { c.StorePrintCounters(i, stats); },
        .readyToOutput = &printerkit::CommonPrintSteps<C>::ReadyToOutput<&C::CheckDeviceReady>,
        .resendSettings = [](C& c) { c.ResendSettingsWhenAsked(); },
        .parts = printerkit::kCommonPrintParts<C>,
    };
    // One constant table serves every control. Its functions capture nothing and get the control
    // as a parameter, so no state of a single control may be put in it.
    return kSteps;
}

// Decides for each route the rotation, the options, the prefix and whether a journal copy goes
// along. Making the journal bytes and marking the copy are separate decisions: an immediate print
// with the switch off has the bytes made but journalCopy false.
LONG CPtrCommonCtl::ComposeText(LONG stationIndex, const CStringEx& data, printerkit::TextRoute route,
                                TextJob& job)
{
    using printerkit::TextRoute;
    const bool wanted = JournalCopySwitch() == 1;
    // Transaction and immediate output get their journal bytes regardless of the switch; the other
    // routes only when it is on.
    const bool journal = route == TextRoute::Transaction || route == TextRoute::Immediate || wanted;
    // The queue takes the receipt's rotation as it is; the others print upside down or upright.
    const LONG rotation = route != TextRoute::Async ? TextRotation(stationIndex)
        : stationIndex == kReceipt && m_rotate      ? m_rotate->GetRotation()
                                                    : 1;
    job = ComposeTextJob(stationIndex, data, rotation,
                         route == TextRoute::Immediate ? kOptionsImmediate : kOptionsNormal, journal);
    // Leaves before the prefix is added, so text put in a transaction goes without it, and its
    // journal copy is marked whatever the switch says.
    if (route == TextRoute::Transaction) {
        job.journalCopy = true;
        return OPOS_SUCCESS;
    }
    // The prefix goes in front of the printer's bytes only; the journal's bytes stay as they were
    // made.
    putInFront(job.out, TextOutputPrefix());
    // The queue follows the switch alone, while the direct routes also need the receipt.
    job.journalCopy = route == TextRoute::Async ? wanted : wanted && stationIndex == kReceipt;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::PrintNormal(*this, PrintSteps(), station, data, ext);
}

// Takes a station index and converted bytes, unlike PrintNormal, which takes the station constant
// and the caller's text. PrintAsync and AddToTransaction expect the same form.
LONG CPtrCommonCtl::PrintSync(LONG stationIndex, const CStringEx& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::OutputSync(*this, PrintSteps(), stationIndex, data, ext);
}

LONG CPtrCommonCtl::PrintAsync(LONG stationIndex, const CStringEx& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::OutputAsync(*this, PrintSteps(), stationIndex, data, ext);
}

void CPtrCommonCtl::AddToTransaction(LONG stationIndex, const CStringEx& data)
{
    printerkit::PrintRoad<CPtrCommonCtl>::AddToTransaction(*this, PrintSteps(), stationIndex, data);
}

LONG CPtrCommonCtl::PrintImmediate(LONG station, const std::string& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::PrintImmediate(*this, PrintSteps(), station, data, ext);
}

// Printing on two stations at once needs more than the receipt, so the call is refused before any
// argument is looked at.
LONG CPtrCommonCtl::PrintTwoNormal(LONG, const std::string&, const std::string&, LONG* ext)
{
    *ext = OPOS_EX_NO_STATION;
    return OPOS_E_ILLEGAL;
}

// Makes the checks of a print without sending anything, which is why it needs the text part but
// not the port. Here the data is converted before the output mode is tested, so bad data is
// reported first.
LONG CPtrCommonCtl::ValidateData(LONG station, const std::string& data, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = stationArgument(CheckStation(station, PTR_S_ALL, ext), ext); rc != 0) return rc;
    CStringEx bytes;
    if (const LONG rc = ConvertPrintData(data, bytes, ext); rc != 0) return rc;
    if (m_familyOutputMode != 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (!m_text) return OPOS_E_ILLEGAL;
    const LONG i = CPtrMisc::StationToIndex(station);
    // Validation is told whether page mode is active, as the answer may differ for the same data.
    const LONG pageMode = m_pageMode && m_pageMode->IsPageMode() ? 1 : 0;
    return m_text->ValidatePrintData(i, bytes, pageMode);
}

LONG CPtrCommonCtl::SelectCodePageCharacterSet(LONG characterSet, LONG* ext)
{
    *ext = 0;
    // No code page is known for the number: that is a bad argument, while a known one the printer
    // does not list is reported below as not supported.
    const char16_t* needed = printerkit::lists::CodePageOfCharacterSet(characterSet);
    if (!needed) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    // Without a property part the list is empty, so the character set is refused as not supported.
    const std::u16string list =
        m_property ? m_property->GetPropertyString(PIDXPtr_CharacterSetList, -1, 1) : u"";
    if (list.find(needed) == std::u16string::npos) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    // Only the choice is stored here; nothing is sent to the printer.
    SetProperty(pid::TableChoice, characterSet);
    return OPOS_SUCCESS;
}

// ---- cutting, feeding, the slip and ruled lines

LONG CPtrCommonCtl::CutPaper(LONG percentage, LONG* ext)
{
    *ext = 0;
    // The unsigned cast tests both ends at once: -1 becomes 4294967295 and is refused just as 101
    // is.
    if (static_cast<DWORD>(percentage) > 100) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (Property(PIDXPtr_CapRecPresent, kReceipt) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    if (Property(PIDXPtr_CapRecPapercut, kReceipt) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (m_familyOutputMode != 0 || (m_pageMode && m_pageMode->IsPageMode())) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    // Stands after the checks, so a cut of 0 percent prints nothing but still reports a missing
    // cutter or an active page mode.
    if (percentage == 0) return OPOS_SUCCESS;
    if (!m_rcmd || !m_io) return OPOS_E_ILLEGAL;
    // Lines collected sideways go out before the cut; the rotation then collects anew.
    if (m_rotate && m_rotate->IsSideways() && !m_rotate->IsEmpty()) {
        // If the collected lines cannot be printed, the method ends here and the paper is not cut.
        if (const LONG rc = PrintRotated(kReceipt, ext); rc != 0) return rc;
        const LONG rotation = m_rotate->GetRotation();
        // Going to the upright rotation and back makes the rotation start a new collection;
        // setting the old value alone would be no change. The rotation is read beforehand so that
        // it can be restored.
        m_rotate->SetRotation(1);
        m_rotate->SetRotation(rotation);
    }
    const CStringEx cut = m_rcmd->GetCommand(cmd::Cut, kReceipt, percentage);
    const PTR_DATA_INFO info = records::output(kReceipt, 1, kCutJob, kOptionsNormal);
    // The cut takes the same route as text, so it keeps its place behind text already waiting in a
    // transaction or the queue.
    return printerkit::PrintRoad<CPtrCommonCtl>::Route(*this, PrintSteps(), kReceipt, cut, info, ext);
}

// Never feeds. The four single types are known but lacking here; anything else, including a
// combination such as 3, is a bad argument.
LONG CPtrCommonCtl::MarkFeed(LONG type, LONG* ext)
{
    *ext = type == 1 || type == 2 || type == 4 || type == 8 ? OPOS_EX_NO_CAPABILITY : badArgument(1);
    return OPOS_E_ILLEGAL;
}

// Sides 1 to 3 are valid values, refused for the missing slip station; other numbers are a bad
// argument.
LONG CPtrCommonCtl::ChangePrintSide(LONG side, LONG* ext)
{
    *ext = side >= 1 && side <= 3 ? OPOS_EX_NO_STATION : badArgument(1);
    return OPOS_E_ILLEGAL;
}

// The timeout is not checked: even an invalid one gets the answer that the station is missing.
// BeginRemoval does the same.
LONG CPtrCommonCtl::BeginInsertion(LONG, LONG* ext)
{
    *ext = OPOS_EX_NO_STATION;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::EndInsertion(LONG* ext)
{
    *ext = OPOS_EX_NO_STATION;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::BeginRemoval(LONG, LONG* ext)
{
    *ext = OPOS_EX_NO_STATION;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::EndRemoval(LONG* ext)
{
    *ext = OPOS_EX_NO_STATION;
    return OPOS_E_ILLEGAL;
}

// Refused on every path; only the reason differs. The receipt gives a missing capability, the slip
// a missing station, and the journal, which is outside the mask, a bad first argument. The line's
// data and measures are not looked at.
LONG CPtrCommonCtl::DrawRuledLine(LONG station, const std::string&, LONG, LONG, LONG, LONG, LONG* ext)
{
    if (const LONG rc = stationArgument(CheckStation(station, PTR_S_RECEIPT | PTR_S_SLIP, ext), ext); rc != 0)
        return rc;
    *ext = OPOS_EX_NO_CAPABILITY;
    return OPOS_E_ILLEGAL;
}

}   // namespace posprinter2

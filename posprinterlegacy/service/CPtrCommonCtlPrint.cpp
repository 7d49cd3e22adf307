// The common control's print methods (PrintNormal, CutPaper, ValidateData, SetLogo, MarkFeed,
// PrintImmediate, PrintTwoNormal), the station check, and the routes of built output and of a
// station's text (into the open transaction, queued to the worker, sent now) with the validation
// station's width check.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/assembly/PrintRoad.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrAsyncProcessID.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrTextRecords.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {

// Checks and builds print output, then sends it into an open transaction, to the worker's queue,
// or straight to the port. Text printing runs through the PrintRoad template, which calls back
// into this class by the table from PrintSteps(), with ComposeText building the job. CutPaper and
// MarkFeed build one command and go through Output to Route. The builds share m_text, whose
// measured width and counters describe the latest build, so they must be read before the next one.
// A receipt text may also carry a journal copy, built separately from the same data.
constexpr LONG kWide = -2;   // the printer-wide value
// A collected output's port options: the station's settings, the print's end, the state's checks.
constexpr LONG kPrintOptions = printerkit::PtrOption::Settings | printerkit::PtrOption::WaitPrint |
    printerkit::PtrOption::CheckError | printerkit::PtrOption::CheckCondition;
// The Paper bit of a validation station.
constexpr LONG kSettingValidation = 0x80;
// Job flags of a text record: measured only, nothing printed.
constexpr LONG kJobMeasure = printerkit::txf::OneLine, kJobNothing = printerkit::txf::NothingYet;

void append(CStringEx& to, const CStringEx& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

}   // namespace

// Turns the application's text into bytes as BinaryConversion says, or with conversion 0 when
// there is no property part. position is the number of the caller's argument to blame:
// PrintTwoNormal passes 2 for its first text and 3 for its second.
LONG CPtrCommonCtl::ConvertData(const std::string& data, CStringEx& out, LONG position, LONG* ext)
{
    const LONG conversion =
        m_ptrProperty ? m_ptrProperty->GetPropertyNumber(PIDX_BinaryConversion, kWide, 1) : 0;
    out.clear();
    if (printerkit::CPtrMisc::ConvertFromText(conversion, data.data(), static_cast<LONG>(data.size()), out) != 0) {
        *ext = badArgument(position);
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

bool CPtrCommonCtl::IsValidationStation(LONG stationIndex)
{
    // Both conditions must hold: a full slip capability of 0 and the 0x80 bit in Paper. Paper 0x81
    // with capability 0 gives true, 0x01 gives false. A true result also proves that m_ptrProperty
    // exists, which ValidateWidth relies on.
    return m_ptrProperty && m_ptrProperty->GetPropertyNumber(PIDXPtr_CapSlpFullslip, stationIndex, 1) == 0 &&
        (m_ptrProperty->GetPropertyNumber(stid::Paper, stationIndex, 1) & kSettingValidation) != 0;
}

printerkit::PTR_DATA_INFO CPtrCommonCtl::StationTextRecord(LONG stationIndex, bool immediate)
{
    printerkit::PTR_DATA_INFO record = TextRecord(stationIndex);
    printerkit::CPtrBaseRotate* rotate = Rotate(stationIndex);
    // Only rotation 259 is kept; any other value, or no rotated part, becomes 1. ComposeText puts
    // the part's real value back for the worker's route.
    record.Rotation = rotate && rotate->GetRotation() == 259 ? 259 : 1;
    if (IsValidationStation(stationIndex)) record.Control |= kJobMeasure;
    // Immediate output goes past a printer error (4641): only the station's condition is checked.
    if (immediate)
        record.Options = (record.Options | printerkit::PtrOption::Immediate) & ~printerkit::PtrOption::CheckError;
    return record;
}

// record is passed by reference because the build may change it, and callers use the changed
// record for sending.
LONG CPtrCommonCtl::BuildPrintText(const CStringEx& data, printerkit::PTR_DATA_INFO& record, CStringEx& out,
                                   LONG* width, LONG* ext)
{
    *width = 0;
    if (const LONG rc = BuildPrintData(std::string(data.begin(), data.end()), record, out, ext); rc != OPOS_SUCCESS)
        return rc;
    // The width belongs to the build just made, so it is fetched before anything else can build
    // with m_text. Without a text part it stays 0.
    if (m_text) *width = m_text->GetMeasuredWidth();
    return OPOS_SUCCESS;
}

printerkit::PTR_STATS_INFO CPtrCommonCtl::BuildCounters() const
{
    // These are running values of the shared text part, returned as a copy. Take them right after
    // the build they belong to; without a text part they are all zero.
    return m_text ? m_text->GetCounters() : printerkit::PTR_STATS_INFO{};
}

LONG CPtrCommonCtl::ValidateWidth(LONG stationIndex, CStringEx& bytes, printerkit::PTR_DATA_INFO& record,
                                  LONG width, bool checkWidth, LONG* ext)
{
    // Other stations pass here with no width check and no added line feed.
    if (!IsValidationStation(stationIndex)) return OPOS_SUCCESS;
    // A text exactly as wide as the line is accepted: with a line width of 400, 400 passes and 401
    // is a bad argument 2.
    if (checkWidth && width > m_ptrProperty->GetPropertyNumber(PIDXPtr_JrnLineWidth, stationIndex, 1)) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    EndValidationLine(stationIndex, width, bytes, record);
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::EndValidationLine(LONG stationIndex, LONG width, CStringEx& bytes, printerkit::PTR_DATA_INFO& record)
{
    // A text of width 0 put nothing on the line, so it gets no line feed and its record is not
    // marked as ending the line.
    if (width == 0 || !m_rcmd || !IsValidationStation(stationIndex)) return;
    append(bytes, m_rcmd->GetCommand(cmd::LineFeed, stationIndex, -1));
    record.Control |= printerkit::PtrControl::EndsLine;
}

// Works on a copy, so the caller's record keeps its WaitPrint option.
printerkit::PTR_DATA_INFO CPtrCommonCtl::AsyncJobRecord(const printerkit::PTR_DATA_INFO& record) const
{
    printerkit::PTR_DATA_INFO job = record;
    // Only a worker of this type gets WaitPrint exchanged for Completion, so its job does not
    // carry both because of this step. With another worker, or none, the cast gives null and the
    // record stays as it was.
    if (dynamic_cast<printerkit::CPtrAsyncProcessID*>(m_async.get()) && (job.Options & printerkit::PtrOption::WaitPrint))
        job.Options = (job.Options & ~printerkit::PtrOption::WaitPrint) | printerkit::PtrOption::Completion;
    return job;
}

void CPtrCommonCtl::AddAsyncJob(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record)
{
    // Changed settings must go out before the job is added, or the text could be printed with the
    // old ones. m_async is used untested here, so callers check it first, as Route and
    // PrintTwoNormal do.
    ResendSettingsWhenChanged();
    m_async->AddJob(bytes, AsyncJobRecord(record));
}

bool CPtrCommonCtl::JournalCopy(LONG stationIndex, const CStringEx& data, LONG width, JournalText& journal)
{
    // The conditions are tested from left to right, so the extra build runs only for a receipt
    // text that is being captured; otherwise journal stays untouched.
    return stationIndex == printerkit::kIndexReceipt && IsJournalCaptured() == 1 &&
        JournalTextOf(stationIndex, data, width, journal);
}

bool CPtrCommonCtl::JournalTextOf(LONG stationIndex, const CStringEx& data, LONG width, JournalText& journal)
{
    // The copy is built again from the unprinted data rather than taken from the station's bytes.
    // The record is made with immediate off, so the options of an immediate print do not reach the
    // journal. A failed build returns false.
    if (!FilteredCopy(data, StationTextRecord(stationIndex, false), journal.copy, journal.record)) return false;
    journal.counts = BuildCounters();
    // width is that of the station's own build, handed in by the caller, so the copy ends its line
    // exactly when the station's text does.
    EndValidationLine(stationIndex, width, journal.copy, journal.record);
    return true;
}

bool CPtrCommonCtl::FilteredCopy(const CStringEx& data, const printerkit::PTR_DATA_INFO& record, CStringEx& copy,
                                 printerkit::PTR_DATA_INFO& copyRecord)
{
    copyRecord = record;
    // The copy's error detail is dropped, so a failed copy cannot overwrite the ext of the print
    // it belongs to.
    LONG ignored = 0;
    return BuildFilteredPrintData(std::string(data.begin(), data.end()), copyRecord, copy, &ignored) == OPOS_SUCCESS;
}

LONG CPtrCommonCtl::CheckOutputReady(LONG stationIndex, LONG* ext)
{
    // Recovery is tested before the station's condition, so a printer being brought up again
    // answers not ready whatever the station would report.
    if (m_state && m_state->IsRecovering() == 1) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    return CheckReady(stationIndex, ext);
}

const printerkit::PrintSteps<CPtrCommonCtl>& CPtrCommonCtl::PrintSteps()
{
    using C = CPtrCommonCtl;
    // One constant table serves all objects. Its functions capture nothing and get the object as
    // their first argument, so state belongs in the class and not in here.
    static constexpr printerkit::PrintSteps<C> kSteps = {
        // The station (journal, receipt or slip, present); a bad one is a bad argument 1.
        .checkStation =
            [](C& c, LONG station, LONG* index, LONG* ext) {
                if (c.CheckStation(station, PTR_S_JOURNAL | PTR_S_RECEIPT | PTR_S_SLIP, index, ext) ==
                    OPOS_SUCCESS)
                    return OPOS_SUCCESS;
                // Only the bad argument is renumbered, as the station is argument 1 of the print
                // methods. A station that is not present keeps its own extended code.
                if (*ext == badArgument(0)) *ext = badArgument(1);
                return OPOS_E_ILLEGAL;
            },
        .convertData = [](C& c, const std::string& data, CStringEx& bytes,
                          LONG* ext) { return c.ConvertData(data, bytes, 2, ext); },
        .rotation = [](C& c, LONG i) { return c.Rotate(i); },
        .pageMode = [](C& c, LONG i) { return c.PageMode(i); },
        .transaction = [](C& c, LONG i) -> printerkit::CPtrBaseTransaction* { return c.Transaction(i); },
        .journalTransaction = [](C& c, LONG i) -> printerkit::CPtrBaseTransaction* {
            return c.JournalTransaction(i);
        },
        // A collection counts from the text it takes.
        .beforeCollection =
            [](C& c, printerkit::Collection, CStringEx&) {
                // Without the reset, counts left from earlier texts would be added to the
                // collection's.
                if (c.m_text) c.m_text->ResetCounters();
            },
        .composeText = [](C& c, LONG i, const CStringEx& data, printerkit::TextRoute route,
                          printerkit::PrintJob& job,
                          LONG* ext) { return c.ComposeText(i, data, route, job, ext); },
        .countPrinted = [](C& c, LONG i,
                           const printerkit::PTR_STATS_INFO& counts) { c.CountPrintedStatistics(i, counts); },
        .readyToOutput =
            [](C& c, LONG i, LONG* ext) {
                // The output and storeJournal steps below use m_io without a test, so this step
                // has to come before them.
                if (!c.m_io || !c.m_ptrProperty) return c.notAvailable(ext);
                return c.CheckOutputReady(i, ext);
            },
        .resendSettings = [](C& c) { c.ResendSettingsWhenChanged(); },
        .beforeQueue =
            [](C& c, printerkit::PTR_DATA_INFO& record) {
                // Same order as in AddAsyncJob: the settings first, then the record fitted to the
                // worker.
                c.ResendSettingsWhenChanged();
                record = c.AsyncJobRecord(record);
            },
        // The port part's answer is reported as it is: its own time-outs are 106 with 10015.
        .immediateResult = nullptr,
        .partMissing = [](C& c, LONG* ext) { return c.notAvailable(ext); },
        .parts =
            {
                .asyncMode =
                    [](C& c) {
                        // AsyncMode has no effect without a worker; the text is then handled as
                        // synchronous.
                        return c.m_async && c.m_ptrProperty &&
                            c.m_ptrProperty->GetPropertyNumber(PIDXPtr_AsyncMode, kWide, 1) != 0;
                    },
                .async = [](C& c) -> printerkit::CPtrBaseAsync* { return c.m_async.get(); },
                .checkError = [](C& c,
                                 LONG* ext) { return c.m_state ? c.m_state->CheckError(ext) : OPOS_SUCCESS; },
                .idle =
                    [](C& c) {
                        // Without a property part there is no state to read, and the printer
                        // counts as idle.
                        return !c.m_ptrProperty ||
                            c.m_ptrProperty->GetPropertyNumber(PIDX_State, kWide, 1) == OPOS_S_IDLE;
                    },
                .output = [](C& c, const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record,
                             LONG* ext) { return c.m_io->OutputCommand(bytes, record, ext); },
                .storeJournal =
                    [](C& c, const printerkit::PrintJob& job) {
                        c.m_io->StoreJournal(job.journal, job.journalInfo, job.journalStats);
                    },
                .textCounts = [](C& c) { return c.BuildCounters(); },
            },
    };
    return kSteps;
}

// A text's build for a route: the station's text record, the worker's with the rotated part's
// direction as it is; into the open transaction without a width check, with the journal copy
// when the station has a copy buffer; elsewhere the validation station's width checked, with the
// journal copy while the journal side captures the receipt. A validation station's text ends its
// line in both.
LONG CPtrCommonCtl::ComposeText(LONG stationIndex, const CStringEx& data, printerkit::TextRoute route,
                                printerkit::PrintJob& job, LONG* ext)
{
    using printerkit::TextRoute;
    job.info = StationTextRecord(stationIndex, route == TextRoute::Immediate);
    // The worker's route takes the part's own rotation in place of the 259 or 1 that
    // StationTextRecord chose.
    if (route == TextRoute::Async)
        if (printerkit::CPtrBaseRotate* rotate = Rotate(stationIndex))
            job.info.Rotation = rotate->GetRotation();
    LONG width = 0;
    if (const LONG rc = BuildPrintText(data, job.info, job.out, &width, ext); rc != OPOS_SUCCESS) return rc;
    // Taken before the journal copy is made, because that copy is another build and its counts are
    // read from the same text part.
    job.stats = BuildCounters();
    JournalText journal;
    if (route == TextRoute::Transaction) {
        // The line is ended first, and then the copy is built with the same width, so that both
        // end alike.
        EndValidationLine(stationIndex, width, job.out, job.info);
        job.journalCopy =
            JournalTransaction(stationIndex) && JournalTextOf(stationIndex, data, width, journal);
    } else {
        // A refused width leaves before the journal copy is built, so a text that is not printed
        // gets no copy.
        if (const LONG rc = ValidateWidth(stationIndex, job.out, job.info, width, true, ext);
            rc != OPOS_SUCCESS)
            return rc;
        job.journalCopy = JournalCopy(stationIndex, data, width, journal);
    }
    // When the copy failed or was not wanted, the job's journal fields are left alone; journalCopy
    // tells whether they may be used.
    if (job.journalCopy) {
        job.journal = journal.copy;
        job.journalInfo = journal.record;
        job.journalStats = journal.counts;
    }
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::AddToTransaction(LONG stationIndex, const CStringEx& data)
{
    // This route, OutputAsync and OutputSync hand the same step table to the template, so a change
    // to a step affects all of them. This one has no ext and no result for its caller.
    printerkit::PrintRoad<CPtrCommonCtl>::AddToTransaction(*this, PrintSteps(), stationIndex, data);
}

LONG CPtrCommonCtl::OutputAsync(LONG stationIndex, const CStringEx& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::OutputAsync(*this, PrintSteps(), stationIndex, data, ext);
}

LONG CPtrCommonCtl::OutputSync(LONG stationIndex, const CStringEx& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::OutputSync(*this, PrintSteps(), stationIndex, data, ext);
}

LONG CPtrCommonCtl::ValidateData(LONG station, const std::string& data, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    LONG index = 0;
    if (CheckStation(station, PTR_S_JOURNAL | PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        // The same renumbering as in the checkStation step, so a wrong station gives the same
        // error here as when printing.
        if (*ext == badArgument(0)) *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    CStringEx bytes;
    if (const LONG rc = ConvertData(data, bytes, 2, ext); rc != OPOS_SUCCESS) return rc;
    printerkit::CPtrBasePageMode* page = PageMode(index);
    // The page mode is handed on as 1 or 0 because the text is judged for the mode the station is
    // in now. A station without a page part counts as 0.
    return ValidatePrintData(index, std::string(bytes.begin(), bytes.end()), page && page->IsPageMode() == 1 ? 1 : 0,
                             ext);
}

LONG CPtrCommonCtl::SetLogo(LONG location, const std::string& data, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    // The location is tested before the data is converted, so with both wrong the error names
    // argument 1.
    if (location != 1 && location != 2) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    CStringEx bytes;
    if (const LONG rc = ConvertData(data, bytes, 2, ext); rc != OPOS_SUCCESS) return rc;
    // Tested after the conversion, so bad data is reported even when the text part is missing.
    if (!m_text) return notAvailable(ext);
    return m_text->CheckLogoEscape(location, bytes, ext);
}

// The receipt first, then the type (one of 1, 2, 4, 8, and one the receipt can feed to); the
// builder's page command of the receipt carries the mark feed.
LONG CPtrCommonCtl::MarkFeed(LONG type, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_rcmd) return notAvailable(ext);
    if (m_ptrProperty->GetPropertyNumber(printerkit::stid::CapPresent, printerkit::kIndexReceipt, 1) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    // Exactly one type is allowed: 3 is refused here although both its bits are valid types.
    if (type != 1 && type != 2 && type != 4 && type != 8) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    // The type is also its bit in the capability: with a capability of 5, types 1 and 4 pass and 2
    // is refused.
    if ((m_ptrProperty->GetPropertyNumber(PIDXPtr_CapRecMarkFeed, printerkit::kIndexReceipt, 1) & type) ==
        0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    const CStringEx feed = m_rcmd->GetCommand(cmd::MarkFeed, printerkit::kIndexReceipt, type);
    // An empty command means the builder has nothing for this type. It is reported as not
    // available instead of sending an empty output.
    if (feed.empty()) return notAvailable(ext);
    return Output(feed, printerkit::kIndexReceipt, ext);
}

// Printed now, also while the worker is busy (it pauses meanwhile).
LONG CPtrCommonCtl::PrintImmediate(LONG station, const std::string& data, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    return printerkit::PrintRoad<CPtrCommonCtl>::PrintImmediate(*this, PrintSteps(), station, data, ext);
}

// Two stations at once: the first text, then the second beside it on the same line, or the
// first alone between the two-station commands.
LONG CPtrCommonCtl::PrintTwoNormal(LONG stations, const std::string& data1, const std::string& data2, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_rcmd) return notAvailable(ext);
    // Three more values are accepted for the same pairs: 32771 is 0x8003 and becomes 3, 32773
    // becomes 5 and 32774 becomes 6. Others, such as 32775, are left as they are and refused by
    // the switch.
    if (stations == 32771 || stations == 32773 || stations == 32774) stations &= 0x7;
    LONG first = 0, second = 0, cap = 0;
    switch (stations) {
    case 3:
        first = printerkit::kIndexReceipt, second = printerkit::kIndexJournal,
        cap = PIDXPtr_CapConcurrentJrnRec;
        break;
    case 5:
        first = printerkit::kIndexJournal, second = printerkit::kIndexSlip, cap = PIDXPtr_CapConcurrentJrnSlp;
        break;
    case 6:
        first = printerkit::kIndexReceipt, second = printerkit::kIndexSlip, cap = PIDXPtr_CapConcurrentRecSlp;
        break;
    default: *ext = badArgument(1); return OPOS_E_ILLEGAL;
    }
    // Picks the presence property that fits the station. The cap in here hides the outer one,
    // which holds the pair's capability.
    auto present = [this](LONG index) {
        const LONG cap = index == printerkit::kIndexJournal ? printerkit::pid::CapJrnPresent
                         : index == printerkit::kIndexReceipt ? printerkit::stid::CapPresent
                                                              : printerkit::pid::CapSlpPresent;
        return m_ptrProperty->GetPropertyNumber(cap, index, 1) != 0;
    };
    if (!present(first) || !present(second)) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    // The capability belongs to the pair, so it is read as a printer-wide value and not for one
    // station.
    if (m_ptrProperty->GetPropertyNumber(cap, kWide, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    // The first of the two that has a page mode (the receipt for 3 and 6, the slip for 5).
    const LONG pageStation = stations == 5 ? printerkit::kIndexSlip : printerkit::kIndexReceipt;
    if (printerkit::CPtrBasePageMode* page = PageMode(pageStation); page && page->IsPageMode() == 1) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    CStringEx text1, text2;
    if (const LONG rc = ConvertData(data1, text1, 2, ext); rc != OPOS_SUCCESS) return rc;
    // Both texts are converted before either is built, so a bad second text is reported with
    // nothing built or sent.
    if (const LONG rc = ConvertData(data2, text2, 3, ext); rc != OPOS_SUCCESS) return rc;
    auto twoRecord = [](LONG station, LONG other) {
        printerkit::PTR_DATA_INFO r = TextRecord(station);
        r.SecondStation = other;
        // The control flags are replaced, not added to, so nothing that TextRecord set there
        // remains.
        r.Control = kJobMeasure;
        return r;
    };
    printerkit::PTR_DATA_INFO record1 = twoRecord(first, second), record2 = twoRecord(second, first);
    LONG width1 = 0;
    CStringEx bytes1;
    if (const LONG rc = BuildPrintText(text1, record1, bytes1, &width1, ext); rc != OPOS_SUCCESS) return rc;
    // Each station's counts with the line the two-station output feeds; without a second text
    // the first text's counts stand for both.
    printerkit::PTR_STATS_INFO counts1 = BuildCounters(), counts2 = counts1;
    const LONG lineWidth1 = m_ptrProperty->GetPropertyNumber(PIDXPtr_JrnLineWidth, first, 1);
    // This limit holds with or without a second text. It also keeps the padding calculation below
    // from going negative.
    if (width1 > lineWidth1) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    CStringEx out;
    // With no second text, the first one is enclosed by the two-station command, with 1 before it
    // and 0 after it. The line feed has to come before the closing command.
    if (text2.empty()) {
        append(out, m_rcmd->GetCommand(cmd::ConcurrentPrinting, first, 1));
        append(out, bytes1);
        // twoRecord does not set this flag, so when it is found here the build has put it into
        // record1, and the feed is left out.
        if (!(record1.Control & kJobNothing)) append(out, m_rcmd->GetCommand(cmd::LineFeed, first, -1));
        append(out, m_rcmd->GetCommand(cmd::ConcurrentPrinting, first, 0));
    } else {
        LONG width2 = 0;
        CStringEx bytes2;
        // This build replaces the text part's width and counters, which is why width1 and counts1
        // were saved before it.
        if (const LONG rc = BuildPrintText(text2, record2, bytes2, &width2, ext); rc != OPOS_SUCCESS) return rc;
        counts2 = BuildCounters();
        if (width2 > m_ptrProperty->GetPropertyNumber(PIDXPtr_JrnLineWidth, second, 1)) {
            *ext = badArgument(3);
            return OPOS_E_ILLEGAL;
        }
        // The first text padded to its line: spaces of the first station's character width.
        const LONG single = m_ptrProperty->GetPropertyNumber(stid::FontCellWidth, first, 1);
        LONG spaces = 0;
        // Guards the division: with a cell width of 0 no spaces are added.
        if (single > 0) {
            // With a line of 420, a text of 100 and a cell of 12, 320 / 12 gives 26 spaces. If the
            // second station's character type is 2 this becomes 2 * 26 + 1 = 53, the extra one for
            // the remainder of 8.
            spaces = (lineWidth1 - width1) / single;
            if (m_ptrProperty->GetPropertyNumber(stid::FontCharType, second, 1) == 2)
                spaces = 2 * spaces + ((lineWidth1 - width1) % single != 0 ? 1 : 0);
        }
        append(out, bytes1);
        // The cast to size_t would turn a negative number into a huge count, so anything below 0
        // becomes 0.
        out.insert(out.end(), static_cast<size_t>(spaces > 0 ? spaces : 0), static_cast<BYTE>(' '));
        append(out, bytes2);
        append(out, m_rcmd->GetCommand(cmd::LineFeed, first, -1));
    }
    // Called once the output is queued or sent, so a refused or failed print changes no
    // statistics. Both stations get one line feed, as they share the line.
    const auto count = [&] {
        ++counts1.LineFeeds;
        ++counts2.LineFeeds;
        CountPrintedStatistics(first, counts1);
        CountPrintedStatistics(second, counts2);
        return OPOS_SUCCESS;
    };
    if (m_async && m_ptrProperty->GetPropertyNumber(PIDXPtr_AsyncMode, kWide, 1) != 0) {
        AddAsyncJob(out, record1);
        return count();
    }
    if (!m_io) return notAvailable(ext);
    // The recovery test covers the whole printer and is made once; for the second station only its
    // own condition remains to be checked.
    if (const LONG rc = CheckOutputReady(first, ext); rc != OPOS_SUCCESS) return rc;
    if (const LONG rc = CheckReady(second, ext); rc != OPOS_SUCCESS) return rc;
    if (m_ptrProperty->GetPropertyNumber(PIDX_State, kWide, 1) != OPOS_S_IDLE) return OPOS_E_BUSY;
    record1.Control |= printerkit::PtrControl::EndsLine;
    if (const LONG rc = m_io->OutputCommand(out, record1, ext); rc != OPOS_SUCCESS) return rc;
    return count();
}

// The station (journal, receipt or slip, present), the data by BinaryConversion; a text the
// rotated part or the page collects goes there, any other goes by the station's route: into its
// open transaction, queued with AsyncMode, else sent now.
LONG CPtrCommonCtl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::PrintNormal(*this, PrintSteps(), station, data, ext);
}

LONG CPtrCommonCtl::RouteWithJournal(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record,
                                     const JournalText& journal, LONG* ext, bool intoTransaction)
{
    *ext = 0;
    if (CPtrTransaction* transaction = intoTransaction ? Transaction(record.Station) : nullptr;
        transaction && transaction->IsInTransaction() == 1) {
        // The journal's data, counts and maximum are added along with the station's, and only when
        // the station has a copy buffer. Nothing is sent here.
        transaction->AddData(bytes, record);
        if (CPtrTransaction* copyBuffer = JournalTransaction(record.Station)) {
            copyBuffer->AddData(journal.copy, journal.record);
            copyBuffer->AddStatistics(journal.counts);
            copyBuffer->SetMax(journal.record.DummySize);
        }
        return OPOS_SUCCESS;
    }
    const bool captured = record.Station == printerkit::kIndexReceipt && IsJournalCaptured() == 1;
    if (captured && m_async && m_ptrProperty &&
        m_ptrProperty->GetPropertyNumber(PIDXPtr_AsyncMode, kWide, 1) != 0) {
        // AddAsyncJob is not used because the copy must travel with its job. The settings are
        // therefore sent again here, ahead of the queueing.
        ResendSettingsWhenChanged();
        m_async->AddJobWithJournal(bytes, AsyncJobRecord(record), journal.copy, journal.record, journal.counts);
        return OPOS_SUCCESS;
    }
    // The transaction question was settled above, so Route must not ask it again. With Yes, output
    // that the caller wanted kept out would land in an open transaction.
    const LONG rc = Route(bytes, record, ext, IntoTransaction::No);
    // Captured output for the worker has already returned above, so this is output sent now. It is
    // stored in the journal only if the send succeeded.
    if (captured && rc == OPOS_SUCCESS && m_io) m_io->StoreJournal(journal.copy, journal.record, journal.counts);
    return rc;
}

LONG CPtrCommonCtl::RouteCollected(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record,
                                   const printerkit::PTR_STATS_INFO& counts, LONG* ext)
{
    // Collected output serves as its own journal copy: the same bytes and record are used for
    // both.
    return RouteWithJournal(bytes, record, JournalText{bytes, record, counts}, ext);
}
// The percentage first (taken unsigned), then the receipt and its cutter; 0 cuts nothing.
LONG CPtrCommonCtl::CutPaper(LONG percentage, LONG* ext)
{
    *ext = 0;
    // As an unsigned number -1 becomes far larger than 100, so this one comparison refuses
    // negative values too.
    if (static_cast<ULONG>(percentage) > 100) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (!m_rcmd || !m_ptrProperty) return notAvailable(ext);
    if (m_ptrProperty->GetPropertyNumber(printerkit::stid::CapPresent, printerkit::kIndexReceipt, 1) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapRecPapercut, printerkit::kIndexReceipt, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (printerkit::CPtrBasePageMode* page = PageMode(printerkit::kIndexReceipt); page && page->IsPageMode() == 1) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    // Placed after the checks, so a percentage of 0 still reports a missing station, a missing
    // cutter or page mode.
    if (percentage == 0) return OPOS_SUCCESS;
    const CStringEx cut = m_rcmd->GetCommand(cmd::Cut, printerkit::kIndexReceipt, percentage);
    // When the builder has no cut command for this percentage, the call is reported as not
    // available and nothing is sent.
    if (cut.empty()) return notAvailable(ext);
    return Output(cut, printerkit::kIndexReceipt, ext);
}

LONG CPtrCommonCtl::CheckStation(LONG station, LONG mask, LONG* index, LONG* ext)
{
    *ext = 0;
    // The station must be exactly one of the three and also allowed by the mask. Receipt and
    // journal together (3) fail even with all stations in the mask. The argument number 0 marks
    // the error for callers to replace with their own position.
    if ((station != PTR_S_JOURNAL && station != PTR_S_RECEIPT && station != PTR_S_SLIP) || !(station & mask)) {
        *ext = badArgument(0);
        return OPOS_E_ILLEGAL;
    }
    *index = printerkit::CPtrMisc::StationToIndex(station);
    const LONG cap = station == PTR_S_JOURNAL   ? printerkit::pid::CapJrnPresent
                     : station == PTR_S_RECEIPT ? printerkit::stid::CapPresent
                                                : printerkit::pid::CapSlpPresent;
    // The index has already been written at this point, so callers must go by the result and not
    // by the index.
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(cap, *index, 1) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::Output(const CStringEx& bytes, LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_io) return notAvailable(ext);
    // At a line's start: a text that left its line open is printed first. The station's settings
    // in front; the printer's error and the station's condition checked before anything is sent.
    const printerkit::PTR_DATA_INFO record = printerkit::OutputRecord(
        stationIndex, printerkit::PtrControl::EndsLine | printerkit::PtrControl::AtLineStart, kPrintOptions);
    // No concerns the direct send, where the record's Settings option already brings the settings
    // along. If the output is queued, AddAsyncJob still sends changed settings again.
    return Route(bytes, record, ext, IntoTransaction::Yes, ResendSettings::No);
}

LONG CPtrCommonCtl::Route(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record, LONG* ext,
                          IntoTransaction intoTransaction, ResendSettings resendSettings)
{
    *ext = 0;
    // An open transaction comes before AsyncMode: the output is collected, and the port, the
    // printer's condition and the settings are not looked at.
    if (CPtrTransaction* transaction =
            intoTransaction == IntoTransaction::Yes ? Transaction(record.Station) : nullptr;
        transaction && transaction->IsInTransaction() == 1) {
        transaction->AddData(bytes, record);
        return OPOS_SUCCESS;
    }
    // Queued output returns here, before the readiness and idle checks, which apply to a direct
    // send.
    if (m_async && m_ptrProperty && m_ptrProperty->GetPropertyNumber(PIDXPtr_AsyncMode, kWide, 1) != 0) {
        AddAsyncJob(bytes, record);
        return OPOS_SUCCESS;
    }
    if (resendSettings == ResendSettings::Yes) ResendSettingsWhenChanged();
    if (!m_io) return notAvailable(ext);
    // Synchronous: not while the printer is brought up again, only a ready one, only when idle.
    if (m_state && m_state->IsRecovering() == 1) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    const LONG ready = CheckReady(record.Station, ext);
    if (ready != OPOS_SUCCESS) return ready;
    // Busy is returned rather than waiting for the other output to end. Without a property part
    // the state cannot be read and the output is sent.
    if (m_ptrProperty && m_ptrProperty->GetPropertyNumber(PIDX_State, kWide, 1) != OPOS_S_IDLE) return OPOS_E_BUSY;
    return m_io->OutputCommand(bytes, record, ext);
}

}   // namespace posprinterlegacy

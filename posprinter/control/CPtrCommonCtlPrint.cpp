// The control's text and paper-handling print methods and the three routes every print method
// ends in: an open transaction, the asynchronous queue, or the port directly.
#include "posprinter/control/CPtrCommonCtl.h"

#include "printerkit/assembly/PrintRoad.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrTextRecords.h"
#include "printerkit/parts/PtrCommandIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kSettingOneLine = 0x80;   // of stid::Paper
constexpr LONG kOptionLedControl = 10;

constexpr LONG kReplySide = 100, kReplySlipOut = 101;

// Transaction states of the transaction parts.
constexpr LONG kTransactionOpen = 11, kTransactionClosed = 12;

// Control and option values of the output records.
constexpr LONG kTextJob = 0x10000000;
constexpr LONG kOneLine = 0x10;
constexpr LONG kLineFed = 0x02;
constexpr LONG kPaperControl = 6;
constexpr LONG kTwoStationControl = 16;
constexpr LONG kTransactionControl = 262;
constexpr LONG kOptionsNormal = 801, kOptionsImmediate = 4641, kOptionsSide = 272, kOptionsFormFeed = 273;

constexpr LONG kSlipStateTurning = 11;

PTR_DATA_INFO record(LONG station, LONG second, LONG rotation, LONG control, LONG options, LONG dummy = 0)
{
    PTR_DATA_INFO r = RotatedOutputRecord(station, rotation, control, options, dummy);
    r.SecondStation = second;
    return r;
}

bool isTextStation(LONG i) { return i == 0 || i == 1; }

// The application's data, converted by BinaryConversion.
LONG convertData(LONG conversion, const std::string& data, CStringEx& out)
{
    return CPtrMisc::ConvertFromText(conversion, data.data(), static_cast<LONG>(data.size()), out);
}

}   // namespace

LONG CPtrCommonCtl::CheckStationArgument(LONG station, LONG allowed, LONG* ext)
{
    const LONG rc = CheckStation(station, allowed, ext);
    if (rc != 0 && *ext == OPOS_EX_BAD_ARGUMENT) *ext = badArgument(1);
    return rc;
}

LONG CPtrCommonCtl::ConvertDataArgument(const std::string& data, LONG position, CStringEx& out, LONG* ext)
{
    const LONG rc = convertData(Property(PIDX_BinaryConversion), data, out);
    if (rc != 0) *ext = badArgument(position);
    return rc;
}

LONG CPtrCommonCtl::ValidateData(LONG station, const std::string& data, LONG* ext)
{
    if (const LONG rc = CheckStationArgument(station, PTR_S_ALL, ext); rc != 0) return rc;
    CStringEx bytes;
    if (const LONG rc = ConvertDataArgument(data, 2, bytes, ext); rc != 0) return rc;
    const LONG i = CPtrMisc::StationToIndex(station);
    const LONG pageMode = isTextStation(i) && m_pageMode[i] && m_pageMode[i]->IsPageMode() ? 1 : 0;
    return m_text ? m_text->ValidatePrintData(i, bytes, pageMode) : OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::PrintNormal(*this, PrintSteps(), station, data, ext);
}

const printerkit::PrintSteps<CPtrCommonCtl>& CPtrCommonCtl::PrintSteps()
{
    using C = CPtrCommonCtl;
    static constexpr printerkit::PrintSteps<C> kSteps = {
        .checkStation =
            [](C& c, LONG station, LONG* index, LONG* ext) {
                *index = CPtrMisc::StationToIndex(station);
                return c.CheckStationArgument(station, PTR_S_ALL, ext);
            },
        .convertData = [](C& c, const std::string& data, CStringEx& bytes,
                          LONG* ext) { return c.ConvertDataArgument(data, 2, bytes, ext); },
        .rotation = [](C& c, LONG i) -> printerkit::CPtrBaseRotate* {
            return isTextStation(i) ? c.m_rotate[i] : nullptr;
        },
        .pageMode = [](C& c, LONG i) -> printerkit::CPtrBasePageMode* {
            return isTextStation(i) ? c.m_pageMode[i] : nullptr;
        },
        .transaction = [](C& c, LONG i) -> printerkit::CPtrBaseTransaction* { return c.m_transaction[i]; },
        .journalTransaction = [](C& c, LONG i) -> printerkit::CPtrBaseTransaction* {
            return c.m_journalTransaction[i];
        },
        .composeText = [](C& c, LONG i, const CStringEx& data, printerkit::TextRoute route, TextJob& job,
                          LONG* ext) { return c.ComposeText(i, data, route, job, ext); },
        .countPrinted = [](C& c, LONG i, const PTR_STATS_INFO& stats) { c.AddPrintStatistics(i, stats); },
        .readyToOutput = &printerkit::CommonPrintSteps<C>::ReadyToOutput<&C::CheckPrinterReady>,
        .resendSettings = [](C& c) { c.RefreshSharedSettings(); },
        .parts = printerkit::kCommonPrintParts<C>,
    };
    return kSteps;
}

LONG CPtrCommonCtl::ComposeText(LONG i, const CStringEx& data, printerkit::TextRoute route, TextJob& job,
                                LONG* ext)
{
    using printerkit::TextRoute;
    const bool sharing = route == TextRoute::Transaction || JournalSharing();
    const JournalCopy copy = sharing || route == TextRoute::Immediate ? JournalCopy::Yes : JournalCopy::No;
    const LONG options = route == TextRoute::Immediate ? kOptionsImmediate : kOptionsNormal;
    if (route == TextRoute::Async) {
        // The worker takes the rotation part's value as it is, and the one-line mark of the paper.
        const LONG rotation =
            isTextStation(i) && m_rotate[i] ? m_rotate[i]->GetRotation() : PtrRotation::Normal;
        const LONG control = kTextJob | ((Property(stid::Paper, i) & kSettingOneLine) ? kOneLine : 0);
        job = MakeTextJob(i, data, rotation, control, options, copy);
        job.journalCopy = sharing;
        return ApplyLineEnd(i, job, ext);
    }
    const bool oneLine = OneLineOutput(i);
    job = MakeTextJob(i, data, TextRotation(i), kTextJob | (oneLine ? kOneLine : 0), options, copy);
    if (route == TextRoute::Transaction) {
        // A transaction's text ends its line unmeasured.
        job.journalCopy = true;
        if (oneLine) AppendLineFeed(i, job);
        return 0;
    }
    job.journalCopy = sharing && i == kIndexReceipt;
    return ApplyLineEnd(i, oneLine, job, ext);
}

bool CPtrCommonCtl::OneLineOutput(LONG i) const
{
    return Property(stid::CapSlpFullslip, i) == 0 && (Property(stid::Paper, i) & kSettingOneLine);
}

LONG CPtrCommonCtl::TextRotation(LONG i) const
{
    return isTextStation(i) && m_rotate[i] && m_rotate[i]->GetRotation() == PtrRotation::Rotate180
        ? PtrRotation::Rotate180
        : PtrRotation::Normal;
}

void CPtrCommonCtl::AddTransactionData(LONG i, const CStringEx& data)
{
    printerkit::PrintRoad<CPtrCommonCtl>::AddToTransaction(*this, PrintSteps(), i, data);
}

CPtrCommonCtl::TextJob CPtrCommonCtl::MakeTextJob(LONG i, const CStringEx& data, LONG rotation, LONG control,
                                                  LONG options, JournalCopy journal)
{
    TextJob job;
    job.info = record(i, -2, rotation, control, options);
    job.journalInfo = job.info;
    job.out = m_text->MakePrintData(data, job.info);
    job.stats = m_text->GetStatistics();
    if (journal == JournalCopy::Yes) {
        job.journal = m_text->MakeJournalData(data, job.journalInfo);
        job.journalStats = m_text->GetStatistics();
    }
    return job;
}

void CPtrCommonCtl::AppendLineFeed(LONG i, TextJob& job)
{
    const CStringEx lf = m_rcmd->GetCommand(cmd::LineFeed, i);
    job.out.Append(lf);
    job.info.Control |= kLineFed;
    job.journal.Append(lf);
    job.journalInfo.Control |= kLineFed;
}

LONG CPtrCommonCtl::ApplyLineEnd(LONG i, TextJob& job, LONG* ext)
{
    return ApplyLineEnd(i, OneLineOutput(i), job, ext);
}

LONG CPtrCommonCtl::ApplyLineEnd(LONG i, bool oneLine, TextJob& job, LONG* ext)
{
    if (!oneLine) return 0;
    const LONG w = m_text->GetColumn();
    if (Property(PIDXPtr_JrnLineWidth, i) < w) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (w != 0) AppendLineFeed(i, job);
    return 0;
}

bool CPtrCommonCtl::JournalSharing() const
{
    return m_journalShare && *m_journalShare && ((*m_journalShare)->GetFlags() & 0x1) != 0;
}

void CPtrCommonCtl::RefreshSharedSettings()
{
    if (!m_journalShare || !*m_journalShare || (*m_journalShare)->TakeSettingsChanged() != 1) return;
    if (m_io)
        if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
}

LONG CPtrCommonCtl::ReadyCheck(LONG i, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::ReadyToSend(*this, PrintSteps(), i, ext);
}

LONG CPtrCommonCtl::OutputAsync(LONG i, const CStringEx& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::OutputAsync(*this, PrintSteps(), i, data, ext);
}

LONG CPtrCommonCtl::OutputSync(LONG i, const CStringEx& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::OutputSync(*this, PrintSteps(), i, data, ext);
}

LONG CPtrCommonCtl::PrintImmediate(LONG station, const std::string& data, LONG* ext)
{
    return printerkit::PrintRoad<CPtrCommonCtl>::PrintImmediate(*this, PrintSteps(), station, data, ext);
}

LONG CPtrCommonCtl::PrintTwoNormal(LONG stations, const std::string& data1, const std::string& data2,
                                   LONG* ext)
{
    LONG first = 0, second = 0, capability = 0;
    if (stations == PTR_TWO_RECEIPT_JOURNAL || stations == PTR_TWO_SLIP_JOURNAL ||
        stations == PTR_TWO_SLIP_RECEIPT)
        stations &= ~PTR_TWO_STATIONS;
    switch (stations) {
    case PTR_S_JOURNAL_RECEIPT:
        first = 0;
        second = 2;
        capability = pid::CapConcurrentJrnRec;
        break;
    case PTR_S_JOURNAL_SLIP:
        first = 2;
        second = 1;
        capability = pid::CapConcurrentJrnSlp;
        break;
    case PTR_S_RECEIPT_SLIP:
        first = 0;
        second = 1;
        capability = pid::CapConcurrentRecSlp;
        break;
    default: *ext = badArgument(1); return OPOS_E_ILLEGAL;
    }
    if (Property(pid::CapJrnPresent, first) == 0 || Property(pid::CapJrnPresent, second) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    if (Property(capability) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    const LONG paged = isTextStation(first) ? first : second;
    if (m_pageMode[paged] && m_pageMode[paged]->IsPageMode()) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    CStringEx bytes1, bytes2;
    if (const LONG rc = ConvertDataArgument(data1, 2, bytes1, ext); rc != 0) return rc;
    if (const LONG rc = ConvertDataArgument(data2, 3, bytes2, ext); rc != 0) return rc;
    PTR_DATA_INFO a = record(first, second, PtrRotation::Normal, kTwoStationControl, kOptionsNormal);
    PTR_DATA_INFO b = record(second, first, PtrRotation::Normal, kTwoStationControl, kOptionsNormal);
    const CStringEx out1 = m_text->MakePrintData(bytes1, a);
    const LONG m = Property(PIDXPtr_JrnLineWidth, first);
    const LONG t = m_text->GetColumn();
    if (m < t) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    const PTR_STATS_INFO stats1 = m_text->GetStatistics();
    PTR_STATS_INFO stats2 = stats1;
    CStringEx out;
    if (bytes2.empty()) {
        out = m_rcmd->GetCommand(cmd::ConcurrentPrinting, first, 1);
        out.Append(out1);
        out.Append(m_rcmd->GetCommand(cmd::LineFeed, first));
        out.Append(m_rcmd->GetCommand(cmd::ConcurrentPrinting, first, 0));
    } else {
        const CStringEx out2 = m_text->MakePrintData(bytes2, b);
        if (m_text->GetColumn() > Property(PIDXPtr_JrnLineWidth, second)) {
            *ext = badArgument(3);
            return OPOS_E_ILLEGAL;
        }
        stats2 = m_text->GetStatistics();
        const LONG unit = Property(stid::FontCellWidth, first);
        LONG spaces = 0;
        if (unit != 0) {
            spaces = (m - t) / unit;
            if (Property(stid::FontCharType, second) == 2) spaces = spaces * 2 + ((m - t) % unit ? 1 : 0);
        }
        out = out1;
        out.insert(out.end(), static_cast<size_t>(std::max<LONG>(spaces, 0)), BYTE{0x20});
        out.Append(out2);
        if (!bytes1.empty() || !bytes2.empty()) out.Append(m_rcmd->GetCommand(cmd::LineFeed, first));
    }
    if (Property(pid::AsyncMode)) {
        m_async->AddJob(out, a);
    } else {
        if (m_state && m_state->IsRecovering()) {
            *ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        if (const LONG rc = CheckPrinterReady(first, ext); rc != 0) return rc;
        if (const LONG rc = CheckPrinterReady(second, ext); rc != 0) return rc;
        if (Property(PIDX_State) != OPOS_S_IDLE) {
            *ext = 0;
            return OPOS_E_BUSY;
        }
        a.Control |= kLineFed;
        if (const LONG rc = m_io->OutputCommand(out, a, ext); rc != 0) return rc;
    }
    AddPrintStatistics(first, stats1);
    AddPrintStatistics(second, stats2);
    return 0;
}

LONG CPtrCommonCtl::RoutePaperCommand(const CStringEx& bytes, LONG* ext)
{
    const PTR_DATA_INFO r = record(0, -2, PtrRotation::Normal, kPaperControl, kOptionsNormal);
    return printerkit::PrintRoad<CPtrCommonCtl>::Route(*this, PrintSteps(), kIndexReceipt, bytes, r, ext);
}

LONG CPtrCommonCtl::CutPaper(LONG percentage, LONG* ext)
{
    if (static_cast<uint32_t>(percentage) > 100) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (Property(stid::CapPresent, 0) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    if (Property(stid::CapRecPapercut, 0) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (m_pageMode[0] && m_pageMode[0]->IsPageMode()) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (percentage == 0) return 0;
    return RoutePaperCommand(m_rcmd->GetCommand(cmd::Cut, 0, percentage), ext);
}

LONG CPtrCommonCtl::MarkFeed(LONG type, LONG* ext)
{
    if (Property(stid::CapPresent, 0) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    if (type != 1 && type != 2 && type != 4 && type != 8) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if ((Property(stid::CapRecMarkFeed, 0) & type) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    return RoutePaperCommand(m_rcmd->GetCommand(cmd::MarkFeed, 0, type), ext);
}

LONG CPtrCommonCtl::ChangePrintSide(LONG side, LONG* ext)
{
    if (side < 1 || side > 3) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (Property(pid::CapSlpPresent, 1) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    if (Property(stid::CapSlpBothSidesPrint, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if ((m_state && m_state->IsState(kSlipStateTurning, 1) == 1) ||
        (m_pageMode[1] && m_pageMode[1]->IsPageMode())) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    const LONG current = Property(stid::SlpPrintSide, 1);
    if (side == 3) {
        if (current != 1 && current != 2) {
            *ext = 0;
            return OPOS_E_ILLEGAL;
        }
        side = current == 1 ? 2 : 1;
    }
    if (side == current) return 0;
    if (const LONG rc = ReadyCheck(1, ext); rc != 0) return rc;
    LONG rc = FlushSlipData(ext);
    if (rc == 0) rc = SelectSlipFace(side, ext);
    if (rc != 0) return rc;
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, 1);
    if (side == 2) bytes.Append(m_rcmd->GetCommand(cmd::SlipSide, 1, 2));
    bytes.Append(m_rcmd->GetCommand(cmd::GsParenG, 1));
    const PTR_DATA_INFO r = record(1, -2, PtrRotation::Normal, kPaperControl, kOptionsSide);
    m_io->PrepareReply(kReplySide, 1);
    rc = m_io->OutputCommand(bytes, r, ext);
    m_io->PrepareReply(0, 1);
    if (rc == 0) rc = WaitForSideTurn(ext);
    if (rc != 0) {
        CountStatistics(statid::FailedPrintSideChangeCount, 1);
        return rc;
    }
    SetProperty(stid::SlpPrintSide, side, 1);
    if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    CountStatistics(statid::PrintSideChangeCount, 1);
    return 0;
}

LONG CPtrCommonCtl::WaitForSideTurn(LONG* ext)
{
    // The turn-over shows as state 11 of the slip: up to 2 s for it to begin, 10 s for it to end.
    const DWORD begin = GetTickCount();
    while (m_state->IsState(kSlipStateTurning, 1) != 1 && GetTickCount() - begin < 2000) {
        if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
        Sleep(20);
    }
    const DWORD turning = GetTickCount();
    while (m_state->IsState(kSlipStateTurning, 1) == 1) {
        if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
        if (GetTickCount() - turning >= 10000) {
            *ext = OPOS_EX_OUTPUT_INCOMPLETE;
            return OPOS_E_ILLEGAL;
        }
        Sleep(20);
    }
    return 0;
}

LONG CPtrCommonCtl::RotatePrint(LONG station, LONG rotation, LONG* ext)
{
    if (const LONG rc = CheckStationArgument(station, PTR_S_RECEIPT_SLIP, ext); rc != 0) return rc;
    const LONG i = CPtrMisc::StationToIndex(station);
    const LONG flags = rotation & (PtrRotation::BarcodeFlag | PtrRotation::BitmapFlag);
    const LONG value = rotation & ~(PtrRotation::BarcodeFlag | PtrRotation::BitmapFlag);
    auto noCapability = [&] {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    };
    switch (value) {
    case PtrRotation::Normal:
        if (flags != 0) {
            *ext = badArgument(2);
            return OPOS_E_ILLEGAL;
        }
        break;
    case PtrRotation::Right90:
        if (Property(stid::CapRight90, i) == 0) return noCapability();
        break;
    case PtrRotation::Left90:
        if (Property(stid::CapLeft90, i) == 0) return noCapability();
        break;
    case PtrRotation::Rotate180:
        if (Property(stid::CapRotate180, i) == 0) return noCapability();
        break;
    default: *ext = badArgument(2); return OPOS_E_ILLEGAL;
    }
    if (const char16_t* token = RotationListToken(value)) {
        if ((flags & PtrRotation::BarcodeFlag) &&
            !RotationListHas(m_property->GetPropertyString(stid::RecBarCodeRotationList, i, 1), token))
            return noCapability();
        if ((flags & PtrRotation::BitmapFlag) &&
            !RotationListHas(m_property->GetPropertyString(stid::RecBitmapRotationList, i, 1), token))
            return noCapability();
    }
    if (m_pageMode[i] && m_pageMode[i]->IsPageMode()) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    CPtrRotate* rotate = m_rotate[i];
    if (!rotate) return noCapability();
    if (value != rotate->GetRotation() && !rotate->IsEmpty())
        if (const LONG rc = FlushRotatedData(i, ext); rc != 0) return rc;
    rotate->SetRotation(rotation);
    return 0;
}

LONG CPtrCommonCtl::TransactionPrint(LONG station, LONG control, LONG* ext)
{
    if (const LONG rc = CheckStationArgument(station, PTR_S_ALL, ext); rc != 0) return rc;
    if (control != kTransactionOpen && control != kTransactionClosed) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (Property(pid::CapTransaction) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    const LONG i = CPtrMisc::StationToIndex(station);
    if (control == kTransactionClosed) return EndTransaction(i, ext);
    if (m_transaction[i] && !m_transaction[i]->IsInTransaction()) {
        m_transaction[i]->SetControl(kTransactionOpen);
        if (m_journalTransaction[i]) m_journalTransaction[i]->SetControl(kTransactionOpen);
    }
    return 0;
}

LONG CPtrCommonCtl::TransactionExtraControl(LONG) { return 0; }

LONG CPtrCommonCtl::EndTransaction(LONG i, LONG* ext)
{
    CPtrTransaction* transaction = m_transaction[i];
    if (!transaction || !transaction->IsInTransaction()) return 0;
    if (isTextStation(i) && m_rotate[i] && !m_rotate[i]->IsEmpty()) {
        LONG ignored = 0;
        FlushRotatedData(i, &ignored);
    }
    CPtrTransaction* journal = m_journalTransaction[i];
    auto close = [&] {
        transaction->SetControl(kTransactionClosed);
        if (journal) journal->SetControl(kTransactionClosed);
    };
    CStringEx out;
    if (transaction->GetData(out) != 0 || out.empty()) {
        close();
        if (m_io)
            if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
        return 0;
    }
    CStringEx out2;
    PTR_STATS_INFO stats;
    if (journal) {
        journal->GetData(out2);
        journal->GetStatistics(stats);
    }
    const PTR_DATA_INFO r = record(i, -2, PtrRotation::Normal, kTransactionControl | TransactionExtraControl(i),
                                   kOptionsNormal, journal ? journal->GetMax() : 0);
    const bool sharing = JournalSharing();
    if (Property(pid::AsyncMode)) {
        if (sharing)
            m_async->AddJobWithJournal(out, r, out2, r, stats);
        else
            m_async->AddJob(out, r);
    } else {
        if (const LONG rc = ReadyCheck(i, ext); rc != 0) return rc;
        RefreshSharedSettings();
        if (const LONG rc = m_io->OutputCommand(out, r, ext); rc != 0) return rc;
        if (sharing && i == kIndexReceipt) m_io->StoreJournal(out2, r, stats);
    }
    close();
    if (isTextStation(i) && m_rotate[i] && !m_rotate[i]->IsEmpty()) {
        const LONG rotation = m_rotate[i]->GetRotation();
        m_rotate[i]->SetRotation(PtrRotation::Normal);
        m_rotate[i]->SetRotation(rotation);
    }
    return 0;
}

LONG CPtrCommonCtl::PageModePrint(LONG control, LONG* ext)
{
    const LONG station = Property(pid::PageModeStation);
    if (station != PTR_S_RECEIPT && station != PTR_S_SLIP) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    const LONG i = CPtrMisc::StationToIndex(station);
    if (Property(stid::CapPageMode, i) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (m_rotate[i] && m_rotate[i]->GetRotation() != PtrRotation::Normal) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    CPtrPageMode* page = m_pageMode[i];
    const bool inPageMode = page && page->IsPageMode();
    switch (control) {
    case 1:
        if (!page) {
            *ext = OPOS_EX_NO_CAPABILITY;
            return OPOS_E_ILLEGAL;
        }
        return page->PageModePrint(control);
    case 2:
    case 3:
        if (!inPageMode) {
            *ext = OPOS_EX_WRONG_MODE;
            return OPOS_E_ILLEGAL;
        }
        if (const LONG rc = OutputPage(i, ext); rc != 0) return rc;
        return page->PageModePrint(control);
    case 4:
        if (!inPageMode) {
            *ext = OPOS_EX_WRONG_MODE;
            return OPOS_E_ILLEGAL;
        }
        return page->PageModePrint(control);
    default: *ext = badArgument(1); return OPOS_E_EXTENDED;
    }
}

LONG CPtrCommonCtl::ClearPrintArea(LONG* ext)
{
    const LONG station = Property(pid::PageModeStation);
    if (station != PTR_S_RECEIPT && station != PTR_S_SLIP) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (CPtrPageMode* page = m_pageMode[CPtrMisc::StationToIndex(station)]) page->ClearPrintArea();
    return 0;
}

LONG CPtrCommonCtl::DrawRuledLine(LONG station, const std::string&, LONG, LONG, LONG, LONG, LONG* ext)
{
    if (const LONG rc = CheckStationArgument(station, PTR_S_RECEIPT_SLIP, ext); rc != 0) return rc;
    *ext = OPOS_EX_NO_CAPABILITY;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::GetPrintRoute(LONG i)
{
    if (!isTextStation(i)) return 0;
    if (m_pageMode[i] && m_pageMode[i]->IsPageMode()) return 2;
    if (m_rotate[i] && m_rotate[i]->IsSideways() && m_rotate[i]->IsBitmapRotation()) return 3;
    if (m_transaction[i] && m_transaction[i]->IsInTransaction()) return 4;
    return Property(pid::AsyncMode) ? 1 : 0;
}

LONG CPtrCommonCtl::SwitchSlipLed(LONG on, LONG* ext)
{
    LONG option = 0;
    if (!(Property(stid::FunctionFlags, 1) & 0x20000) || !m_options ||
        m_options->GetOption(kOptionLedControl, &option) != 0 || option != 1)
        return 0;
    const PTR_DATA_INFO r = record(on ? -2 : -1, -2, PtrRotation::Normal, kPaperControl, kOptionsNormal);
    return m_io->OutputCommand(m_rcmd->GetCommand(cmd::GsS, 1, on), r, ext);
}

LONG CPtrCommonCtl::TurnSlipLedOn(LONG* ext) { return SwitchSlipLed(1, ext); }

LONG CPtrCommonCtl::TurnSlipLedOff(LONG* ext) { return SwitchSlipLed(0, ext); }

LONG CPtrCommonCtl::FeedOutSlip(LONG* ext)
{
    const PTR_DATA_INFO r = record(-1, -2, PtrRotation::Normal, kPaperControl, kOptionsFormFeed);
    m_io->PrepareReply(kReplySlipOut, 1);
    const LONG rc = m_io->OutputCommand(m_rcmd->GetCommand(cmd::FormFeed, 0), r, ext);
    m_io->PrepareReply(0, 1);
    return rc;
}

}   // namespace posprinter

// The print road: PrintNormal's walk (the station check, the conversion, the rotation's or the
// page's collection, the open transaction, the asynchronous or the synchronous output) and
// PrintImmediate's, written once over a table of steps that the service fills. The road decides
// the order and what goes to which part; the rows answer for the service where its control
// differs (its station check, its text composition, its counters). A row is a leaf: it uses the
// control's parts and never enters the road again.
//
//   const printerkit::PrintSteps<CPtrCommonCtl>& CPtrCommonCtl::PrintSteps()
//   {
//       static constexpr printerkit::PrintSteps<CPtrCommonCtl> kSteps = {.checkStation = ..., .parts = ...};
//       return kSteps;
//   }
//   return printerkit::PrintRoad<CPtrCommonCtl>::PrintNormal(*this, PrintSteps(), station, data, ext);
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"
#include "posshared/CStringEx.h"
#include "printerkit/parts/CPtrBaseAsync.h"
#include "printerkit/parts/CPtrBasePageMode.h"
#include "printerkit/parts/CPtrBaseRotate.h"
#include "printerkit/parts/CPtrBaseTransaction.h"
#include "printerkit/parts/PtrRecords.h"

#include <string>

namespace printerkit {

// One composed text: the printer's bytes and the journal copy, each with its record and counters;
// journalCopy says whether the copy goes with the bytes (stored, queued or collected beside them).
struct PrintJob {
    CStringEx out, journal;
    PTR_DATA_INFO info{}, journalInfo{};
    PTR_STATS_INFO stats{}, journalStats{};
    bool journalCopy = false;
};

// Where a composed text goes: the open transaction, the queue, the port, the port at once.
enum class TextRoute { Transaction, Async, Sync, Immediate };
// The collections that take a station's text before any route.
enum class Collection { Sideways, Page };

// PrintImmediate's answer from the port's as the factory-built controls give it: 0, 113 and 114 as
// they are, 106 with 10010 as it is; any other 106 and any other result are 106 with 10015.
inline LONG ImmediateOutputResult(LONG rc, LONG* ext)
{
    using namespace plat::opos;
    if (rc == OPOS_SUCCESS || rc == OPOS_E_BUSY || rc == OPOS_E_EXTENDED) return rc;
    if (rc == OPOS_E_ILLEGAL && *ext == OPOS_EX_WRONG_MODE) return rc;
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

// The rows over the control's parts that do not depend on the station.
template <typename Ctl> struct PrintParts {
    bool (*asyncMode)(Ctl&);
    CPtrBaseAsync* (*async)(Ctl&);
    // The state's error check (PrintImmediate's first), 0 without a state.
    LONG (*checkError)(Ctl&, LONG* ext);
    bool (*idle)(Ctl&);
    LONG (*output)(Ctl&, const CStringEx& bytes, const PTR_DATA_INFO& info, LONG* ext);
    void (*storeJournal)(Ctl&, const PrintJob& job);
    // The text part's counters of what it built or collected last.
    PTR_STATS_INFO (*textCounts)(Ctl&);
};

template <typename Ctl> struct PrintSteps {
    // CheckStation: the index of the station, or the check's failure (a bad station is a bad
    // argument 1).
    LONG (*checkStation)(Ctl&, LONG station, LONG* index, LONG* ext);
    // The data by BinaryConversion (a failure is a bad argument 2), with what the service checks
    // or changes in it.
    LONG (*convertData)(Ctl&, const std::string& data, CStringEx& bytes, LONG* ext);
    // A station's collecting parts; null where it has none.
    CPtrBaseRotate* (*rotation)(Ctl&, LONG index);
    CPtrBasePageMode* (*pageMode)(Ctl&, LONG index);
    CPtrBaseTransaction* (*transaction)(Ctl&, LONG index);
    CPtrBaseTransaction* (*journalTransaction)(Ctl&, LONG index);
    // What the service does before a collection takes the text; null: nothing.
    void (*beforeCollection)(Ctl&, Collection kind, CStringEx& bytes) = nullptr;
    // A route's text composed, its line ended; a failure ends the route before anything goes out.
    LONG (*composeText)(Ctl&, LONG index, const CStringEx& data, TextRoute route, PrintJob& job, LONG* ext);
    // The station's counters of printed output.
    void (*countPrinted)(Ctl&, LONG index, const PTR_STATS_INFO& stats);
    // Not recovering and the station ready, before a synchronous output.
    LONG (*readyToOutput)(Ctl&, LONG index, LONG* ext);
    // The station settings marked for sending again when the journal side asks it.
    void (*resendSettings)(Ctl&);
    // A queued job's record and what goes before the queueing; null: the record as it is.
    void (*beforeQueue)(Ctl&, PTR_DATA_INFO& info) = nullptr;
    // PrintImmediate's answer from the port's; null: the port's as it is.
    LONG (*immediateResult)(LONG rc, LONG* ext) = &ImmediateOutputResult;
    // The answer of a route without its asynchronous part; null: 106.
    LONG (*partMissing)(Ctl&, LONG* ext) = nullptr;
    PrintParts<Ctl> parts;
};

template <typename Ctl> struct PrintRoad {
    using Steps = PrintSteps<Ctl>;

    // PrintNormal: the station and the data; a text the rotation or the page collects stays
    // there; else into the open transaction, queued with AsyncMode, or sent now.
    static LONG PrintNormal(Ctl& c, const Steps& s, LONG station, const std::string& data, LONG* ext)
    {
        LONG index = 0;
        CStringEx bytes;
        if (const LONG rc = s.checkStation(c, station, &index, ext); rc != 0) return rc;
        if (const LONG rc = s.convertData(c, data, bytes, ext); rc != 0) return rc;
        if (Collect(c, s, index, bytes)) return plat::opos::OPOS_SUCCESS;
        if (InTransaction(c, s, index)) {
            AddToTransaction(c, s, index, bytes);
            return plat::opos::OPOS_SUCCESS;
        }
        return s.parts.asyncMode(c) ? OutputAsync(c, s, index, bytes, ext)
                                    : OutputSync(c, s, index, bytes, ext);
    }

    // The sideways rotation, else the page, takes the text: the text's counters go to the
    // station's and into the collection, whose job size rises to the text's.
    static bool Collect(Ctl& c, const Steps& s, LONG index, CStringEx& bytes)
    {
        if (CPtrBaseRotate* rotate = s.rotation(c, index); rotate && rotate->IsSideways()) {
            if (s.beforeCollection) s.beforeCollection(c, Collection::Sideways, bytes);
            rotate->AddPrintData(bytes);
            return CountCollected(c, s, index, *rotate);
        }
        if (CPtrBasePageMode* page = s.pageMode(c, index); page && page->IsPageMode()) {
            if (s.beforeCollection) s.beforeCollection(c, Collection::Page, bytes);
            page->AddPrintData(bytes);
            return CountCollected(c, s, index, *page);
        }
        return false;
    }

    static bool InTransaction(Ctl& c, const Steps& s, LONG index)
    {
        CPtrBaseTransaction* transaction = s.transaction(c, index);
        return transaction && transaction->IsInTransaction();
    }

    // Into the open transaction: the bytes to its print buffer, the journal copy with its counters
    // and size to the journal-copy buffer. A text that cannot be composed adds nothing.
    static void AddToTransaction(Ctl& c, const Steps& s, LONG index, const CStringEx& data)
    {
        CPtrBaseTransaction* transaction = s.transaction(c, index);
        if (!transaction) return;
        PrintJob job;
        LONG ignored = 0;
        if (s.composeText(c, index, data, TextRoute::Transaction, job, &ignored) != 0) return;
        transaction->AddData(job.out, job.info);
        if (CPtrBaseTransaction* journal = s.journalTransaction(c, index); journal && job.journalCopy) {
            journal->AddData(job.journal, job.journalInfo);
            journal->AddStatistics(job.journalStats);
            journal->SetMax(job.journalInfo.DummySize);
        }
        s.countPrinted(c, index, job.stats);
    }

    // Queued for the worker, with the journal copy when it goes along; the printer's errors come
    // later as error events.
    static LONG OutputAsync(Ctl& c, const Steps& s, LONG index, const CStringEx& data, LONG* ext)
    {
        *ext = 0;
        CPtrBaseAsync* async = s.parts.async(c);
        if (!async) return PartMissing(c, s, ext);
        PrintJob job;
        if (const LONG rc = s.composeText(c, index, data, TextRoute::Async, job, ext); rc != 0) return rc;
        if (s.beforeQueue) s.beforeQueue(c, job.info);
        if (job.journalCopy)
            async->AddJobWithJournal(job.out, job.info, job.journal, job.journalInfo, job.journalStats);
        else
            async->AddJob(job.out, job.info);
        s.countPrinted(c, index, job.stats);
        return plat::opos::OPOS_SUCCESS;
    }

    // Sent now: ready, composed, idle (113 otherwise), the settings again when asked, the bytes
    // out, then the journal copy stored and the counters.
    static LONG OutputSync(Ctl& c, const Steps& s, LONG index, const CStringEx& data, LONG* ext)
    {
        *ext = 0;
        if (const LONG rc = s.readyToOutput(c, index, ext); rc != 0) return rc;
        PrintJob job;
        if (const LONG rc = s.composeText(c, index, data, TextRoute::Sync, job, ext); rc != 0) return rc;
        if (!s.parts.idle(c)) {
            *ext = 0;
            return plat::opos::OPOS_E_BUSY;
        }
        s.resendSettings(c);
        if (const LONG rc = s.parts.output(c, job.out, job.info, ext); rc != 0) return rc;
        if (job.journalCopy) s.parts.storeJournal(c, job);
        s.countPrinted(c, index, job.stats);
        return plat::opos::OPOS_SUCCESS;
    }

    // PrintImmediate: the station and the data, composed, the printer's error and readiness, then
    // sent past the queue, which is held meanwhile and let go whatever the port answers. No
    // AsyncMode, transaction, collection or State is looked at.
    static LONG PrintImmediate(Ctl& c, const Steps& s, LONG station, const std::string& data, LONG* ext)
    {
        LONG index = 0;
        CStringEx bytes;
        if (const LONG rc = s.checkStation(c, station, &index, ext); rc != 0) return rc;
        if (const LONG rc = s.convertData(c, data, bytes, ext); rc != 0) return rc;
        PrintJob job;
        if (const LONG rc = s.composeText(c, index, bytes, TextRoute::Immediate, job, ext); rc != 0)
            return rc;
        if (const LONG rc = s.parts.checkError(c, ext); rc != 0) return rc;
        if (const LONG rc = s.readyToOutput(c, index, ext); rc != 0) return rc;
        CPtrBaseAsync* async = s.parts.async(c);
        if (async) async->Hold(TRUE);
        s.resendSettings(c);
        LONG rc = s.parts.output(c, job.out, job.info, ext);
        if (s.immediateResult) rc = s.immediateResult(rc, ext);
        if (async) async->Hold(FALSE);
        if (rc != 0) return rc;
        s.countPrinted(c, index, job.stats);
        if (job.journalCopy) s.parts.storeJournal(c, job);
        return plat::opos::OPOS_SUCCESS;
    }

    // Built bytes of a station (a cut, a mark feed): into the open transaction, queued with
    // AsyncMode, or sent now when ready and idle.
    static LONG Route(Ctl& c, const Steps& s, LONG index, const CStringEx& bytes, const PTR_DATA_INFO& info,
                      LONG* ext)
    {
        if (InTransaction(c, s, index)) {
            s.transaction(c, index)->AddData(bytes, info);
            return plat::opos::OPOS_SUCCESS;
        }
        if (s.parts.asyncMode(c)) {
            CPtrBaseAsync* async = s.parts.async(c);
            if (!async) return PartMissing(c, s, ext);
            PTR_DATA_INFO queued = info;
            if (s.beforeQueue) s.beforeQueue(c, queued);
            async->AddJob(bytes, queued);
            return plat::opos::OPOS_SUCCESS;
        }
        if (const LONG rc = ReadyToSend(c, s, index, ext); rc != 0) return rc;
        return s.parts.output(c, bytes, info, ext);
    }

    // Ready for a synchronous output and idle (113 with 0 otherwise).
    static LONG ReadyToSend(Ctl& c, const Steps& s, LONG index, LONG* ext)
    {
        if (const LONG rc = s.readyToOutput(c, index, ext); rc != 0) return rc;
        if (s.parts.idle(c)) return plat::opos::OPOS_SUCCESS;
        *ext = 0;
        return plat::opos::OPOS_E_BUSY;
    }

private:
    template <typename Part> static bool CountCollected(Ctl& c, const Steps& s, LONG index, Part& part)
    {
        const PTR_STATS_INFO stats = s.parts.textCounts(c);
        s.countPrinted(c, index, stats);
        const LONG size = part.GetDataDummySize();
        part.AddStatistics(stats);
        part.RaiseJobDummySize(size);
        return true;
    }

    static LONG PartMissing(Ctl& c, const Steps& s, LONG* ext)
    {
        return s.partMissing ? s.partMissing(c, ext) : plat::opos::OPOS_E_ILLEGAL;
    }
};

// The part rows of a control whose parts are its members m_async, m_state, m_io and m_text and
// whose store answers Property (both factory-built controls; the control befriends it).
template <typename Ctl> struct CommonPrintSteps {
    static bool AsyncMode(Ctl& c) { return c.Property(plat::opos::PIDXPtr_AsyncMode) != 0; }
    static CPtrBaseAsync* Async(Ctl& c) { return c.m_async; }
    static LONG CheckError(Ctl& c, LONG* ext) { return c.m_state ? c.m_state->CheckError(ext) : 0; }
    static bool Idle(Ctl& c) { return c.Property(plat::opos::PIDX_State) == plat::opos::OPOS_S_IDLE; }
    static LONG Output(Ctl& c, const CStringEx& bytes, const PTR_DATA_INFO& info, LONG* ext)
    {
        return c.m_io ? c.m_io->OutputCommand(bytes, info, ext) : plat::opos::OPOS_E_ILLEGAL;
    }
    static void StoreJournal(Ctl& c, const PrintJob& job)
    {
        if (c.m_io) c.m_io->StoreJournal(job.journal, job.journalInfo, job.journalStats);
    }
    static PTR_STATS_INFO TextCounts(Ctl& c) { return c.m_text->GetStatistics(); }

    // Not recovering (106 with 10019), then the station's readiness by the control's check of
    // that name in its service (the parameter).
    template <auto checkReady> static LONG ReadyToOutput(Ctl& c, LONG index, LONG* ext)
    {
        if (c.m_state && c.m_state->IsRecovering()) {
            *ext = plat::opos::OPOS_EX_NOT_READY;
            return plat::opos::OPOS_E_ILLEGAL;
        }
        return (c.*checkReady)(index, ext);
    }
};

template <typename Ctl>
inline constexpr PrintParts<Ctl> kCommonPrintParts = {
    &CommonPrintSteps<Ctl>::AsyncMode,  &CommonPrintSteps<Ctl>::Async,  &CommonPrintSteps<Ctl>::CheckError,
    &CommonPrintSteps<Ctl>::Idle,       &CommonPrintSteps<Ctl>::Output, &CommonPrintSteps<Ctl>::StoreJournal,
    &CommonPrintSteps<Ctl>::TextCounts,
};

}   // namespace printerkit

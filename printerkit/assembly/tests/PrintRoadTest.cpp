// The print road: which collection or route takes a PrintNormal, the order of a route's steps, and
// where a failing step stops it, over a control whose rows write what they are asked.
#include "printerkit/assembly/PrintRoad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;
using printerkit::PTR_STATS_INFO;

// A collection that takes text while it is on (sideways or in page mode), under its name.
template <typename Base> struct FakeCollection : Base {
    // Points at the owning FakeCtl's trace, set in that constructor. AddPrintData dereferences it
    // unchecked, so a collection used on its own needs a string of its own first.
    std::string* trace = nullptr;
    const char* name = "";
    // Only the subclasses read this: FakeRotate answers IsSideways with it and FakePage answers
    // IsPageMode. AddPrintData records the call even while it is 0, so a wrong choice by the road
    // shows up in the trace.
    LONG on = 0;
    LONG AddPrintData(const CStringEx&) override
    {
        *trace += name;
        return 0;
    }
    LONG AddStatistics(const PTR_STATS_INFO&) override { return 0; }
    void GetStatistics(PTR_STATS_INFO&) override {}
    void RaiseJobDummySize(LONG) override {}
    LONG GetJobDummySize() override { return 0; }
    LONG GetDataDummySize() override { return 0; }
};

// Apart from IsSideways the answers are fixed. The text itself is not kept, only the fact that it
// arrived here.
struct FakeRotate : FakeCollection<printerkit::CPtrBaseRotate> {
    LONG Flush(CStringEx&) override { return 0; }
    LONG IsEmpty() override { return 1; }
    void SetRotation(LONG) override {}
    LONG GetRotation() override { return 1; }
    LONG IsSideways() override { return on; }
    LONG IsBitmapRotation() override { return 0; }
    LONG IsBarcodeRotation() override { return 0; }
    LONG AddBitmap(const CStringEx&, LONG) override { return 0; }
    LONG AddBarcode(const CStringEx&, LONG) override { return 0; }
};

// IsPageMode is the one answer a test can change; nothing but AddPrintData leaves a mark in the
// trace.
struct FakePage : FakeCollection<printerkit::CPtrBasePageMode> {
    LONG IsPageMode() override { return on; }
    LONG AddBitmap(const CStringEx&, LONG, LONG, LONG) override { return 0; }
    LONG AddBarcode(const CStringEx&, LONG, LONG, LONG, LONG) override { return 0; }
    LONG PageModePrint(LONG) override { return 0; }
    LONG PrintPage(CStringEx&) override { return 0; }
    LONG ClearPrintArea() override { return 0; }
    LONG GetPageBottom() override { return 0; }
    LONG GetBarcodeCount() override { return 0; }
};

// A transaction buffer that writes what it is given under its name.
struct FakeTransaction : printerkit::CPtrBaseTransaction {
    std::string* trace = nullptr;
    const char* name = "";
    // The answer to IsInTransaction; a nonzero value is what should send a print into the buffers
    // instead of to the output.
    LONG open = 0;
    void SetControl(LONG) override {}
    // The bytes follow the name with no space between, so the data "A" given to the buffer named
    // "print:" leaves "print:A " in the trace. This shows which bytes went to which buffer, not
    // just that a call came.
    LONG AddData(const CStringEx& data, const PTR_DATA_INFO&) override
    {
        *trace += name + std::string(data.begin(), data.end()) + " ";
        return 0;
    }
    LONG GetData(CStringEx&) override { return 0; }
    LONG IsInTransaction() override { return open; }
    LONG IsLinePending() override { return 0; }
    LONG IsEmpty() override { return 1; }
    LONG AddStatistics(const PTR_STATS_INFO&) override { return 0; }
    void GetStatistics(PTR_STATS_INFO&) override {}
    void SetMax(LONG) override {}
    LONG GetMax() override { return 0; }
};

// No thread and no queue stand behind this: a job is recorded when it is handed over and then
// dropped. The two ways of adding a job write different words, so a trace tells them apart.
struct FakeAsync : printerkit::CPtrBaseAsync {
    std::string* trace = nullptr;
    void Start() override {}
    void Stop() override {}
    DWORD Run() override { return 0; }
    void AddJob(const CStringEx&, const PTR_DATA_INFO&) override { *trace += "queue "; }
    void AddJobWithJournal(const CStringEx&, const PTR_DATA_INFO&, const CStringEx&, const PTR_DATA_INFO&,
                           const PTR_STATS_INFO&) override
    {
        *trace += "queue+journal ";
    }
    void ClearJobs() override {}
    void SetErrorResponse(LONG) override {}
    void OnProcessId(LONG) override {}
    // Both directions are written, so a trace proves that a hold was followed by its release and
    // what happened in between.
    LONG Hold(BOOL on) override
    {
        *trace += on ? "hold " : "let-go ";
        return 0;
    }
};

// The control: its state of the moment and the answers its rows give.
struct FakeCtl {
    // One string for all the fakes and step lambdas. Because they append to the same place, a
    // single comparison checks the order across objects as well as the calls themselves.
    std::string trace;
    FakeRotate rotate;
    FakePage page;
    FakeTransaction transaction, journalTransaction;
    FakeAsync async;
    bool asyncMode = false, idle = true, journalCopy = false;
    // What the steps of the same name return; 0 is success. outputExt is the extended code that
    // goes with outputResult, kept apart because PrintImmediate's answer depends on the pair.
    LONG stationResult = 0, composeResult = 0, readyResult = 0, outputResult = 0, outputExt = 0;

    // The parts keep pointers into this very object. A copied FakeCtl would go on writing to the
    // original's trace, so the tests build one in place and pass it by reference.
    FakeCtl()
    {
        rotate.trace = page.trace = async.trace = transaction.trace = journalTransaction.trace = &trace;
        rotate.name = "sideways ";
        page.name = "page ";
        transaction.name = "print:";
        journalTransaction.name = "journal:";
    }
};

// Records the step and hands back its result, so that a lambda can do both in one return. The step
// is written before the result is known to the caller, which is why a failing step is still the
// last word of its trace.
LONG note(FakeCtl& c, const char* step, LONG rc)
{
    c.trace += step;
    c.trace += ' ';
    return rc;
}

// The lambdas capture nothing and find their state in the FakeCtl they are given, so one constant
// table serves both tests. The order of the entries here says nothing about the order of the
// calls; that comes from PrintRoad.
constexpr printerkit::PrintSteps<FakeCtl> kSteps = {
    .checkStation =
        [](FakeCtl& c, LONG, LONG* index, LONG* ext) {
            *index = 0;
            *ext = c.stationResult ? badArgument(1) : 0;
            return note(c, "station", c.stationResult);
        },
    .convertData = [](FakeCtl& c, const std::string&, CStringEx&, LONG*) { return note(c, "convert", 0); },
    .rotation = [](FakeCtl& c, LONG) -> printerkit::CPtrBaseRotate* { return &c.rotate; },
    .pageMode = [](FakeCtl& c, LONG) -> printerkit::CPtrBasePageMode* { return &c.page; },
    .transaction = [](FakeCtl& c, LONG) -> printerkit::CPtrBaseTransaction* { return &c.transaction; },
    .journalTransaction = [](FakeCtl& c, LONG) -> printerkit::CPtrBaseTransaction* {
        return &c.journalTransaction;
    },
    .composeText =
        [](FakeCtl& c, LONG, const CStringEx&, printerkit::TextRoute route, printerkit::PrintJob& job,
           LONG* ext) {
            // Indexed by the numeric value of TextRoute, so the names must stay in the order of
            // its enumerators; a reordered or longer enum needs this array changed with it.
            static constexpr const char* kNames[] = {"compose-transaction", "compose-async", "compose-sync",
                                                     "compose-immediate"};
            // The job is filled in even when the composition is set to fail. Only a check of the
            // result can then keep "A" from going out, which is what the "too wide" row tests.
            job.out = CStringEx("A", 1);
            job.journal = CStringEx("J", 1);
            job.journalCopy = c.journalCopy;
            if (c.composeResult) *ext = badArgument(2);
            return note(c, kNames[static_cast<int>(route)], c.composeResult);
        },
    .countPrinted = [](FakeCtl& c, LONG, const PTR_STATS_INFO&) { note(c, "count", 0); },
    .readyToOutput = [](FakeCtl& c, LONG, LONG*) { return note(c, "ready?", c.readyResult); },
    .resendSettings = [](FakeCtl& c) { note(c, "resend", 0); },
    .parts =
        {
            .asyncMode = [](FakeCtl& c) { return c.asyncMode; },
            .async = [](FakeCtl& c) -> printerkit::CPtrBaseAsync* { return &c.async; },
            .checkError = [](FakeCtl& c, LONG*) { return note(c, "error?", 0); },
            .idle =
                [](FakeCtl& c) {
                    note(c, "idle?", 0);
                    return c.idle;
                },
            .output =
                [](FakeCtl& c, const CStringEx&, const PTR_DATA_INFO&, LONG* ext) {
                    *ext = c.outputExt;
                    // The extended code is stored on success and failure alike, so the caller sees
                    // exactly the pair the test chose.
                    return note(c, "send", c.outputResult);
                },
            .storeJournal = [](FakeCtl& c, const printerkit::PrintJob&) { note(c, "journal", 0); },
            .textCounts = [](FakeCtl&) { return PTR_STATS_INFO{}; },
        },
};

// One condition per table row; setUp turns it into the control's flags and results.
enum class Mode {
    Normal,
    Sideways,
    Page,
    Transaction,
    Async,
    Busy,
    NotReady,
    BadStation,
    TooWide,
    JournalCopy
};

// rc, ext and trace are the expected outcome; source is only the text printed when an expectation
// fails.
struct Row {
    const char* name;
    Mode mode;
    LONG rc, ext;
    const char* trace;
    const char* source;
};

// Assigns every switch from the mode, so flags that do not belong to it end up at their plain
// values. outputResult and outputExt are left alone, and the PrintImmediate test sets them itself.
void setUp(FakeCtl& c, Mode mode)
{
    c.rotate.on = mode == Mode::Sideways;
    // Sideways turns the page on too. With both collections willing, the trace shows which one is
    // asked first; with the page off, row 0 would pass in either order.
    c.page.on = mode == Mode::Page || mode == Mode::Sideways;
    c.transaction.open = mode == Mode::Transaction;
    c.asyncMode = mode == Mode::Async;
    c.idle = mode != Mode::Busy;
    c.readyResult = mode == Mode::NotReady ? OPOS_E_ILLEGAL : 0;
    c.stationResult = mode == Mode::BadStation ? OPOS_E_ILLEGAL : 0;
    c.composeResult = mode == Mode::TooWide ? OPOS_E_ILLEGAL : 0;
    // An open transaction also gets a journal copy, so that row 2 can see "journal:J" reach the
    // second buffer.
    c.journalCopy = mode == Mode::JournalCopy || mode == Mode::Transaction;
}

TEST(PrintRoad, PrintNormalTakesTheFirstCollectionOrRouteThatHoldsAndStopsAtAFailingStep)
{
    static constexpr Row kRows[] = {
        /*  0 */ {"sideways before the page", Mode::Sideways, 0, 0, "station convert sideways count ",
                  "the rotation is asked first, the page second"},
        /*  1 */ {"page", Mode::Page, 0, 0, "station convert page count ", "the page collects the text"},
        /*  2 */
        {"open transaction", Mode::Transaction, 0, 0,
         "station convert compose-transaction print:A journal:J count ",
         "the print bytes and the journal copy into their buffers, whatever AsyncMode says"},
        /*  3 */
        {"asynchronous", Mode::Async, 0, 0, "station convert compose-async queue count ",
         "AsyncMode queues the job without the readiness"},
        /*  4 */
        {"synchronous", Mode::Normal, 0, 0, "station convert ready? compose-sync idle? resend send count ",
         "ready, composed, idle, the settings again, sent, counted"},
        /*  5 */
        {"journal copy", Mode::JournalCopy, 0, 0,
         "station convert ready? compose-sync idle? resend send journal count ",
         "the copy is stored after the send, before the counters"},
        /*  6 */
        {"busy", Mode::Busy, OPOS_E_BUSY, 0, "station convert ready? compose-sync idle? ",
         "113 with 0 when State is not idle, nothing sent"},
        /*  7 */
        {"not ready", Mode::NotReady, OPOS_E_ILLEGAL, 0, "station convert ready? ",
         "readiness before the composition"},
        /*  8 */
        {"bad station", Mode::BadStation, OPOS_E_ILLEGAL, badArgument(1), "station ",
         "a failed station check ends PrintNormal"},
        /*  9 */
        {"too wide", Mode::TooWide, OPOS_E_ILLEGAL, badArgument(2), "station convert ready? compose-sync ",
         "a failed composition sends nothing"},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // A new control for each row: the trace starts empty and no flag carries over from the row
        // before.
        FakeCtl c;
        setUp(c, row.mode);
        // Starts at a value no row expects, so an expected 0 must have been written during the
        // call and cannot be a leftover.
        LONG ext = -1;
        EXPECT_EQ(printerkit::PrintRoad<FakeCtl>::PrintNormal(c, kSteps, 2, "A", &ext), row.rc) << row.source;
        EXPECT_EQ(ext, row.ext) << row.source;
        EXPECT_EQ(c.trace, row.trace) << row.source;
    }
}

// Covers the order of the steps and how a failed send is reported. A wrong-mode refusal and a busy
// answer pass through unchanged; the other failures come back as OPOS_E_ILLEGAL with
// OPOS_EX_OUTPUT_INCOMPLETE. For example, OPOS_E_FAILURE with 0 becomes that pair. "count" appears
// only after a successful send.
TEST(PrintRoad, PrintImmediateHoldsTheQueueAroundTheSendAndLetsItGoAfterAFailure)
{
    struct Case {
        const char* name;
        LONG outputResult, outputExt, rc, ext;
        const char* trace;
    };
    static constexpr Case kCases[] = {
        /* 0 */ {"sent", 0, 0, 0, 0,
                 "station convert compose-immediate error? ready? hold resend send let-go count "},
        /* 1 */
        {"wrong mode stays", OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE,
         "station convert compose-immediate error? ready? hold resend send let-go "},
        /* 2 */
        {"other 106 incomplete", OPOS_E_ILLEGAL, 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE,
         "station convert compose-immediate error? ready? hold resend send let-go "},
        /* 3 */
        {"busy stays", OPOS_E_BUSY, 0, OPOS_E_BUSY, 0,
         "station convert compose-immediate error? ready? hold resend send let-go "},
        /* 4 */
        {"other result incomplete", OPOS_E_FAILURE, 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE,
         "station convert compose-immediate error? ready? hold resend send let-go "},
    };
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.name);
        FakeCtl c;
        // AsyncMode is on, yet no trace contains "queue": an immediate print goes straight to the
        // output while the queue is held.
        setUp(c, Mode::Async);
        c.outputResult = row.outputResult;
        c.outputExt = row.outputExt;
        LONG ext = 0;
        EXPECT_EQ(printerkit::PrintRoad<FakeCtl>::PrintImmediate(c, kSteps, 2, "A", &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(c.trace, row.trace);
    }
}

}   // namespace

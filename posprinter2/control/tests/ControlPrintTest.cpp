// The control's text print methods and its cutting, feeding, slip and ruled-line methods on device
// core B's double: the station and argument checks as one table, the three ways of delivery (the
// port, the queue, a collecting transaction), the journal copy, the immediate output and the
// counters handed to the statistics.
#include "posprinter2/control/tests/ControlFixture.h"

#include "posprinter2/control/StatisticsIds.h"
#include "posprinter2/output/CPtrAsync.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <map>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;


// The statistics the control counts into, by id.
class CountingStatistics : public CPtrStatistics {
public:
    std::map<LONG, LONG> counts;
    LONG InitStatistics() override { return 0; }
    LONG ExitStatistics() override { return 0; }
    LONG ResetStatistics(const std::u16string&, LONG*) override { return 0; }
    LONG RetrieveStatistics(std::u16string&, LONG*) override { return 0; }
    LONG UpdateStatistics(const std::u16string&, LONG*) override { return 0; }
    LONG SetValue(LONG, const std::u16string&) override { return 0; }
    LONG SetValue(LONG id, LONG count) override
    {
        counts[id] += count;
        return 0;
    }
    LONG InitInstance() override { return 0; }
    LONG SetAttribute(LONG, LONG) override { return 0; }
    LONG GetAttribute(LONG, LONG*) override { return 0; }
    LONG GetClaimedDevice() override { return 0; }
    LONG SetDeviceInfo(const std::u16string&, const std::u16string&) override { return 0; }
    LONG PortOpen() override { return 0; }
    LONG PortClose() override { return 0; }
};

// A queue of the control's, with the holds the control asks of it.
template <class Queue> class HoldRecording : public Queue {
public:
    using Queue::Queue;
    LONG Hold(BOOL on) override
    {
        holds.push_back(on);
        return Queue::Hold(on);
    }
    std::vector<BOOL> holds;
};

class CountingFactory : public RecordingFactory {
public:
    // The holds of the queue the control made (plain or by process ids).
    std::vector<BOOL>* holds = nullptr;
    printerkit::CPtrAsync* CreateAsync(CPtrBaseProperty** property, printerkit::CPtrIO** io, KitEvents* events,
                                       KitShareHolder** share, CPtrBaseState** state) override
    {
        auto* q = new HoldRecording<posprinter2::CPtrAsync>(property, io, events, share, state);
        holds = &q->holds;
        return q;
    }
    printerkit::CPtrAsyncProcessID* CreateAsyncProcessID(CPtrBaseProperty** property, printerkit::CPtrIO** io,
                                                         KitEvents* events, printerkit::CPtrOptions* options,
                                                         CPtrBaseState** state, KitShareHolder** share) override
    {
        auto* q = new HoldRecording<posprinter2::CPtrAsyncProcessID>(property, io, events, options, state, share);
        holds = &q->holds;
        return q;
    }
    void ReleaseAsync(printerkit::CPtrAsync* p) override
    {
        holds = nullptr;
        delete p;
    }
    void ReleaseAsyncProcessID(printerkit::CPtrAsyncProcessID* p) override
    {
        holds = nullptr;
        delete p;
    }
    CountingStatistics* statistics = nullptr;
    CPtrStatistics* CreateStatistics(const std::u16string&) override { return statistics = new CountingStatistics; }
    void ReleaseStatistics(CPtrStatistics* p) override
    {
        if (p == statistics) statistics = nullptr;
        delete p;
    }
};

// The control with the journal side's switch and queue in reach.
class JournalControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    using CPtrCommonCtl::m_journalStore;
    using CPtrCommonCtl::m_rotate;
    // The journal side's switch, as the journal service sets it in the shared flags.
    void SetJournalCapture(bool on) { (*m_coreShare)->SetJournalCapture(on ? 1 : 0); }
};

class ControlPrintTest : public ControlFixture {
protected:
    RecordedControl& makePrinting()
    {
        control = std::make_unique<JournalControl>(&base, &events, &counting);
        LONG ext = 0;
        EXPECT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        control->GetProperty()->SetPropertyNumber(PIDXPtr_CapRecPresent, 1, 0, 1);
        control->GetProperty()->SetPropertyNumber(PIDXPtr_CapRecPapercut, 1, 0, 1);
        control->GetProperty()->SetPropertyNumber(stid::Cutter, 0x1, 0, 1);   // cuts with ESC i / ESC m
        // Sent output counts as printed when the port reports it sent (no process-id replies).
        control->GetProperty()->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);
        return *control;
    }
    // Claimed, enabled stand-alone (so the printer counts as initialised), its first status in.
    void enable(RecordedControl& c)
    {
        LONG ext = 0;
        ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
        c.SetStandAlone();
        markClaimed(false);
        c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_State, OPOS_S_IDLE);
        reportReady(c);
    }
    std::string allWrites() const
    {
        std::string s;
        for (const std::string& w : fake->writes()) s += w;
        return s;
    }

    CountingFactory counting;
};

TEST_F(ControlPrintTest, StationsAndArgumentsByMethod)
{
    RecordedControl& c = makePrinting();
    using Call = std::function<LONG(LONG*)>;
    struct Row {
        const char* what;
        Call call;
        LONG rc, ext;
    };
    const Row rows[] = {
        {"PrintNormal journal", [&](LONG* x) { return c.PrintNormal(PTR_S_JOURNAL, "a", x); }, 106, 100002},
        {"PrintNormal slip", [&](LONG* x) { return c.PrintNormal(PTR_S_SLIP, "a", x); }, 106, 100002},
        {"PrintNormal station 3", [&](LONG* x) { return c.PrintNormal(3, "a", x); }, 106, 300001},
        {"PrintImmediate station 0", [&](LONG* x) { return c.PrintImmediate(0, "a", x); }, 106, 300001},
        {"ValidateData slip", [&](LONG* x) { return c.ValidateData(PTR_S_SLIP, "a", x); }, 106, 100002},
        {"PrintTwoNormal", [&](LONG* x) { return c.PrintTwoNormal(PTR_S_RECEIPT, "a", "b", x); }, 106, 100002},
        {"CutPaper 101", [&](LONG* x) { return c.CutPaper(101, x); }, 106, 300001},
        {"CutPaper -1", [&](LONG* x) { return c.CutPaper(-1, x); }, 106, 300001},
        {"CutPaper 0", [&](LONG* x) { return c.CutPaper(0, x); }, 0, 0},
        {"MarkFeed 3", [&](LONG* x) { return c.MarkFeed(3, x); }, 106, 300001},
        {"MarkFeed 2", [&](LONG* x) { return c.MarkFeed(2, x); }, 106, 10009},
        {"ChangePrintSide 0", [&](LONG* x) { return c.ChangePrintSide(0, x); }, 106, 300001},
        {"ChangePrintSide 3", [&](LONG* x) { return c.ChangePrintSide(3, x); }, 106, 100002},
        {"BeginInsertion", [&](LONG* x) { return c.BeginInsertion(1000, x); }, 106, 100002},
        {"EndRemoval", [&](LONG* x) { return c.EndRemoval(x); }, 106, 100002},
        {"DrawRuledLine journal", [&](LONG* x) { return c.DrawRuledLine(PTR_S_JOURNAL, "0,10", 1, 1, 1, 1, x); },
         106, 300001},
        {"DrawRuledLine slip", [&](LONG* x) { return c.DrawRuledLine(PTR_S_SLIP, "0,10", 1, 1, 1, 1, x); }, 106,
         100002},
        {"DrawRuledLine receipt", [&](LONG* x) { return c.DrawRuledLine(PTR_S_RECEIPT, "0,10", 1, 1, 1, 1, x); },
         106, 10009},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LONG ext = -7;
        EXPECT_EQ(row.call(&ext), row.rc);
        EXPECT_EQ(ext, row.ext);
    }
    // The receipt's own capabilities and the family's output mode.
    c.GetProperty()->SetPropertyNumber(PIDXPtr_CapRecPapercut, 0, 0, 1);
    LONG ext = 0;
    EXPECT_EQ(c.CutPaper(100, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_CapRecPapercut, 1, 0, 1);
    c.SetFamilyOutputMode(1);
    EXPECT_EQ(c.CutPaper(100, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "a", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    c.SetFamilyOutputMode(0);
    // In page mode a cut is refused and the text is collected for the page.
    ASSERT_NE(c.PageModePart(), nullptr);
    c.PageModePart()->PageModePrint(1);   // into page mode
    EXPECT_EQ(c.CutPaper(100, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "page text\n", &ext), OPOS_SUCCESS);
    c.PageModePart()->PageModePrint(4);   // cancelled
    c.GetProperty()->SetPropertyNumber(PIDXPtr_CapRecPresent, 0, 0, 1);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "a", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_STATION);
    EXPECT_EQ(c.CutPaper(100, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_STATION);
    EXPECT_TRUE(fake->writes().empty());
}

TEST_F(ControlPrintTest, PrintsCutsAndCountsOnThePort)
{
    RecordedControl& c = makePrinting();
    enable(c);
    fake->clearWrites();
    LONG ext = -1;
    // Nothing is refused for being empty, and nothing is sent by a validation.
    // Bold is the receipt's CapRecBold.
    EXPECT_EQ(c.ValidateData(PTR_S_RECEIPT, "abc\x1b|bC", &ext), OPOS_E_FAILURE);
    c.GetProperty()->SetPropertyNumber(8518, 1, 0, 1);
    EXPECT_EQ(c.ValidateData(PTR_S_RECEIPT, "abc\x1b|bC", &ext), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
    ASSERT_NE(counting.statistics, nullptr);
    EXPECT_TRUE(counting.statistics->counts.empty()) << "a validation counts nothing";
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "", &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "TOTAL 12.34\n", &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(c.CutPaper(100, &ext), OPOS_SUCCESS) << ext;
    const std::string sent = allWrites();
    const size_t text = sent.find("TOTAL 12.34\n");
    ASSERT_NE(text, std::string::npos);
    EXPECT_NE(sent.find("\x1bi", text), std::string::npos) << "the cut after the text";
    // Characters, line feeds, lines, cuts and stamps under their statistics.
    const std::map<LONG, LONG> counts = counting.statistics->counts;
    EXPECT_EQ(counts.at(statid::ReceiptCharacterPrintedCount), 11);
    EXPECT_EQ(counts.at(statid::ReceiptLineFeedCount), 1);
    EXPECT_GE(counts.at(statid::ReceiptLinePrintedCount), 1);
    EXPECT_EQ(counts.count(statid::PaperCutCount), 1u);
    EXPECT_EQ(counts.count(statid::StampFiredCount), 1u);
    c.Release(&ext);
}

// Sideways the rotation part collects and nothing is sent; upside down the text goes with 259,
// which the setting part in front turns into ESC { 1.
TEST_F(ControlPrintTest, SidewaysCollectsUpsideDownSends)
{
    auto& c = static_cast<JournalControl&>(makePrinting());
    enable(c);
    fake->clearWrites();
    LONG ext = 0;
    ASSERT_NE(c.m_rotate, nullptr);
    c.m_rotate->SetRotation(257);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "sideways\n", &ext), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
    c.GetProperty()->SetPropertyNumber(8529, 1, 0, 1);   // CapRecRotate180
    c.m_rotate->SetRotation(259);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "upside down\n", &ext), OPOS_SUCCESS) << ext;
    const std::string sent = allWrites();
    const size_t text = sent.find("upside down\n");
    ASSERT_NE(text, std::string::npos);
    EXPECT_NE(sent.rfind("\x1b{\x01", text), std::string::npos) << "upside down before the text";
    c.m_rotate->SetRotation(1);
    c.Release(&ext);
}

// With the journal-copy switch on, the journal side's queue gets the copy: no cut, no stamp, and
// the copy's counters.
TEST_F(ControlPrintTest, TheJournalCopyLeavesCutsOut)
{
    auto& c = static_cast<JournalControl&>(makePrinting());
    enable(c);
    LONG ext = 0;
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "no copy\n", &ext), OPOS_SUCCESS);
    ASSERT_TRUE(c.m_journalStore && *c.m_journalStore);
    printerkit::CEJTransactionData record;
    EXPECT_FALSE((*c.m_journalStore)->Pop(record)) << "no copy while the switch is off";
    c.SetJournalCapture(true);
    fake->clearWrites();
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "TOTAL 12.34\n\x1b|100P", &ext), OPOS_SUCCESS) << ext;
    EXPECT_NE(allWrites().find("\x1bi"), std::string::npos) << "the printer cuts";
    ASSERT_TRUE((*c.m_journalStore)->Pop(record));
    EXPECT_NE(record.GetCommand().find("TOTAL 12.34\n"), std::string::npos);
    EXPECT_EQ(record.GetCommand().find("\x1bi"), std::string::npos) << "the copy does not";
    EXPECT_EQ(record.GetStatistics(12), 11);
    EXPECT_EQ(record.GetStatistics(14), 1);
    EXPECT_EQ(record.GetDummySize(), 0);
    c.SetJournalCapture(false);
    c.Release(&ext);
}

TEST_F(ControlPrintTest, TheQueueTheTransactionAndTheImmediateWay)
{
    RecordedControl& c = makePrinting();
    LONG ext = -1;
    // The queue takes the job even while the printer is not there.
    c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 1, -1, 1);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "queued\n", &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 0, -1, 1);

    enable(c);
    fake->clearWrites();
    // A collecting transaction keeps text and cut, whatever AsyncMode says.
    auto* transaction = static_cast<printerkit::CPtrTransaction*>(c.TransactionPart());
    transaction->SetControl(11);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 1, -1, 1);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "kept\n", &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.CutPaper(50, &ext), OPOS_SUCCESS);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 0, -1, 1);
    printerkit::CStringEx collected;
    transaction->GetData(collected);
    const std::string kept(collected.begin(), collected.end());
    EXPECT_NE(kept.find("kept\n"), std::string::npos);
    EXPECT_NE(kept.find("\x1bm"), std::string::npos) << "the partial cut collected after the text";
    transaction->SetControl(12);
    EXPECT_TRUE(fake->writes().empty());

    // Immediate output goes while the state is busy, and a failed send is 10015.
    base.SetNumber(PIDX_State, OPOS_S_BUSY);
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "busy\n", &ext), OPOS_E_BUSY);
    EXPECT_EQ(c.PrintImmediate(PTR_S_RECEIPT, "now\n", &ext), OPOS_SUCCESS) << ext;
    EXPECT_NE(allWrites().find("now\n"), std::string::npos);
    fake->queueSendKinds({1});
    EXPECT_EQ(c.PrintImmediate(PTR_S_RECEIPT, "fails\n", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
    c.Release(&ext);
}

// The plain queue (process ids not used) keeps the journal copy of a job once the job is sent.
TEST_F(ControlPrintTest, AQueuedJobLeavesItsJournalCopyOnceSent)
{
    setDword(kDeviceKey, u"OptionSendSync", 1);
    auto& c = static_cast<JournalControl&>(makePrinting());
    enable(c);
    c.SetJournalCapture(true);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 1, -1, 1);
    LONG ext = 0;
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "queued copy\n", &ext), OPOS_SUCCESS);
    ASSERT_TRUE(plat::testing::eventually([&] { return events.has(::COposEvent::OutputComplete, 1); }, 30000));
    printerkit::CEJTransactionData record;
    ASSERT_TRUE((*c.m_journalStore)->Pop(record));
    EXPECT_NE(record.GetCommand().find("queued copy\n"), std::string::npos);
    EXPECT_EQ(record.GetStatistics(12), 11);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 0, -1, 1);
    c.SetJournalCapture(false);
    c.Release(&ext);
}

// Immediate output answers by what the port part did: a failed send is 10015, a port part held by
// the journal side 113 with nothing sent. Whatever the answer, the queue it held goes on.
TEST_F(ControlPrintTest, ImmediateOutputAnswersByThePortAndAlwaysReleasesTheQueue)
{
    RecordedControl& c = makePrinting();
    enable(c);
    ASSERT_NE(counting.holds, nullptr);
    // The journal side holds the printer through this named event (the port part's).
    plat::UniqueHandle journalHolds(CreateEventW(nullptr, TRUE, FALSE, u"B46:EJState"));
    ASSERT_TRUE(journalHolds);
    struct Row {
        const char* what;
        std::function<void()> before;
        LONG rc, ext;
        bool sent;
    };
    const Row rows[] = {
        {"sent", [] {}, OPOS_SUCCESS, 0, true},
        {"the send fails", [&] { fake->queueSendKinds({1}); }, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, true},
        {"the port part is busy", [&] { SetEvent(journalHolds.get()); }, OPOS_E_BUSY, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fake->clearWrites();
        (*counting.holds).clear();
        row.before();
        LONG ext = -1;
        EXPECT_EQ(c.PrintImmediate(PTR_S_RECEIPT, "now\n", &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(allWrites().find("now\n") != std::string::npos, row.sent);
        EXPECT_EQ((*counting.holds), (std::vector<BOOL>{TRUE, FALSE})) << "held while sending, then released";
        ResetEvent(journalHolds.get());
    }
    // A refusal before the port is reached holds nothing.
    (*counting.holds).clear();
    LONG ext = 0;
    EXPECT_EQ(c.PrintImmediate(3, "now\n", &ext), OPOS_E_ILLEGAL);
    EXPECT_TRUE((*counting.holds).empty());
    c.Release(&ext);
}

}   // namespace

}   // namespace posprinter2::testing

// The print methods of the control on the device core's double: which route each call takes (an
// open transaction, the asynchronous queue, the port directly, immediately) with the output
// records it builds, and the methods' checks and results.
#include "printerkit/devcore/tests/CoreDouble.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/com/Bstr.h"
#include "platform/gdi/Image.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/Afx.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/registry/Registry.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/barcode/BarcodeImageLibrary.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/CPtrBmpGradation.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "posprinter/control/CPtrUpdateProgress.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/devcore/tests/PropertyDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeindex>
#include <span>
#include <string>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// What reached a route: its name, the bytes and the record.
struct Output {
    std::string route;   // "port", "queue", "queue+journal"
    CStringEx bytes;
    PTR_DATA_INFO info;
};

// One object per test, shared by reference between the doubles below. It holds two kinds of
// fields: what the control did (outputs, holds, events, waits) and the answers a test scripts
// (portResult, faceReply, portSetResult, toneResult). Assigning Log{} between rows resets both
// kinds, so a scripted answer must be set after the reset, not before it. The object keeps its
// address, so the doubles' references stay valid.
struct Log {
    std::vector<Output> outputs;
    // The argument of each Hold call in call order, so {1, 0} means the queue was held and then
    // released, and an empty list that it was not touched.
    std::vector<LONG> holds;
    std::vector<LONG> replies;   // PrepareReply kinds
    std::vector<std::pair<LONG, PTR_STATS_INFO>> statistics;
    std::vector<std::pair<LONG, LONG>> counts;                   // CountStatistics calls
    std::vector<std::pair<LONG, LONG>> events;                   // queued events: type and first value
    // Filled together with events by the same call, so index i here belongs to index i there.
    std::vector<std::pair<LONG, std::u16string>> eventDetails;   // and their second value and text
    // What the port double answers to each output. The extended code is handed out even when the
    // result is 0, so a test that sets portExt without portResult would see it beside a success.
    LONG portResult = 0, portExt = 0;
    bool pageMode = false;                 // the receipt's page part is in page mode
    LONG pageRefusal = 0;                  // what the forced page answers a barcode (0 takes it)
    std::vector<CStringEx> pageBarcodes;   // what it took
    CStringEx faceReply;                   // the header reply the printer gives to a face query; empty: none
    // The counterpart of faceReply for counter queries. Either one being non-empty makes the wait
    // for a reply succeed.
    CStringEx countedReply;
    std::vector<DWORD> waits;                      // WaitForReply limits
    std::vector<std::pair<LONG, LONG>> portSets;   // SetPortProperty calls
    // The port's answer to a property set. The drawer test uses 0 for "the service must do it
    // itself", 1 for "the port did it" and another value for a failure.
    LONG portSetResult = 0;
    std::vector<CStringEx> toneImages;   // what the multi-tone converter was handed
    LONG toneResult = 0;
};

// Takes the place of the I/O part: the overridden calls write to the log and answer from it, so
// what the control sends through OutputCommand ends in memory and nothing has to listen at the
// configured port.
class RecordingIO : public CPtrIO {
public:
    RecordingIO(Log& log, CPtrBaseProperty** p, CPtrBaseState** s, CPtrCommonRcmd** r, CPtrOptions* o,
                COposEvent* e, IEJPtrStoreAccessPtr** st)
        : CPtrIO(p, s, r, o, e, st), m_log(log)
    {}
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override
    {
        // The record is made before the result is looked at, so an output the port refuses still
        // counts as one. Tests that let an output fail and then count the next one clear the log
        // in between.
        m_log.outputs.push_back({"port", data, info});
        *ext = m_log.portExt;
        return m_log.portResult;
    }
    // Only the kind of reply is kept; the second argument is dropped.
    void PrepareReply(LONG kind, LONG) override { m_log.replies.push_back(kind); }
    LONG WaitForReply(DWORD ms) override
    {
        // The limit is noted and the call returns at once, so a test can check how long the
        // control was ready to wait without spending that time. With no scripted reply the answer
        // is a timeout.
        m_log.waits.push_back(ms);
        return m_log.faceReply.empty() && m_log.countedReply.empty() ? WAIT_TIMEOUT : 0;
    }
    void GetReplies(CStringEx& counted, CStringEx& header, CStringEx& other) override
    {
        // The scripted replies are copied out and not used up: each further query in the same test
        // gets the same answer until the test changes the log. The NV bitmap test relies on this
        // for its repeated free-memory queries.
        counted = m_log.countedReply;
        other.clear();
        header = m_log.faceReply;
    }
    LONG SetPortProperty(LONG id, LONG value) override
    {
        m_log.portSets.push_back({id, value});
        return m_log.portSetResult;
    }

private:
    Log& m_log;
};

// Takes the place of the asynchronous queue. Jobs are written to the log as they are added, and
// nothing here takes them out again to send them, so a queued output shows up only under the route
// "queue" and not a second time under "port".
class RecordingAsync : public CPtrAsync {
public:
    RecordingAsync(Log& log, CPtrBaseProperty** p, CPtrIO** io, COposEvent* e, IEJPtrShareAccessPtr** sh,
                   CPtrBaseState** st)
        : CPtrAsync(p, io, e, sh, st), m_log(log)
    {}
    void AddJob(const CStringEx& data, const PTR_DATA_INFO& info) override
    {
        m_log.outputs.push_back({"queue", data, info});
    }
    // Keeps the station's data and record and drops the journal's copy and the statistics. The
    // separate route name makes a test that expects a plain "queue" fail when the control adds a
    // journal copy.
    void AddJobWithJournal(const CStringEx& data, const PTR_DATA_INFO& info, const CStringEx&,
                           const PTR_DATA_INFO&, const PTR_STATS_INFO&) override
    {
        m_log.outputs.push_back({"queue+journal", data, info});
    }
    LONG Hold(BOOL on) override
    {
        // The call succeeds and holds nothing, since there is no worker to stop; only the order of
        // the calls matters to the tests.
        m_log.holds.push_back(on);
        return 0;
    }

private:
    Log& m_log;
};

// The page part; a test may force the receipt's into page mode, and the forced page keeps the
// barcodes it takes.
class RecordingPage : public CPtrPageMode {
public:
    RecordingPage(Log& log, LONG station, CPtrBaseProperty** p, CPtrCommonRcmd** r, CPtrText** t)
        : CPtrPageMode(station, p, r, t), m_log(log), m_station(station)
    {}
    // Page mode forced by the log wins; otherwise the real part decides, so tests that begin a
    // page with PageModePrint run the real page code.
    LONG IsPageMode() override { return forced() ? 1 : CPtrPageMode::IsPageMode(); }
    LONG AddBarcode(const CStringEx& symbol, LONG width, LONG height, LONG alignment, LONG textBelow) override
    {
        // Three outcomes in this order: not forced, the real page lays the symbol out; forced with
        // a refusal set, the refusal is the answer and nothing is kept; forced without one, the
        // symbol is kept and 0 returned.
        if (!forced()) return CPtrPageMode::AddBarcode(symbol, width, height, alignment, textBelow);
        if (m_log.pageRefusal != 0) return m_log.pageRefusal;
        m_log.pageBarcodes.push_back(symbol);
        return 0;
    }

private:
    // Only station index 0, the receipt, can be forced. The slip's and the journal's page parts
    // keep their real state even while the flag is set.
    bool forced() const { return m_station == 0 && m_log.pageMode; }
    Log& m_log;
    LONG m_station;
};

// The multi-tone converter: records the images and answers "TONE" for each.
class RecordingTone : public CPtrGradationGrayscale {
public:
    RecordingTone(Log& log, CPtrBaseProperty** p) : CPtrGradationGrayscale(p), m_log(log) {}
    long Convert(CStringEx& out, CStringEx image, long length) override
    {
        // Exactly length bytes are copied, as the caller states them, and not the size of the
        // string. A wrong length from the caller would therefore show when the test parses the
        // image.
        m_log.toneImages.push_back(CStringEx(image.data(), static_cast<int>(length)));
        // The output is written only on success; after a failure the caller's string stays as it
        // was, so a test sees whether the control prints something regardless.
        if (m_log.toneResult == 0) out = CStringEx("TONE", 4);
        return m_log.toneResult;
    }

private:
    Log& m_log;
};

// Hands the control the recording parts. Creation methods that are not overridden here keep the
// base factory's behaviour, so the tests run those parts unchanged against the doubles. The
// factory keeps a reference to the log, which has to outlive it and the parts it makes.
class DoubleFactory : public CPtrCommonInstanceFactory {
public:
    explicit DoubleFactory(Log& log) : m_log(log) {}
    // The property object passed in is ignored: the parts read and write the double's own store,
    // which the tests fill through PrintControl::Set.
    CPtrBaseProperty* CreateProperty(CSoProperty*) override { return new PropertyDouble(); }
    CPtrIO* CreateIO(CPtrBaseProperty** p, CPtrBaseState** s, CPtrCommonRcmd** r, CPtrOptions* o,
                     COposEvent* e, IEJPtrStoreAccessPtr** st) override
    {
        return new RecordingIO(m_log, p, s, r, o, e, st);
    }
    CPtrAsync* CreateAsync(CPtrBaseProperty** p, CPtrIO** io, COposEvent* e, IEJPtrShareAccessPtr** sh,
                           CPtrBaseState** st) override
    {
        return new RecordingAsync(m_log, p, io, e, sh, st);
    }
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** p, CPtrCommonRcmd** r,
                                 CPtrText** t) override
    {
        return new RecordingPage(m_log, station, p, r, t);
    }
    CPtrGradationGrayscale* CreateGradationGrayscale(CPtrBaseProperty** p) override
    {
        return new RecordingTone(m_log, p);
    }

private:
    Log& m_log;
};

// The control over the double, with the station check and the ready check of the control's
// structure as they behave: the ready check answers what the test sets.
class PrintControl : public CPtrCommonCtl {
public:
    // The base class is constructed before m_doubleFactory exists, so the factory may be asked for
    // only after construction. The fixture keeps to this by calling InitClass as a separate step.
    PrintControl(::CSoProperty* property, ::COposEvent* events, Log& log)
        : CPtrCommonCtl(nullptr, property, events), m_log(log), m_doubleFactory(log)
    {}
    // ExitClass runs here and not in a base destructor: at this point the overrides and the member
    // factory still exist. Once this destructor has ended, virtual calls go to the base versions
    // and m_doubleFactory is gone.
    ~PrintControl() override { ExitClass(); }
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return &m_doubleFactory; }
    // The factory is a member and not a heap object, so only the pointer is cleared; deleting it
    // would free part of this object.
    void ReleaseInstanceFactory() override { m_factory = nullptr; }
    LONG CheckStation(LONG station, LONG mask, LONG* ext) override
    {
        // Exactly one station bit is accepted, and it must also be in the mask of the calling
        // method. Station 3 (journal and receipt) fails the first test; station 1 fails the second
        // when the method's mask leaves the journal out. Both give a bad argument, before presence
        // is looked at.
        if ((station != 1 && station != 2 && station != 4) || !(station & mask)) {
            *ext = OPOS_EX_BAD_ARGUMENT;
            return OPOS_E_ILLEGAL;
        }
        // Indexed by station index and not by station bit: 0 receipt, 1 slip, 2 journal. Station 4
        // has index 1, so property 8544 is read at index 1. The order must match
        // CPtrMisc::StationToIndex.
        static constexpr LONG kPresent[] = {8527, 8544, 8513};
        if (Property(kPresent[CPtrMisc::StationToIndex(station)], CPtrMisc::StationToIndex(station)) == 0) {
            *ext = 100002;
            return OPOS_E_ILLEGAL;
        }
        return 0;
    }
    LONG CheckPrinterReady(LONG, LONG* ext) override
    {
        *ext = readyExt;
        // The extended code is written on success too. A caller that passes its ext in therefore
        // loses an older value, which is why tests reset readyExt when they change readyResult.
        return readyResult;
    }
    void AddPrintStatistics(LONG i, const PTR_STATS_INFO& stats) override
    {
        // The first value is the station index, so a print on two stations leaves two entries, one
        // for each.
        m_log.statistics.push_back({i, stats});
    }
    void CountStatistics(LONG id, LONG value) override { m_log.counts.push_back({id, value}); }
    void QueueOposEvent(LONG type, LONG value1, LONG value2, LONG, const std::u16string& text) override
    {
        // One event is split over two lists, since most tests compare only type and first value,
        // while the bitmap tests need the second value and the text. The fourth argument is not
        // recorded.
        m_log.events.push_back({type, value1});
        m_log.eventDetails.push_back({value2, text});
    }
    CPtrNVInfo* NvInfo() const { return m_nvInfo; }
    CPtrRegisteredBmpList* Registered() const { return m_registeredBitmaps; }
    std::u16string Text(LONG id) const { return m_property->GetPropertyString(id, -1, 1); }
    // Station -1 is for properties that belong to the device and not to a station, 0 to 2 are the
    // station indexes, and some tests pass -2 for the control's own items such as Claimed. A value
    // set at one index is no substitute for the other.
    void Set(LONG id, LONG value, LONG station = -1) { m_property->SetPropertyNumber(id, value, station, 1); }
    LONG Get(LONG id, LONG station = -1) const { return Property(id, station); }
    CPtrBaseState* State() const { return m_state; }
    // The printer state as after a set-up.
    void MakeStateReady()
    {
        // The state part is initialised and enabled first, and only then given a status. The
        // status holds zero bytes, so its length 4 is passed explicitly; built from the literal
        // alone, the string would end after the first byte.
        m_state->InitInstance();
        m_state->EnableInitialized();
        // An automatic status of an idle printer: online, covers shut, paper in.
        m_state->SetState(1, std::string("\x10\x00\x00\x00", 4));
    }
    void SetText(LONG id, const std::u16string& value, LONG station)
    {
        m_property->SetPropertyString(id, value, station, 1);
    }
    // Takes the station index and not the station bit: the receipt's transaction is 0 although the
    // methods call that station 2.
    CPtrTransaction* Transaction(LONG i) const { return m_transaction[static_cast<size_t>(i)]; }
    CPtrPageMode* Page(LONG i) const { return m_pageMode[static_cast<size_t>(i)]; }
    CPtrText* Text() const { return m_text; }

    // The answer of CheckPrinterReady. Tests change it directly, and it stays until they change it
    // again; resetting the log does not touch it.
    LONG readyResult = 0, readyExt = 0;

private:
    Log& m_log;
    DoubleFactory m_doubleFactory;
};

// Builds a fresh control for each test, with its own folder as the machine root and its own
// registry contents. The common property values make the three stations present with 512-dot
// lines; a test adds only what its method needs beyond that.
class PrintMethodsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the generated name over
        // the X characters in place.
        char tmpl[] = "/tmp/posprinter-print-XXXXXX";
        m_root = ::mkdtemp(tmpl);
        ::setenv("POSSUITE_ROOT", m_root.c_str(), 1);
        // The order matters: the variable names the new folder first, then root and registry are
        // reset, and only after that is the port written, so that the value lands in this test's
        // own registry.
        plat::resetMachineRoot();
        plat::resetRegistry();
        iocore::fake::FakePrinter::resetAll();
        // The key ends in the same device name that InitClass gets below. The address only has to
        // be well formed, since the I/O double takes the outputs.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE,
                                     u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1", u"Port",
                                     u"TCP:127.0.0.1:9"),
                  ERROR_SUCCESS);
        m_control = std::make_unique<PrintControl>(&m_soProperty, &m_events, m_log);
        LONG ext = 0;
        // The properties below are set after this call and not before it, because Set goes through
        // the control's property part.
        ASSERT_EQ(m_control->InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
        PrintControl& c = *m_control;
        c.Set(PIDX_State, OPOS_S_IDLE);
        c.Set(8549, 1);   // CapTransaction
        // The three station indexes get the same geometry: 512 dots a line and characters 12 dots
        // wide, which makes 42 characters (504 dots) with 8 dots left over. Property 8011 is the
        // line width in dots that a test narrows when it wants a line not to fit.
        for (LONG s = 0; s <= 2; ++s) {
            c.Set(8513, 1, s);
            c.Set(stid::LineWidthMax, 512, s);
            c.Set(stid::FontCellWidth, 12, s);
            c.Set(stid::FunctionFlags, 0x2, s);
            c.Set(8011, 512, s);
        }
        // Presence of receipt and slip, each at the one index CheckStation reads; the journal's
        // 8513 was set in the loop. Without these a print is refused with 100002 before its route
        // is chosen.
        c.Set(8527, 1, 0);
        c.Set(8544, 1, 1);
        c.Set(8526, 1, 0);
        c.Set(stid::Cutter, 0x12, 0);
    }
    void TearDown() override
    {
        // The control goes first, since its ExitClass still runs the parts; only then are the fake
        // printers reset and the folder behind registry and files removed.
        m_control.reset();
        iocore::fake::FakePrinter::resetAll();
        plat::removeTree(m_root);
    }
    // Expected bytes come from the control's own command builder. The tests thereby pin which
    // command is sent, with which parameter and in which order, and not the byte values the
    // builder makes for it.
    CStringEx command(LONG id, LONG station, LONG p1 = -1)
    {
        return m_control->CommandBuilder()->GetCommand(id, station, p1);
    }
    // An offset of 0 is a hit as well, hence >= 0. The text is a C string, so a pattern holding a
    // zero byte cannot be looked for this way; such cases use std::search.
    static bool contains(const CStringEx& bytes, const char* text) { return bytes.FindString(text) >= 0; }

    std::string m_root;
    ::CSoProperty m_soProperty;
    ::COposEvent m_events{nullptr};
    // Declared before m_control, so it is destroyed after it: the control's parts hold references
    // to the log until they are gone.
    Log m_log;
    std::unique_ptr<PrintControl> m_control;
};

// One loop serves the four routes: each row prints the same two characters and a line feed, and
// the checks after the call are shared. The transaction row needs extra steps, since its print
// must leave no output until the transaction ends.
TEST_F(PrintMethodsTest, EachPrintNormalTakesItsRoute)
{
    struct Row {
        const char* name;
        LONG async, transaction, immediate;
        const char* route;
        LONG options;
        const char* why;
    };
    const Row rows[] = {
        /*0*/ {"synchronous", 0, 0, 0, "port", 801, "no transaction, AsyncMode 0: straight to the port"},
        /*1*/ {"asynchronous", 1, 0, 0, "queue", 801, "AsyncMode 1: queued"},
        /*2*/ {"transaction", 1, 1, 0, "port", 801, "an open transaction collects; its end prints"},
        /*3*/ {"immediate", 1, 0, 1, "port", 4641, "PrintImmediate goes to the port whatever AsyncMode says"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << r.why);
        m_log = Log{};
        m_control->Set(8001, r.async);
        LONG ext = 0;
        if (r.transaction) {
            // 11 begins a transaction and 12 ends it and prints what was collected.
            ASSERT_EQ(m_control->TransactionPrint(2, 11, &ext), 0);
        }
        const LONG rc = r.immediate ? m_control->PrintImmediate(2, "ab\n", &ext)
                                    : m_control->PrintNormal(2, "ab\n", &ext);
        EXPECT_EQ(rc, 0);
        if (r.transaction) {
            EXPECT_TRUE(m_log.outputs.empty()) << "collected, not sent";
            EXPECT_EQ(m_control->TransactionPrint(2, 12, &ext), 0);
            // AsyncMode was 1 while the transaction ended, so its job is already in the queue. The
            // second end finds no open transaction; with AsyncMode 0 anything it printed would
            // appear as a further "port" output and break the count of one below.
            m_control->Set(8001, 0);
            EXPECT_EQ(m_control->TransactionPrint(2, 12, &ext), 0) << "a closed transaction prints nothing";
        }
        ASSERT_EQ(m_log.outputs.size(), 1u);
        const Output& o = m_log.outputs[0];
        // For the transaction row the table's route is replaced by "queue": while it is open
        // nothing goes out, and when it ends the collected data follow AsyncMode, which is 1 in
        // that row.
        EXPECT_EQ(o.route, std::string(r.transaction ? "queue" : r.route));
        EXPECT_TRUE(contains(o.bytes, "ab"));
        // The record carries the station index, so station 2 becomes 0. The second station is -2
        // when there is none.
        EXPECT_EQ(o.info.Station, 0);
        EXPECT_EQ(o.info.SecondStation, -2);
        EXPECT_EQ(o.info.Rotation, 1);
        EXPECT_EQ(o.info.OutputId, -1);
        EXPECT_EQ(o.info.Options, r.options);
        // The text part leaves the fresh-line flag after the closing line feed; a transaction's
        // output carries its own control value.
        EXPECT_EQ(o.info.Control, r.transaction ? 262 : 0x2);
        // An immediate print stops the queue, sends and lets the queue go again. The other routes
        // must leave the queue alone.
        EXPECT_EQ(m_log.holds, r.immediate ? (std::vector<LONG>{1, 0}) : std::vector<LONG>());
        ASSERT_EQ(m_log.statistics.size(), 1u);
        EXPECT_EQ(m_log.statistics[0].first, 0);
        // The line feed is not counted: "ab" and its line end make two characters. There is one
        // record for the print in the transaction row as well, although two further calls were
        // made there.
        EXPECT_EQ(m_log.statistics[0].second.Characters, 2);
    }
}

// The data have no line feed of their own. On such a slip the service closes the line itself, and
// it can do so only if the text fits on one line, so the width is checked before anything is sent.
TEST_F(PrintMethodsTest, AOneLineSlipEndsItsLineOrRefusesAWideOne)
{
    m_control->Set(stid::Paper, 0x80, 1);   // one-line slip without full-slip support
    LONG ext = 0;
    m_control->Set(8011, 60, 1);   // dots; six characters of 12 dots need 72
    EXPECT_EQ(m_control->PrintNormal(4, "abcdef", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    EXPECT_TRUE(m_log.outputs.empty());
    // Exactly the six characters at 12 dots. The limit is inclusive: 72 dots of text fit a line of
    // 72.
    m_control->Set(8011, 72, 1);
    ext = 0;
    EXPECT_EQ(m_control->PrintNormal(4, "abcdef", &ext), 0);
    ASSERT_EQ(m_log.outputs.size(), 1u);
    const Output& o = m_log.outputs[0];
    EXPECT_EQ(o.info.Station, 1);
    EXPECT_TRUE(o.info.Control & 0x2) << "a line feed closed the output";
    EXPECT_TRUE(o.info.Control & 0x10) << "one-line mode";
    // Compares the last byte with that of the line-end command, so the added line end really
    // closes the output and nothing follows it.
    EXPECT_EQ(o.bytes.back(), command(28, 1).back());
}

// The output for two stations is framed: command 101 with 1 in front, the text, the line end, and
// command 101 with 0 last. The test checks head and tail by length, so extra bytes in front of the
// head or after the tail would fail it.
TEST_F(PrintMethodsTest, PrintTwoNormal)
{
    m_control->Set(8503, 1);   // receipt and slip together
    LONG ext = 0;
    // 0x8006 is the flag 0x8000 with receipt (2) and slip (4). The data ask for centring, which
    // must not reach the printer here, although on a single station it would become a
    // justification command.
    EXPECT_EQ(m_control->PrintTwoNormal(0x8006, "\x1b|cAab", "", &ext), 0);
    ASSERT_EQ(m_log.outputs.size(), 1u);
    const Output& o = m_log.outputs[0];
    EXPECT_EQ(CStringEx(o.bytes.data(), static_cast<int>(command(101, 0, 1).size())), command(101, 0, 1));
    EXPECT_TRUE(contains(o.bytes, "ab"));
    EXPECT_FALSE(contains(o.bytes, "\x1b\x61")) << "no alignment on two stations";
    CStringEx tail = command(28, 0);
    // The order within the tail is part of the check: the line is ended while both stations are
    // still selected, then the selection is taken back.
    tail.Append(command(101, 0, 0));
    EXPECT_EQ(CStringEx(o.bytes.data() + o.bytes.size() - tail.size(), static_cast<int>(tail.size())), tail);
    EXPECT_EQ(o.info.Station, 0);
    EXPECT_EQ(o.info.SecondStation, 1);
    EXPECT_TRUE(o.info.Control & 0x2);
    ASSERT_EQ(m_log.statistics.size(), 2u);
    EXPECT_EQ(m_log.statistics[0].first, 0);
    EXPECT_EQ(m_log.statistics[1].first, 1);
    // The second text was empty and the first went to both stations, so the slip is credited with
    // the same figures as the receipt.
    EXPECT_EQ(m_log.statistics[1].second, m_log.statistics[0].second);

    struct Row {
        LONG stations;
        LONG rc, ext;
        const char* why;
    };
    // Takes the journal away, leaving receipt and slip. The pairs 3 (1 + 2), 5 (1 + 4) and 0x8003
    // then fail because the journal is absent, while 7 names three stations and is refused as an
    // argument before presence matters.
    m_control->Set(8513, 0, 2);
    m_control->Set(8501, 1);
    const Row rows[] = {
        {7, OPOS_E_ILLEGAL, badArgument(1), "no such pair"},
        {0x8003, OPOS_E_ILLEGAL, 100002, "the journal is missing"},
        {3, OPOS_E_ILLEGAL, 100002, "the journal is missing"},
        {5, OPOS_E_ILLEGAL, 100002, "the journal is missing"},
    };
    for (const Row& r : rows) {
        ext = 0;
        EXPECT_EQ(m_control->PrintTwoNormal(r.stations, "a", "b", &ext), r.rc) << r.why;
        EXPECT_EQ(ext, r.ext) << r.why;
    }
    // Both stations are still present; it is the capability for printing on them together that is
    // missing, so the answer is "no capability" and not a missing station.
    m_control->Set(8503, 0);
    EXPECT_EQ(m_control->PrintTwoNormal(6, "a", "b", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
}

// A table of calls that mostly end in a check. The outputs column matters as much as the codes: a
// refusal must send nothing, and so must a success that has nothing to do, such as a cut of 0
// percent or a change to the side already in use.
TEST_F(PrintMethodsTest, ChecksOfThePaperAndModeMethods)
{
    // The two flags separate two refusals: MarkFeed(3) combines two types and is a bad argument,
    // while MarkFeed(4) is a proper single type that this printer lacks, so it is a missing
    // capability.
    m_control->Set(8554, 0x3);    // mark feed types 1 and 2
    m_control->Set(8555, 1, 1);   // both slip sides
    m_control->Set(8042, 1, 1);   // printing on side 1
    // With the receipt as page station but no page begun, PageModePrint(2) is a wrong mode.
    // PageModePrint(5) is refused for its argument, and its result is the extended error and not
    // the illegal one used by the other rows.
    m_control->Set(8049, 2);      // page mode on the receipt
    m_control->Set(8560, 1, 0);
    struct Row {
        const char* call;
        // Each row wraps its call in a function with the same signature, so methods with different
        // parameters can share the loop. The control is passed in and not captured, which keeps
        // the table constant.
        std::function<LONG(PrintControl&, LONG*)> method;
        LONG rc, ext;
        size_t outputs;
    };
    const Row rows[] = {
        /*0*/ {"CutPaper(0)", [](PrintControl& c, LONG* e) { return c.CutPaper(0, e); }, 0, 0, 0},
        /*1*/
        {"CutPaper(101)", [](PrintControl& c, LONG* e) { return c.CutPaper(101, e); }, OPOS_E_ILLEGAL,
         badArgument(1), 0},
        /*2*/
        {"CutPaper(-1)", [](PrintControl& c, LONG* e) { return c.CutPaper(-1, e); }, OPOS_E_ILLEGAL,
         badArgument(1), 0},
        /*3*/ {"CutPaper(100)", [](PrintControl& c, LONG* e) { return c.CutPaper(100, e); }, 0, 0, 1},
        /*4*/
        {"MarkFeed(3)", [](PrintControl& c, LONG* e) { return c.MarkFeed(3, e); }, OPOS_E_ILLEGAL,
         badArgument(1), 0},
        /*5*/
        {"MarkFeed(4)", [](PrintControl& c, LONG* e) { return c.MarkFeed(4, e); }, OPOS_E_ILLEGAL,
         OPOS_EX_NO_CAPABILITY, 0},
        /*6*/
        {"ChangePrintSide(1)", [](PrintControl& c, LONG* e) { return c.ChangePrintSide(1, e); }, 0, 0, 0},
        /*7*/
        {"ChangePrintSide(4)", [](PrintControl& c, LONG* e) { return c.ChangePrintSide(4, e); },
         OPOS_E_ILLEGAL, badArgument(1), 0},
        /*8*/
        {"PageModePrint(5)", [](PrintControl& c, LONG* e) { return c.PageModePrint(5, e); }, OPOS_E_EXTENDED,
         badArgument(1), 0},
        /*9*/
        {"PageModePrint(2)", [](PrintControl& c, LONG* e) { return c.PageModePrint(2, e); }, OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_MODE, 0},
        /*10*/
        {"RotatePrint(2, 1 + 0x1000)", [](PrintControl& c, LONG* e) { return c.RotatePrint(2, 0x1001, e); },
         OPOS_E_ILLEGAL, badArgument(2), 0},
        /*11*/
        {"RotatePrint(1, 1)", [](PrintControl& c, LONG* e) { return c.RotatePrint(1, 1, e); }, OPOS_E_ILLEGAL,
         badArgument(1), 0},
        /*12*/
        {"TransactionPrint(2, 13)", [](PrintControl& c, LONG* e) { return c.TransactionPrint(2, 13, e); },
         OPOS_E_ILLEGAL, badArgument(2), 0},
        /*13*/
        {"DrawRuledLine(2)",
         [](PrintControl& c, LONG* e) { return c.DrawRuledLine(2, "0,10", 1, 1, 1, 1, e); }, OPOS_E_ILLEGAL,
         OPOS_EX_NO_CAPABILITY, 0},
        /*14*/
        {"ValidateData(2, ESC|zz)", [](PrintControl& c, LONG* e) { return c.ValidateData(2, "\x1b|zz", e); },
         OPOS_E_ILLEGAL, 0, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << r.call);
        m_log = Log{};
        LONG ext = 0;
        EXPECT_EQ(r.method(*m_control, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(m_log.outputs.size(), r.outputs);
    }
    m_log = Log{};
    LONG ext = 0;
    // The successful cut from the table once more, since the loop only counts outputs. The bytes
    // must be the cut command alone, with the percentage handed on as its parameter.
    ASSERT_EQ(m_control->CutPaper(100, &ext), 0);
    ASSERT_EQ(m_log.outputs.size(), 1u);
    EXPECT_EQ(m_log.outputs[0].bytes, command(92, 0, 100));
    EXPECT_EQ(m_log.outputs[0].info.Control, 6);
    EXPECT_EQ(m_log.outputs[0].info.Options, 801);
}

// A transaction gives up its data only when an output has succeeded. The test ends it three times:
// with the printer not ready, with a failing port, and then successfully, and the last job must
// still hold both texts.
TEST_F(PrintMethodsTest, TransactionsKeepTheirDataUntilTheyPrint)
{
    LONG ext = 0;
    ASSERT_EQ(m_control->TransactionPrint(2, 11, &ext), 0);
    ASSERT_EQ(m_control->PrintNormal(2, "first\n", &ext), 0);
    // A begin inside an open transaction succeeds and does nothing more. If it started afresh,
    // "first" would be missing from the printed job.
    ASSERT_EQ(m_control->TransactionPrint(2, 11, &ext), 0) << "a second begin keeps the data";
    ASSERT_EQ(m_control->PrintNormal(2, "second\n", &ext), 0);
    EXPECT_TRUE(m_log.outputs.empty());
    // A printer that is not ready leaves the transaction open.
    m_control->readyResult = OPOS_E_EXTENDED;
    m_control->readyExt = OPOS_EPTR_REC_EMPTY;
    EXPECT_EQ(m_control->TransactionPrint(2, 12, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_REC_EMPTY);
    EXPECT_TRUE(m_control->Transaction(0)->IsInTransaction());
    // A failed output too.
    m_control->readyResult = 0;
    m_log.portResult = OPOS_E_OFFLINE;
    ext = 0;
    EXPECT_EQ(m_control->TransactionPrint(2, 12, &ext), OPOS_E_OFFLINE);
    EXPECT_TRUE(m_control->Transaction(0)->IsInTransaction());
    // The port double has recorded the failed output too, so the log is cleared before the retry;
    // that also puts the port's result back to 0. The readiness answer lives in the control and
    // was reset above.
    m_log = Log{};
    ext = 0;
    EXPECT_EQ(m_control->TransactionPrint(2, 12, &ext), 0);
    ASSERT_EQ(m_log.outputs.size(), 1u);
    EXPECT_TRUE(contains(m_log.outputs[0].bytes, "first"));
    EXPECT_TRUE(contains(m_log.outputs[0].bytes, "second"));
    EXPECT_EQ(m_log.outputs[0].info.Control, 262);
    EXPECT_FALSE(m_control->Transaction(0)->IsInTransaction());
}

// A failure while the queue is held must not leave it held, or later asynchronous prints would
// stay waiting. The release is therefore expected after the failed output as well, and the failed
// print adds nothing to the statistics.
TEST_F(PrintMethodsTest, PrintImmediateReleasesTheQueueAfterAFailedOutput)
{
    m_log.portResult = OPOS_E_FAILURE;
    LONG ext = 0;
    EXPECT_EQ(m_control->PrintImmediate(2, "ab", &ext), OPOS_E_ILLEGAL);
    // A general failure of the port becomes "illegal" with "output incomplete". Busy, extended and
    // illegal results of the port pass through with their own extended codes.
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_EQ(m_log.holds, (std::vector<LONG>{1, 0}));
    EXPECT_TRUE(m_log.statistics.empty());
    // Results of the port that pass unchanged.
    for (LONG rc : {OPOS_E_BUSY, OPOS_E_EXTENDED}) {
        m_log = Log{};
        m_log.portResult = rc;
        m_log.portExt = 1234;
        ext = 0;
        EXPECT_EQ(m_control->PrintImmediate(2, "ab", &ext), rc);
        EXPECT_EQ(ext, 1234);
    }
    m_log = Log{};
    m_log.portResult = OPOS_E_ILLEGAL;
    m_log.portExt = OPOS_EX_WRONG_MODE;
    EXPECT_EQ(m_control->PrintImmediate(2, "ab", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
}

// Readiness is asked for in both modes but weighs differently: an asynchronous print is accepted
// while the printer is offline, because the job can wait in the queue, and its ext is 0. A
// synchronous print has nowhere to wait and returns the result.
TEST_F(PrintMethodsTest, AsynchronousPrintingDoesNotWaitForAnOfflinePrinter)
{
    m_control->Set(8001, 1);
    m_control->readyResult = OPOS_E_OFFLINE;
    LONG ext = 0;
    EXPECT_EQ(m_control->PrintNormal(2, "ab\n", &ext), 0);
    EXPECT_EQ(ext, 0);
    ASSERT_EQ(m_log.outputs.size(), 1u);
    EXPECT_EQ(m_log.outputs[0].route, "queue");
    // Synchronous printing reports it at once.
    m_control->Set(8001, 0);
    m_control->readyExt = 0;
    EXPECT_EQ(m_control->PrintNormal(2, "ab\n", &ext), OPOS_E_OFFLINE);
    // Still the one output of the asynchronous print: the refused synchronous one sent nothing.
    EXPECT_EQ(m_log.outputs.size(), 1u);
    // And a busy printer answers 113.
    m_control->readyResult = 0;
    // State busy refuses a synchronous print even though the readiness check answers 0, so the two
    // conditions are tested apart from each other.
    m_control->Set(PIDX_State, OPOS_S_BUSY);
    EXPECT_EQ(m_control->PrintNormal(2, "ab\n", &ext), OPOS_E_BUSY);
}

// PrintBarCode: the builder its symbology chooses, the whole-token rotation check, the routes with
// the graphic record. The symbol-image library is the tests' scripted one.
TEST_F(PrintMethodsTest, PrintBarCodeChoosesItsBuilderAndTakesTheRoutes)
{
    barcodelib::SetFolderForTesting(std::string(POS_BIN_DIR) + "/tests/fakebarcode");
    PrintControl& c = *m_control;
    // The values a barcode on the receipt needs beyond the fixture's: the capability, the
    // station's symbologies, the resolution, and the paper and page sizes.
    c.Set(8516, 1, 0);   // CapRecBarCode
    c.Set(stid::Barcode, 0x3FF7, 0);
    c.Set(stid::DpiX, 180, 0);
    c.Set(stid::DpiY, 180, 0);
    c.Set(8020, 512, 0);
    c.Set(stid::PageMax, 1600, 0);
    c.Set(8013, 1);
    // The directions in which this station turns barcodes, as a comma-separated list: upright and
    // right 90. The rotation checks further down depend on this text.
    c.SetText(1008007, u"0,R90", 0);
    c.Set(8036, 1);
    struct Row {
        int line;   // where the expectation comes from
        LONG symbology;
        const char* data;
        LONG rc, ext;
        // Looked for anywhere in the output, since alignment and line commands may stand around
        // the symbol. Refused rows leave it empty and are left before the search; an empty marker
        // would match an output whatever it held.
        std::vector<BYTE> marker;   // bytes the output holds
    };
    const Row rows[] = {
        {__LINE__, 101, "01234567890", 0, 0, {0x1D, 0x6B, 0x41, 11}},
        {__LINE__, 204, "HELLO", 0, 0, {0x1D, 0x28, 0x6B, 4, 0, 0x31, 0x41, 0x32, 0}},   // 204 builds 505
        {__LINE__, 133, "0123456789012", 0, 0, {0x33, 0x50, 0x30, 0x49}},                // 509
        {__LINE__, 134, "(01)12345678901231", 0, 0, {0x33, 0x50, 0x30, 0x4C}},           // 510
        {__LINE__, 101, "ABC", 106, badArgument(2), {}},
        {__LINE__, 999, "1", 106, badArgument(3), {}},
    };
    for (const Row& r : rows) {
        m_log = Log{};
        LONG ext = 0;
        EXPECT_EQ(c.PrintBarCode(2, r.data, r.symbology, 100, 300, -1, -11, &ext), r.rc)
            << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
        if (r.rc != 0) {
            EXPECT_TRUE(m_log.outputs.empty()) << "row at line " << r.line;
            continue;
        }
        ASSERT_EQ(m_log.outputs.size(), 1u) << "row at line " << r.line;
        const Output& o = m_log.outputs[0];
        EXPECT_EQ(o.route, "port") << "row at line " << r.line;
        // std::search compares whole ranges and so copes with zero bytes inside a marker, where a
        // search for a C string would stop early.
        EXPECT_NE(std::search(o.bytes.begin(), o.bytes.end(), r.marker.begin(), r.marker.end()),
                  o.bytes.end())
            << "row at line " << r.line;
        EXPECT_EQ(o.info.Control, 6);
        EXPECT_EQ(o.info.Options, 801);
        EXPECT_EQ(o.info.Rotation, 1);
        EXPECT_EQ(o.info.DummySize, 0);
    }

    // RotateSpecial: whole tokens of the rotation list, so "R90" does not admit left 90, nor "0"
    // a half turn.
    LONG ext = 0;
    // 258 is 0x102, left 90, and 259 is 0x103, a half turn. A search for parts of the text would
    // find "90" inside "R90" and "0" inside the list and let both through.
    for (LONG rotation : {258L, 259L}) {
        c.Set(8036, rotation);
        EXPECT_EQ(c.PrintBarCode(2, "01234567890", 101, 100, 300, -1, -11, &ext), OPOS_E_ILLEGAL) << rotation;
        EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY) << rotation;
    }
    c.Set(8036, 1);
    // The upright rotation is put back first, so that the missing capability is the only reason
    // left for the refusal, and not the rotation.
    c.Set(8516, 0, 0);
    EXPECT_EQ(c.PrintBarCode(2, "01234567890", 101, 100, 300, -1, -11, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    c.Set(8516, 1, 0);
    EXPECT_EQ(c.PrintBarCode(1, "01234567890", 101, 100, 300, -1, -11, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(1)) << "a journal barcode is a bad station";

    // The queue and an open transaction take it too.
    m_log = Log{};
    // From here AsyncMode stays 1. The transaction below therefore also checks that an open
    // transaction comes before the queue: the barcode is collected and appears only when the
    // transaction ends.
    c.Set(8001, 1);
    ASSERT_EQ(c.PrintBarCode(2, "01234567890", 101, 100, 300, -1, -11, &ext), 0);
    ASSERT_EQ(m_log.outputs.size(), 1u);
    EXPECT_EQ(m_log.outputs[0].route, "queue");
    m_log = Log{};
    ASSERT_EQ(c.TransactionPrint(2, 11, &ext), 0);
    ASSERT_EQ(c.PrintBarCode(2, "01234567890", 101, 100, 300, -1, -11, &ext), 0);
    EXPECT_TRUE(m_log.outputs.empty()) << "collected";
    ASSERT_EQ(c.TransactionPrint(2, 12, &ext), 0);
    ASSERT_EQ(m_log.outputs.size(), 1u);
    EXPECT_NE(m_log.outputs[0].bytes.FindString("01234567890"), -1);
    barcodelib::SetFolderForTesting({});
}

// A 1-bit BMP file of w x h pixels, every other column black.
std::string bmpFile(const std::string& path, int w, int h)
{
    // BMP rows are padded to four bytes. 64 pixels give (95 / 32) * 4 = 8 bytes, 16 pixels (47 /
    // 32) * 4 = 4 bytes.
    const int stride = ((w + 31) / 32) * 4;
    // 62 is the 14-byte file header, the 40-byte info header and two palette entries of four
    // bytes. A 64 x 24 picture makes 62 + 8 * 24 = 254 bytes. Header fields not written below stay
    // 0, which means no compression.
    std::string b(static_cast<size_t>(62 + stride * h), '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        // BMP stores its numbers with the lowest byte first, whatever the byte order of the
        // machine.
        for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 62);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    // One plane and one bit a pixel. Both are 16-bit fields whose upper byte is already 0.
    b[26] = 1;
    b[28] = 1;
    // The first palette entry becomes white and the second stays all zero, which is black. A set
    // bit is therefore a black pixel, and the padding at the end of a row is white.
    b[54] = b[55] = b[56] = static_cast<char>(0xFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 2)
            b[static_cast<size_t>(62 + y * stride + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    plat::writeFileAtomic(path, b);
    return path;
}

// SetBitmap's and the memory bitmap's argument checks; a BMP printed by the line bitmap takes the
// routes with the bitmap record; a station whose flags name a class this service has not, and a
// picture that is no BMP, print nothing.
TEST_F(PrintMethodsTest, BitmapMethodsCheckTheirArgumentsAndPrintLineBitmaps)
{
    PrintControl& c = *m_control;
    c.Set(8517, 1, 0);   // CapRecBitmap
    // Flag 0x01 alone makes the factory choose the line bitmap, which is why the outputs below
    // carry ESC * bands.
    c.Set(stid::Bitmap, 0x01, 0);
    for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY}) c.Set(id, 180, 0);
    c.Set(8020, 512, 0);
    c.Set(8013, 1);
    c.Set(11, 1);   // BinaryConversion: nibbles
    const std::string file = bmpFile(m_root + "/logo.bmp", 64, 24);
    const std::string png = m_root + "/logo.png";
    plat::writeFileAtomic(png, std::string("\x89PNG\r\n\x1a\n", 8));
    LONG ext = 0;
    struct Row {
        int line;   // where the expectation comes from
        // Numbers run from 1 to 20, so 0 and 21 are the first refused on either side. The second
        // argument is checked as well: the journal prints no registered bitmap. An empty file name
        // takes a registration away, which succeeds even when there is none.
        LONG number, station;
        std::string file;
        LONG rc, ext;
    };
    const Row rows[] = {
        {__LINE__, 0, 2, file, 106, badArgument(1)},
        {__LINE__, 21, 2, file, 106, badArgument(1)},
        {__LINE__, 1, 1, file, 106, badArgument(2)},   // the journal
        {__LINE__, 3, 2, "", 0, 0},                    // nothing registered: still 0
        {__LINE__, 1, 2, png, 114, 207},
        {__LINE__, 1, 2, file, 0, 0},
    };
    for (const Row& r : rows) {
        ext = 0;
        EXPECT_EQ(c.SetBitmap(r.number, r.station, r.file, -11, -1, &ext), r.rc) << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
    }
    EXPECT_TRUE(m_log.outputs.empty()) << "registering sends nothing";

    // With nibble conversion each byte is two characters from 0x30 to 0x3F: "42" is 0x42 and "4="
    // is 0x4D, because '=' is 0x3D. The data thus begin like a BMP, but no picture follows, and
    // the answer is a bad format.
    EXPECT_EQ(c.PrintMemoryBitmap(2, "424=", 2, -11, -1, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT);
    c.Set(11, 0);
    EXPECT_EQ(c.PrintMemoryBitmap(2, "BM", 1, -11, -1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    c.Set(11, 1);
    EXPECT_EQ(c.PrintBitmap(2, png, -11, -1, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT);
    EXPECT_TRUE(m_log.outputs.empty());

    // The three ways a bitmap can go out. The transaction row has AsyncMode 0, so the job printed
    // at its end goes straight to the port.
    struct Route {
        int line;
        LONG async, transaction;
        const char* route;
    };
    const Route routes[] = {{__LINE__, 0, 0, "port"}, {__LINE__, 1, 0, "queue"}, {__LINE__, 0, 1, "port"}};
    for (const Route& r : routes) {
        m_log = Log{};
        c.Set(8001, r.async);
        if (r.transaction) {
            ASSERT_EQ(c.TransactionPrint(2, 11, &ext), 0);
        }
        ASSERT_EQ(c.PrintBitmap(2, file, -11, -1, &ext), 0) << "row at line " << r.line << " ext " << ext;
        if (r.transaction) {
            EXPECT_TRUE(m_log.outputs.empty()) << "row at line " << r.line;
            ASSERT_EQ(c.TransactionPrint(2, 12, &ext), 0);
        }
        ASSERT_EQ(m_log.outputs.size(), 1u) << "row at line " << r.line;
        const Output& o = m_log.outputs[0];
        EXPECT_EQ(o.route, r.route) << "row at line " << r.line;
        EXPECT_NE(o.bytes.FindString("\x1B*"), -1) << "ESC * bands, row at line " << r.line;
        // Only a bitmap sent on its own carries the bitmap record's control value; at the end of a
        // transaction the job has the transaction's own value.
        if (!r.transaction) {
            EXPECT_EQ(o.info.Control, 2054) << "row at line " << r.line;
            EXPECT_EQ(o.info.Options, 801);
        }
    }

    // Graphics flags with neither raster nor column name no class: no object, 111, nothing sent.
    m_log = Log{};
    c.Set(8001, 0);
    // 0x20 asks for graphics, but neither 0x02 nor 0x04 says which kind. The factory makes no
    // object, and the control must report that as a failure and not go on without a bitmap.
    c.Set(stid::Bitmap, 0x21, 0);
    EXPECT_EQ(c.PrintBitmap(2, file, -11, -1, &ext), OPOS_E_FAILURE);
    EXPECT_TRUE(m_log.outputs.empty());
}

// In page mode a bitmap goes into the page when the print area takes it; one dot taller than the
// area, or than what the vertical position leaves of it, is too big (114 with 206) and the page
// stays as it was, from a file and from memory alike.
TEST_F(PrintMethodsTest, APageTakesTheBitmapsItsAreaHolds)
{
    PrintControl& c = *m_control;
    c.Set(8517, 1, 0);   // CapRecBitmap
    c.Set(stid::Bitmap, 0x01, 0);
    for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY}) c.Set(id, 180, 0);
    c.Set(8013, 1);   // MapMode: dots
    c.Set(11, 1);     // BinaryConversion: nibbles
    c.Set(8049, 2);   // PageModeStation: the receipt
    c.Set(8560, 1, 0);
    c.Set(8046, 0x01, 0);   // PageModeDescriptor: bitmaps
    c.Set(8048, 1, 0);      // left to right
    // The area is 200 dots wide and 100 high, and the pictures are 64 wide, so only the height
    // decides. At vertical position 20 there are 100 - 20 = 80 dots left: 80 fits and 81 does not.
    c.Set(stid::PrintAreaWidth, 200, 0);
    c.Set(stid::PrintAreaHeight, 100, 0);
    c.Set(stid::PageMax, 1000, 0);
    // The reverse of the control's nibble conversion: 0x4D becomes "4=". The cast to unsigned char
    // is needed because a byte such as 0xFF would otherwise be negative where char is signed, and
    // shifting it would not give its upper half.
    const auto nibbles = [](const std::string& bytes) {
        std::string out;
        for (char ch : bytes) {
            const auto b = static_cast<unsigned char>(ch);
            out += static_cast<char>(0x30 + (b >> 4));
            out += static_cast<char>(0x30 + (b & 0x0F));
        }
        return out;
    };
    struct Row {
        int line;
        LONG height, vertical;   // the picture's dots, PageModeVerticalPosition
        bool memory;             // PrintMemoryBitmap, else PrintBitmap
        LONG rc, ext;
    };
    const Row rows[] = {
        {__LINE__, 100, 0, false, OPOS_SUCCESS, 0},                     // the area's height fits
        {__LINE__, 101, 0, false, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},   // one dot taller
        {__LINE__, 80, 20, false, OPOS_SUCCESS, 0},                     // what the position leaves
        {__LINE__, 81, 20, false, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},   // one dot more
        {__LINE__, 100, 0, true, OPOS_SUCCESS, 0},
        {__LINE__, 101, 0, true, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
        {__LINE__, 81, 20, true, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << r.line);
        LONG ext = 0;
        // Each row begins its own page and leaves it with 4, which drops the page without
        // printing. A picture placed by one row therefore takes no room from the next, and the log
        // stays empty to the end.
        ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS);
        // Set after the page has begun and before the bitmap is placed, so it is the position the
        // bitmap starts from.
        c.Set(8050, r.vertical, 0);
        const CStringEx before = c.Page(0)->PageBuffer();
        const std::string file = bmpFile(m_root + "/page.bmp", 64, static_cast<int>(r.height));
        ext = 0;
        if (r.memory) {
            const std::string data = nibbles(plat::readFile(file).value_or(""));
            EXPECT_EQ(c.PrintMemoryBitmap(2, data, 1, -11, -1, &ext), r.rc);
        } else {
            EXPECT_EQ(c.PrintBitmap(2, file, -11, -1, &ext), r.rc);
        }
        EXPECT_EQ(ext, r.ext);
        // Covers both directions in one check: the buffer grows when the bitmap was taken and must
        // not grow when it was refused. A picture half laid out before the size check would fail
        // here.
        EXPECT_EQ(c.Page(0)->PageBuffer().size() > before.size(), r.rc == OPOS_SUCCESS);
        ASSERT_EQ(c.PageModePrint(4, &ext), OPOS_SUCCESS);
    }
    EXPECT_TRUE(m_log.outputs.empty()) << "nothing printed";
}

// A 24-bit picture whose left column is black, the rest white.
std::string colourFile(const std::string& path, int w, int h)
{
    // Three bytes a pixel, rounded up to a multiple of four: 16 pixels need 48 bytes and get 48,
    // while 15 would need 45 and get 48.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    std::vector<BYTE> pixels(stride * h, 0xFF);
    // One black column at the left makes the picture asymmetric. After a half turn it stands at
    // the right, so a look at the two ends of one row tells whether the picture was turned.
    for (int y = 0; y < h; ++y) pixels[stride * y] = pixels[stride * y + 1] = pixels[stride * y + 2] = 0;
    const auto image = bmp(w, h, 24, 0, {}, pixels);
    plat::writeFileAtomic(path, std::string(image.begin(), image.end()));
    return path;
}

// While multi-tone printing is on (0x203ED), the receipt's PrintBitmap goes through the factory's
// converter: a 24-bit picture turned by the station's rotation, the converter's bytes as the
// print data; other pictures, other stations and a failing converter do not print that way.
TEST_F(PrintMethodsTest, MultiTonePicturesGoThroughTheFactorysConverter)
{
    PrintControl& c = *m_control;
    // Receipt and slip get the same settings, multi-tone flag included. The slip row then shows
    // that the station itself decides, and not a setting missing there.
    for (LONG s : {0, 1}) {
        for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY}) c.Set(id, 180, s);
        c.Set(8020, 512, s);
        c.Set(8517, 1, s);         // CapRecBitmap
        c.Set(stid::Bitmap, 0x01, s);   // line bit images otherwise
        c.Set(stid::FunctionFlags, 0x03, s);
        c.Set(pid::MultiTone, 1, s);   // the station prints multi-tone pictures
    }
    c.Set(8013, 1);
    c.Set(8529, 1, 0);   // CapRecRotate180
    // The rotation list for bitmaps; the barcodes' list is a different property. It admits upright
    // and a half turn, which the rows with 0x103 and 0x2103 need.
    c.SetText(1008009, u"0,180", 0);
    const std::string colour = colourFile(m_root + "/colour.bmp", 16, 8);
    const std::string mono = bmpFile(m_root + "/mono.bmp", 16, 8);
    struct Row {
        int line;   // where the expectation comes from: PrintBitmap's steps and the multi-tone bitmap
        LONG tone, station, rotation, toneResult;
        // A reference to one of the two paths above, which live longer than the table.
        const std::string& file;
        LONG rc, ext;
        size_t images;   // calls of the converter
        bool turned;     // the converter got the picture turned by a half turn
        bool prints;
        LONG justify;   // the justification after ESC c 1
        // 0x2103 and 0x103 both hand the converter a turned picture, but only the first leaves the
        // half turn in the output record; with 0x103 the record says normal.
        LONG recordRotation;
    };
    const Row rows[] = {
        {__LINE__, 1, 2, 1, 0, colour, 0, 0, 1, false, true, -1, PtrRotation::Normal},
        {__LINE__, 1, 2, 0x2103, 0, colour, 0, 0, 1, true, true, -3, PtrRotation::Rotate180},   // mirrored
        {__LINE__, 1, 2, 0x103, 0, colour, 0, 0, 1, true, true, -3, PtrRotation::Normal},
        {__LINE__, 1, 2, 1, 0, mono, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT, 0, false, false, 0, 0},
        {__LINE__, 1, 2, 1, OPOS_E_FAILURE, colour, OPOS_E_FAILURE, 0, 1, false, false, 0, 0},
        // Multi-tone printing off: the line bitmap, which takes no 24-bit picture.
        {__LINE__, 0, 2, 1, 0, colour, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT, 0, false, false, 0, 0},
        {__LINE__, 1, 4, 1, 0, mono, 0, 0, 0, false, true, 0,
         PtrRotation::Normal},   // the slip: the plain road
    };
    for (const Row& r : rows) {
        m_log = Log{};
        m_log.toneResult = r.toneResult;
        c.Set(pid::MultiToneOutput, r.tone);
        LONG ext = 0;
        // The rotation survives from one row to the next, so it is put back to normal before a row
        // sets its own.
        ASSERT_EQ(c.RotatePrint(2, PtrRotation::Normal, &ext), 0);
        if (r.rotation != PtrRotation::Normal) {
            ASSERT_EQ(c.RotatePrint(2, r.rotation, &ext), 0) << ext;
        }
        // Starts at a value no row expects, so a success has to write 0 into it and cannot pass by
        // leaving it alone.
        ext = -1;
        EXPECT_EQ(c.PrintBitmap(r.station, r.file, -11, -1, &ext), r.rc) << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
        ASSERT_EQ(m_log.toneImages.size(), r.images) << "row at line " << r.line;
        if (r.images) {
            const CStringEx& image = m_log.toneImages[0];
            const auto dib = plat::gdi::parseBmp(std::span<const BYTE>(image.data(), image.size()));
            ASSERT_TRUE(dib) << "row at line " << r.line;
            EXPECT_EQ(dib->bitCount, 24);
            // The mask drops the top byte and keeps the 24 colour bits. Checking both ends
            // excludes a picture that came out wholly black or wholly white.
            const bool leftBlack = (dib->pixel(0, 0) & 0xFFFFFF) == 0;
            const bool rightBlack = (dib->pixel(dib->width - 1, 0) & 0xFFFFFF) == 0;
            EXPECT_EQ(leftBlack, !r.turned) << "row at line " << r.line;
            EXPECT_EQ(rightBlack, r.turned) << "row at line " << r.line;
        }
        if (!r.prints) {
            EXPECT_TRUE(m_log.outputs.empty()) << "row at line " << r.line;
            continue;
        }
        ASSERT_EQ(m_log.outputs.size(), 1u) << "row at line " << r.line;
        const Output& o = m_log.outputs[0];
        EXPECT_EQ(o.info.Rotation, r.recordRotation) << "row at line " << r.line;
        if (r.images) {
            EXPECT_TRUE(contains(o.bytes, "TONE")) << "row at line " << r.line;
            // The converter's bytes follow a fixed opening: select the station, set the
            // justification, set the margin to 0. For a turned picture, left alignment becomes -3,
            // right, because the paper is read the other way round.
            CStringEx head = command(51, 0);
            head.Append(command(24, 0, r.justify));
            head.Append(command(25, 0, 0));
            // The length is cut to the output's size so that a short output is compared and fails,
            // and is not read past its end.
            EXPECT_EQ(CStringEx(o.bytes.data(), static_cast<int>(std::min(o.bytes.size(), head.size()))),
                      head)
                << "row at line " << r.line;
            EXPECT_EQ(o.info.Control, 6) << "row at line " << r.line;
        }
    }
    // Sideways, multi-tone pictures are refused before anything is made.
    m_log = Log{};
    c.Set(pid::MultiToneOutput, 1);
    c.Set(8528, 1, 0);   // CapRecRight90
    // A quarter turn was allowed as a rotation just above, so the refusal comes from the bitmap
    // itself. It has to come before the converter is called, hence the empty image list.
    LONG ext = 0;
    ASSERT_EQ(c.RotatePrint(2, PtrRotation::Right90, &ext), 0);
    EXPECT_EQ(c.PrintBitmap(2, colour, -11, -1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_TRUE(m_log.toneImages.empty() && m_log.outputs.empty());
}

// SetBitmap's NV road on a station keeping raster NV graphics: a picture is defined once under a
// key and found again by the bookkeeping; the bookkeeping and the registrations never share an
// object; a replaced image is deleted first unless another number prints it; with every key in use
// the picture goes the download way.
TEST_F(PrintMethodsTest, SetBitmapDefinesAnNvImageOnceAndFindsItAgain)
{
    PrintControl& c = *m_control;
    c.Set(8517, 1, 0);
    // 0x10 keeps pictures in NV memory, 0x20 with 0x02 are raster graphics. The download flag 0x08
    // is left out for now, so a picture that cannot go to NV has no other way.
    c.Set(stid::Bitmap, 0x32, 0);
    c.Set(stid::GraphicsNVX, 576, 0);
    c.Set(stid::GraphicsNVY, 400, 0);
    c.Set(8013, 1);
    c.Set(pid::NvGraphics, 262144);   // the NV memory of the device
    c.OptionsPart()->SetOption(13, 1, 0);
    // The literal is split because a hex escape takes as many hex digits as follow: written in one
    // piece, "\x30100000" would be a single escape out of range. The reply is two header bytes and
    // six digits, eight bytes in all.
    m_log.faceReply = CStringEx("\x37\x30"
                                "100000",
                                8);   // the free NV memory
    const std::string logo = m_root + "/logo.bmp", other = m_root + "/other.bmp";
    bmpFile(logo, 64, 24);
    bmpFile(other, 32, 24);
    // Tells the two kinds of output apart by their records alone, so the test does not depend on
    // the bytes of the define or delete commands.
    auto isDefine = [](const Output& o) {
        return o.info.Station == -2 && o.info.Control == 6 && o.info.Options == 801;
    };
    auto isDelete = [](const Output& o) { return o.info.Control == 0x208 && o.info.Options == 0x310; };
    struct Row {
        int line;
        LONG number;
        std::string file;
        // Rewriting keeps the path and changes the contents. The lookup therefore has to notice
        // the changed picture; finding it by file name alone would print the old one.
        int rewriteWidth;   // the file is written anew with this width first (0: kept)
        size_t defines, deletes;
        LONG listed;
        int keyOfRow;   // the key is that of the row with this index (-1: a new one)
    };
    // The rows build on each other and must stay in order. After the third, numbers 1 and 2 share
    // one image. The fourth gives number 1 a new one and keeps the old for number 2, so the list
    // grows to 2. In the last row only number 3 used the replaced image: one deletion, one
    // definition, and the list stays at 3.
    const Row rows[] = {
        {__LINE__, 1, logo, 0, 1, 0, 1, -1},
        {__LINE__, 1, logo, 0, 0, 0, 1, 0},     // the same picture: found, nothing sent
        {__LINE__, 2, logo, 0, 0, 0, 1, 0},     // under another number too
        {__LINE__, 1, logo, 48, 1, 0, 2, -1},   // changed, but number 2 prints the old one: kept
        {__LINE__, 3, other, 0, 1, 0, 3, -1},
        {__LINE__, 3, other, 40, 1, 1, 3, -1},   // changed: the old one deleted first
    };
    std::vector<std::u16string> keys;
    for (const Row& r : rows) {
        if (r.rewriteWidth) bmpFile(r.file, r.rewriteWidth, 24);
        // Only the records are cleared, not the whole log: the scripted reply about free memory
        // must stay for the next definition.
        m_log.outputs.clear();
        m_log.eventDetails.clear();
        LONG ext = -1;
        ASSERT_EQ(c.SetBitmap(r.number, 2, r.file, -11, -2, &ext), 0)
            << "row at line " << r.line << " ext " << ext;
        EXPECT_EQ(static_cast<size_t>(std::count_if(m_log.outputs.begin(), m_log.outputs.end(), isDefine)),
                  r.defines)
            << "row at line " << r.line;
        EXPECT_EQ(static_cast<size_t>(std::count_if(m_log.outputs.begin(), m_log.outputs.end(), isDelete)),
                  r.deletes)
            << "row at line " << r.line;
        EXPECT_EQ(c.NvInfo()->GetImageCount(), r.listed) << "row at line " << r.line;
        // A successful SetBitmap queues one event. Its second value is 3 for the NV way, and its
        // text is the key under which the picture can be printed.
        ASSERT_EQ(m_log.eventDetails.size(), 1u) << "row at line " << r.line;
        EXPECT_EQ(m_log.eventDetails[0].first, 3) << "row at line " << r.line;
        const std::u16string key = m_log.eventDetails[0].second;
        if (r.keyOfRow >= 0) {
            EXPECT_EQ(key, keys[static_cast<size_t>(r.keyOfRow)]) << "row at line " << r.line;
        } else {
            // A new picture needs a key none of the earlier rows had. In the last row that
            // includes the key of the image just deleted.
            EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << "row at line " << r.line;
        }
        keys.push_back(key);
        CPtrBaseBmp* registered = c.Registered()->GetBitmap(0, r.number);
        ASSERT_NE(registered, nullptr) << "row at line " << r.line;
        auto* nv = dynamic_cast<CPtrBaseBmpNV*>(registered);
        ASSERT_NE(nv, nullptr) << "row at line " << r.line;
        // Key and event text must agree with the registered object, which is what a later print of
        // this number uses.
        EXPECT_EQ(plat::toUtf16(std::to_string(nv->GetKey())), key) << "row at line " << r.line;
        for (LONG i = 0; i < c.NvInfo()->GetImageCount(); ++i)
            EXPECT_NE(c.NvInfo()->GetImage(i), registered) << "row at line " << r.line;
    }

    // The free memory cannot be read: the failure is the result, nothing is registered.
    m_log.faceReply.clear();
    // A picture not seen before, so the bookkeeping cannot answer for it and the free memory has
    // to be asked for. With both scripted replies empty that query times out.
    bmpFile(m_root + "/third.bmp", 16, 8);
    LONG ext = 0;
    EXPECT_NE(c.SetBitmap(4, 2, m_root + "/third.bmp", -11, -2, &ext), 0);
    EXPECT_EQ(c.Registered()->GetBitmap(0, 4), nullptr);

    // Every key in use: no key, so the picture goes the download way (the free room answered as
    // for NV).
    NvImageRecord record;
    // Fills the list with entries that stand for images in the printer without sending anything.
    // Keys run from 0 to kNvKeyLast inclusive; keys used by the rows above are simply listed
    // twice.
    record.method = kNvMethodRaster;
    for (LONG key = 0; key <= kNvKeyLast; ++key) {
        record.key = key;
        c.NvInfo()->AddImage(0,
                             new CPtrBmpRasterGraphicsNV(record, c.NvInfo()->PropertyHolder(),
                                                         c.NvInfo()->RcmdHolder(), c.NvInfo()->Options()));
    }
    ASSERT_EQ(c.NvInfo()->CreateKey(), -1);
    const LONG listed = c.NvInfo()->GetImageCount();
    // The same flags with 0x08 added: now the station can also hold downloaded pictures, so there
    // is a second way when no key is left.
    c.Set(stid::Bitmap, 0x3A, 0);
    c.Set(stid::GraphicsDownloadX, 576, 0);
    c.Set(stid::GraphicsDownloadY, 400, 0);
    m_log.faceReply = CStringEx("\x37\x31"
                                "100000",
                                8);
    m_log.outputs.clear();
    m_log.eventDetails.clear();
    ASSERT_EQ(c.SetBitmap(4, 2, m_root + "/third.bmp", -11, -2, &ext), 0) << ext;
    // A download has the same kind of record as an NV definition, so the same test recognises it.
    // The unchanged image count and the event value 2 in place of 3 show which way was taken.
    EXPECT_EQ(std::count_if(m_log.outputs.begin(), m_log.outputs.end(), isDefine), 1);
    EXPECT_EQ(c.NvInfo()->GetImageCount(), listed);
    ASSERT_EQ(m_log.eventDetails.size(), 1u);
    EXPECT_EQ(m_log.eventDetails[0].first, 2);
    ASSERT_NE(c.Registered()->GetBitmap(0, 4), nullptr);
    EXPECT_EQ(c.Registered()->GetBitmap(0, 4)->GetPrintMethod(), 0x2A);
}

TEST(BitmapCreator, RecognisesImages)
{
    PropertyDouble store;
    // The parts take a pointer to the pointer of another part. These locals stand in for the
    // control's members and are declared before the creator, so they outlive it.
    CPtrBaseProperty* holder = &store;
    CPtrCommonRcmd rcmd(&holder);
    CPtrCommonRcmd* rcmdHolder = &rcmd;
    CPtrBitmapCreator creator(&holder, &rcmdHolder, nullptr);
    struct Row {
        int line;   // the signatures
        // How the text stands for bytes: 0 as it is, 1 two nibble characters a byte, 2 three
        // decimal digits a byte. "424=" under 1 and "066077" under 2 both mean 0x42 0x4D, "BM";
        // "137080078071" begins with 137 = 0x89 and then "PNG".
        LONG conversion;
        std::string data;
        LONG kind;
    };
    const Row rows[] = {
        {__LINE__, 0, "BMxx", kImageBmp},         {__LINE__, 1, "424=0000", kImageBmp},
        {__LINE__, 0, "424=", kImageNone},   // the nibble text is no BMP as bytes
        {__LINE__, 2, "066077000000", kImageBmp}, {__LINE__, 0, "\xFF\xD8xx", kImageJpeg},
        {__LINE__, 1, "47494638", kImageGif},     {__LINE__, 2, "137080078071", kImagePng},
        {__LINE__, 0, "B", kImageNone},
    };
    for (const Row& r : rows) {
        store.SetPropertyNumber(11, r.conversion, -1, 1);
        EXPECT_EQ(creator.GetMemoryImageType(r.data), r.kind) << "row at line " << r.line;
    }
    // A file that cannot be opened is reported as no image and not as an error of its own.
    EXPECT_EQ(creator.GetImageType("/nonexistent/file.bmp"), kImageNone);
}

// Option 12 alone, as the factory reads it.
class RasterOption : public CPtrBaseOptions {
public:
    // The one value a test sets; any other option id reads as 0 and setting an option changes
    // nothing.
    LONG option12 = 0;
    LONG GetOptionString(LONG, std::u16string&) override { return 0; }
    LONG GetOption(LONG id, LONG* value) override
    {
        *value = id == 12 ? option12 : 0;
        return 0;
    }
    LONG SetOptionString(LONG, const std::u16string&, LONG) override { return 0; }
    LONG SetOption(LONG, LONG, LONG) override { return 0; }
    LONG GetOptionLabel(LONG, std::u16string&) override { return 0; }
    LONG ShowSetupDialog() override { return 0; }
};

// The factory's class table: the station's bitmap-method flags (0x4000E) and option 12 choose the
// printing class; bit 0x01 of the station's multi-tone value (0x103FD) the multi-tone class.
TEST(BitmapCreator, ChoosesTheClassOfTheStationsMethods)
{
    PropertyDouble store;
    CPtrBaseProperty* holder = &store;
    CPtrCommonRcmd rcmd(&holder);
    CPtrCommonRcmd* rcmdHolder = &rcmd;
    RasterOption options;
    CPtrBitmapCreator creator(&holder, &rcmdHolder, &options);
    // Stands for "no object": typeid(void) is a valid key that no made object can have, so the
    // table needs no separate flag.
    const std::type_index none = typeid(void);
    struct Choice {
        int line;   // the print-bitmap rows of the factory's choice table
        LONG flags, option12;
        std::type_index made;
    };
    // The order of the tests in numbers: 0x20 is looked at first and then needs 0x02 (raster) or
    // 0x04 (column), raster winning in 0x26. Without 0x20, 0x80 gives the line class unless option
    // 12 is 1 and 0x02 or 0x01 lead elsewhere as listed. Without both, 0x02 beats 0x04 beats 0x01,
    // as in 0x07 and 0x05. 0x08 and 0x10 choose nothing.
    const Choice choices[] = {
        {__LINE__, 0x22, 0, typeid(CPtrBmpRasterGraphics)},
        {__LINE__, 0x27A, 0, typeid(CPtrBmpRasterGraphics)},   // the QV-C47II's receipt station
        {__LINE__, 0x26, 0, typeid(CPtrBmpRasterGraphics)},    // raster before column
        {__LINE__, 0x24, 0, typeid(CPtrBmpColumnGraphics)},
        {__LINE__, 0x21, 0, none},                            // graphics without raster or column
        {__LINE__, 0xA2, 1, typeid(CPtrBmpRasterGraphics)},   // graphics before 0x80
        {__LINE__, 0x81, 1, typeid(CPtrBmpRasterNotPage)},
        {__LINE__, 0x80, 0, typeid(CPtrBmpLine)},
        {__LINE__, 0x82, 2, typeid(CPtrBmpLine)},   // only option 12 = 1 chooses raster
        {__LINE__, 0x07, 0, typeid(CPtrBmpRaster)},
        {__LINE__, 0x05, 1, typeid(CPtrBmpVariable)},
        {__LINE__, 0x01, 1, typeid(CPtrBmpLine)},
        {__LINE__, 0x18, 0, none},   // download and NV print no picture of their own
        {__LINE__, 0x00, 0, none},
    };
    for (const Choice& c : choices) {
        // Flags and option change between calls on one creator, so the choice must be made from
        // the current values and not from those at construction.
        store.SetPropertyNumber(stid::Bitmap, c.flags, 0, 1);
        options.option12 = c.option12;
        std::unique_ptr<CPtrBaseBmp> b(creator.CreatePrintBitmap(0));
        const CPtrBaseBmp* object = b.get();
        // typeid of the object gives its most derived type, so a class derived from the expected
        // one would fail. A null pointer is sorted out first, because typeid of a dereferenced
        // null pointer throws.
        const std::type_index made = object ? std::type_index(typeid(*object)) : none;
        EXPECT_EQ(made, c.made) << "row at line " << c.line;
    }

    struct Tone {
        int line;   // the multi-tone row: bit 0x01 of 0x103FD alone counts
        LONG value;
        bool made;
    };
    const Tone tones[] = {
        {__LINE__, 1, true}, {__LINE__, 3, true}, {__LINE__, 2, false}, {__LINE__, 0, false}};
    for (const Tone& t : tones) {
        // 3 contains bit 0x01 and makes a bitmap; 2 is non-zero but lacks the bit, so a plain test
        // for "not 0" would be wrong.
        store.SetPropertyNumber(pid::MultiTone, t.value, 0, 1);
        std::unique_ptr<CPtrBaseBmp> b(creator.CreateGradationBitmap(0));
        EXPECT_EQ(b != nullptr, t.made) << "row at line " << t.line;
        if (const CPtrBaseBmp* object = b.get()) {
            EXPECT_EQ(std::type_index(typeid(*object)), std::type_index(typeid(CPtrBmpGradation)));
        }
    }
}

// Multi-tone pictures from a file: a picture that is not a BMP is refused, a station without
// multi-tone printing makes nothing, a failed load leaves nothing; the factory owns its converter.
TEST(BitmapCreator, ToneFromFileRefusesAndOwnsItsConverter)
{
    plat::testing::TempFolder folder("tone-factory");
    PropertyDouble store;
    CPtrBaseProperty* holder = &store;
    CPtrCommonRcmd rcmd(&holder);
    CPtrCommonRcmd* rcmdHolder = &rcmd;
    RasterOption options;
    // Counts the living converters, which shows ownership without looking inside the factory: up
    // by one on construction, down by one on destruction.
    int alive = 0;
    struct Counted : CPtrBaseGradation {
        explicit Counted(int& n) : count(n) { ++count; }
        ~Counted() override { --count; }
        long Convert(CStringEx&, CStringEx, long) override { return OPOS_E_FAILURE; }
        int& count;
    };
    const std::string png = folder.path() + "/p.png", mono = folder.path() + "/m.bmp";
    ASSERT_TRUE(plat::writeFileAtomic(png, "\x89PNG...."));
    // An 8 x 8 picture of one bit a pixel: each row needs one byte and is padded to four, hence 4
    // * 8 bytes of pixels. It is a proper BMP, so only its depth can be the reason for the
    // refusal.
    const auto image = bmp(8, 8, 1, 0, {0, 0xFFFFFF}, std::vector<BYTE>(4 * 8, 0x0F));
    ASSERT_TRUE(plat::writeFileAtomic(mono, std::string(image.begin(), image.end())));
    {
        // The creator lives in its own block, so it is destroyed before the last check counts the
        // converters.
        CPtrBitmapCreator creator(&holder, &rcmdHolder, &options);
        // SetGradation takes ownership of what it is given; the test deletes neither converter
        // itself.
        creator.SetGradation(new Counted(alive));
        creator.SetGradation(new Counted(alive));
        EXPECT_EQ(alive, 1) << "the converter held before is deleted";
        ASSERT_NE(creator.GetGradation(), nullptr);

        struct Row {
            int line;   // the factory's failure table; a 1-bit picture is no multi-tone picture
            const std::string& file;
            LONG tone, result, extended;
        };
        // The order of the checks shows in the codes: a 1-bit picture on a station without
        // multi-tone printing fails for the station (111, ext 0), and only with the station's flag
        // set does the picture's format count.
        const Row rows[] = {
            {__LINE__, png, 1, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
            {__LINE__, mono, 0, OPOS_E_FAILURE, 0},
            {__LINE__, mono, 1, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
        };
        for (const Row& r : rows) {
            store.SetPropertyNumber(pid::MultiTone, r.tone, 0, 1);
            CPtrBaseBmp* out = nullptr;
            // Starts at -1, so the creator has to write the extended code on failure too, also
            // when it is 0.
            LONG ext = -1;
            EXPECT_EQ(
                creator.CreateToneFromFile(out, ext, 0, r.file, kBmpAsIs, kBmpLeft, kBmpRotateNormal, 0),
                r.result)
                << "row at line " << r.line;
            EXPECT_EQ(ext, r.extended) << "row at line " << r.line;
            EXPECT_EQ(out, nullptr) << "row at line " << r.line;
            delete out;
        }
    }
    EXPECT_EQ(alive, 0) << "the factory deletes its converter";
}

TEST(RegisteredBitmaps, StoreReplacesAndFreesItsBitmaps)
{
    // The same counting as for the converters, here on bitmaps held by the list. The count tells
    // how many objects are alive, whoever owns them.
    int alive = 0;
    struct Counted : CPtrBmpLine {
        Counted(int& n) : CPtrBmpLine(0, nullptr, nullptr, nullptr), count(n) { ++count; }
        ~Counted() override { --count; }
        int& count;
    };
    {
        CPtrRegisteredBmpList list;
        list.StoreBitmap(0, 1, new Counted(alive));
        list.StoreBitmap(0, 1, new Counted(alive));
        EXPECT_EQ(alive, 1) << "the replaced one is freed";
        // The list takes the object over even when it cannot keep it: 21 is past the last number,
        // so the bitmap is freed at once and the count stays at 1. A caller must not use or delete
        // it afterwards.
        list.StoreBitmap(1, 21, new Counted(alive));
        EXPECT_EQ(alive, 1) << "a number outside 1..20 keeps nothing";
        EXPECT_NE(list.GetBitmap(0, 1), nullptr);
        EXPECT_EQ(list.GetBitmap(2, 1), nullptr);
        // A value other than 0, so the check below shows that the call wrote the size itself.
        LONG size = 7;
        EXPECT_EQ(list.CheckDownloadArea(0, 1, size), 1);
        EXPECT_EQ(size, 0);
        // 20 is the last valid number, so two objects are alive for a moment; removing the first
        // brings the count back to 1. The one left is freed with the list at the end of the block.
        list.StoreBitmap(1, 20, new Counted(alive));
        list.RemoveBitmap(0, 1);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0) << "the list frees what it holds";
}

// In page mode a barcode needs the page's barcode bit, a turned one also the rotated-barcode bit,
// and its direction in the station's list; it goes into the page.
TEST_F(PrintMethodsTest, PageModeBarcodesCheckTheDescriptorAndTheDirection)
{
    PrintControl& c = *m_control;
    c.Set(8516, 1, 0);
    c.Set(stid::Barcode, 0x3FF7, 0);
    for (LONG id : {stid::DpiX, stid::DpiY}) c.Set(id, 180, 0);
    c.Set(8013, 1);
    // The page and the print area are 500 dots in both directions, large enough not to be a reason
    // for refusal here.
    for (LONG id : {stid::PageAreaX, stid::PageAreaY, stid::PrintAreaWidth, stid::PrintAreaHeight})
        c.Set(id, 500, 0);
    c.SetText(1008007, u"0,R90,L90", 0);
    // Forces the page, so the symbol ends in the log and its placement is not part of this test.
    m_log.pageMode = true;
    struct Row {
        int line;   // where the expectation comes from
        LONG descriptor, direction, rc, ext;
    };
    // The descriptor bits are 0x01 for bitmaps, 0x02 for barcodes and 0x08 for turned barcodes, so
    // 0x0A allows both kinds. The descriptor comes before the list: direction 3 fails with 10006
    // while the 0x08 bit is missing, and with 10009 once the bit is there but "180" is not listed.
    const Row rows[] = {
        {__LINE__, 0x01, 1, 106, 10006},   // no barcodes in the page
        {__LINE__, 0x02, 3, 106, 10006},   // turned without the rotated-barcode bit
        {__LINE__, 0x0A, 3, 106, 10009},   // 180 is not in the list
        {__LINE__, 0x0A, 2, 0, 0},         // left 90 is
        {__LINE__, 0x02, 1, 0, 0},
    };
    for (const Row& r : rows) {
        c.Set(8046, r.descriptor, 0);
        c.Set(8048, r.direction, 0);
        m_log.pageBarcodes.clear();
        LONG ext = 0;
        EXPECT_EQ(c.PrintBarCode(2, "01234567890", 101, 50, 300, -1, -11, &ext), r.rc)
            << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
        EXPECT_EQ(m_log.pageBarcodes.size(), r.rc == 0 ? 1u : 0u) << "row at line " << r.line;
        EXPECT_TRUE(m_log.outputs.empty()) << "row at line " << r.line;
    }
}

TEST_F(PrintMethodsTest, APageBarcodeThePrintAreaCannotTakeIsTooBig)
{
    PrintControl& c = *m_control;
    c.Set(8516, 1, 0);
    c.Set(stid::Barcode, 0x3FF7, 0);
    for (LONG id : {stid::DpiX, stid::DpiY}) c.Set(id, 180, 0);
    c.Set(8013, 1);
    for (LONG id : {stid::PageAreaX, stid::PageAreaY, stid::PrintAreaWidth, stid::PrintAreaHeight})
        c.Set(id, 500, 0);
    c.Set(8046, 0x02, 0);
    c.Set(8048, 1, 0);
    m_log.pageMode = true;
    struct Row {
        int line;
        LONG refusal, rc, ext;
    };
    // The page answers with the bare code for "too big", and the control turns it into the
    // extended error with that code as ext, the same pair a bitmap gets.
    const Row rows[] = {
        {__LINE__, OPOS_EPTR_TOOBIG, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},   // as a bitmap that does not fit
        {__LINE__, OPOS_E_ILLEGAL, 0, 0},                                  // the page's other refusals
    };
    for (const Row& r : rows) {
        m_log.pageRefusal = r.refusal;
        m_log.pageBarcodes.clear();
        LONG ext = 0;
        EXPECT_EQ(c.PrintBarCode(2, "01234567890", 101, 50, 300, -1, -11, &ext), r.rc) << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
        EXPECT_TRUE(m_log.pageBarcodes.empty()) << "row at line " << r.line;
        EXPECT_TRUE(m_log.outputs.empty()) << "row at line " << r.line;
    }
}

// The codes of PageModePrint in order of use: 1 begins a page, 2 prints it and keeps it, 3 prints
// it and ends page mode, 4 ends it without printing. The page follows the same routes as a line:
// port, open transaction or queue.
TEST_F(PrintMethodsTest, APageCollectsPrintNormalAndPrintsAsOneJob)
{
    PrintControl& c = *m_control;
    c.Set(8049, 2);   // PageModeStation: the receipt
    c.Set(8560, 1, 0);
    c.Set(8048, 1, 0);
    c.Set(stid::PrintAreaWidth, 200, 0);
    c.Set(stid::PrintAreaHeight, 100, 0);
    c.Set(stid::PageMax, 1000, 0);
    LONG ext = 0;
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS);
    // No line feed, and nothing is sent; the text is laid into the page, and the characters are
    // counted now and not when the page prints.
    EXPECT_EQ(c.PrintNormal(2, "AB", &ext), OPOS_SUCCESS);
    EXPECT_TRUE(m_log.outputs.empty()) << "the page collects";
    // The statistics and the page block's counters count the characters laid into the page.
    ASSERT_EQ(m_log.statistics.size(), 1u);
    EXPECT_EQ(m_log.statistics[0].first, 0);
    EXPECT_EQ(m_log.statistics[0].second.Characters, 2);
    PTR_STATS_INFO counted{};
    c.Page(0)->GetStatistics(counted);
    EXPECT_EQ(counted.Characters, 2);
    // A cut has no place inside a page, so it is refused while the page is open, although the same
    // call succeeds outside it.
    EXPECT_EQ(c.CutPaper(100, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);

    ext = 0;
    EXPECT_EQ(c.PageModePrint(2, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.PageModePrint(2, &ext), OPOS_SUCCESS);
    ASSERT_EQ(m_log.outputs.size(), 2u);
    const Output& page = m_log.outputs[0];
    EXPECT_EQ(page.route, "port");
    EXPECT_TRUE(contains(page.bytes, "AB"));
    EXPECT_EQ(page.bytes.front(), 0x1B);   // select page mode
    EXPECT_EQ(page.bytes.back(), 0x0C);    // print the page
    // The same values as the decimal 262 and 801 in the tests above: a page goes out with the
    // control value of a transaction's job.
    EXPECT_EQ(page.info.Control, 0x106);
    EXPECT_EQ(page.info.Options, 0x321);
    EXPECT_EQ(page.info.Station, 0);
    EXPECT_EQ(m_log.outputs[1].bytes, page.bytes) << "2 keeps the page";

    // In a transaction the page joins it; 3 leaves page mode.
    EXPECT_EQ(c.TransactionPrint(2, 11, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.PageModePrint(3, &ext), OPOS_SUCCESS);
    EXPECT_EQ(m_log.outputs.size(), 2u);
    EXPECT_FALSE(c.Transaction(0)->IsEmpty());
    // Refused because the 3 before it has already ended page mode, even though the page itself is
    // still waiting in the transaction.
    EXPECT_EQ(c.PageModePrint(4, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);

    // Asynchronously the page is queued.
    c.Set(8001, 1);
    ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS);
    c.PrintNormal(2, "CD", &ext);
    // Ends the transaction that still holds the earlier page, while the new page stays open. Only
    // then is the output count taken, so the one output that follows is the new page alone.
    EXPECT_EQ(c.TransactionPrint(2, 12, &ext), OPOS_SUCCESS);
    const size_t before = m_log.outputs.size();
    EXPECT_EQ(c.PageModePrint(3, &ext), OPOS_SUCCESS);
    ASSERT_EQ(m_log.outputs.size(), before + 1);
    EXPECT_EQ(m_log.outputs.back().route, "queue");
    EXPECT_TRUE(contains(m_log.outputs.back().bytes, "CD"));
}

// While the receipt is turned by a quarter, lines cannot be sent one by one: they are laid side by
// side in a block. The block is printed as one job when the rotation changes, which makes
// RotatePrint the call that prints.
TEST_F(PrintMethodsTest, ASidewaysBlockPrintsWhenTheRotationChanges)
{
    PrintControl& c = *m_control;
    c.Set(8528, 1, 0);   // CapRecRight90
    for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY}) c.Set(id, 180, 0);
    // The sizes the block is laid out with: how long a page may be, the height of a character cell
    // and its base line, and the line spacing of 30.
    c.Set(stid::PageMax, 300, 0);
    c.Set(stid::FontCellHeight, 24, 0);
    c.Set(stid::BaseLine, 20, 0);
    c.Set(8010, 30, 0);
    LONG ext = 0;
    ASSERT_EQ(c.RotatePrint(2, 257, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.PrintNormal(2, "AB\n", &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.PrintNormal(2, "CD\n", &ext), OPOS_SUCCESS);
    EXPECT_TRUE(m_log.outputs.empty()) << "a sideways receipt collects";
    // Setting the rotation that is already on must not end the block, or repeating the call would
    // split it in two.
    EXPECT_EQ(c.RotatePrint(2, 257, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(m_log.outputs.empty()) << "the same rotation keeps the block";
    EXPECT_EQ(c.PageModePrint(1, &ext), OPOS_E_ILLEGAL) << "no page while sideways";

    ext = 0;
    ASSERT_EQ(c.RotatePrint(2, 1, &ext), OPOS_SUCCESS);
    ASSERT_EQ(m_log.outputs.size(), 1u);
    const Output& block = m_log.outputs[0];
    EXPECT_EQ(block.route, "port");
    EXPECT_TRUE(contains(block.bytes, "AB") && contains(block.bytes, "CD"));
    EXPECT_EQ(block.bytes.back(), 0x0C);
    EXPECT_EQ(block.info.Control, 0x106);
    EXPECT_EQ(block.info.Options, 0x321);
    // Back to normal, a line goes out at once again, and it must not bring the block along a
    // second time.
    EXPECT_EQ(c.PrintNormal(2, "EF\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(m_log.outputs.size(), 2u);
    EXPECT_FALSE(contains(m_log.outputs[1].bytes, "AB")) << "the printed block is gone";
}

// The slip methods on the double's state items. Rows of what each method answers come from the
// slip's state table: item 11 form in the path, 16 insertion possible, 17 inserted, 19 removed,
// 21 present, 23 in the path at removal, 38 empty.
class SlipTest : public PrintMethodsTest {
protected:
    void SetUp() override
    {
        // The base set-up creates the control the next lines use, so it has to come first.
        PrintMethodsTest::SetUp();
        m_control->Set(8544, 1, 1);   // CapSlpPresent
        // Bit 0x01 makes the slip methods ask the printer for its state. Without it they succeed
        // and do nothing, as the first test below shows.
        m_control->Set(pid::StatusRequests, 0x01);
        m_control->MakeStateReady();
        iocore::fake::clearStateItems();
    }
    void TearDown() override
    {
        // The state items belong to the fake and not to the fixture, so they are cleared both
        // before and after a test; otherwise a form left in the path would be seen by the next
        // one.
        iocore::fake::clearStateItems();
        PrintMethodsTest::TearDown();
    }
    // Lets the timeouts of the slip methods pass quickly. It is declared before the scoped clock
    // that refers to it, and as members both are in place before SetUp runs and until TearDown is
    // over.
    plat::ScaledClock m_fast{1000.0};
    plat::ScopedClock m_scoped{m_fast};
};

TEST_F(SlipTest, WithoutSlipInsertionTheMethodsDoNothing)
{
    m_control->Set(pid::StatusRequests, 0);
    PrintControl& c = *m_control;
    LONG ext = 0;
    EXPECT_EQ(c.BeginInsertion(1000, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.EndInsertion(&ext), OPOS_SUCCESS);
    EXPECT_EQ(c.BeginRemoval(1000, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.EndRemoval(&ext), OPOS_SUCCESS);
    EXPECT_TRUE(m_log.outputs.empty());
    // The argument is checked even where the method would have nothing to do, so a wrong timeout
    // is found on a printer without slip insertion too.
    EXPECT_EQ(c.BeginInsertion(-2, &ext), OPOS_E_ILLEGAL) << "the timeout is checked first";
    EXPECT_EQ(ext, badArgument(1));
}

TEST_F(SlipTest, InsertionAndRemoval)
{
    struct Row {
        int n;
        std::vector<std::pair<LONG, LONG>> items;   // slip state items set
        std::function<LONG(PrintControl&, LONG*)> method;
        LONG rc, ext;
        const char* source;
    };
    // Each row names only the items that are 1, the loop sets the others to 0. Row 6 shows the
    // order in EndRemoval: the slip is empty (38) and removed (19), yet a form in the path (23)
    // still gives "form present". Rows 3 to 5 do the same for EndInsertion: present, then nothing
    // in the path, then in the path but not inserted.
    const Row rows[] = {
        {0,
         {},
         [](PrintControl& c, LONG* e) { return c.BeginInsertion(100, e); },
         OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_MODE,
         "no insertion possible"},
        {1,
         {{16, 1}, {17, 1}},
         [](PrintControl& c, LONG* e) { return c.BeginInsertion(100, e); },
         OPOS_SUCCESS,
         0,
         "the form is in"},
        {2,
         {{16, 1}},
         [](PrintControl& c, LONG* e) { return c.BeginInsertion(100, e); },
         OPOS_E_TIMEOUT,
         0,
         "no form within the timeout"},
        {3,
         {{21, 1}},
         [](PrintControl& c, LONG* e) { return c.EndInsertion(e); },
         OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_MODE,
         "a slip is already present"},
        {4,
         {},
         [](PrintControl& c, LONG* e) { return c.EndInsertion(e); },
         OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_MODE,
         "no form in the path"},
        {5,
         {{11, 1}},
         [](PrintControl& c, LONG* e) { return c.EndInsertion(e); },
         OPOS_E_EXTENDED,
         OPOS_EPTR_SLP_EMPTY,
         "nothing inserted"},
        {6,
         {{23, 1}, {38, 1}, {19, 1}},
         [](PrintControl& c, LONG* e) { return c.EndRemoval(e); },
         OPOS_E_EXTENDED,
         OPOS_EPTR_SLP_FORM,
         "the form is still in the path"},
        {7,
         {{38, 0}, {19, 1}},
         [](PrintControl& c, LONG* e) { return c.EndRemoval(e); },
         OPOS_E_EXTENDED,
         OPOS_EPTR_SLP_FORM,
         "the slip is not empty"},
        {8,
         {{38, 1}, {19, 1}},
         [](PrintControl& c, LONG* e) { return c.EndRemoval(e); },
         OPOS_SUCCESS,
         0,
         "removed"},
        {9,
         {{38, 1}},
         [](PrintControl& c, LONG* e) { return c.EndRemoval(e); },
         OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_MODE,
         "not removed yet"},
        {10,
         {{19, 1}},
         [](PrintControl& c, LONG* e) { return c.BeginRemoval(100, e); },
         OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_MODE,
         "no slip to remove"},
        {11,
         {{21, 1}},
         [](PrintControl& c, LONG* e) { return c.BeginRemoval(100, e); },
         OPOS_E_TIMEOUT,
         0,
         "fed out, not taken within the timeout"},
    };
    for (const Row& r : rows) {
        // Clears the items of the row before, so a row's outcome depends on its own list alone.
        for (LONG item : {11, 14, 16, 17, 19, 21, 22, 23, 38, 39}) iocore::fake::setStateItem(item, 1, 0);
        for (auto [item, value] : r.items) iocore::fake::setStateItem(item, 1, value);
        m_control->Set(stid::SlipRemovalWait, 0, 1);
        LONG ext = 0;
        EXPECT_EQ(r.method(*m_control, &ext), r.rc) << "row " << r.n << ": " << r.source;
        EXPECT_EQ(ext, r.ext) << "row " << r.n << ": " << r.source;
    }
    // Checks what the last row left behind: its BeginRemoval timed out, and the wait for the
    // removal stays noted. Rows added after it would be looked at here instead, so the timeout row
    // has to stay last.
    EXPECT_EQ(m_control->Get(stid::SlipRemovalWait, 1), 1)
        << "a removal still waited for keeps the slip mode";
}

// A form taken in while the printer still waits for one: the wait is cancelled only when a
// journal or a receipt is present (CapJrnPresent on the journal, CapRecPresent on the receipt),
// else the form set wait runs out.
TEST_F(SlipTest, TheFormSetWaitCancelsTheSlipWaitWhenAnotherStationIsPresent)
{
    struct Row {
        int n;
        LONG journal, receipt;   // CapJrnPresent, CapRecPresent
        LONG rc, ext;
        size_t cancels;   // the slip wait cancel records sent
    };
    const Row rows[] = {
        {0, 0, 0, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 0},
        {1, 1, 0, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY, 1},
        {2, 0, 1, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY, 1},
        {3, 1, 1, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY, 1},
    };
    PrintControl& c = *m_control;
    for (const Row& r : rows) {
        for (LONG item : {11, 14, 16, 17, 19, 21, 22, 23, 38, 39}) iocore::fake::setStateItem(item, 1, 0);
        // These two items together are the case in question: a form is in the path while the
        // printer still waits for one. Neither the wait nor the form alone is tested here.
        iocore::fake::setStateItem(11, 1, 1);   // the form is in the path
        iocore::fake::setStateItem(14, 1, 1);   // the printer waits for a form
        c.Set(PIDXPtr_CapJrnPresent, r.journal, 2);
        c.Set(PIDXPtr_CapRecPresent, r.receipt, 0);
        // The control and its properties carry over between rows; only the outputs are cleared, so
        // the cancel records counted belong to this row.
        m_log.outputs.clear();
        LONG ext = 0;
        EXPECT_EQ(c.WaitForFormSet(&ext), r.rc) << "row " << r.n;
        EXPECT_EQ(ext, r.ext) << "row " << r.n;
        // The cancel is recognised by its options value and not by its bytes, so other outputs of
        // the same call do not disturb the count. In row 0 nothing is cancelled and the answer is
        // a wrong mode; after a cancel it is "slip empty".
        const auto cancels = std::count_if(m_log.outputs.begin(), m_log.outputs.end(),
                                           [](const Output& o) { return o.info.Options == 0x111; });
        EXPECT_EQ(static_cast<size_t>(cancels), r.cancels) << "row " << r.n;
    }
}

TEST_F(SlipTest, TheFaceReplyDecidesTheSide)
{
    PrintControl& c = *m_control;
    struct Row {
        int n;
        LONG face;
        // Built with an explicit length of 5, because the reply ends in a zero byte that belongs
        // to it. The loop hands on data and size for the same reason.
        std::string reply;
        LONG rc, ext;
        // Counts the face command and, where face 1 was asked for and not confirmed, the command
        // that turns the slip back. That is why a reply without '+' and no reply at all also give
        // 2, while a refused face 2 gives only 1.
        size_t outputs;
        const char* source;
    };
    const Row rows[] = {
        {0, 1, std::string("_+65\0", 5), OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 2,
         "65 is the second face: turned back with 70 2"},
        {1, 1, std::string("_+72\0", 5), OPOS_SUCCESS, 0, 1, "72: the first face"},
        {2, 2, std::string("_+65\0", 5), OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 1, "face 2 is not turned back"},
        {3, 1, std::string("_-72\0", 5), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 2, "no '+'"},
        {4, 1, "", OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 2, "no reply"},
    };
    for (const Row& r : rows) {
        m_log = Log{};
        m_log.faceReply = CStringEx(r.reply.data(), static_cast<int>(r.reply.size()));
        for (LONG item : {11, 22}) iocore::fake::setStateItem(item, 1, 0);
        LONG ext = 0;
        EXPECT_EQ(c.SelectSlipFace(r.face, &ext), r.rc) << "row " << r.n << ": " << r.source;
        EXPECT_EQ(ext, r.ext) << "row " << r.n;
        ASSERT_EQ(m_log.outputs.size(), r.outputs) << "row " << r.n;
        // The turning back must be command 70 with 2 on the slip, which has station index 1.
        if (r.outputs == 2) {
            EXPECT_EQ(m_log.outputs[1].bytes, command(70, 1, 2)) << "row " << r.n;
        }
    }
}

TEST_F(SlipTest, ChangingToTheOtherSideCountsTheChange)
{
    PrintControl& c = *m_control;
    c.Set(8555, 1, 1);   // both sides
    c.Set(8042, 1, 1);   // on side 1
    m_log.faceReply = CStringEx("_+80\0", 5);
    LONG ext = 0;
    // 3 asks for the side opposite to the current one, so from side 1 the property must read 2
    // afterwards. The change counts as one in the maintenance statistics, and only because the
    // printer confirmed it.
    EXPECT_EQ(c.ChangePrintSide(3, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.Get(8042, 1), 2);
    EXPECT_EQ(m_log.counts, (std::vector<std::pair<LONG, LONG>>{{0x2000C, 1}}));
}

// DirectIO: one row per command number with its checks, on the claimed and enabled control.
TEST_F(SlipTest, DirectIoCommands)
{
    PrintControl& c = *m_control;
    c.Set(PIDX_Claimed, 1, -2);
    c.Set(PIDX_DeviceEnabled, 1, -2);
    c.Set(pid::MaintenanceCounters, 1);   // maintenance counters
    c.Set(pid::CompletionRequest, 1);     // completion requests
    c.Set(pid::Buzzer, 1);                // buzzer
    c.Set(8517, 1, 0);   // CapRecBitmap
    // setup prepares the printer beyond the common values below; check looks at what the command
    // sent or changed.
    struct Row {
        // Equal to the row's place in the table; the loop uses it to add checks for rows 2, 4 and
        // 8.
        int n;
        LONG command, data;
        std::string text;
        // Runs last before the call and works on the fresh log, so it is the place for scripted
        // replies and port results. Changes to the control or the printer state go into setup.
        std::function<void(Log&)> arrange;
        LONG rc, ext;
        size_t outputs;
        const char* source;
        std::function<void(PrintControl&)> setup = nullptr;
        std::function<void(PrintControl&, const Log&, LONG data)> check = nullptr;
    };
    const auto none = [](Log&) {};
    const auto cmd = [&c](LONG id, LONG station, LONG p1 = -1, LONG p2 = -1) {
        return c.CommandBuilder()->GetCommand(id, station, p1, p2);
    };
    // The select command, the setting station and the justification and margin around an NV image.
    const auto nvImage = [&](const CStringEx& image, LONG justify, LONG margin, const CStringEx& after) {
        // The order is fixed: select the printer, select the station, justify, set the margin,
        // print the image, and then the bytes that undo the justification or margin. With nothing
        // to undo, the last part is empty.
        CStringEx b = cmd(49, 0);
        b.Append(cmd(51, 0, -2));
        b.Append(cmd(24, 0, justify));
        b.Append(cmd(25, 0, margin));
        b.Append(image);
        b.Append(after);
        return b;
    };
    // Returns a check for the first output. The bytes are captured by value, since the returned
    // function is called long after the parameter is gone.
    const auto sent = [](const CStringEx& bytes) {
        return [bytes](PrintControl&, const Log& l, LONG) {
            ASSERT_FALSE(l.outputs.empty());
            EXPECT_EQ(l.outputs[0].bytes, bytes);
        };
    };
    // Rewrites the port name while the control stays open. Rows 43 to 46 get different answers
    // from the same control, so the command goes by the name as it stands at the time of the call.
    const auto portIs = [](const char16_t* port) {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE,
                                     u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1", u"Port",
                                     port),
                  ERROR_SUCCESS);
    };
    // Two key characters in one number, the first in bits 16 to 23 and the second in the low byte:
    // 'A' and '1' give 0x410031. Row 26 uses 0x41001F, whose low byte is 31, one below the lowest
    // allowed.
    const LONG keyA1 = (0x41 << 16) | 0x31;
    // Gives the property double set 3, so row 36 finds it while set 4 in row 37 is refused.
    static_cast<PropertyDouble*>(c.GetProperty())->AddInternationalSet(3);
    // What the rows below take as the printer unless they say otherwise.
    const auto common = [&] {
        // Puts back the properties the rows change, so rows can be read on their own. It does not
        // undo offline execution, which is why the rows that need it stand at the end.
        c.Set(PIDX_State, OPOS_S_IDLE);
        c.Set(PIDX_DeviceEnabled, 1, -2);
        c.Set(PIDX_BinaryConversion, 0);
        c.Set(stid::Bitmap, 0x630, 0);        // NV graphics, NV bit images, NV graphics by key
        c.Set(stid::FunctionFlags, 0x3, 0);   // justification and left margin
        c.Set(stid::DpiX, 203, 0);
        c.Set(stid::BasePitchX, 203, 0);
        c.Set(stid::Paper, 0xA0, 1);   // the slip's full and validation forms
        c.Set(8544, 1, 1);
        c.Set(8540, 1, 1);
        c.Set(8049, 2);   // PageModeStation: the receipt
        c.Set(stid::PageAreaSelectable, 1, 0);
        c.Set(pid::ThaiAllowed, 1);
        c.Set(pid::ThaiOnePass, 1);
        c.Set(stid::SlipRotateFont, 1, 1);
        for (LONG item : {9, 36, 37}) iocore::fake::setStateItem(item, -1, -2);
        c.State()->SetState(1, std::string("\x10\x00\x00\x00", 4));
        portIs(u"TCP:127.0.0.1:9");
    };
    // The expected bytes are built on these values.
    common();
    // If the builder gave nothing for these commands, expected and sent bytes could agree without
    // the command being there. These checks stop the test before that.
    ASSERT_FALSE(cmd(25, 0, 24).empty());
    ASSERT_FALSE(cmd(57, 0, 1, 0).empty());
    ASSERT_FALSE(cmd(64, 0, keyA1, 0).empty());
    // Rows that come in pairs show where a limit or a flag decides. Counters 9 and 199 lie just
    // outside 10 to 198. For 111, Bitmap 0x430 lacks the 0x200 that 0x630 has; for 112, 0x230
    // lacks the 0x400. In rows 20 and 25 the alignments -2 and -3 are followed by a return to
    // left, and 24 dots in row 22 by a return to margin 0.
    const Row rows[] = {
        {0, 131, 9, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "counter below 10"},
        {1, 131, 199, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "counter above 198"},
        {2, 131, 20, "", [](Log& l) { l.countedReply = CStringEx("_1234\0", 6); }, OPOS_SUCCESS, 0, 1,
         "the printer's counter in the string"},
        {3, 131, 20, "", none, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 1, "no reply"},
        {4, 150, 50, "", none, OPOS_E_TIMEOUT, 0, 1, "no completion within at least 200 ms"},
        {5, 150, 0, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "no time limit"},
        {6, 1500, 1, "3,50", none, OPOS_E_ILLEGAL, badArgument(3), 0, "interval below 100"},
        {7, 1500, 6, "3,500", none, OPOS_E_ILLEGAL, badArgument(2), 0, "no pattern 6"},
        {8, -88127, 0, "", none, OPOS_SUCCESS, 0, 0, "the sheet exists: data 1"},
        {9, 110, 3, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "no method 3"},
        {10, 116, 8837, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "key above 8836"},
        {11, 300, 0, "", none, OPOS_SUCCESS, 0, 0, "no error to recover from: nothing sent"},
        {12, 200, 0, "", none, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 0, "not offered"},
        {13, 4711, 0, "", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "unknown number"},
        {14, 10002, 0, "", none, OPOS_SUCCESS, 0, 0, "no operation"},
        {15, 100, 0, "AB", none, OPOS_SUCCESS, 0, 1, "SendRawData: the bytes with its record", nullptr,
         [](PrintControl&, const Log& l, LONG) {
             // The bytes go out as given, with no select command in front, and with a record of
             // their own.
             ASSERT_EQ(l.outputs.size(), 1u);
             EXPECT_EQ(l.outputs[0].bytes, CStringEx("AB", 2));
             EXPECT_EQ(l.outputs[0].info.Control, 0x10000000);
             EXPECT_EQ(l.outputs[0].info.Options, 0x310);
         }},
        {16, 100, 0, "", none, OPOS_SUCCESS, 0, 0, "SendRawData: no bytes, nothing sent"},
        {17, 100, 0, "AB", none, OPOS_E_BUSY, 0, 0, "SendRawData: State not idle",
         [](PrintControl& c) { c.Set(PIDX_State, OPOS_S_BUSY); }},
        {18, 100, 0, "4142", none, OPOS_SUCCESS, 0, 1, "BinaryConversion 1: two nibble characters a byte",
         [](PrintControl& c) { c.Set(PIDX_BinaryConversion, 1); }, sent(CStringEx("AB", 2))},
        {19, 100, 0, "4x", none, OPOS_E_ILLEGAL, badArgument(3), 0, "SendRawData: the string does not convert",
         [](PrintControl& c) { c.Set(PIDX_BinaryConversion, 1); }},
        {20, 111, 1, "-2", none, OPOS_SUCCESS, 0, 1, "centred, left justification again after",
         nullptr, sent(nvImage(cmd(57, 0, 1, 0), -2, 0, cmd(24, 0, -1)))},
        {21, 111, 1, "0", none, OPOS_SUCCESS, 0, 1, "0 sends no restoring bytes", nullptr,
         sent(nvImage(cmd(57, 0, 1, 0), -1, 0, CStringEx()))},
        {22, 111, 1, "24", none, OPOS_SUCCESS, 0, 1, "alignment table: a margin, taken back after", nullptr,
         sent(nvImage(cmd(57, 0, 1, 0), -1, 24, cmd(25, 0, 0)))},
        {23, 111, 256, "0", none, OPOS_E_ILLEGAL, badArgument(2), 0, "111: image number above 255"},
        {24, 111, 1, "0", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "111: no NV bit images (0x200)",
         [](PrintControl& c) { c.Set(stid::Bitmap, 0x430, 0); }},
        {25, 112, keyA1, "-3", none, OPOS_SUCCESS, 0, 1, "112: command 64 with the key code, right", nullptr,
         sent(nvImage(cmd(64, 0, keyA1, 0), -3, 0, cmd(24, 0, -1)))},
        {26, 112, 0x41001F, "0", none, OPOS_E_ILLEGAL, badArgument(2), 0, "112: second key byte below 32"},
        {27, 112, keyA1, "0", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0,
         "112: the 0x400 flag is tested before the state", [](PrintControl& c) {
             // Both faults at once: the flag is missing and the device is disabled. The answer
             // "not supported" shows which of the two checks comes first.
             c.Set(stid::Bitmap, 0x230, 0);
             c.Set(PIDX_DeviceEnabled, 0, -2);
         }},
        {28, 116, -1, "", none, OPOS_SUCCESS, 0, 1, "116 with -1 is one NV write", nullptr,
         [&](PrintControl&, const Log& l, LONG) {
             // Selecting the printer comes before the deletion. -1 names no single key, and the
             // call still makes one output and one counted NV write.
             CStringEx b = cmd(49, 0);
             b.Append(cmd(66, 0, -1));
             ASSERT_EQ(l.outputs.size(), 1u);
             EXPECT_EQ(l.outputs[0].bytes, b);
             EXPECT_EQ(l.outputs[0].info.Options, 0x350);
             EXPECT_EQ(l.replies, (std::vector<LONG>{7, 8})) << "the port is held for the deletion";
             EXPECT_EQ(l.counts, (std::vector<std::pair<LONG, LONG>>{{0x20008, 1}}));
         }},
        {29, 116, -1, "", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "DeleteNvImage: no bit 0x10",
         [](PrintControl& c) { c.Set(stid::Bitmap, 0x600, 0); }},
        {30, 116, 5, "", [](Log& l) { l.portResult = OPOS_E_FAILURE; }, OPOS_E_FAILURE, 0, 1,
         "a failed deletion is no NV write", nullptr,
         [](PrintControl&, const Log& l, LONG) { EXPECT_TRUE(l.counts.empty()); }},
        {31, 120, 1, "", none, OPOS_SUCCESS, 0, 0, "SetSlipFullMode: 1 clears CapSlpFullslip", nullptr,
         [](PrintControl& c, const Log&, LONG) { EXPECT_EQ(c.Get(8540, 1), 0); }},
        {32, 120, 0, "", none, OPOS_SUCCESS, 0, 0, "SetSlipFullMode: 0 sets it", nullptr,
         [](PrintControl& c, const Log&, LONG) { EXPECT_EQ(c.Get(8540, 1), 1); }},
        {33, 120, 2, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "SetSlipFullMode: only 0 and 1"},
        {34, 120, 1, "", none, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 0, "waiting for a slip (item 36)",
         [](PrintControl&) { iocore::fake::setStateItem(36, 1, 1); }},
        {35, 120, 1, "", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "0x4002A without a bit of 0xC0",
         [](PrintControl& c) { c.Set(stid::Paper, 0x20, 1); }},
        {36, 140, 3, "", none, OPOS_SUCCESS, 0, 1, "140: command 103, the set kept", nullptr,
         [&](PrintControl& c, const Log& l, LONG) {
             // The set goes to the printer and is also kept in the property. The property is
             // checked as well, because the bytes alone would not show that the control remembers
             // it.
             CStringEx b = cmd(49, 0);
             b.Append(cmd(103, 0, 3));
             ASSERT_EQ(l.outputs.size(), 1u);
             EXPECT_EQ(l.outputs[0].bytes, b);
             EXPECT_EQ(c.Get(pid::InternationalSet), 3);
         }},
        {37, 140, 4, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "140: a set the printer does not have"},
        {38, 180, 1, "", none, OPOS_SUCCESS, 0, 0, "180: the receipt's 0x8000E", nullptr,
         [](PrintControl& c, const Log&, LONG) { EXPECT_EQ(c.Get(stid::PageAreaIndex, 0), 1); }},
        {39, 180, 2, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "180: only 0 and 1"},
        {40, 180, 1, "", none, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 0, "180: PageModeStation journal",
         [](PrintControl& c) { c.Set(8049, 1); }},
        {41, 180, 1, "", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "180: slip without full slip",
         [](PrintControl& c) {
             // The slip becomes the page station, but its full-slip capability is taken away. The
             // refusal is "not supported", while a journal as page station in the row before is a
             // wrong mode.
             c.Set(8049, 4);
             c.Set(8540, 0, 1);
         }},
        {42, 180, 1, "", [](Log& l) { l.pageMode = true; }, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 0,
         "180: not while in page mode"},
        {43, 301, 0, "", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "301: a TCP port has no NET"},
        {44, 301, 0, "", none, OPOS_SUCCESS, 0, 0, "301: NET port, port property 1000 := 1",
         [&](PrintControl&) { portIs(u"NET:127.0.0.1"); },
         [](PrintControl&, const Log& l, LONG) {
             // The command works through a port property and sends no bytes, so the evidence is
             // the recorded property call and an output count of 0.
             EXPECT_EQ(l.portSets, (std::vector<std::pair<LONG, LONG>>{{1000, 1}}));
         }},
        {45, 301, 0, "", [](Log& l) { l.portSetResult = 5; }, OPOS_E_FAILURE, 0, 0,
         "301: the port refuses the flag", [&](PrintControl&) { portIs(u"WIRELESS"); }},
        {46, 301, 0, "", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "301: the names are case-sensitive",
         [&](PrintControl&) { portIs(u"net:127.0.0.1"); }},
        {47, 1400, 1, "", none, OPOS_SUCCESS, 0, 0, "1400: 0x203EA := 1", nullptr,
         [](PrintControl& c, const Log&, LONG) { EXPECT_EQ(c.Get(pid::OnePassThai), 1); }},
        {48, 1400, 1, "", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "1400: 0x103F9 not set",
         [](PrintControl& c) { c.Set(pid::ThaiOnePass, 0); }},
        {49, 1400, 2, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "1400: only 0 and 1"},
        {50, 1700, 1, "", none, OPOS_SUCCESS, 0, 0, "1700: the slip's 0x203EE := 1", nullptr,
         [](PrintControl& c, const Log&, LONG) { EXPECT_EQ(c.Get(stid::RotateFontIndex, 1), 1); }},
        {51, 1700, 1, "", none, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION, 0, "1700: no slip",
         [](PrintControl& c) { c.Set(8544, 0, 1); }},
        {52, 1700, 1, "", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "1700: slip 0x103FE not set",
         [](PrintControl& c) { c.Set(stid::SlipRotateFont, 0, 1); }},
        {53, 1700, 3, "", none, OPOS_E_ILLEGAL, badArgument(2), 0, "1700: only 0 and 1"},
        {54, 1900, 0, "", none, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0, "1900: no offline execution"},
        // From here on the printer executes offline.
        {55, 1900, -1, "", none, OPOS_SUCCESS, 0, 0, "1900: the receipt offline",
         [](PrintControl& c) {
             // This setting stays on for the rows that follow. Row 54, which expects it to be off,
             // must therefore stand before this one.
             c.State()->EnableOfflineExecutionSetting();
             iocore::fake::setStateItem(9, 0, 1);
         },
         [](PrintControl&, const Log&, LONG data) { EXPECT_EQ(data, 1); }},
        {56, 1900, -1, "", none, OPOS_SUCCESS, 0, 0, "1900: both stations offline",
         [](PrintControl&) {
             // The answer adds up: 1 for the receipt in row 55, 3 with the slip as well, so the
             // slip counts 2. A mechanical error alone gives 4 in the next row.
             iocore::fake::setStateItem(9, 0, 1);
             iocore::fake::setStateItem(9, 1, 1);
         },
         [](PrintControl&, const Log&, LONG data) { EXPECT_EQ(data, 3); }},
        {57, 1900, -1, "", none, OPOS_SUCCESS, 0, 0, "1900: a mechanical error",
         [](PrintControl& c) { c.State()->SetState(1, std::string("\x10\x04\x00\x00", 4)); },
         [](PrintControl&, const Log&, LONG data) { EXPECT_EQ(data, 4); }},
    };
    c.Set(pid::StatusRequests, 0x01);
    for (LONG item : {0, 1}) iocore::fake::setStateItem(item, 0, 0);
    for (const Row& r : rows) {
        m_log = Log{};
        // The order is part of the table's contract: fresh log, common values, the row's setup,
        // then its scripted answers. A setup that ran before common() would be overwritten.
        common();
        if (r.setup) r.setup(c);
        r.arrange(m_log);
        // DirectIO may write its result into data, so it gets a copy; the table stays as it is and
        // the changed value is handed to the check.
        LONG data = r.data, ext = 0;
        const std::u16string wide(r.text.begin(), r.text.end());
        // The command may put another string in place of this one, as row 2 shows, so the pointer
        // left after the call is the one that is freed.
        BSTR text = SysAllocString(wide.c_str());
        EXPECT_EQ(c.DirectIO(r.command, &data, &text, &ext), r.rc) << "row " << r.n << ": " << r.source;
        EXPECT_EQ(ext, r.ext) << "row " << r.n << ": " << r.source;
        EXPECT_EQ(m_log.outputs.size(), r.outputs) << "row " << r.n << ": " << r.source;
        if (r.n == 2) {
            EXPECT_EQ(std::u16string(text), u"1234");
        }
        if (r.n == 4) {
            ASSERT_EQ(m_log.waits.size(), 1u);
            // The row asks for 50 ms, but the wait has a lower limit of 200. The I/O double
            // returns at once, so only the requested time is checked.
            EXPECT_GE(m_log.waits[0], 200u);
        }
        if (r.n == 8) {
            EXPECT_EQ(data, 1);
        }
        if (r.check) {
            SCOPED_TRACE(::testing::Message() << "row " << r.n << ": " << r.source);
            r.check(c, m_log, data);
        }
        SysFreeString(text);
    }
}

TEST_F(SlipTest, OpenDrawerPulsesAtMost510Ms)
{
    PrintControl& c = *m_control;
    c.Set(PIDX_Claimed, 1, -2);
    c.Set(PIDX_DeviceEnabled, 1, -2);
    // 1000 ms is longer than a pulse can be: the command's largest step count is 255 at 2 ms each,
    // which makes 510. The port property and the bytes below must both show the shortened value.
    LONG data = 1000, ext = 0;
    BSTR text = nullptr;
    EXPECT_EQ(c.DirectIO(1001, &data, &text, &ext), OPOS_E_ILLEGAL)
        << "a TCP port is no network port by name";
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
    // Only the name in the registry changes, the control stays open; after this the same call is
    // accepted.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE,
                                 u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1", u"Port",
                                 u"NET:127.0.0.1"),
              ERROR_SUCCESS);
    struct Row {
        int n;
        LONG portAnswer;
        LONG rc;
        size_t outputs;
        const char* source;
    };
    const Row rows[] = {
        {0, 0, OPOS_SUCCESS, 1, "the service sends the pulse"},
        {1, 1, OPOS_SUCCESS, 0, "the port pulsed the drawer itself"},
        {2, 5, OPOS_E_FAILURE, 0, "the port failed: reported, not hidden"},
    };
    for (const Row& r : rows) {
        m_log = Log{};
        m_log.portSetResult = r.portAnswer;
        // Set again for each row, since the call gets a pointer to it and could have changed it.
        data = 1000;
        ext = 0;
        EXPECT_EQ(c.DirectIO(1001, &data, &text, &ext), r.rc) << "row " << r.n << ": " << r.source;
        // The port is asked first in each row, with property 8 and the shortened time. Its answer
        // then decides whether the service sends the pulse itself.
        ASSERT_EQ(m_log.portSets, (std::vector<std::pair<LONG, LONG>>{{8, 510}})) << "row " << r.n;
        ASSERT_EQ(m_log.outputs.size(), r.outputs) << "row " << r.n;
        if (r.outputs == 1) {
            // Select the printer, then ESC p on pin 5 with 255 steps of 2 ms on and off.
            const std::string pulse("\x1b\x3d\x01\x1b\x70\x01\xff\xff", 8);
            EXPECT_EQ(m_log.outputs[0].bytes, CStringEx(pulse.data(), static_cast<int>(pulse.size())));
        }
    }
}

TEST_F(SlipTest, CheckHealthLevels)
{
    PrintControl& c = *m_control;
    c.Set(8527, 1, 0);
    LONG ext = 0;
    // The cover open: the internal check reports it and says it is complete.
    c.MakeStateReady();
    iocore::fake::clearStateItems();
    c.State()->SetState(1, std::string("\x30\x00\x00\x00", 4));
    LONG coverExt = 0;
    // The expected codes are taken from the state part itself, so the test compares CheckHealth
    // with what the printer state says and does not repeat the numbers. The check for non-zero
    // makes sure the status really stands for an error.
    const LONG cover = c.State()->CheckCondition(-2, 0, 0, 0, &coverExt);
    ASSERT_NE(cover, 0);
    EXPECT_EQ(c.CheckHealth(1, &ext), cover);
    EXPECT_EQ(ext, coverExt);
    // "Complete" means that the check was carried out and not that the printer is well: the result
    // code above it is the cover error.
    EXPECT_EQ(c.Text(PIDX_CheckHealthText), u"Internal HCheck: Complete");

    c.Set(PIDX_ServiceObjectVersion, 1014000);
    m_log = Log{};
    // The cover is still open in the state part. The external check gets through because
    // CheckPrinterReady, which the double answers with 0, decides here.
    EXPECT_EQ(c.CheckHealth(2, &ext), OPOS_SUCCESS);
    ASSERT_EQ(m_log.outputs.size(), 1u);
    EXPECT_TRUE(contains(m_log.outputs[0].bytes, "External HCheck !!"));
    EXPECT_TRUE(contains(m_log.outputs[0].bytes, "TALVO OPOS RXK"));
    EXPECT_TRUE(contains(m_log.outputs[0].bytes, "ServiceObjectVersion = 1014000"));
    EXPECT_EQ(c.Text(PIDX_CheckHealthText), u"External HCheck: Complete");

    EXPECT_EQ(c.CheckHealth(4, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(1));
    // The interactive check: its dialog closed without Start, then Start with the cover open.
    c.State()->SetState(1, std::string("\x30\x00\x00\x00", 4));
    for (bool start : {false, true}) {
        std::u16string shown;
        // Stands in for the user while the dialog is modal. The result text is read before OK
        // closes the dialog, because the window and its controls are gone afterwards.
        plat::ui::setModalHandler([&](HWND dialog) {
            if (start) {
                plat::ui::user::click(GetDlgItem(dialog, 25007));
                shown = plat::win::windowText(GetDlgItem(dialog, 25006));
            }
            plat::ui::user::click(GetDlgItem(dialog, IDOK));
        });
        // Opening and closing the dialog is no failure: without Start the result is success and
        // only the text says "Canceled". With Start the result is that of the check.
        EXPECT_EQ(c.CheckHealth(3, &ext), start ? cover : OPOS_SUCCESS);
        EXPECT_EQ(ext, start ? coverExt : 0);
        EXPECT_EQ(c.Text(PIDX_CheckHealthText),
                  start ? u"Interactive HCheck: Complete" : u"Interactive HCheck: Canceled");
        if (start) {
            EXPECT_EQ(shown, u"OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN");
        }
    }
    // The handler refers to local variables of the loop, so it must be taken away before another
    // dialog could call it.
    plat::ui::setModalHandler(nullptr);
    c.Set(PIDX_State, OPOS_S_BUSY);
    EXPECT_EQ(c.CheckHealth(1, &ext), OPOS_E_BUSY);
}

TEST_F(SlipTest, FirmwareResultsAndStatistics)
{
    PrintControl& c = *m_control;
    struct Row {
        int n;
        LONG result, extended;
        std::vector<std::pair<LONG, LONG>> events;
        const char* source;
    };
    // 4: error event, 16: status update.
    const Row rows[] = {
        {0, 0, 0, {{16, 2200}}, "updated"},
        {1, 111, 10030, {{4, 111}, {16, 2204}}, "the library failed"},
        {2, 114, 281, {{4, 114}, {16, 2201}}, "a file for another model"},
        {3, 106, 10002, {{4, 106}, {16, 2204}}, "printer off"},
        {4, 106, 10007, {{4, 106}, {16, 2205}}, "no reply"},
        {5, 106, 10010, {{4, 106}, {16, 2201}}, "refused"},
        {6, 107, 0, {{4, 107}, {16, 2205}}, "any other"},
    };
    for (const Row& r : rows) {
        m_log = Log{};
        // A success queues only the status update. A failure queues the error event first and the
        // status after it, and the list comparison checks that order too. Several results share a
        // status: 2201, 2204 and 2205 each stand for two rows.
        c.ReportFirmwareResult(r.result, r.extended);
        EXPECT_EQ(m_log.events, r.events) << "row " << r.n << ": " << r.source;
    }

    c.Set(502, 1);
    BSTR text = SysAllocString(u"kept");
    LONG ext = 0;
    EXPECT_NE(c.RetrieveStatistics(&text, &ext), OPOS_SUCCESS) << "no statistics part";
    // A failed call must leave the caller's string alone; replacing or freeing it would lose the
    // application's text.
    EXPECT_EQ(std::u16string(text), u"kept");
    SysFreeString(text);
    c.Set(502, 0);
    EXPECT_EQ(c.ResetStatistics("", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
}

TEST(UpdateProgress, ReportsEachNewTenthOnceWhileEnabled)
{
    struct Row {
        int n;
        // Progress in thousandths. The reported value is 2100 plus the percentage rounded down to
        // a full ten: 100 gives 2110 and 950 gives 2190.
        std::vector<LONG> perMille;
        bool enabled;
        // After 100 the values 150 and 120 lie in the same tenth and add nothing; 300 jumps over
        // the second tenth, which is not made up for. 1000 is left out because the end is reported
        // by the final result.
        std::vector<LONG> queued;
        const char* source;
    };
    const Row rows[] = {
        {0, {0, 5, 1000}, true, {}, "the start, below a tenth and the end are not reported"},
        {1, {100}, true, {2110}, "a tenth"},
        {2, {950}, true, {2190}, "nine tenths"},
        {3, {100, 150, 120, 300}, true, {2110, 2130}, "each step once, never back"},
        {4, {500}, false, {}, "not while disabled"},
    };
    for (const Row& r : rows) {
        std::vector<LONG> queued;
        // The predicate is asked through a function and not passed as a value, so reporting
        // follows the current setting. A fresh object for each row starts again without a reported
        // tenth.
        CPtrUpdateProgress progress([&](LONG status) { queued.push_back(status); },
                                    [&] { return r.enabled; });
        for (LONG v : r.perMille) progress.SetProgress(v);
        EXPECT_EQ(queued, r.queued) << "row " << r.n << ": " << r.source;
    }
}

}   // namespace
}   // namespace posprinter::testing

// A check read's outcome on the legacy base's double with the test model: the read analysis of the
// receive side (status byte, failure detail, the line) under the device's MICR settings, the pair
// EndInsertion returns, the error and data events the application receives and the statistics
// counted; the delivery of queued reads, frozen events and the application's error responses.
#include "micr/CSoMICRCtl.h"
#include "micr/data/CMicrData.h"
#include "micr/tests/TestModel.h"
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/com/Automation.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/RegistryRootTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace micr;
using namespace micr::testing;
using namespace plat::opos;

namespace {

using Codes = std::pair<LONG, LONG>;
const std::u16string kKey = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\QV-4111II";
constexpr char kDevice[] = "QV-4111II";
const std::string kGoodLine = "t907150448t 4089157302o 0715 a0000012345a";
const std::string kBadDigitLine = "t907150447t 4089157302o 0715";
const std::string kUnreadableLine = "t9071?0448t 40891o";
constexpr LONG kGoodReadCount = 0x20017, kFailedReadCount = 0x20018, kFailedDataParseCount = 0x20019;

// An automatic status whose fourth byte carries the slip flags (each present when its bit is
// clear): top 2, bottom 3, wait 5, wait2 6.
std::string status(bool top, bool bottom, bool wait, bool wait2 = false)
{
    BYTE fourth = 0x6C;
    if (top) fourth &= ~0x04;
    if (bottom) fourth &= ~0x08;
    if (wait) fourth &= ~0x20;
    if (wait2) fourth &= ~0x40;
    return std::string{char(0x10), char(0x00), char(0x00), char(fourth)};
}

struct ErrorEvent {
    LONG result, extended, locus;
    bool operator==(const ErrorEvent&) const = default;
};

// The control object: records the data and error events and answers the error response a test
// sets; a test waits for a number of events.
class EventSink : public plat::com::DispatchObject {
public:
    EventSink() : DispatchObject(dispatchMap(), this) {}
    void SOData(LONG status)
    {
        std::lock_guard lock(m_mutex);
        if (onData) onData();
        data.push_back(status);
        m_cv.notify_all();
    }
    void SODirectIO(LONG, LONG*, BSTR*) {}
    void SOError(LONG r, LONG e, LONG locus, LONG* response)
    {
        std::lock_guard lock(m_mutex);
        offered.push_back(*response);
        if (answer) *response = *answer;
        errors.push_back({r, e, locus});
        m_cv.notify_all();
    }
    void SOOutputComplete(LONG) {}
    void SOStatusUpdate(LONG) {}
    // Waits (really, bounded) until n events of both kinds arrived.
    bool waitEvents(size_t n)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return data.size() + errors.size() >= n; });
    }
    static std::span<const plat::com::DispatchEntry> dispatchMap()
    {
        static const plat::com::DispatchEntry table[] = {
            POS_DISP_FUNCTION(EventSink, SOData, 1),          POS_DISP_FUNCTION(EventSink, SODirectIO, 2),
            POS_DISP_FUNCTION(EventSink, SOError, 3),         POS_DISP_FUNCTION(EventSink, SOOutputComplete, 4),
            POS_DISP_FUNCTION(EventSink, SOStatusUpdate, 5),
        };
        return table;
    }

    std::vector<LONG> data, offered;
    std::vector<ErrorEvent> errors;
    std::optional<LONG> answer;
    std::function<void()> onData;

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

// The statistics object of these tests: it counts every counter.
class CountingStatistics : public RecordingStatistics {
public:
    CountingStatistics(StatisticsScript& script, std::map<LONG, int>& counts) : RecordingStatistics(script), m_counts(counts) {}
    void SetValue(LONG id, LONG count) override
    {
        RecordingStatistics::SetValue(id, count);
        std::lock_guard lock(m_mutex);
        m_counts[id] += count;
    }
    using RecordingStatistics::SetValue;

private:
    std::map<LONG, int>& m_counts;
    std::mutex m_mutex;
};

class ReadBinding : public TestBinding {
public:
    std::unique_ptr<posshared::CBaseStatistics> MakeStatistics(const std::string&) override
    {
        return std::make_unique<CountingStatistics>(statistics, counts);
    }
    std::map<LONG, int> counts;
};

// The read model: the test model with the type-ID query answered and the read analysis reached
// from the test.
struct ReadScript {
    bool dialogOpen = false;
};
ReadScript& readScript()
{
    static ReadScript script;
    return script;
}

class ReadModel : public TestModel {
public:
    LONG CheckMICRInfo(LONG& ext) override { return ext = 0; }
    bool checkHealthDialogOpen() const override { return readScript().dialogOpen; }
    // A read begins: its four events reset, as the insertion does before the read command.
    void beginRead()
    {
        for (const plat::UniqueHandle* e : {&m_hInsertDoneEvent, &m_hReleaseEvent, &m_hRemoveEvent, &m_hDataQueuedEvent})
            ResetEvent(e->get());
    }
    void analyze(const std::string& status, const std::string& data) { CheckDataAnalyze(status, data); }
    void insertionError(LONG r, LONG e) { SetInsertionError(r, e, kLocusInput, u""); }
    void finish() { endRead(); }
    // A parsed line in the queue without its event.
    void queueRecord(const std::string& line)
    {
        m_pMicrData->Analyze(line, CMicrData::Parse::Yes, CMicrData::Verify::No);
    }
    Codes pair() const { return insertResult(); }
    bool released() const { return isSet(m_hReleaseEvent); }
    bool removed() const { return isSet(m_hRemoveEvent); }
    std::string lastRawData() const { return m_lastRawData; }
    long records() const { return m_pMicrData->GetDataCount(); }
    // A delivery ends after the application's SOData returned: the record goes and DataCount
    // follows then. Waits until `n` deliveries have ended.
    LONG FireData(LONG status) override
    {
        const LONG r = TestModel::FireData(status);
        std::lock_guard lock(m_deliveryMutex);
        if (r == OPOS_SUCCESS) ++m_delivered;
        m_delivery.notify_all();
        return r;
    }
    bool waitDelivered(int n)
    {
        std::unique_lock lock(m_deliveryMutex);
        return m_delivery.wait_for(lock, std::chrono::seconds(10), [&] { return m_delivered >= n; });
    }

private:
    std::mutex m_deliveryMutex;
    std::condition_variable m_delivery;
    int m_delivered = 0;
};

using ReadService = legacy::ServiceObject<CSoBase, legacy::ServiceBaseFace, ReadBinding>;

class MicrRead : public plat::testing::RegistryRootTest {
public:
    void SetUp() override
    {
        RegistryRootTest::SetUp();
        iocore::fake::FakePrinter::resetAll();
        resetModelScript();
        readScript() = ReadScript{};
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey.c_str(), u"", u"SoTALVO.MICR.1"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey.c_str(), u"DllName", u"MicrServiceL.dll"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey.c_str(), u"Port", u"COM1"), ERROR_SUCCESS);
        ASSERT_TRUE(OverrideModelClass(kDevice, [] { return static_cast<CProcCommon*>(new ReadModel()); }));
        sink = new EventSink();
    }
    void TearDown() override
    {
        if (so) so->Release();
        so = nullptr;
        sink->Release();
        OverrideModelClass(kDevice, nullptr);
        RegistryRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD value)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey.c_str(), name, value), ERROR_SUCCESS);
    }
    // The device's settings: "DSSFireError", "Settings" (1 automatic removal, 4 digit-error
    // option, 8 E-13B) and "ConvertibleModeC".
    void settings(bool fire, bool digit, bool autoRemove, bool mode3)
    {
        setDword(u"DSSFireError", fire ? 1 : 0);
        setDword(u"Settings", 8 | (autoRemove ? 1 : 0) | (digit ? 4 : 0));
        setDword(u"ConvertibleModeC", mode3 ? 1 : 0);
    }
    // Opened, claimed, enabled with data events on, the slip path as given.
    void ready(const std::string& slip)
    {
        so = new ReadService();
        ASSERT_EQ(so->OpenService("MICR", kDevice, sink), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
        so->SetPropertyNumber(PIDX_DataEventEnabled, 1);
        printer(slip);
    }
    void printer(const std::string& bytes) { model().DataEvent(reinterpret_cast<const BYTE*>(bytes.data()), LONG(bytes.size())); }
    ReadModel& model() { return *static_cast<ReadModel*>(so->core().model()); }
    int count(LONG id) { return so->binding().counts[id]; }
    LONG number(LONG index) { return so->GetPropertyNumber(index); }
    std::u16string text(LONG index) { return so->core().GetPropertyString(index); }

    // The pauses of a claim and a release run fast.
    plat::ScaledClock clock{100};
    plat::ScopedClock scoped{clock};
    ReadService* so = nullptr;
    EventSink* sink = nullptr;
};

std::string withDetail(BYTE first, int detail)
{
    std::string s(1, char(first));
    if (detail >= 0) s += char(0x40 | detail);
    return s;
}

// Each row: one read result under the settings, and what the application is told of it.
TEST_F(MicrRead, EachReadResultUnderTheSettings)
{
    constexpr LONG kNone = -1;
    struct Row {
        BYTE statusByte;
        int detail;   // the second status byte's detail (-1: a one-byte status; with details on)
        std::string data;
        bool fire, digit, autoRemove, mode3, dialog, handling;
        Codes pair;
        std::optional<ErrorEvent> error;
        LONG dataStatus;
        LONG counter;
        const char* why;
    };
    const Row rows[] = {
        {0x00, -1, kGoodLine, false, false, false, false, false, true, {0, 0}, {}, 0, kGoodReadCount, "a good read"},
        {0x00, -1, "?" + kGoodLine + "?", false, false, false, false, false, true, {0, 0}, {}, 0, kGoodReadCount,
         "a line beginning with ? counts as read"},
        {0x00, -1, kUnreadableLine, false, false, false, false, false, true, {106, 70002}, ErrorEvent{106, 70002, 2},
         kNone, kFailedDataParseCount, "an unreadable character"},
        {0x00, -1, kUnreadableLine, false, false, false, true, false, true, {106, 70002}, ErrorEvent{106, 70002, 3},
         1, kFailedDataParseCount, "...with the third value: the parsed record goes with the error"},
        {0x00, -1, kUnreadableLine, false, false, false, false, true, true, {114, 203}, {}, kNone,
         kFailedDataParseCount, "...with the dialog open: no event, the pair as it is"},
        {0x00, -1, kGoodLine, false, false, false, false, true, true, {0, 0}, {}, kNone, kGoodReadCount,
         "a good read with the dialog open: no data event"},
        {0x00, -1, kBadDigitLine, false, false, false, false, false, true, {0, 0}, {}, 0, kGoodReadCount,
         "a check digit not verified without the options"},
        {0x00, -1, kBadDigitLine, false, true, false, false, false, true, {0, 0}, ErrorEvent{106, 70007, 2}, kNone,
         kGoodReadCount, "the digit option: the record removed, an error event"},
        {0x00, -1, kBadDigitLine, true, false, false, false, false, true, {0, 0}, ErrorEvent{114, 207, 2}, kNone,
         kGoodReadCount, "error events on: the record removed, the failure's own codes"},
        {0x00, -1, kBadDigitLine, true, false, false, true, false, true, {0, 0}, ErrorEvent{114, 207, 3}, 0,
         kGoodReadCount, "...the third value keeps the record: locus 3"},
        {0x00, -1, kBadDigitLine, false, true, false, true, false, true, {0, 0}, ErrorEvent{106, 70007, 3}, 0,
         kGoodReadCount, "the third value keeps the record: a data event and the error"},
        {0x20, -1, kGoodLine, false, false, false, false, false, false, {114, 201}, {}, kNone, kFailedReadCount,
         "a failure when no check is handled any more, even with characters"},
        {0x20, 5, "", false, false, false, false, false, true, {106, 204}, {}, kNone, kFailedReadCount, "detail 5"},
        {0x20, 4, "", false, false, false, false, false, true, {106, 204}, {}, kNone, kFailedReadCount,
         "detail 4, empty, no error events"},
        {0x20, 4, "", false, false, true, false, false, true, {106, 204}, {}, kNone, kFailedReadCount,
         "...with automatic removal: the check ejected"},
        {0x20, 4, "", true, false, false, false, false, true, {0, 0}, ErrorEvent{114, 205, 2}, kNone,
         kFailedReadCount, "detail 4 with error events"},
        {0x20, 9, kGoodLine, false, false, false, false, false, true, {108, 0}, {}, 1, kFailedReadCount,
         "detail 9 with data: the raw record"},
        {0x20, 9, "", false, false, false, false, false, true, {108, 0}, {}, kNone, kFailedReadCount,
         "detail 9 without data"},
        {0x20, 10, kGoodLine, true, false, false, false, false, true, {0, 0}, ErrorEvent{114, 206, 3}, 1,
         kFailedReadCount, "detail 10 with error events"},
        {0x20, 1, "", false, false, false, false, false, true, {106, 204}, {}, kNone, kFailedReadCount,
         "another detail, empty"},
        {0x20, -1, kGoodLine, false, false, false, false, false, true, {106, 70002}, ErrorEvent{106, 70002, 2},
         kNone, kFailedDataParseCount, "a failure with data"},
        {0x20, -1, kGoodLine, false, false, false, true, false, true, {106, 70002}, ErrorEvent{106, 70002, 3}, 1,
         kFailedDataParseCount, "...with the third value: the raw record"},
        {0x20, -1, kGoodLine, false, false, false, false, true, true, {114, 203}, {}, kNone, kFailedDataParseCount,
         "...with the dialog open"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.why);
        settings(row.fire, row.digit, row.autoRemove, row.mode3);
        modelScript().flags.HasReadingDetails = row.detail >= 0 ? 1 : 0;
        readScript().dialogOpen = row.dialog;
        sink->data.clear();
        sink->errors.clear();
        ready(status(true, false, row.handling));
        model().beginRead();
        model().analyze(withDetail(row.statusByte, row.detail), row.data);
        const size_t events = (row.error ? 1 : 0) + (row.dataStatus != kNone ? 1 : 0);
        ASSERT_TRUE(sink->waitEvents(events));
        EXPECT_EQ(model().pair(), row.pair);
        EXPECT_EQ(sink->errors.empty() ? std::nullopt : std::optional(sink->errors.front()), row.error);
        EXPECT_EQ(sink->data.empty() ? kNone : sink->data.front(), row.dataStatus);
        EXPECT_EQ(count(row.counter), 1);
        for (LONG other : {kGoodReadCount, kFailedReadCount, kFailedDataParseCount})
            if (other != row.counter) {
                EXPECT_EQ(count(other), 0) << other;
            }
        EXPECT_EQ(model().removed(), row.autoRemove);
        // A second result after the read ended changes nothing, not even the raw line kept.
        model().finish();
        model().analyze(std::string(1, '\0'), "t011000015t");
        EXPECT_EQ(model().pair(), row.pair);
        EXPECT_NE(model().lastRawData(), "t011000015t");
        so->Release();
        so = nullptr;
    }
}

// A Close on another thread while a data event is being delivered: the event holds the event lock,
// which Close takes too, so the Close waits until the delivery is over and the model the event uses
// is not deleted under it.
TEST_F(MicrRead, ACloseDuringADataEventWaitsForTheEvent)
{
    ready(status(true, false, true));
    so->COFreezeEvents(1);
    model().beginRead();
    model().analyze(std::string(1, '\0'), kGoodLine);
    std::atomic<bool> lockFreeDuringEvent{false};
    std::atomic<LONG> closed{-1};
    std::thread closer;
    sink->onData = [&] {
        std::thread probe([&] {
            if (so->core().EventLock().try_lock()) {
                lockFreeDuringEvent = true;
                so->core().EventLock().unlock();
            }
        });
        probe.join();
        closer = std::thread([&] { closed = so->Close(); });
    };
    so->COFreezeEvents(0);
    ASSERT_TRUE(sink->waitEvents(1));
    ASSERT_TRUE(closer.joinable());
    closer.join();
    EXPECT_FALSE(lockFreeDuringEvent) << "the data event ran without the event lock";
    EXPECT_EQ(closed, OPOS_SUCCESS);
    EXPECT_EQ(sink->data, std::vector<LONG>{0});
}

// Reads queued while events are frozen reach the application one by one, in order, each filling
// the properties when it is delivered; DataCount counts the records not yet delivered.
TEST_F(MicrRead, QueuedReadsAreDeliveredInOrderAtTheirDelivery)
{
    ready(status(true, false, true));
    so->COFreezeEvents(1);
    const std::string second = "t011000015t 555o";
    for (const std::string& line : {kGoodLine, second}) {
        model().beginRead();
        model().analyze(std::string(1, '\0'), line);
    }
    EXPECT_EQ(number(PIDX_DataCount), 2);
    // Frozen: a delivery is refused and changes nothing.
    EXPECT_EQ(model().FireData(0), OPOS_E_ILLEGAL);
    EXPECT_EQ(text(1006005), u"");
    EXPECT_EQ(model().records(), 2);
    EXPECT_EQ(number(PIDX_DataEventEnabled), 1);
    std::vector<std::pair<LONG, std::u16string>> seen;   // DataCount and RawData in each event
    sink->onData = [&] {
        seen.emplace_back(number(PIDX_DataCount), text(1006005));
        EXPECT_EQ(number(PIDX_DataEventEnabled), 0);
        so->SetPropertyNumber(PIDX_DataEventEnabled, 1);
    };
    so->COFreezeEvents(0);
    ASSERT_TRUE(sink->waitEvents(2));
    ASSERT_TRUE(model().waitDelivered(2));
    EXPECT_EQ(sink->data, (std::vector<LONG>{0, 0}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(LONG{2}, plat::toUtf16(kGoodLine)));
    EXPECT_EQ(seen[1], std::make_pair(LONG{1}, plat::toUtf16(second)));
    EXPECT_EQ(number(PIDX_DataCount), 0);
    EXPECT_EQ(text(1006001), u"555");
    EXPECT_EQ(text(1006007), u"011000015");
}

// AutoDisable: without the deferred setting the device disables itself when the read is queued;
// with it only once the event was delivered: a refused delivery leaves it enabled, the record and
// the event enabling as they were.
TEST_F(MicrRead, AutoDisableFollowsTheDelivery)
{
    ready(status(true, false, true));
    so->SetPropertyNumber(PIDX_AutoDisable, 1);
    so->COFreezeEvents(1);
    model().beginRead();
    model().analyze(std::string(1, '\0'), kGoodLine);
    EXPECT_EQ(number(PIDX_DeviceEnabled), 0);
    so->Release();
    so = nullptr;

    setDword(u"DeferredAutoDisable", 1);
    for (bool control : {true, false}) {
        SCOPED_TRACE(control ? "delivered" : "no application to take it");
        so = new ReadService();
        ASSERT_EQ(so->OpenService("MICR", kDevice, control ? sink : nullptr), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
        so->SetPropertyNumber(PIDX_DataEventEnabled, 1);
        so->SetPropertyNumber(PIDX_AutoDisable, 1);
        model().queueRecord(kGoodLine);
        EXPECT_EQ(model().FireData(0), control ? OPOS_SUCCESS : OPOS_E_ILLEGAL);
        EXPECT_EQ(number(PIDX_DeviceEnabled), control ? 0 : 1);
        EXPECT_EQ(number(PIDX_DataEventEnabled), control ? 0 : 1);
        EXPECT_EQ(model().records(), control ? 0 : 1);
        so->Release();
        so = nullptr;
    }
}

// The application's answer to an error event: clear (12) empties the queued input and the State is
// idle; continue input (13) leaves the State at error and the record queued. An input-data error
// offers 13, an input error 12.
TEST_F(MicrRead, TheErrorResponseDecidesTheState)
{
    struct Row {
        LONG locus, answer;
        LONG offered, state;
        long records;
    };
    const Row rows[] = {
        {3, OPOS_ER_CLEAR, OPOS_ER_CONTINUEINPUT, 2, 0},
        {3, OPOS_ER_CONTINUEINPUT, OPOS_ER_CONTINUEINPUT, 4, 1},
        {2, OPOS_ER_CONTINUEINPUT, OPOS_ER_CLEAR, 2, 0},   // an input error clears whatever the answer
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("locus " + std::to_string(row.locus) + " answer " + std::to_string(row.answer));
        sink->offered.clear();
        sink->answer = row.answer;
        ready(status(true, false, true));
        model().queueRecord(kGoodLine);
        so->core().serviceBase().SetNumber(PIDX_State, 4);
        EXPECT_EQ(model().FireError(OPOS_E_ILLEGAL, 70002, row.locus), OPOS_SUCCESS);
        EXPECT_EQ(sink->offered, std::vector<LONG>{row.offered});
        EXPECT_EQ(number(PIDX_State), row.state);
        EXPECT_EQ(model().records(), row.records);
        so->Release();
        so = nullptr;
    }
}

// With error events on, an offline end with the cover open (108, 201) is reported as (114, 208)
// and EndInsertion's pair is cleared.
TEST_F(MicrRead, AnOfflineCoverIsReportedAsAJamWithErrorEvents)
{
    settings(true, false, false, false);
    ready(status(true, false, true));
    model().beginRead();
    model().insertionError(OPOS_E_OFFLINE, 201);
    ASSERT_TRUE(sink->waitEvents(1));
    EXPECT_EQ(sink->errors, (std::vector<ErrorEvent>{{OPOS_E_EXTENDED, 208, 2}}));
    EXPECT_EQ(model().pair(), Codes(0, 0));
}

}   // namespace

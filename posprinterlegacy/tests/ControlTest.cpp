// The common control's print methods, station operations and worker on the service base's fake
// printer, with a printer state whose slip and power items a test scripts and rotated-print and
// page-mode parts that keep what they are given: the methods' checks in their order, what each
// sends, the collections that end in one output, the slip's waits (on the test clock, and ended by
// Release) and the worker's error answers.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"
#include "posprinterlegacy/graphics/CPtrBmpNVGraphics.h"
#include "posprinterlegacy/graphics/CPtrNVInfo.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "posprinterlegacy/devcore/ShareLibraryL.h"
#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posprinterlegacy/tests/ControlTesting.h"
#include "posshared/share/CShareInfoFactory.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/CPtrAsyncProcessID.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"
#include "printerkit/parts/PtrStatisticsIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace posprinterlegacy;
using namespace plat::opos;

namespace {

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";
const std::string kRequest("\x1D\x28\x48\x06\x00\x30\x30", 7);   // the process-id request, its id follows

// The slip and power items a test sets; the checks answer what it gives. Every look is kept with
// the clock's time.
class ScriptedState final : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    LONG IsState(LONG item, LONG station) override
    {
        std::lock_guard lock(m);
        looks.push_back({item, plat::clock().nowMs()});
        cv.notify_all();
        auto it = items.find({item, station});
        if (it == items.end() || it->second.empty()) return 0;
        const LONG value = it->second.front();
        if (it->second.size() > 1) it->second.erase(it->second.begin());
        return value;
    }
    LONG CheckError(LONG* ext) override
    {
        *ext = 0;
        return error;
    }
    LONG CheckCondition(LONG, LONG, LONG, LONG, LONG* ext) override
    {
        *ext = conditionExt;
        return condition;
    }
    LONG IsInitialized() override { return initialized; }
    // The item answers the values in turn, the last one from then on.
    void Set(LONG item, LONG station, std::vector<LONG> values)
    {
        std::lock_guard lock(m);
        items[{item, station}] = std::move(values);
    }
    void Set(LONG item, LONG station, LONG value) { Set(item, station, std::vector<LONG>{value}); }
    // Waits (real time, bounded) until the item was looked at.
    bool WaitForLook(LONG item)
    {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::any_of(looks.begin(), looks.end(), [item](const auto& l) { return l.first == item; });
        });
    }
    std::vector<std::pair<LONG, std::uint64_t>> Looks()
    {
        std::lock_guard lock(m);
        return looks;
    }
    std::atomic<LONG> error{0}, condition{0}, conditionExt{0}, initialized{1};

private:
    std::mutex m;
    std::condition_variable cv;
    std::map<std::pair<LONG, LONG>, std::vector<LONG>> items;
    std::vector<std::pair<LONG, std::uint64_t>> looks;
};

// A rotated part that keeps the lines it is given and prints them as "ROT(<lines>)".
class KeptRotation final : public printerkit::CPtrBaseRotate {
public:
    LONG Flush(CStringEx& out) override
    {
        out.clear();
        const std::string s = "ROT(" + lines + ")";
        out.insert(out.end(), s.begin(), s.end());
        return OPOS_SUCCESS;
    }
    LONG AddPrintData(const CStringEx& data) override
    {
        lines.append(data.begin(), data.end());
        return OPOS_SUCCESS;
    }
    LONG IsEmpty() override { return lines.empty() ? 1 : 0; }
    void SetRotation(LONG value) override
    {
        barcode = (value & 0x1000) != 0;
        bitmap = (value & 0x2000) != 0;
        if ((value & 0xFFF) != rotation) lines.clear();
        rotation = value & 0xFFF;
    }
    LONG GetRotation() override { return rotation; }
    LONG IsSideways() override { return rotation == 257 || rotation == 258 ? 1 : 0; }
    LONG IsBitmapRotation() override { return bitmap ? 1 : 0; }
    LONG IsBarcodeRotation() override { return barcode ? 1 : 0; }
    LONG AddBitmap(const CStringEx&, LONG) override { return OPOS_SUCCESS; }
    LONG AddBarcode(const CStringEx&, LONG) override { return OPOS_SUCCESS; }
    LONG AddStatistics(const printerkit::PTR_STATS_INFO&) override { return OPOS_SUCCESS; }
    void GetStatistics(printerkit::PTR_STATS_INFO& stats) override { stats = {}; }
    void RaiseJobDummySize(LONG) override {}
    LONG GetJobDummySize() override { return 0; }
    LONG GetDataDummySize() override { return 0; }

    std::string lines;
    LONG rotation = 1;
    bool barcode = false, bitmap = false;
};

// A page that keeps what it is given and prints it as "PAGE(<content>)"; an empty page prints nothing.
class KeptPage final : public printerkit::CPtrBasePageMode {
public:
    LONG IsPageMode() override { return active ? 1 : 0; }
    LONG AddPrintData(const CStringEx& data) override
    {
        content.append(data.begin(), data.end());
        return OPOS_SUCCESS;
    }
    LONG AddBitmap(const CStringEx&, LONG, LONG, LONG) override { return OPOS_SUCCESS; }
    LONG AddBarcode(const CStringEx&, LONG, LONG, LONG, LONG) override { return OPOS_SUCCESS; }
    LONG PageModePrint(LONG control) override
    {
        if (control == 1) active = true;
        if (control == 3 || control == 4) {
            active = false;
            content.clear();
        }
        return OPOS_SUCCESS;
    }
    LONG PrintPage(CStringEx& out) override
    {
        out.clear();
        if (content.empty()) return OPOS_SUCCESS;
        const std::string s = "PAGE(" + content + ")";
        out.insert(out.end(), s.begin(), s.end());
        return OPOS_SUCCESS;
    }
    LONG ClearPrintArea() override
    {
        ++areaCleared;
        return OPOS_SUCCESS;
    }
    LONG GetPageBottom() override { return 0; }
    LONG GetBarcodeCount() override { return 0; }
    LONG AddStatistics(const printerkit::PTR_STATS_INFO&) override { return OPOS_SUCCESS; }
    void GetStatistics(printerkit::PTR_STATS_INFO& stats) override { stats = {}; }
    void RaiseJobDummySize(LONG) override {}
    LONG GetJobDummySize() override { return 0; }
    LONG GetDataDummySize() override { return 0; }

    bool active = false;
    std::string content;
    int areaCleared = 0;
};

// The events the control queues, in order.
class Events final : public COposEvent {
public:
    Events() : COposEvent(nullptr) {}
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string&) override
    {
        std::lock_guard lock(m);
        seen.push_back({type, n1, n2, n3});
        cv.notify_all();
    }
    void RemoveAll(LONG type) override
    {
        std::lock_guard lock(m);
        std::erase_if(seen, [type](const std::vector<LONG>& e) { return type == 0 || e[0] == type; });
    }
    // Waits (real time, bounded) until an event like e was queued.
    bool WaitFor(const std::vector<LONG>& e, int realMs = 10000)
    {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::milliseconds(realMs), [&] {
            return std::find(seen.begin(), seen.end(), e) != seen.end();
        });
    }
    std::vector<std::vector<LONG>> Seen()
    {
        std::lock_guard lock(m);
        return seen;
    }
    void Clear()
    {
        std::lock_guard lock(m);
        seen.clear();
    }

private:
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::vector<LONG>> seen;
};

// A store whose stations take a line width as a model sets it.
struct WidthStation : CPtrStCommonProperty {
    using CPtrStCommonProperty::CPtrStCommonProperty;
    using CPtrStCommonProperty::AssignNumber;
    // The paper index a set of 0x40004 selected last (-1: none).
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override
    {
        if (id == stid::LineWidthMax && internal) paperIndex = value;
        return CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
    }
    LONG paperIndex = -1;
};
struct WidthStore : CPtrCommonProperty {
    using CPtrCommonProperty::CPtrCommonProperty;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override
    {
        return std::make_unique<WidthStation>(index);
    }
};

// The common control with the scripted state, the kept parts and slip commands that count.
class Double final : public CPtrCommonCtl {
public:
    Double(CCommonProperty* property, COposEvent* events) : CPtrCommonCtl(nullptr, property, events, "L1", 0) {}
    ~Double() override { ExitClass(); }
    LONG InitClass(const std::u16string& key, LONG* ext) override
    {
        const LONG rc = CPtrCommonCtl::InitClass(key, ext);
        if (rc == OPOS_SUCCESS && !scripted) {
            scripted = std::make_unique<ScriptedState>(&m_propertyHolder, nullptr, &m_stateOwner);
            m_state = scripted.get();
        }
        return rc;
    }
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override { return new WidthStore(base); }
    // The text part's measure, as wide as a test says each character is (0: the text part's own).
    LONG BuildPrintText(const CStringEx& data, printerkit::PTR_DATA_INFO& record, CStringEx& out, LONG* width,
                        LONG* ext) override
    {
        const LONG rc = CPtrCommonCtl::BuildPrintText(data, record, out, width, ext);
        if (characterWidth) *width = static_cast<LONG>(data.size()) * characterWidth;
        return rc;
    }
    void SetLineWidth(LONG index, LONG width)
    {
        auto* station = static_cast<WidthStation*>(static_cast<printerkit::CPtrCommonProperty*>(PtrProperty())->Station(index));
        station->AssignNumber(8011, width);
        station->AssignNumber(8020, width);
    }
    void OpenHook() override { ++openHooks; }
    LONG characterWidth = 0;
    int openHooks = 0;
    // A new NV information, reading the check level the options hold now, with the images of
    // these keys (define bytes "<DEF" key ">").
    void RenewNvInfo(const std::vector<LONG>& keys)
    {
        m_nvInfoObject = std::make_unique<CPtrNVInfo>(m_deviceKey, &m_propertyHolder, &m_rcmdHolder, m_options.get());
        m_nvInfo = m_nvInfoObject.get();
        for (LONG k : keys) m_nvInfo->AddImage(NvImage(k));
    }
    static CPtrBmpNV* NvImage(LONG key)
    {
        PTR_NVIMAGE_INFO r;
        r.method = kKindRasterGraphicsNV;
        r.key = key;
        const std::string d = "<DEF" + std::to_string(key) + ">";
        r.defineData.assign(d.begin(), d.end());
        r.printData.assign(d.begin(), d.end());
        return new CPtrBmpRasterGraphicsNV(r, nullptr, nullptr, nullptr);
    }
    printerkit::CPtrBaseRotate* CreateRotate(LONG) override { return new KeptRotation(); }
    printerkit::CPtrBasePageMode* CreatePageMode(LONG) override { return new KeptPage(); }
    LONG ReleaseSlip(LONG* ext) override
    {
        *ext = 0;
        ++releases;
        return OPOS_SUCCESS;
    }
    KeptRotation* Rotation(LONG index) { return static_cast<KeptRotation*>(Rotate(index)); }
    CPtrCommonRcmd* Rcmd() const { return m_rcmd.get(); }
    KeptPage* Page(LONG index) { return static_cast<KeptPage*>(PageMode(index)); }

    std::unique_ptr<ScriptedState> scripted;
    std::atomic<int> releases{0};
    void UseStatistics(printerkit::CPtrStatistics* statistics) { m_statistics = statistics; }
};

class Control : public plat::testing::MachineRootTest {
protected:
    // The control's waits run on a clock twenty times as fast as real time.
    plat::ScaledClock clock{20};
    plat::ScopedClock scoped{clock};

    void SetUp() override
    {
        MachineRootTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(tests::PrepareClaimedDevice(kKey, u"COM1", property));
        ctl = std::make_unique<Double>(&property, &events);
        LONG ext = 0;
        ASSERT_EQ(ctl->InitClass(u"POSPrinter\\L1", &ext), OPOS_SUCCESS) << ext;
        store = ctl->PtrProperty();
        // A receipt with its cutter and mark feed, a slip, no journal; completion by process ids.
        for (const auto& [id, value, station] : std::vector<std::tuple<LONG, LONG, LONG>>{
                 {pid::CompletionRequest, 3, -1}, {pid::StatusRequests, 0x1, -1}, {8527, 1, 0},
                 {8526, 1, 0},                    {8554, 3, 0},                   {8520, 1, 0},
                 {stid::Paper, 0x2, 0},           {stid::PaperMode, 0x1, 0},      {8544, 1, 1},
                 {8540, 1, 1},                    {8513, 0, 2},
                 {8549, 1, -2},     {8528, 1, 0},       {8524, 0, 0}, {8560, 1, 0}})
            store->SetPropertyNumber(id, value, station, 1);
        store->SetPropertyString(1008007, u"0,R90", 0, 1);
        store->SetPropertyString(1008009, u"0", 0, 1);
        ASSERT_EQ(ctl->Claim(1000, &ext), OPOS_SUCCESS) << ext;
        fake = iocore::fake::FakePrinter::get(u"COM1");
        // The process-id request of a synchronous output is answered with its own id.
        answer("FFFF");
        state = ctl->scripted.get();
        state->Set(6, -1, 1);   // on line
    }
    void TearDown() override
    {
        ctl.reset();
        iocore::fake::FakePrinter::resetAll();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void set(LONG id, LONG value, LONG station) { store->SetPropertyNumber(id, value, station, 1); }
    void answer(const std::string& id) { fake->script(kRequest + id, "\x37\x22" + id + std::string(1, '\0'), true); }
    std::vector<std::string> writes() { return fake->writes(); }
    // Every road of a receipt while the journal side captures it, printed synchronously or queued.
    void RunJournalRoads(bool queued);
    // The writes' text without the process-id requests.
    std::string sent()
    {
        std::string all;
        for (const std::string& w : fake->writes()) all += w;
        return all;
    }

    CCommonProperty property;
    Events events;
    std::unique_ptr<Double> ctl;
    CPtrCommonProperty* store = nullptr;
    ScriptedState* state = nullptr;
    std::shared_ptr<iocore::fake::FakePrinter> fake;
};

using Call = std::function<LONG(CPtrCommonCtl&, LONG*)>;
struct Row {
    const char* name;
    Call call;
    LONG rc, ext;
    bool sends;
};

void RunRows(const std::shared_ptr<iocore::fake::FakePrinter>& fake, CPtrCommonCtl& ctl, const std::vector<Row>& rows)
{
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(r.call(ctl, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(!fake->writes().empty(), r.sends);
    }
}

// Each method's checks in their order: what is refused sends nothing.
TEST_F(Control, PrintMethodsCheckTheirArgumentsInOrder)
{
    RunRows(fake, *ctl,
            {
                {"ValidateData checks only", [](auto& c, LONG* e) { return c.ValidateData(2, "PLAIN\n", e); }, 0, 0,
                 false},
                {"ValidateData of a station of no mask", [](auto& c, LONG* e) { return c.ValidateData(3, "A", e); },
                 106, 300001, false},
                {"ValidateData without a journal", [](auto& c, LONG* e) { return c.ValidateData(1, "A", e); }, 106,
                 100002, false},
                {"SetLogo of location 3", [](auto& c, LONG* e) { return c.SetLogo(3, "LOGO", e); }, 106, 300001,
                 false},
                {"SetLogo holding a logo escape", [](auto& c, LONG* e) { return c.SetLogo(1, "A\x1b|tL", e); }, 106,
                 300002, false},
                {"SetLogo keeps", [](auto& c, LONG* e) { return c.SetLogo(2, "THANKS", e); }, 0, 0, false},
                {"MarkFeed 3 although the receipt feeds to 1 and 2", [](auto& c, LONG* e) { return c.MarkFeed(3, e); },
                 106, 300001, false},
                {"MarkFeed to a mark the receipt has not", [](auto& c, LONG* e) { return c.MarkFeed(4, e); }, 106,
                 10009, false},
                {"MarkFeed 1", [](auto& c, LONG* e) { return c.MarkFeed(1, e); }, 0, 0, true},
                {"PrintTwoNormal 3 without a journal", [](auto& c, LONG* e) { return c.PrintTwoNormal(3, "A", "B", e); },
                 106, 100002, false},
                {"PrintTwoNormal 32771 as 3", [](auto& c, LONG* e) { return c.PrintTwoNormal(32771, "A", "", e); }, 106,
                 100002, false},
                {"PrintTwoNormal 7", [](auto& c, LONG* e) { return c.PrintTwoNormal(7, "A", "B", e); }, 106, 300001,
                 false},
                {"PrintTwoNormal 6 without the capability",
                 [](auto& c, LONG* e) { return c.PrintTwoNormal(6, "A", "B", e); }, 106, 10009, false},
                {"PrintImmediate of a station of no mask",
                 [](auto& c, LONG* e) { return c.PrintImmediate(8, "A\n", e); }, 106, 300001, false},
                {"PrintImmediate", [](auto& c, LONG* e) { return c.PrintImmediate(2, "A\n", e); }, 0, 0, true},
            });
    // The mark feed is the receipt's page command (GS FF for a mark of type 1).
    fake->clearWrites();
    LONG ext = -1;
    ASSERT_EQ(ctl->MarkFeed(1, &ext), 0);
    EXPECT_NE(sent().find("\x1D\x0C"), std::string::npos);

    // Receipt and slip: only the receipt's page mode refuses them.
    set(8503, 1, -2);
    ctl->Page(1)->PageModePrint(1);
    EXPECT_EQ(ctl->PrintTwoNormal(6, "A", "B", &ext), 0) << ext;
    ctl->Page(0)->PageModePrint(1);
    EXPECT_EQ(ctl->PrintTwoNormal(6, "A", "B", &ext), 106);
    EXPECT_EQ(ext, 10010);

    // An absent receipt before the type is looked at.
    set(8527, 0, 0);
    EXPECT_EQ(ctl->MarkFeed(3, &ext), 106);
    EXPECT_EQ(ext, 100002);
}

// Two stations at once: 32771 is 3; an empty second text puts the first between the two-station
// commands; a second text follows the first on its line.
TEST_F(Control, PrintTwoNormalOnTheReceiptAndJournal)
{
    set(8513, 1, 2);    // a journal
    set(8501, 1, -2);   // receipt and journal at once
    std::string first;
    for (LONG stations : {32771, 3}) {
        SCOPED_TRACE(stations);
        fake->clearWrites();
        LONG ext = -1;
        ASSERT_EQ(ctl->PrintTwoNormal(stations, "AB", "", &ext), 0) << ext;
        const std::string out = sent();
        const size_t on = out.find("\x1B\x7A\x01"), text = out.find("AB"), off = out.find(std::string("\x1B\x7A\x00", 3));
        ASSERT_NE(on, std::string::npos);
        ASSERT_NE(off, std::string::npos);
        EXPECT_LT(on, text);
        EXPECT_LT(text, off);
        EXPECT_NE(out.substr(text, off - text).find('\n'), std::string::npos) << "the line ends before the off";
        if (first.empty())
            first = out.substr(on);
        else
            EXPECT_EQ(out.substr(on), first);
    }
    fake->clearWrites();
    LONG ext = -1;
    ASSERT_EQ(ctl->PrintTwoNormal(3, "AB", "CD", &ext), 0) << ext;
    const std::string out = sent();
    EXPECT_EQ(out.find("\x1B\x7A"), std::string::npos) << "one line of both, no two-station commands";
    ASSERT_NE(out.find("CD"), std::string::npos);
    EXPECT_LT(out.find("AB"), out.find("CD"));
}

// A validation station measures its text: wider than its line is refused by the synchronous, the
// queued and the immediate output, and added to a transaction unchecked.
TEST_F(Control, AValidationStationsTextWiderThanItsLine)
{
    set(8540, 0, 1);      // no full slip
    set(stid::Paper, 0x80, 1);
    ctl->SetLineWidth(1, 120);
    ASSERT_EQ(store->GetPropertyNumber(8011, 1, 1), 120);
    ctl->characterWidth = 12;   // ten characters fill the line
    const std::string wide = "A TEXT WIDER THAN THE LINE";
    const CStringEx bytes(wide.data(), static_cast<int>(wide.size()));
    const std::vector<Row> rows = {
        {"synchronous", [&](auto& c, LONG* e) { return c.OutputSync(1, bytes, e); }, 106, 300002, false},
        {"queued", [&](auto& c, LONG* e) { return c.OutputAsync(1, bytes, e); }, 106, 300002, false},
        {"immediate", [&](auto& c, LONG* e) { return c.PrintImmediate(4, wide, e); }, 106, 300002, false},
    };
    RunRows(fake, *ctl, rows);
    EXPECT_EQ(ctl->Async()->JobCount(), 0u);
    LONG ext = -1;
    ASSERT_EQ(ctl->TransactionPrint(4, 11, &ext), 0);
    ctl->AddToTransaction(1, bytes);
    CStringEx collected;
    ASSERT_EQ(ctl->Transaction(1)->GetData(collected), 0);
    EXPECT_NE(std::string(collected.begin(), collected.end()).find(wide), std::string::npos);
}

// A validation station's text printed by PrintNormal takes the station's route: refused when
// wider than its line, and, in an open transaction, added unchecked with its line ended in both
// the print buffer and the journal-copy buffer (the copy with its own counts); an empty text ends
// no line.
TEST_F(Control, AValidationStationsTextByPrintNormalEndsItsLineInBothBuffers)
{
    set(8540, 0, 1);   // no full slip
    set(stid::Paper, 0x80, 1);
    ctl->SetLineWidth(1, 120);
    ctl->characterWidth = 12;   // ten characters fill the line
    const std::string lineFeed = [&] {
        const CStringEx lf = ctl->Rcmd()->GetCommand(cmd::LineFeed, 1, -1);
        return std::string(lf.begin(), lf.end());
    }();
    ASSERT_FALSE(lineFeed.empty());
    LONG ext = -1;
    fake->clearWrites();
    EXPECT_EQ(ctl->PrintNormal(4, "A TEXT WIDER THAN THE LINE", &ext), 106);
    EXPECT_EQ(ext, 300002);
    EXPECT_TRUE(writes().empty());

    ASSERT_EQ(ctl->TransactionPrint(4, 11, &ext), 0) << ext;
    ASSERT_EQ(ctl->PrintNormal(4, "", &ext), 0) << ext;
    ASSERT_EQ(ctl->PrintNormal(4, "VALIDATED", &ext), 0) << ext;
    ASSERT_EQ(ctl->PrintNormal(4, "A TEXT WIDER THAN THE LINE", &ext), 0) << ext;
    for (CPtrTransaction* buffer : {ctl->Transaction(1), ctl->JournalTransaction(1)}) {
        CStringEx collected;
        ASSERT_EQ(buffer->GetData(collected), 0);
        const std::string text(collected.begin(), collected.end());
        const size_t validated = text.find("VALIDATED"), wide = text.find("A TEXT WIDER THAN THE LINE");
        ASSERT_NE(validated, std::string::npos) << text;
        ASSERT_NE(wide, std::string::npos) << "the wide text added unchecked";
        const size_t ended = text.find(lineFeed, validated);
        EXPECT_LT(ended, wide) << "its line ended " << ::testing::PrintToString(text);
        EXPECT_EQ(text.find(lineFeed), ended) << "the empty text ended none";
        EXPECT_EQ(text.rfind(lineFeed), text.size() - lineFeed.size()) << "the wide text's line ended";
    }
    printerkit::PTR_STATS_INFO copied;
    ctl->JournalTransaction(1)->GetStatistics(copied);
    EXPECT_GT(copied.Characters, 0) << "the copy's counts";
    EXPECT_TRUE(writes().empty()) << "nothing sent before the end";
}

// Immediate output also while the service is busy, and the port part's answer as it is.
TEST_F(Control, PrintImmediateReportsThePortsAnswer)
{
    property.SetNumber(PIDX_State, OPOS_S_BUSY);
    LONG ext = -1;
    EXPECT_EQ(ctl->PrintImmediate(2, "NOW\n", &ext), 0);
    EXPECT_EQ(ext, 0);
    EXPECT_NE(sent().find("NOW"), std::string::npos);
    EXPECT_EQ(ctl->MarkFeed(1, &ext), OPOS_E_BUSY) << "a synchronous feed waits for the idle state";
    EXPECT_EQ(ext, 0);

    // A port that refuses: its own code and extended code, not a time-out.
    ctl->IO()->Release();
    printerkit::PTR_DATA_INFO record = CPtrCommonCtl::TextRecord(0);
    LONG portExt = -1;
    const LONG portRc = ctl->IO()->OutputCommand(CStringEx("X", 1), record, &portExt);
    ASSERT_NE(portRc, 0);
    EXPECT_EQ(ctl->PrintImmediate(2, "NOW\n", &ext), portRc);
    EXPECT_EQ(ext, portExt);
    EXPECT_NE(std::make_pair(portRc, portExt), std::make_pair(LONG{106}, LONG{10015}));
}

// RotatePrint's checks, and what a rotation keeps: the same rotation keeps the collected lines, a
// change prints them first; an ending transaction takes them along.
TEST_F(Control, RotatedPrinting)
{
    RunRows(fake, *ctl,
            {
                {"1 with the barcode flag", [](auto& c, LONG* e) { return c.RotatePrint(2, 0x1001, e); }, 106, 300002,
                 false},
                {"the journal", [](auto& c, LONG* e) { return c.RotatePrint(1, 257, e); }, 106, 300001, false},
                {"left without the capability", [](auto& c, LONG* e) { return c.RotatePrint(2, 258, e); }, 106, 10009,
                 false},
                {"right with bitmaps that do not turn right",
                 [](auto& c, LONG* e) { return c.RotatePrint(2, 257 | 0x2000, e); }, 106, 10009, false},
                {"no rotation", [](auto& c, LONG* e) { return c.RotatePrint(2, 5, e); }, 106, 300002, false},
                {"right with barcodes", [](auto& c, LONG* e) { return c.RotatePrint(2, 257 | 0x1000, e); }, 0, 0, false},
            });
    KeptRotation* rotation = ctl->Rotation(0);
    LONG ext = -1;
    ASSERT_EQ(ctl->PrintNormal(2, "L1", &ext), 0) << "collected while sideways";
    ASSERT_EQ(ctl->RotatePrint(2, 257, &ext), 0);
    EXPECT_EQ(rotation->lines, "L1") << "the same rotation keeps its lines";
    EXPECT_FALSE(rotation->barcode) << "the flags are renewed";
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(ctl->GetStationRoute(0), 0) << "sideways without bitmaps";
    ctl->RotatePrint(2, 257 | 0x1000, &ext);
    set(8528, 0, 0);
    EXPECT_EQ(ctl->RotatePrint(2, 257, &ext), 106) << "without the right turn";
    EXPECT_EQ(ext, 10009);
    ASSERT_EQ(ctl->RotatePrint(2, 1, &ext), 0);
    EXPECT_NE(sent().find("ROT(L1)"), std::string::npos) << "a change prints the lines first";
    EXPECT_EQ(rotation->IsEmpty(), 1);

    // Into an ending transaction: one output of the text and then the rotated lines.
    set(8528, 1, 0);
    ASSERT_EQ(ctl->TransactionPrint(2, 11, &ext), 0);
    ASSERT_EQ(ctl->PrintNormal(2, "TEXT\n", &ext), 0);
    ASSERT_EQ(ctl->RotatePrint(2, 257, &ext), 0);
    ASSERT_EQ(ctl->PrintNormal(2, "L2", &ext), 0);
    fake->clearWrites();
    ASSERT_EQ(ctl->TransactionPrint(2, 12, &ext), 0) << ext;
    std::vector<std::string> out;
    for (const std::string& w : writes())
        if (w.find("ROT(L2)") != std::string::npos) out.push_back(w);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_LT(out[0].find("TEXT"), out[0].find("ROT(L2)")) << "the text and the lines in one output";
    EXPECT_EQ(rotation->IsEmpty(), 1);
    EXPECT_EQ(rotation->GetRotation(), 257) << "the rotation stays";
}

TEST_F(Control, PageModeAndTheStationsRoute)
{
    LONG ext = -1;
    EXPECT_EQ(ctl->PageModePrint(1, &ext), 106) << "no page-mode station";
    EXPECT_EQ(ext, 10010);
    EXPECT_EQ(ctl->ClearPrintArea(&ext), 106);
    EXPECT_EQ(ext, 10010);
    set(8049, 2, -2);   // PageModeStation: the receipt
    RunRows(fake, *ctl,
            {
                {"print while not in page mode", [](auto& c, LONG* e) { return c.PageModePrint(2, e); }, 106, 10010,
                 false},
                {"enter", [](auto& c, LONG* e) { return c.PageModePrint(1, e); }, 0, 0, false},
                {"5", [](auto& c, LONG* e) { return c.PageModePrint(5, e); }, 114, 300001, false},
                {"an empty page", [](auto& c, LONG* e) { return c.PageModePrint(2, e); }, 0, 0, false},
                {"clear the area", [](auto& c, LONG* e) { return c.ClearPrintArea(e); }, 0, 0, false},
            });
    EXPECT_EQ(ctl->Page(0)->areaCleared, 1);
    EXPECT_EQ(ctl->GetStationRoute(0), 2);
    EXPECT_EQ(ctl->RotatePrint(2, 257, &ext), 106) << "no rotation in page mode";
    EXPECT_EQ(ext, 10010);
    ASSERT_EQ(ctl->PrintNormal(2, "P1", &ext), 0) << "collected on the page";
    EXPECT_TRUE(writes().empty());
    ASSERT_EQ(ctl->PageModePrint(2, &ext), 0);
    EXPECT_NE(sent().find("PAGE(P1)"), std::string::npos);
    EXPECT_TRUE(ctl->Page(0)->active) << "2 prints and stays";
    ASSERT_EQ(ctl->PageModePrint(4, &ext), 0);
    EXPECT_FALSE(ctl->Page(0)->active);

    ASSERT_EQ(ctl->TransactionPrint(2, 11, &ext), 0);
    EXPECT_EQ(ctl->GetStationRoute(0), 4);
    ASSERT_EQ(ctl->TransactionPrint(2, 12, &ext), 0);
    set(8001, 1, -2);
    EXPECT_EQ(ctl->GetStationRoute(0), 1);
    set(8001, 0, -2);
    EXPECT_EQ(ctl->GetStationRoute(0), 0);
}

// PrintBitmap in page mode: the page describes bitmaps (10009), the station prints them by a
// method this service builds (10006), the page's direction has its token in the bitmap rotation
// list (10010), a picture that cannot be loaded reports why; one that loads goes on the page.
TEST_F(Control, PageModeBitmapsAndTheirRefusals)
{
    const std::vector<std::uint8_t> file =
        printerkit::testing::bmp(16, 8, 1, 0, {0xFFFFFF, 0x000000}, std::vector<std::uint8_t>(4 * 8, 0xF0));
    const std::string path = at("logo.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(path, std::string(file.begin(), file.end())));
    set(8049, 2, -2);   // PageModeStation: the receipt
    set(8517, 1, 0);    // CapRecBitmap
    for (auto [id, v] : {std::pair<LONG, LONG>{stid::BmpRasterX, 576}, {stid::BmpRasterY, 128},
                         {stid::DBmpQualityDpiX, 203}, {stid::DBmpQualityDpiY, 203},
                         {stid::DBmpSpeedDpiX, 203}, {stid::DBmpSpeedDpiY, 203}, {stid::PrintAreaWidth, 576},
                         {stid::PrintAreaHeight, 400}, {8048, 1}})
        set(id, v, 0);
    ctl->SetLineWidth(0, 576);
    ctl->PtrProperty()->SetPropertyString(1008009, u"R90", 0, 1);
    LONG ext = -1;
    ASSERT_EQ(ctl->PageModePrint(1, &ext), 0);
    const struct {
        const char* name;
        std::function<void()> setup;
        std::string file;
        LONG rc, ext;
    } rows[] = {
        /* 0 */ {"a page without bitmaps", [&] { set(8046, 0x02, 0); }, path, 106, 10009},
        /* 1 */ {"no raster method", [&] { set(8046, 0x01, 0); }, path, 106, 10006},
        /* 2 */ {"bottom to top without L90", [&] { set(stid::Bitmap, 0x02, 0), set(8048, 2, 0); }, path, 106, 10010},
        /* 3 */ {"top to bottom with R90", [&] { set(8048, 4, 0); }, path, 0, 0},
        /* 4 */ {"left to right, no such file", [&] { set(8048, 1, 0); }, at("none.bmp"), 109, 0},
        /* 5 */ {"left to right", nullptr, path, 0, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(plat::format("row %zu: %s", i, rows[i].name));
        if (rows[i].setup) rows[i].setup();
        ext = -1;
        EXPECT_EQ(ctl->PrintBitmap(2, rows[i].file, -11, -1, &ext), rows[i].rc);
        EXPECT_EQ(ext, rows[i].ext);
    }
    // The application's data: the direction is looked at before the data.
    set(8048, 2, 0);
    EXPECT_EQ(ctl->PrintPageModeMemoryBitmap(0, 1, "no picture", -11, -1, &ext), 106);
    EXPECT_EQ(ext, 10010);
    set(8048, 1, 0);
    EXPECT_EQ(ctl->PrintPageModeMemoryBitmap(0, 1, std::string(file.begin(), file.end()), -11, -1, &ext), 0) << ext;
    EXPECT_TRUE(writes().empty()) << "nothing printed before the page";
}

// Ending transactions: an empty one sends nothing, an asynchronous end clears it at once;
// ClearOutput drops every collection without output.
TEST_F(Control, TransactionsEndAndClearOutputDropsEverything)
{
    LONG ext = -1;
    ASSERT_EQ(ctl->TransactionPrint(2, 11, &ext), 0);
    EXPECT_EQ(ctl->TransactionPrint(2, 12, &ext), 0);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(ctl->Transaction(0)->IsInTransaction(), 0);

    set(8001, 1, -2);
    ctl->Async()->Hold(TRUE);
    ASSERT_EQ(ctl->TransactionPrint(2, 11, &ext), 0);
    ASSERT_EQ(ctl->PrintNormal(2, "QUEUED\n", &ext), 0);
    EXPECT_EQ(ctl->TransactionPrint(2, 12, &ext), 0);
    EXPECT_EQ(ctl->Transaction(0)->IsInTransaction(), 0) << "ended though nothing printed yet";
    EXPECT_EQ(ctl->Async()->JobCount(), 1u);

    ASSERT_EQ(ctl->TransactionPrint(2, 11, &ext), 0);
    ASSERT_EQ(ctl->PrintNormal(2, "COLLECTED\n", &ext), 0);
    ASSERT_EQ(ctl->RotatePrint(2, 257, &ext), 0);
    ctl->Rotation(0)->AddPrintData(CStringEx("L", 1));
    set(8049, 2, -2);
    ctl->Page(0)->PageModePrint(1);
    events.QueueEvent(COposEvent::Error, 106, 0, 2, u"");
    ASSERT_EQ(ctl->ClearOutput(&ext), 0);
    EXPECT_EQ(ctl->Transaction(0)->IsInTransaction(), 0);
    EXPECT_EQ(ctl->Rotation(0)->GetRotation(), 1);
    EXPECT_FALSE(ctl->Page(0)->active);
    EXPECT_EQ(ctl->Async()->JobCount(), 0u);
    EXPECT_TRUE(events.Seen().empty()) << "the queued error goes";
    ctl->Async()->Hold(FALSE);
    EXPECT_EQ(sent().find("QUEUED"), std::string::npos);
    EXPECT_EQ(sent().find("COLLECTED"), std::string::npos);
}

// The slip methods' entry and their answers by the slip items; the printer's automatic status
// decides whether they look at the slip at all.
TEST_F(Control, SlipInsertionAndRemovalByTheSlipItems)
{
    RunRows(fake, *ctl,
            {
                {"BeginInsertion -2", [](auto& c, LONG* e) { return c.BeginInsertion(-2, e); }, 106, 300001, false},
                {"BeginInsertion, paper at the top", [](auto& c, LONG* e) { return c.BeginInsertion(0, e); }, 106,
                 10010, false},
                {"EndRemoval while the slip is not out", [](auto& c, LONG* e) { return c.EndRemoval(e); }, 114,
                 205, false},
            });
    LONG ext = -1;
    state->Set(38, 1, 1);   // slip out
    state->Set(23, 1, 1);   // flag C
    EXPECT_EQ(ctl->EndRemoval(&ext), 114) << "flag C: a form is still there";
    EXPECT_EQ(ext, 205);
    state->Set(23, 1, 0);
    EXPECT_EQ(ctl->EndRemoval(&ext), 106);
    EXPECT_EQ(ext, 10010);
    state->Set(19, 1, 1);
    EXPECT_EQ(ctl->EndRemoval(&ext), 0);

    state->Set(16, 1, 1);   // top clear
    state->Set(17, 1, 1);   // flag B reached
    EXPECT_EQ(ctl->BeginInsertion(1000, &ext), 0);
    // EndInsertion: a form at flag B; the slip not empty at the first look, then the form seated.
    state->Set(11, 1, {1, 1, 0});
    EXPECT_EQ(ctl->EndInsertion(&ext), 0) << ext;

    set(pid::StatusRequests, 0, -1);    // no automatic status: nothing to follow
    state->Set(16, 1, 0);
    state->Set(38, 1, 0);
    for (const Call& call : std::vector<Call>{[](auto& c, LONG* e) { return c.BeginInsertion(0, e); },
                                              [](auto& c, LONG* e) { return c.EndInsertion(e); },
                                              [](auto& c, LONG* e) { return c.BeginRemoval(0, e); },
                                              [](auto& c, LONG* e) { return c.EndRemoval(e); }}) {
        ext = -1;
        EXPECT_EQ(call(*ctl, &ext), 0);
        EXPECT_EQ(ext, 0);
    }
    set(8544, 0, 1);
    EXPECT_EQ(ctl->BeginInsertion(-2, &ext), 106) << "no slip: before the time-out's check";
    EXPECT_EQ(ext, 100002);
}

// A removal wait that timed out leaves the mark: the next BeginRemoval waits again without a
// second release; the form leaving ends it.
TEST_F(Control, ATimedOutRemovalSendsNoSecondRelease)
{
    state->Set(21, 1, 1);   // paper at the top sensor
    LONG ext = -1;
    EXPECT_EQ(ctl->BeginRemoval(500, &ext), OPOS_E_TIMEOUT);
    EXPECT_EQ(ctl->releases, 1);
    EXPECT_EQ(ctl->IsRemovalPending(), 1);
    EXPECT_EQ(ctl->BeginRemoval(500, &ext), OPOS_E_TIMEOUT);
    EXPECT_EQ(ctl->releases, 1) << "no second release";
    state->Set(19, 1, 1);
    EXPECT_EQ(ctl->BeginRemoval(500, &ext), 0);
    EXPECT_EQ(ctl->releases, 1);
    EXPECT_EQ(ctl->IsRemovalPending(), 0);
}

// Without a limit the insertion wait ends only with Release.
TEST_F(Control, ReleaseEndsAWaitWithoutLimit)
{
    state->Set(16, 1, 1);
    std::atomic<LONG> rc{-1};
    std::thread waiting([&] {
        LONG ext = 0;
        rc = ctl->BeginInsertion(-1, &ext);
    });
    ASSERT_TRUE(state->WaitForLook(17)) << "the wait is under way once it looks at flag B";
    LONG ext = 0;
    ctl->Release(&ext);
    waiting.join();
    EXPECT_EQ(rc, OPOS_E_TIMEOUT);
}

// The restart wait looks for the printer going in the first half of its time (5 s at most), then
// for it coming back until the time is up.
TEST_F(Control, TheRestartWaitLooksHalfItsTimeForThePrinterGoing)
{
    LONG out = 0;
    const std::uint64_t start = plat::clock().nowMs();
    EXPECT_EQ(ctl->WaitForRestart(4000, &out), 106);
    EXPECT_EQ(out, 10019);
    EXPECT_GE(plat::clock().nowMs() - start, 4000u);
    // From its first look at the printer going (the wait's start).
    std::uint64_t firstGoing = ~std::uint64_t{0}, lastGoing = 0, firstBack = ~std::uint64_t{0};
    for (const auto& [item, at] : state->Looks())
        if (item == 4) firstGoing = std::min(firstGoing, at);
    for (const auto& [item, at] : state->Looks()) {
        if (item == 4) lastGoing = std::max(lastGoing, at - firstGoing);
        if (item == 5) firstBack = std::min(firstBack, at - firstGoing);
    }
    EXPECT_GE(lastGoing, 1000u) << "it looks for the printer going over half of 4000 ms";
    EXPECT_LT(lastGoing, 2000u);
    EXPECT_GE(firstBack, 1900u) << "and for it coming back after that";

    state->Set(5, 0, 1);   // online again
    EXPECT_EQ(ctl->WaitForRestart(4000, &out), 0);
    EXPECT_EQ(out, 1);
}

// The claim-time settings over a model's four steps: the memory switch (set when the printer's
// is not), then the paper width; a restart or a changed width asks for one more initialisation.
class SettingSteps final : public CPtrCommonCtl {
public:
    explicit SettingSteps(CCommonProperty* property) : CPtrCommonCtl(nullptr, property, nullptr, "L1", 0) {}
    LONG QueryMemorySwitch(LONG* flag, LONG* ext) override
    {
        steps += "Q";
        *flag = switchSet;
        *ext = 0;
        return queryResult;
    }
    LONG SetMemorySwitch(LONG* ext) override
    {
        steps += "S";
        *ext = restarted;
        return 0;
    }
    LONG QueryPaperWidth(LONG* value, LONG* ext) override
    {
        steps += "W";
        *value = 1;
        *ext = 0;
        return 0;
    }
    LONG ApplyPaperWidth(LONG value, LONG* changed) override
    {
        steps += "A" + std::to_string(value);
        *changed = widthChanged;
        return 0;
    }
    std::string steps;
    LONG switchSet = 1, queryResult = 0, restarted = 0, widthChanged = 0;
};

TEST_F(Control, ApplyPrinterSettingsRunsTheSwitchAndTheWidth)
{
    const struct {
        LONG switchSet, queryResult, restarted, widthChanged;
        const char* steps;
        LONG rc, ext;
    } rows[] = {
        {1, 0, 0, 0, "QWA1", 0, 0},
        {0, 0, 1, 0, "QSWA1", 0, 1},   // the switch set, the printer restarted
        {0, 0, 0, 0, "QSWA1", 0, 0},
        {1, 0, 0, 1, "QWA1", 0, 1},    // the width changed
        {1, 106, 0, 0, "Q", 106, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.steps);
        SettingSteps steps(&property);
        steps.switchSet = r.switchSet;
        steps.queryResult = r.queryResult;
        steps.restarted = r.restarted;
        steps.widthChanged = r.widthChanged;
        LONG ext = -1;
        EXPECT_EQ(steps.ApplyPrinterSettings(&ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(steps.steps, r.steps);
    }
    LONG ext = -1;
    EXPECT_EQ(ctl->ApplyPrinterSettings(&ext), 0);
    EXPECT_EQ(ext, 0) << "the common control's steps change nothing";
}

// The worker on this service: a failed send raises an error with the job's station and holds
// the queue (State 4, also while more is queued); 11 sends again, 12 drops the rest without their
// output-complete events; with FlagWhenIdle the idle status follows the last job.
TEST_F(Control, TheWorkersErrorAnswers)
{
    for (int id = 1; id <= 4; ++id) answer("000" + std::to_string(id));
    set(8001, 1, -2);
    LONG ext = -1;
    ctl->IO()->Release();
    ASSERT_EQ(ctl->PrintNormal(2, "ONE\n", &ext), 0);
    ASSERT_TRUE(events.WaitFor({COposEvent::Error, 106, 10018, PTR_S_RECEIPT})) << "the job's station";
    EXPECT_EQ(property.GetNumber(PIDX_State), OPOS_S_ERROR);
    ASSERT_EQ(ctl->PrintNormal(2, "TWO\n", &ext), 0);
    EXPECT_EQ(property.GetNumber(PIDX_State), OPOS_S_ERROR) << "queuing keeps the error";

    ASSERT_EQ(ctl->IO()->Claim(1000), 0);
    set(8005, 1, -2);   // FlagWhenIdle
    ctl->SetErrorResponse(OPOS_ER_RETRY);
    ASSERT_TRUE(events.WaitFor({COposEvent::OutputComplete, 2, 0, 0}));
    ASSERT_TRUE(events.WaitFor({COposEvent::StatusUpdate, 1001, 0, 0}));
    EXPECT_TRUE(events.WaitFor({COposEvent::OutputComplete, 1, 0, 0}));
    EXPECT_LT(sent().find("ONE"), sent().find("TWO"));

    events.Clear();
    ctl->IO()->Release();
    ASSERT_EQ(ctl->PrintNormal(2, "THREE\n", &ext), 0);
    ASSERT_EQ(ctl->PrintNormal(2, "FOUR\n", &ext), 0);
    ASSERT_TRUE(events.WaitFor({COposEvent::Error, 106, 10018, PTR_S_RECEIPT}));
    set(8005, 1, -2);   // the idle status marks the cleared queue
    ctl->SetErrorResponse(OPOS_ER_CLEAR);
    ASSERT_TRUE(events.WaitFor({COposEvent::StatusUpdate, 1001, 0, 0}));
    EXPECT_EQ(ctl->Async()->JobCount(), 0u);
    for (const auto& e : events.Seen()) EXPECT_NE(e[0], COposEvent::OutputComplete);
}

// The worker of a printer that confirms jobs by process id: a second receipt job goes while the
// first waits for its confirmation, a slip job waits for both; a confirmation completes its job
// and every earlier one; a job that is never confirmed fails at the print time-out, and an
// offline printer's condition fails the waiting job.
TEST_F(Control, TheProcessIdWorkerOnThisService)
{
    ASSERT_NE(dynamic_cast<printerkit::CPtrAsyncProcessID*>(ctl->Async()), nullptr);
    set(8001, 1, -2);
    LONG ext = -1;
    ASSERT_EQ(ctl->PrintNormal(2, "ONE\n", &ext), 0);
    ASSERT_EQ(ctl->PrintNormal(2, "TWO\n", &ext), 0);
    ASSERT_TRUE(fake->waitWrites(2)) << "the second goes while the first waits";
    ASSERT_EQ(ctl->PrintNormal(4, "SLIP\n", &ext), 0);
    EXPECT_EQ(writes().size(), 2u) << "the slip job waits";
    EXPECT_TRUE(events.Seen().empty());
    const std::uint64_t sentAt = plat::clock().nowMs();
    fake->emitData(std::string("\x37\x22" "0002\0", 7));
    ASSERT_TRUE(events.WaitFor({COposEvent::OutputComplete, 2, 0, 0}));
    EXPECT_EQ(events.Seen().front(), (std::vector<LONG>{COposEvent::OutputComplete, 1, 0, 0}));
    ASSERT_TRUE(fake->waitWrites(3));
    EXPECT_NE(writes()[2].find("SLIP"), std::string::npos);

    // No confirmation of the slip job: the print time-out (45 s on the clock).
    ASSERT_TRUE(events.WaitFor({COposEvent::Error, 106, 10015, PTR_S_SLIP}, 20000));
    EXPECT_GE(plat::clock().nowMs() - sentAt, 45000u);
    EXPECT_EQ(property.GetNumber(PIDX_State), OPOS_S_ERROR);
    ctl->SetErrorResponse(OPOS_ER_CLEAR);

    ctl->SetErrorResponse(OPOS_ER_CLEAR);
}

TEST_F(Control, AnOfflinePrinterFailsTheQueuedJob)
{
    set(8001, 1, -2);
    state->condition = 108;
    LONG ext = -1;
    ASSERT_EQ(ctl->PrintNormal(2, "ONE\n", &ext), 0);
    ASSERT_TRUE(events.WaitFor({COposEvent::Error, 108, 0, PTR_S_RECEIPT}, 20000));
    EXPECT_TRUE(writes().empty());
    ctl->SetErrorResponse(OPOS_ER_CLEAR);
}

std::string hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

// The claim's initialisation begins with 64 zero bytes (an interrupted graphic ends in them).
TEST_F(Control, InitialisationBeginsWithSixtyFourZeros)
{
    set(pid::StatusRequests, 0, -1);   // no wait for the printer's first status
    LONG ext = -1;
    ASSERT_EQ(ctl->InitializeDevice(&ext), 0) << ext;
    ASSERT_FALSE(writes().empty());
    const std::string first = writes().front();
    ASSERT_GT(first.size(), 64u);
    EXPECT_EQ(first.substr(0, 64), std::string(64, '\0'));
    EXPECT_NE(first[64], '\0');
}

// The set-up sequence by the slip's removal length (read unsigned: absent and 256 send none) and
// the device key's InitDeviceCustom, last: a binary value whole, a text value up to its end.
TEST_F(Control, SetupSequenceRemovalLengthAndCustomBytes)
{
    set(stid::Else, 1, 1);
    set(8544, 1, 1);
    const std::string escC("\x1B\x43", 2);
    const struct {
        LONG removeLen;
        bool sent;
        std::string length;
    } rows[] = {{-1, false, ""}, {0, true, std::string(1, '\0')}, {255, true, "\xFF"}, {256, false, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.removeLen);
        ctl->Options()->SetOption(8, r.removeLen, 0);
        fake->clearWrites();
        LONG ext = -1;
        ASSERT_EQ(ctl->SetupDevice(&ext), 0) << ext;
        const std::string all = sent();
        EXPECT_EQ(all.rfind("\x1B\x3D\x01", 0), 0u) << "the printer selection first";
        const size_t at = all.find(escC);
        EXPECT_EQ(at != std::string::npos, r.sent) << hex(all);
        if (r.sent && at != std::string::npos) {
            EXPECT_EQ(all.substr(at + 2, 1), r.length);
        }
    }
    ctl->Options()->SetOption(8, -1, 0);
    const std::string custom("\x1B\x00\x7A", 3);
    ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, kKey, u"InitDeviceCustom", REG_BINARY,
                                std::vector<BYTE>(custom.begin(), custom.end())),
              ERROR_SUCCESS);
    fake->clearWrites();
    LONG ext = -1;
    ASSERT_EQ(ctl->SetupDevice(&ext), 0) << ext;
    std::string all = sent();
    ASSERT_GE(all.size(), custom.size());
    EXPECT_NE(all.find(custom), std::string::npos) << "a zero byte does not cut a binary value";
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"InitDeviceCustom", u"\x1B" "c5"), ERROR_SUCCESS);
    fake->clearWrites();
    ASSERT_EQ(ctl->SetupDevice(&ext), 0) << ext;
    all = sent();
    EXPECT_NE(all.find("\x1B" "c5"), std::string::npos);
    EXPECT_EQ(all.find(std::string("\x1B" "c5", 3) + '\0'), std::string::npos) << "without the text's end";
}

// The recovery: nothing to clear answers 0 at once without sending; errors that stay answer 111
// after 5000 ms on the clock; without printer commands 106/10006.
// The open's steps after the version check: a receipt whose paper width is set selects the
// configured paper index (-1 counts as 0), and the model's own step runs with 0x1000C 1.
TEST_F(Control, OpenTakesThePaperIndexAndRunsTheModelsStep)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK",
                                u"PeekRange", 0),
              ERROR_SUCCESS);
    auto* c = static_cast<Double*>(ctl.get());
    auto* receipt =
        static_cast<WidthStation*>(static_cast<printerkit::CPtrCommonProperty*>(ctl->PtrProperty())->Station(0));
    const struct {
        const char* name;
        LONG settings, index, hook;
        LONG paper;   // the receipt's paper index the open selected (-1: none)
        int hooks;
    } rows[] = {
        /* 0 */ {"the width set by index 2", 0x1, 2, 0, 2, 0},
        /* 1 */ {"no index configured", 0x1, -1, 0, 0, 0},
        /* 2 */ {"a receipt without the width setting", 0x2, 3, 0, -1, 0},
        /* 3 */ {"the model's step", 0x2, 3, 1, -1, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        c->openHooks = 0;
        receipt->AssignNumber(stid::Paper, r.settings);
        receipt->paperIndex = -1;
        store->SetPropertyNumber(pid::MultilingualFontSetup, r.hook, -1, 1);
        c->Options()->SetOption(5, r.index, 0);
        ASSERT_EQ(c->Open("POSPrinter", "L1", nullptr), OPOS_SUCCESS);
        EXPECT_EQ(receipt->paperIndex, r.paper);
        EXPECT_EQ(c->openHooks, r.hooks);
    }
}

TEST_F(Control, RecoverPrinterClearsOrGivesUp)
{
    LONG ext = -1;
    EXPECT_EQ(ctl->RecoverPrinter(&ext), 0);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(writes().empty());

    state->Set(0, -1, 1);   // a mechanical error that stays
    const std::uint64_t start = plat::clock().nowMs();
    EXPECT_EQ(ctl->RecoverPrinter(&ext), OPOS_E_FAILURE);
    EXPECT_GE(plat::clock().nowMs() - start, 5000u);
    EXPECT_FALSE(writes().empty()) << "the clear was sent";

    state->Set(0, -1, std::vector<LONG>{1, 1, 0});   // it goes
    EXPECT_EQ(ctl->RecoverPrinter(&ext), 0);

    set(pid::StatusRequests, 0, -1);
    EXPECT_EQ(ctl->RecoverPrinter(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10006);
}

// The images the preparation keeps in order, as a test lists them: key numbers with a definition
// that names the key.
class ListedImages final : public CPtrPreparedImages {
public:
    std::vector<LONG> keys;
    LONG check = 1;
    LONG NvImageCount() override { return static_cast<LONG>(keys.size()); }
    LONG NvImageKey(LONG index) override { return keys[static_cast<size_t>(index)]; }
    LONG NvImageBytes(LONG index, CStringEx& bytes) override
    {
        const std::string d = "<DEF" + std::to_string(keys[static_cast<size_t>(index)]) + ">";
        bytes.assign(d.begin(), d.end());
        return 0;
    }
    LONG NvCheckResult() override { return check; }
    LONG BitmapKind(LONG, LONG) override { return 0; }
    LONG BitmapDownloadBytes(LONG, LONG, CStringEx&) override { return 106; }
};

std::string keyCode(LONG key)
{
    return {static_cast<char>(key / 94 + 32), static_cast<char>(key % 94 + 32)};
}

// The preparation's steps over the control's parts: the NV images (only the missing tail is
// sent; a differing key rewrites all), the delete's key range, the paper index and the set-up.
TEST_F(Control, PreparationPartsKeepTheImagesAndPaperWidth)
{
    ListedImages images;
    CPtrDevicePreparationParts parts;
    parts.SetParts(ctl->State(), nullptr, store, ctl->Options(), ctl->Rcmd(), ctl->Info(), &images, ctl->IO(), nullptr);
    parts.SetDeviceKey(u"POSPrinter\\L1");
    set(stid::Bitmap, 0x30, 0);
    ctl->Options()->SetOption(13, 1, 0);
    const std::string listRequest = [&] {
        const CStringEx b = ctl->Rcmd()->GetCommand(86, 0, -1);
        return std::string(b.begin(), b.end());
    }();
    ASSERT_FALSE(listRequest.empty());
    const auto printerHolds = [&](const std::vector<LONG>& held) {
        std::string keys;
        for (LONG k : held) keys += keyCode(k);
        fake->script(listRequest, std::string("\x37\x72\x40", 3) + keys + '\0');
    };
    const struct {
        const char* name;
        std::vector<LONG> held, listed;
        bool deletesAll;
        std::vector<std::string> defined;
    } rows[] = {
        {"the missing tail", {7, 8836}, {7, 8836, 100}, false, {"<DEF100>"}},
        {"a differing key", {7, 9}, {7, 8, 100}, true, {"<DEF7>", "<DEF8>", "<DEF100>"}},
        {"in order", {7, 8}, {7, 8}, false, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        images.keys = r.listed;
        printerHolds(r.held);
        fake->clearWrites();
        LONG ext = -1;
        ASSERT_EQ(parts.SyncNvImages(&ext), 0) << ext;
        const std::string all = sent();
        std::vector<std::string> defined;
        for (size_t at = all.find("<DEF"); at != std::string::npos; at = all.find("<DEF", at + 1))
            defined.push_back(all.substr(at, all.find('>', at) - at + 1));
        EXPECT_EQ(defined, r.defined);
        const CStringEx deleteAll = ctl->Rcmd()->GetCommand(67, 0, -1);
        EXPECT_EQ(all.find(std::string(deleteAll.begin(), deleteAll.end())) != std::string::npos, r.deletesAll);
    }

    LONG ext = -1;
    fake->script(listRequest, std::string("\x37\x72\x55", 3) + keyCode(7) + '\0');
    EXPECT_EQ(parts.SyncNvImages(&ext), OPOS_E_ILLEGAL) << "a block neither last nor followed is no answer";
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);

    fake->clearWrites();
    EXPECT_EQ(parts.DeleteNvImages(0, 8837, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300002);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(parts.DeleteNvImages(0, 8836, &ext), 0) << ext;
    EXPECT_FALSE(writes().empty());

    // The paper index equal to the printer's sends nothing; another one is written.
    set(stid::Paper, 0x3, 0);
    ctl->Options()->SetOption(5, 1, 0);
    fake->clearWrites();
    EXPECT_EQ(parts.ApplyPaperIndex(1, &ext), 0);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(parts.ApplyPaperIndex(0, &ext), 0);
    EXPECT_EQ(ext, 1);
    EXPECT_FALSE(writes().empty());

    // The set-up is the claim's: three custom bytes come last.
    const std::string custom("\x1D\x00\x01", 3);
    ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, kKey, u"InitDeviceCustom", REG_BINARY,
                                std::vector<BYTE>(custom.begin(), custom.end())),
              ERROR_SUCCESS);
    fake->clearWrites();
    ASSERT_EQ(parts.SetupDevice(&ext), 0) << ext;
    ASSERT_FALSE(writes().empty());
    const std::string setup = writes().front();
    EXPECT_EQ(setup.rfind("\x1B\x3D\x01", 0), 0u) << hex(setup);
    EXPECT_NE(setup.find(custom), std::string::npos);
    EXPECT_EQ(setup.substr(setup.find(custom) + 3).find(std::string("\x1B\x3D", 2)), std::string::npos)
        << "nothing of the set-up after them";
}

}   // namespace

namespace {

// The control's NV synchronisation at claim, on the NV information's own images: the missing tail
// only where the check level trusts the list, the whole set again otherwise; the key list's last
// block is answered with CAN alone.
TEST_F(Control, NvImagesAtClaimFollowTheCheckLevel)
{
    set(stid::Bitmap, 0x30, 0);
    ctl->Options()->SetOption(13, 1, 0);
    const CStringEx request = ctl->Rcmd()->GetCommand(86, 0, -1);
    const std::string listRequest = std::string("\x1B\x3D\x01", 3) + std::string(request.begin(), request.end());
    const CStringEx deleteAll = ctl->Rcmd()->GetCommand(67, 0, -1);
    const struct {
        const char* name;
        std::vector<LONG> held, listed;
        LONG level;
        bool deletesAll;
        std::vector<std::string> defined;
    } rows[] = {
        {"no keys and no images", {}, {}, 1, false, {}},
        {"the same images in order", {7, 8}, {7, 8}, 0, false, {}},
        {"one more listed, level 1", {7}, {7, 100}, 1, false, {"<DEF100>"}},
        {"one more listed, level -1", {7}, {7, 100}, -1, false, {"<DEF100>"}},
        {"one more listed, level 0", {7}, {7, 100}, 0, true, {"<DEF7>", "<DEF100>"}},
        {"the printer holds more", {7, 8, 9}, {7, 8}, 1, true, {"<DEF7>", "<DEF8>"}},
        {"another key at its place", {7, 9}, {7, 8}, 1, true, {"<DEF7>", "<DEF8>"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ctl->Options()->SetOption(25, r.level, 0);
        ctl->RenewNvInfo(r.listed);
        std::string keys;
        for (LONG k : r.held) keys += keyCode(k);
        fake->script(listRequest, std::string("\x37\x72\x40", 3) + keys + '\0');
        fake->clearWrites();
        LONG ext = -1;
        ASSERT_EQ(ctl->SyncNvImages(&ext), 0) << ext;
        const std::vector<std::string> w = writes();
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w[0], listRequest);
        ASSERT_GE(w.size(), 2u);
        EXPECT_EQ(w[1], "\x18") << "CAN alone after the last block";
        const std::string all = sent();
        std::vector<std::string> defined;
        for (size_t at = all.find("<DEF"); at != std::string::npos; at = all.find("<DEF", at + 1))
            defined.push_back(all.substr(at, all.find('>', at) - at + 1));
        EXPECT_EQ(defined, r.defined);
        EXPECT_EQ(all.find(std::string(deleteAll.begin(), deleteAll.end())) != std::string::npos, r.deletesAll);
    }
    // No station with NV memory: nothing is asked.
    set(stid::Bitmap, 0x08, 0);
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(ctl->SyncNvImages(&ext), 0);
    EXPECT_TRUE(writes().empty());
}

TEST_F(Control, TheKeyListInBlocksAndTheFreeMemory)
{
    set(stid::Bitmap, 0x30, 0);
    const CStringEx request = ctl->Rcmd()->GetCommand(86, 0, -1);
    const std::string listRequest = std::string("\x1B\x3D\x01", 3) + std::string(request.begin(), request.end());
    fake->script(listRequest, std::string("\x37\x72\x41", 3) + keyCode(7) + keyCode(8) + '\0');
    fake->script("\x06", std::string("\x37\x72\x40", 3) + keyCode(8836) + '\0');
    CStringEx keys;
    LONG ext = -1;
    ASSERT_EQ(ctl->ReadNvGraphicsKeyList(0, keys, &ext), 0) << ext;
    EXPECT_EQ(std::string(keys.begin(), keys.end()), keyCode(7) + keyCode(8) + keyCode(8836));
    EXPECT_EQ(writes(), (std::vector<std::string>{listRequest, "\x06", "\x18"}));
    set(stid::Bitmap, 0x10, 0);
    EXPECT_EQ(ctl->ReadNvGraphicsKeyList(0, keys, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 10009);
    set(stid::Bitmap, 0x30, 0);

    const CStringEx nv = ctl->Rcmd()->GetCommand(84, 0, -1), dl = ctl->Rcmd()->GetCommand(85, 0, -1);
    const std::string nvRequest = std::string("\x1B\x3D\x01", 3) + std::string(nv.begin(), nv.end());
    const std::string dlRequest = std::string("\x1B\x3D\x01", 3) + std::string(dl.begin(), dl.end());
    const struct {
        const char* name;
        bool download;
        std::string reply;   // none: no answer
        LONG rc, ext, value;
    } rows[] = {
        {"NV free memory", false, std::string("\x37\x30" "6400\0", 7), 0, 0, 6400},
        {"ten bytes", false, std::string("\x37\x30" "1234567\0", 10), 0, 0, 1234567},
        {"eleven bytes are not believed", false, std::string("\x37\x30" "12345678\0", 11), OPOS_E_ILLEGAL, 0, 0},
        {"no answer", false, "", OPOS_E_ILLEGAL, 10007, 0},
        {"download free memory", true, std::string("\x37\x31" "65536\0", 8), 0, 0, 65536},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fake->script(r.download ? dlRequest : nvRequest, r.reply);
        LONG value = -1;
        ext = -1;
        const LONG rc = r.download ? ctl->QueryDownloadGraphicsFree(0, &value, &ext)
                                   : ctl->QueryNvGraphicsFree(0, &value, &ext);
        EXPECT_EQ(rc, r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(value, r.value);
    }
    // Without NV memory on the device nothing is asked.
    set(pid::NvGraphics, 0, -1);
    fake->clearWrites();
    LONG value = -1;
    EXPECT_EQ(ctl->QueryNvGraphicsFree(0, &value, &ext), 0);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(writes().empty());
}

// SetBitmap's definition: a printer with one key more loses that key (not key 0) before the new
// image goes; a list that differs otherwise refuses; the delete's key range.
TEST_F(Control, AnNvDefinitionDeletesTheExtraKeyTheComparisonFound)
{
    set(stid::Bitmap, 0x30, 0);
    ctl->RenewNvInfo({7});
    const CStringEx request = ctl->Rcmd()->GetCommand(86, 0, -1);
    const std::string listRequest = std::string("\x1B\x3D\x01", 3) + std::string(request.begin(), request.end());
    const CStringEx delete300 = ctl->Rcmd()->GetCommand(67, 0, 300), delete0 = ctl->Rcmd()->GetCommand(67, 0, 0);
    fake->script(listRequest, std::string("\x37\x72\x40", 3) + keyCode(7) + keyCode(300) + '\0');
    fake->clearWrites();
    std::unique_ptr<CPtrBmpNV> image(Double::NvImage(55));
    LONG ext = -1;
    ASSERT_EQ(ctl->StoreNvBitmap(0, image.get(), &ext), 0) << ext;
    image.release();
    const std::string all = sent();
    const size_t deleted = all.find(std::string(delete300.begin(), delete300.end()));
    EXPECT_NE(deleted, std::string::npos);
    EXPECT_EQ(all.find(std::string(delete0.begin(), delete0.end())), std::string::npos);
    EXPECT_GT(all.find("<DEF55>"), deleted);
    ASSERT_EQ(ctl->NvInfo()->GetImageCount(), 2);
    EXPECT_EQ(ctl->NvInfo()->GetImage(1)->GetKeyCode(), 55);

    fake->script(listRequest, std::string("\x37\x72\x40", 3) + keyCode(8) + '\0');
    fake->clearWrites();
    std::unique_ptr<CPtrBmpNV> other(Double::NvImage(56));
    EXPECT_EQ(ctl->StoreNvBitmap(0, other.get(), &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10003);
    EXPECT_EQ(sent().find("<DEF56>"), std::string::npos);
    EXPECT_EQ(ctl->NvInfo()->GetImageCount(), 2);

    // Every image again after the delete of all; the delete's keys.
    fake->clearWrites();
    ASSERT_EQ(ctl->DownloadNvBitmaps(&ext), 0) << ext;
    const std::string again = sent();
    const CStringEx deleteAll = ctl->Rcmd()->GetCommand(67, 0, -1);
    const size_t all0 = again.find(std::string(deleteAll.begin(), deleteAll.end()));
    ASSERT_NE(all0, std::string::npos);
    EXPECT_LT(all0, again.find("\x1B\x3D\x01<DEF7>"));
    EXPECT_LT(again.find("<DEF7>"), again.find("<DEF55>"));
    fake->clearWrites();
    EXPECT_EQ(ctl->DeleteNvBitmap(0, 8837, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300002);
    EXPECT_EQ(ctl->DeleteNvBitmap(0, -2, &ext), OPOS_E_ILLEGAL);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(ctl->DeleteNvBitmap(0, 8836, &ext), 0) << ext;
    EXPECT_FALSE(writes().empty());
}

// The property access rows that answer or refuse by the device state, on the printer state's items.
TEST_F(Control, PropertyAccessByTheDeviceState)
{
    set(8513, 1, 2);   // a journal, so that its line characters are the state's to refuse
    state->Set(10, 0, 1);
    EXPECT_EQ(ctl->GetPropertyNumber(PIDXPtr_CoverOpen), 1) << "enabled: the cover item";
    property.SetNumber(PIDX_DeviceEnabled, 0);
    property.SetNumber(PIDX_ResultCode, -1);
    EXPECT_EQ(ctl->GetPropertyNumber(PIDXPtr_CoverOpen), 0) << "claimed and disabled";
    EXPECT_EQ(property.GetNumber(PIDX_ResultCode), -1) << "a read leaves the result codes";

    const struct {
        const char* what;
        LONG claimed, enabled;
        std::function<void()> write;
        LONG rc, ext;
    } writes[] = {
        {"JrnLineChars claimed and disabled", 1, 0, [&] { ctl->SetPropertyNumber(PIDXPtr_JrnLineChars, 30); },
         OPOS_E_DISABLED, 0},
        {"JrnLineChars unclaimed", 0, 0, [&] { ctl->SetPropertyNumber(PIDXPtr_JrnLineChars, 30); },
         OPOS_E_NOTCLAIMED, 0},
        {"PowerNotify while enabled", 1, 1, [&] { ctl->SetPropertyNumber(PIDX_PowerNotify, 1); },
         OPOS_E_ILLEGAL, 0},
        {"PageModeArea is not written", 1, 1, [&] { ctl->SetPropertyString(PIDXPtr_PageModeArea, u"1,1"); },
         OPOS_E_ILLEGAL, 0},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        property.SetNumber(PIDX_Claimed, w.claimed);
        property.SetNumber(PIDX_DeviceEnabled, w.enabled);
        property.SetNumber(PIDX_ResultCode, -1);
        property.SetNumber(PIDX_ResultCodeExtended, -1);
        w.write();
        EXPECT_EQ(property.GetNumber(PIDX_ResultCode), w.rc);
        EXPECT_EQ(property.GetNumber(PIDX_ResultCodeExtended), w.ext);
    }
    EXPECT_EQ(ctl->GetPropertyNumber(PIDX_PowerState), 2000) << "not notified";
    EXPECT_EQ(ctl->GetPropertyNumber(PIDXPtr_RecCartridgeState), 0x10000000) << "CartridgeNotify 0";

    // FlagWhenIdle on an idle enabled printer: the idle status at once.
    events.Clear();
    ctl->SetPropertyNumber(PIDXPtr_FlagWhenIdle, 1);
    EXPECT_EQ(events.Seen(), (std::vector<std::vector<LONG>>{{COposEvent::StatusUpdate, PTR_SUE_IDLE, 0, 0}}));
}

// The record of a bitmap or barcode by the font's metrics; a font of no height or width counts
// no characters or lines (the barcode itself still counts).
TEST_F(Control, BitmapAndBarcodeStatisticsRecords)
{
    const struct {
        const char* what;
        LONG kind, width, height, textFlag, charWidth, charHeight, charType;
        LONG lines, characters, barcodes;
    } rows[] = {
        {"a barcode with its text: h 64", 1, 120, 40, 1, 12, 24, 1, 2, 26, 1},
        {"a barcode without text", 1, 120, 40, 0, 12, 24, 1, 1, 16, 1},
        {"a bitmap on a double-byte font: width 13 counts 7", 0, 120, 40, 1, 13, 24, 2, 1, 28, 0},
        {"a font of no height", 1, 120, 40, 1, 12, 0, 1, 0, 0, 1},
        {"a font of no width", 0, 120, 40, 0, 0, 24, 1, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const printerkit::PTR_STATS_INFO s =
            CPtrCommonCtl::BitmapRecord(r.kind, r.width, r.height, r.textFlag, r.charWidth, r.charHeight, r.charType);
        EXPECT_EQ(s.LineFeeds, r.lines);
        EXPECT_EQ(s.Lines, r.lines);
        EXPECT_EQ(s.Characters, r.characters);
        EXPECT_EQ(s.Barcodes, r.barcodes);
        EXPECT_EQ(s.Cuts + s.Stamps + s.Content, 0);
    }
}

// DeviceIDType 0 accepts any printer without asking it; the multilingual font names its code
// page; the firmware warnings and their option.
TEST_F(Control, TheDeviceCheck)
{
    fake->clearWrites();
    LONG model = 5, ext = -1;
    set(pid::InfoKind, 1, -1);
    EXPECT_EQ(ctl->VerifyDevice(&model, &ext), OPOS_E_ILLEGAL) << "asked, and nobody answers";
    EXPECT_EQ(ext, 10007);
    EXPECT_FALSE(fake->writes().empty());
    fake->clearWrites();
    set(pid::InfoKind, 0, -1);
    EXPECT_EQ(ctl->VerifyDevice(&model, &ext), OPOS_SUCCESS);
    EXPECT_EQ(model, -1);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(fake->writes().empty());

    for (const auto& [name, codePage] : std::vector<std::pair<std::string, LONG>>{
             {"TAIWAN BIG-5   ", 950}, {"taiwan big-5", 932}, {"CHINA GB2312", 936}, {"THAI 3 PASS", 874},
             {"KANJI JAPANESE", 932}, {"", 932}})
        EXPECT_EQ(CPtrCommonCtl::CodePageOfFont(name), codePage) << name;

    plat::ui::clearMessageBoxes();
    EXPECT_EQ(ctl->WarnFirmwareNewer(), OPOS_SUCCESS);
    EXPECT_EQ(ctl->WarnFirmwareOlder(), OPOS_E_ILLEGAL);
    const auto boxes = plat::ui::messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONWARNING);
    EXPECT_NE(boxes[1].text.find(u"The firmware version is too old."), std::u16string::npos);
    plat::ui::clearMessageBoxes();
    ASSERT_EQ(ctl->Options()->SetOption(4, 1, 0), OPOS_SUCCESS);
    EXPECT_EQ(ctl->WarnFirmwareNewer(), OPOS_SUCCESS);
    EXPECT_EQ(ctl->WarnFirmwareOlder(), OPOS_SUCCESS);
    EXPECT_TRUE(plat::ui::messageBoxes().empty()) << "OptionFirmVersion 1: no box";
}

}   // namespace

namespace {

// Keeps what is counted, in order, and how often the counters were saved.
class CountingStatistics final : public printerkit::testing::StatisticsDouble {
public:
    using StatisticsDouble::SetValue;
    LONG ExitStatistics() override
    {
        ++saved;
        return 0;
    }
    LONG SetValue(LONG id, LONG count) override
    {
        counted.push_back({id, count});
        return 0;
    }

    std::vector<std::pair<LONG, LONG>> counted;
    int saved = 0;
};

// A record's fields into the station's counters; the journal counts no feeds, and no bitmap or
// barcode at all.
TEST_F(Control, PrintedOutputIntoTheCounters)
{
    CountingStatistics statistics;
    ctl->UseStatistics(&statistics);
    printerkit::PTR_STATS_INFO r;
    r.Characters = 11, r.LineFeeds = 2, r.Lines = 3, r.Cuts = 1, r.Stamps = 4, r.Content = 1, r.Barcodes = 1;
    using Counts = std::vector<std::pair<LONG, LONG>>;
    const struct {
        const char* what;
        std::function<void()> count;
        Counts counted;
    } rows[] = {
        {"text on the receipt", [&] { ctl->CountPrintedStatistics(0, r); },
         {{0x2000E, 11}, {0x20010, 2}, {0x20011, 3}, {0x20009, 1}, {0x20016, 4}}},
        {"text on the slip", [&] { ctl->CountPrintedStatistics(1, r); }, {{0x20012, 11}, {0x20014, 2}, {0x20015, 3}}},
        {"text on the journal", [&] { ctl->CountPrintedStatistics(2, r); }, {{0x20005, 11}, {0x20006, 3}}},
        {"text elsewhere", [&] { ctl->CountPrintedStatistics(3, r); }, {}},
        {"a barcode on the slip", [&] { ctl->CountOutputStatistics(1, 1, r); },
         {{0x20012, 11}, {0x20014, 2}, {0x20015, 3}, {0x20002, 1}}},
        {"a bitmap on the receipt", [&] { ctl->CountOutputStatistics(0, 0, r); },
         {{0x2000E, 11}, {0x20010, 2}, {0x20011, 3}}},
        {"a barcode on the journal", [&] { ctl->CountOutputStatistics(2, 1, r); }, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        statistics.counted.clear();
        row.count();
        EXPECT_EQ(statistics.counted, row.counted);
    }
    ctl->SaveStatistics();
    EXPECT_EQ(statistics.saved, 1);
    ctl->UseStatistics(nullptr);
}

// The journal side's settings-changed flag: while it reads 1 every output carries all the station
// settings again, as the first did; the printer side leaves the flag as it is.
TEST_F(Control, TheJournalsSettingsChangeSendsTheStationSettingsAgain)
{
    posshared::CShareInfoFactory journalSide;
    posshared::IEJPtrShareAccessEJ* journal = journalSide.CreateEJPtrShareInfoEJ("L1");
    ASSERT_EQ(static_cast<void*>(dynamic_cast<posshared::CEJPtrShareInfo*>(journal)),
              static_cast<void*>(dynamic_cast<posshared::CEJPtrShareInfo*>(ctl->ShareInfo())));
    auto print = [&] {
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(ctl->PrintNormal(2, "A\n", &ext), 0) << ext;
        return sent();
    };
    const std::string first = print();
    const std::string again = print();
    ASSERT_LT(again.size(), first.size()) << "the settings went only once";
    journal->SetSettingsChanged(1);
    EXPECT_EQ(print(), first);
    EXPECT_EQ(print(), first);
    EXPECT_EQ(journal->GetSettingsChanged(), 1);
    journal->SetSettingsChanged(0);
    EXPECT_EQ(print(), again);
    // Raw data (DirectIO 100) sent while the flag reads 1 leaves every setting to go again.
    journal->SetSettingsChanged(1);
    LONG data = 0, ext = -1;
    BSTR raw = plat::com::allocBstr(u"RAW");
    EXPECT_EQ(ctl->DirectIO(100, &data, &raw, &ext), 0) << ext;
    SysFreeString(raw);
    journal->SetSettingsChanged(0);
    EXPECT_EQ(print(), first);
    // An NV image (DirectIO 111) likewise.
    print();
    set(stid::Bitmap, 0x200, 0);   // NV bit images
    journal->SetSettingsChanged(1);
    LONG number = 5;
    BSTR placement = plat::com::allocBstr(u"0");
    EXPECT_EQ(ctl->DirectIO(111, &number, &placement, &ext), 0) << ext;
    SysFreeString(placement);
    journal->SetSettingsChanged(0);
    EXPECT_EQ(print(), first);
    journalSide.ReleaseEJPtrShareInfoPtr("L1");
}

// While the journal side captures the receipt, each receipt text printed goes to the device's
// store queue as its journal copy; the slip's does not, and nothing goes without the capture.
TEST_F(Control, TheReceiptsJournalCopiesWhileTheJournalCaptures)
{
    posshared::CShareInfoFactory journalSide;
    posshared::IEJPtrShareAccessEJ* journal = journalSide.CreateEJPtrShareInfoEJ("L1");
    posshared::IEJPtrStoreAccessEJ* store = journalSide.CreateEJPtrStoreQueueEJ("L1");
    LONG ext = -1;
    ASSERT_EQ(ctl->PrintNormal(2, "UNSEEN\n", &ext), 0) << ext;
    EXPECT_EQ(store->GetCount(), 0);
    journal->SetJournalCapture(1);
    ASSERT_EQ(ctl->PrintNormal(2, "KEPT FOR THE JOURNAL\n", &ext), 0) << ext;
    ASSERT_EQ(store->GetCount(), 1);
    const posshared::CEJPtrStoreRecord copy = store->Pop();
    EXPECT_NE(copy.bytes.ToCString().find("KEPT FOR THE JOURNAL"), std::string::npos);
    EXPECT_EQ(copy.values.size(), size_t(printerkit::CEJTransactionData::kStatistics));
    journal->SetJournalCapture(0);
    ASSERT_EQ(ctl->PrintNormal(2, "UNSEEN AGAIN\n", &ext), 0) << ext;
    EXPECT_EQ(store->GetCount(), 0);
    journalSide.ReleaseEJPtrShareInfoPtr("L1");
    journalSide.ReleaseEJPtrStoreQueuePtr("L1");
}

// The receipt appears whole in one journal copy, after the output (a transaction's at its end,
// with the texts' counts). Queued, each job's copy is kept once the printer confirmed the job: the
// row waits for its completion (and the worker's empty queue, so the next synchronous call finds
// the service idle).
void Control::RunJournalRoads(bool queued)
{
    posshared::CShareInfoFactory journalSide;
    posshared::IEJPtrShareAccessEJ* journal = journalSide.CreateEJPtrShareInfoEJ("L1");
    posshared::IEJPtrStoreAccessEJ* store = journalSide.CreateEJPtrStoreQueueEJ("L1");
    journal->SetJournalCapture(1);
    set(8049, 2, -2);   // PageModeStation: the receipt
    if (queued) {
        ctl->PtrProperty()->SetPropertyNumber(8001, 1, -2, 1);   // AsyncMode
        // Each queued job's process-id request is answered with its own id.
        for (int id = 1; id <= 20; ++id) answer(plat::format("%04X", id));
    }
    const auto settle = [&] {
        if (!queued) return;
        const LONG id = ctl->PtrProperty()->GetPropertyNumber(PIDX_OutputID, -2, 1);
        ASSERT_TRUE(events.WaitFor({COposEvent::OutputComplete, id, 0, 0})) << "output " << id;
        ASSERT_TRUE(plat::testing::eventually([&] { return ctl->Async()->JobCount() == 0; }));
    };
    using Road = std::function<void(Double&)>;
    const auto ok = [](LONG rc, LONG ext) { ASSERT_EQ(rc, 0) << ext; };
    // A receipt printing pictures by raster images, and a 16 x 16 picture for it.
    const auto rasterReceipt = [](Double& c) {
        auto* receipt =
            static_cast<WidthStation*>(static_cast<printerkit::CPtrCommonProperty*>(c.PtrProperty())->Station(0));
        for (const auto& [id, value] : std::vector<std::pair<LONG, LONG>>{
                 {stid::Bitmap, 0x0A}, {stid::DpiX, 203}, {stid::DpiY, 203}, {stid::BasePitchX, 203},
                 {stid::BasePitchY, 203},
                 {stid::LineWidthMax, 576}, {stid::BmpRasterX, 576}, {stid::BmpRasterY, 128},
                 {stid::DBmpQualityDpiX, 203}, {stid::DBmpQualityDpiY, 203},
                 {stid::DBmpSpeedDpiX, 203}, {stid::DBmpSpeedDpiY, 203}, {stid::FunctionFlags, 3},
                 {stid::BmpDownloadX, 576}, {stid::BmpDownloadY, 256},
                 {stid::BmpDownloadXY, 576 * 256}, {stid::DownloadMemorySize, 10000}, {8517, 1}, {8007, 1},
                 {8015, 1}, {8524, 1}})
            receipt->AssignNumber(id, value);
    };
    const std::vector<BYTE> picture =
        printerkit::testing::bmp(16, 16, 1, 0, {0xFFFFFF, 0x000000}, std::vector<BYTE>(4 * 16, 0xF0));
    struct Row {
        const char* what;
        Road print;
        std::vector<std::string> parts;   // in the copy, in order
        bool textCounts;                  // the copy carries the texts' character count
    };
    const Row rows[] = {
        {"plain text", [&](Double& c) { LONG e = 0; ok(c.PrintNormal(2, "FIRST LINE\nLAST LINE\n", &e), e); },
         {"FIRST LINE", "LAST LINE"}, true},
        {"an immediate text", [&](Double& c) { LONG e = 0; ok(c.PrintImmediate(2, "RIGHT NOW\n", &e), e); },
         {"RIGHT NOW"}, false},
        {"a transaction",
         [&](Double& c) {
             LONG e = 0;
             ok(c.TransactionPrint(2, 11, &e), e);
             ok(c.PrintNormal(2, "FIRST LINE\n", &e), e);
             ok(c.PrintNormal(2, "LAST LINE\n", &e), e);
             EXPECT_EQ(store->GetCount(), 0) << "nothing before the end";
             ok(c.TransactionPrint(2, 12, &e), e);
         },
         {"FIRST LINE", "LAST LINE"}, true},
        {"a rotated block",
         [&](Double& c) {
             LONG e = 0;
             ok(c.RotatePrint(2, 257, &e), e);
             ok(c.PrintNormal(2, "SIDEWAYS", &e), e);
             ok(c.RotatePrint(2, 1, &e), e);
         },
         {"ROT(SIDEWAYS)"}, false},
        {"a transaction with a rotated block",
         [&](Double& c) {
             LONG e = 0;
             ok(c.TransactionPrint(2, 11, &e), e);
             ok(c.PrintNormal(2, "FIRST LINE\n", &e), e);
             ok(c.RotatePrint(2, 257, &e), e);
             ok(c.PrintNormal(2, "SIDEWAYS", &e), e);
             ok(c.TransactionPrint(2, 12, &e), e);
             ok(c.RotatePrint(2, 1, &e), e);
         },
         {"FIRST LINE", "ROT(SIDEWAYS)"}, false},
        {"a page",
         [&](Double& c) {
             LONG e = 0;
             ok(c.PageModePrint(1, &e), e);
             ok(c.PrintNormal(2, "ON THE PAGE", &e), e);
             ok(c.PageModePrint(2, &e), e);
             ok(c.PageModePrint(4, &e), e);
         },
         {"PAGE(ON THE PAGE)"}, false},
        {"DirectIO 100 on the receipt",
         [&](Double& c) {
             LONG e = 0;
             ok(c.PrintNormal(2, "BEFORE\n", &e), e);
             settle();
             while (store->GetCount() > 0) store->Pop();
             LONG data = 0;
             BSTR raw = plat::com::allocBstr(u"RAW BYTES\n");
             ok(c.DirectIO(100, &data, &raw, &e), e);
             SysFreeString(raw);
         },
         {"RAW BYTES"}, false},
        {"DirectIO 111 on the receipt",
         [&](Double& c) {
             set(stid::Bitmap, 0x200, 0);   // NV bit images
             LONG e = 0, number = 5;
             BSTR placement = plat::com::allocBstr(u"0");
             ok(c.DirectIO(111, &number, &placement, &e), e);
             SysFreeString(placement);
         },
         {std::string("\x1C\x70\x05", 3)}, false},
        {"a barcode",
         [&](Double& c) {
             for (auto [id, v] : {std::pair<LONG, LONG>{8516, 1}, {stid::Barcode, 0x73}, {stid::DpiX, 203},
                                  {stid::DpiY, 203},
                                  {stid::FunctionFlags, 0x03}, {stid::PageMax, 800}, {8524, 1},
                                  {stid::PageAreaX, 576}, {stid::PageAreaY, 800},
                                  {stid::PrintAreaWidth, 576}, {stid::PrintAreaHeight, 800}})
                 set(id, v, 0);
             c.SetLineWidth(0, 576);
             set(8013, 1, -1);
             LONG e = 0;
             ok(c.PrintBarCode(2, "490123456789", 104, 80, 400, -2, -13, &e), e);
         },
         {"\x1d\x6b\x43\x0c" "490123456789"}, false},
        {"a bitmap",
         [&](Double& c) {
             rasterReceipt(c);
             const std::string path = at("road.bmp");
             ASSERT_TRUE(plat::writeFileAtomic(path, std::string(picture.begin(), picture.end())));
             LONG e = 0;
             ok(c.PrintBitmap(2, path, -11, -2, &e), e);
         },
         {std::string("\x1D\x76\x30", 3)}, false},
        {"a memory bitmap",
         [&](Double& c) {
             rasterReceipt(c);
             set(11, 1, -1);   // BinaryConversion 1: two characters a byte, 0x30 plus each half
             std::string nibbles;
             for (BYTE b : picture) nibbles += {static_cast<char>(0x30 + (b >> 4)), static_cast<char>(0x30 + (b & 0xF))};
             LONG e = 0;
             ok(c.PrintMemoryBitmap(2, nibbles, 1, -11, -2, &e), e);
             set(11, 0, -1);
         },
         {std::string("\x1D\x76\x30", 3)}, false},
        {"DirectIO 112 on the receipt",
         [&](Double& c) {
             set(stid::Bitmap, 0x400, 0);   // NV graphics by key code
             LONG e = 0, key = ('A' << 16) | 'B';
             BSTR placement = plat::com::allocBstr(u"0");
             ok(c.DirectIO(112, &key, &placement, &e), e);
             SysFreeString(placement);
         },
         {std::string("\x1D\x28\x4C\x06\x00\x30\x45" "AB", 9)}, false},
    };
    LONG textCharacters = -1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        while (store->GetCount() > 0) store->Pop();
        fake->clearWrites();
        row.print(*ctl);
        settle();
        for (const std::string& part : row.parts) EXPECT_NE(sent().find(part), std::string::npos) << part;
        ASSERT_EQ(store->GetCount(), 1);
        const posshared::CEJPtrStoreRecord copy = store->Pop();
        const std::string kept = copy.bytes.ToCString();
        size_t at = 0;
        for (const std::string& part : row.parts) {
            at = kept.find(part, at);
            EXPECT_NE(at, std::string::npos) << part;
        }
        ASSERT_EQ(copy.values.size(), size_t(printerkit::CEJTransactionData::kStatistics));
        if (!row.textCounts) continue;
        if (textCharacters < 0) textCharacters = copy.values[12];
        EXPECT_GT(textCharacters, 0);
        EXPECT_EQ(copy.values[12], textCharacters) << "the transaction's counts are its texts'";
    }
    journal->SetJournalCapture(0);
    journalSide.ReleaseEJPtrShareInfoPtr("L1");
    journalSide.ReleaseEJPtrStoreQueuePtr("L1");
}

TEST_F(Control, EveryRoadOfAReceiptGoesWholeToItsJournalCopy) { RunJournalRoads(false); }

TEST_F(Control, EveryQueuedRoadOfAReceiptGoesWholeToItsJournalCopy) { RunJournalRoads(true); }

// A job the process-id worker would send to a printer not yet initialised fails with 106/10019
// unsent: it is marked failed without the mark of a job the printer has, so the retry sends it
// again and its one confirmation completes it.
TEST_F(Control, TheProcessIdWorkerHoldsAJobForAPrinterNotInitialised)
{
    answer("0001");
    set(8001, 1, -2);
    state->initialized = 0;
    LONG ext = -1;
    ASSERT_EQ(ctl->PrintNormal(2, "ONE\n", &ext), 0);
    ASSERT_TRUE(events.WaitFor({COposEvent::Error, 106, 10019, PTR_S_RECEIPT}, 20000));
    EXPECT_TRUE(writes().empty());
    auto* worker = dynamic_cast<printerkit::CPtrAsyncProcessID*>(ctl->Async());
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->JobWords(), std::vector<unsigned>{printerkit::CPtrAsyncProcessID::Failed});
    state->initialized = 1;
    ctl->SetErrorResponse(OPOS_ER_RETRY);
    ASSERT_TRUE(events.WaitFor({COposEvent::OutputComplete, 1, 0, 0}));
    EXPECT_NE(sent().find("ONE"), std::string::npos);
}

// PrintNormal takes its data by BinaryConversion as the other print methods do: two characters a
// byte prints the bytes they give; a malformed string is refused before anything is built.
TEST_F(Control, PrintNormalTakesItsDataByBinaryConversion)
{
    set(11, 1, -2);   // BinaryConversion: nibbles
    LONG ext = -1;
    ASSERT_EQ(ctl->PrintNormal(2, "4142", &ext), 0) << ext;   // "AB"
    EXPECT_NE(sent().find("AB"), std::string::npos);
    EXPECT_EQ(sent().find("4142"), std::string::npos);
    fake->clearWrites();
    EXPECT_EQ(ctl->PrintNormal(2, "414", &ext), 106);
    EXPECT_EQ(ext, 300002);
    EXPECT_TRUE(writes().empty());
}

// While a sent job waits for its confirmation the process-id worker looks at the printer being
// on line every half second: at the seventh look that finds it off line (six counted) the job
// fails with 108, or with 107 when the power is off; a look that finds it on line starts the
// count again. Each row starts with the printer on line.
TEST_F(Control, TheProcessIdWorkerCountsOfflineLooks)
{
    const struct {
        const char* name;
        std::vector<LONG> online;   // item 6's answers in turn
        LONG powerOff;
        LONG rc;
        size_t looks;   // looks at item 6 up to the failure
    } rows[] = {
        {"six offline looks then off line", {1, 0}, 0, OPOS_E_OFFLINE, 8},
        {"power off", {1, 0}, 1, OPOS_E_NOHARDWARE, 8},
        {"on line in between starts again", {1, 0, 0, 0, 0, 0, 1, 0}, 0, OPOS_E_OFFLINE, 14},
    };
    set(8001, 1, -2);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        events.Clear();
        const size_t before = state->Looks().size();
        state->Set(6, -1, r.online);
        state->Set(4, -1, r.powerOff);
        LONG ext = -1;
        ASSERT_EQ(ctl->PrintNormal(2, "ONE\n", &ext), 0);
        ASSERT_TRUE(events.WaitFor({COposEvent::Error, r.rc, 0, PTR_S_RECEIPT}, 20000));
        std::vector<std::uint64_t> online;
        for (size_t i = before; i < state->Looks().size(); ++i)
            if (state->Looks()[i].first == 6) online.push_back(state->Looks()[i].second);
        ASSERT_EQ(online.size(), r.looks);
        EXPECT_GE(online.back() - online[online.size() - 7], 3000u) << "half a second between the counted looks";
        EXPECT_EQ(property.GetNumber(PIDX_State), OPOS_S_ERROR);
        set(8005, 1, -2);   // FlagWhenIdle: the idle status marks the cleared queue
        ctl->SetErrorResponse(OPOS_ER_CLEAR);
        ASSERT_TRUE(events.WaitFor({COposEvent::StatusUpdate, 1001, 0, 0}));
    }
}

}   // namespace

namespace {

// The device-sharing library reads the printer state through the seam's view: each look and
// mark reaches the service's state.
TEST_F(Control, TheSharingLibraryReadsTheStateThroughItsView)
{
    std::unique_ptr<devicesharel::CPtrBaseState> view = devcore::StateView(state);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(devcore::StateView(nullptr), nullptr);
    state->Set(9, 0, 1);
    state->Set(7, 0, 0);
    EXPECT_EQ(view->IsState(9, 0), 1);
    EXPECT_EQ(view->IsState(7, 0), 0);
    state->error = OPOS_E_FAILURE;
    state->condition = OPOS_E_EXTENDED;
    state->conditionExt = 203;
    LONG ext = -1;
    EXPECT_EQ(view->CheckError(&ext), OPOS_E_FAILURE);
    EXPECT_EQ(view->CheckCondition(0, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 203);
    EXPECT_EQ(view->GetActiveHandle(), state->GetActiveHandle());
    using Share = devicesharel::CPtrBaseState;
    const struct {
        const char* name;
        void (Share::*on)();
        void (Share::*off)();
        std::function<LONG()> is;   // the service state's own mark
    } marks[] = {
        {"initialised", &Share::EnableInitialized, &Share::DisableInitialized,
         [&] { return state->CPtrCommonState::IsInitialized(); }},
        {"recovering", &Share::EnableRecovering, &Share::DisableRecovering,
         [&] { return state->CPtrCommonState::IsRecovering(); }},
        {"waiting for the recovery", &Share::EnableWaitingRecoveryStart, &Share::DisableWaitingRecoveryStart,
         [&] { return state->CPtrCommonState::IsWaitingRecoveryStart(); }},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.name);
        ((*view).*m.on)();
        EXPECT_EQ(m.is(), 1);
        ((*view).*m.off)();
        EXPECT_EQ(m.is(), 0);
    }
}

// On the shared road the printer state holds the preparation back while the printer is offline
// (item 7): the parts come up once it is on line, and the library marks the state initialised.
TEST_F(Control, TheSharedPreparationWaitsForTheStatesOnlinePrinter)
{
    class CountingParts final : public devicesharel::CDevicePreparationParts {
    public:
        LONG Initialize(LONG*) override
        {
            ++initialized;
            return 1;
        }
        std::atomic<int> initialized{0};
    } parts;
    state->Set(7, 0, 1);
    state->CPtrCommonState::DisableInitialized();
    devcore::SharedPreparation preparation(u"POSPrinter\\ViewTest");
    std::atomic<LONG> prepared{-1};
    std::thread t([&] { prepared = preparation.Prepare(120000, &parts, state); });
    ASSERT_TRUE(state->WaitForLook(7));
    EXPECT_EQ(parts.initialized.load(), 0) << "held back while offline";
    state->Set(7, 0, 0);
    t.join();
    EXPECT_EQ(prepared.load(), 1);
    EXPECT_EQ(parts.initialized.load(), 1);
    EXPECT_EQ(state->CPtrCommonState::IsInitialized(), 1);
    preparation.End();
}

}   // namespace

namespace {

// ClearOutput and DirectIO 300 clear a mechanical error the printer reports; DirectIO -88127 tells
// that the set-up sheet exists; other commands are not this control's.
// Release leaves the slip tidy: a form only at the top sensor is ejected; otherwise, without a
// form at the top, the lamp of a slip that has one (and the option that lights it) goes off.
TEST_F(Control, ReleaseEjectsAFormAndPutsTheLampOut)
{
    const auto bytes = [&](LONG id) {
        const CStringEx b = ctl->Rcmd()->GetCommand(id, 1, 0);
        return std::string(b.begin(), b.end());
    };
    // A slip with a lamp, lit for its insertions by the option.
    store->SetPropertyNumber(stid::FunctionFlags, store->GetPropertyNumber(stid::FunctionFlags, 1, 1) | 0x20000, 1, 1);
    ctl->Options()->SetOption(10, 1, 0);
    const std::string eject = bytes(77), lampOff = bytes(76);
    ASSERT_FALSE(eject.empty());
    ASSERT_FALSE(lampOff.empty());
    const struct {
        const char* name;
        LONG topOnly, atTop;
        bool ejected, lampOut;
    } rows[] = {
        /* 0 */ {"a form only at the top sensor", 1, 0, true, false},
        /* 1 */ {"no form", 0, 0, false, true},
        /* 2 */ {"a form at the top sensor", 0, 1, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        LONG ext = 0;
        if (property.GetNumber(PIDX_Claimed) == 0) {
            ASSERT_EQ(ctl->Claim(1000, &ext), OPOS_SUCCESS) << ext;
            property.SetNumber(PIDX_Claimed, 1);
            fake = iocore::fake::FakePrinter::get(u"COM1");
            answer("FFFF");
        }
        state->Set(14, 1, r.topOnly ? 1 : 0);
        state->Set(21, 1, r.atTop ? 1 : 0);
        fake->clearWrites();
        ASSERT_EQ(ctl->Release(&ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(sent().find(eject) != std::string::npos, r.ejected) << hex(sent());
        EXPECT_EQ(sent().find(lampOff) != std::string::npos, r.lampOut) << hex(sent());
    }
}

TEST_F(Control, ClearOutputAndDirectIoRecoverThePrinter)
{
    // The buffer clear where 0x10004 is 1, else the status request.
    const CStringEx statusRequest = ctl->Rcmd()->GetCommand(store->GetPropertyNumber(pid::ClearBufferOnError, -1, 1) == 1 ? 110 : 97, 0, -1);
    const std::string request(statusRequest.begin(), statusRequest.end());
    ASSERT_FALSE(request.empty());
    const struct {
        const char* name;
        std::function<LONG(LONG*)> call;
        std::vector<LONG> mechanical;   // the error item's answers in turn
        LONG rc;
        bool asks;                      // the status request went
    } rows[] = {
        {"ClearOutput, nothing to clear", [&](LONG* e) { return ctl->ClearOutput(e); }, {0}, 0, false},
        {"ClearOutput, an error that goes", [&](LONG* e) { return ctl->ClearOutput(e); }, {1, 1, 0}, 0, true},
        {"ClearOutput, an error that stays", [&](LONG* e) { return ctl->ClearOutput(e); }, {1}, 0, true},
        {"DirectIO 300, nothing to clear",
         [&](LONG* e) {
             LONG data = 0;
             return ctl->DirectIO(300, &data, nullptr, e);
         },
         {0}, 0, false},
        {"DirectIO 300, an error that stays",
         [&](LONG* e) {
             LONG data = 0;
             return ctl->DirectIO(300, &data, nullptr, e);
         },
         {1}, OPOS_E_FAILURE, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        state->Set(0, -1, r.mechanical);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(r.call(&ext), r.rc);
        EXPECT_EQ(sent().find(request) != std::string::npos, r.asks) << hex(sent());
    }
    state->Set(0, -1, 0);

    LONG ext = -1;
    LONG data = 0;
    EXPECT_EQ(ctl->DirectIO(-88127, &data, nullptr, &ext), 0);
    EXPECT_EQ(data, 1) << "the command exists";
    data = 7;
    EXPECT_EQ(ctl->DirectIO(-88127, &data, nullptr, &ext), 0);
    EXPECT_EQ(data, 7) << "nothing shown";
    EXPECT_EQ(ctl->DirectIO(12345, &data, nullptr, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10006);
}

}   // namespace

namespace {

// Each print route adds the text build's counts to the station's counters once: the synchronous
// one after the output went, the immediate one likewise, a transaction's text as it is added (not
// again when the transaction prints), a queued one as it is queued; a refused output counts
// nothing.
TEST_F(Control, ThePrintRoutesCountTheirText)
{
    CountingStatistics statistics;
    ctl->UseStatistics(&statistics);
    const auto characters = [&] {
        LONG sum = 0, times = 0;
        for (const auto& [id, count] : statistics.counted)
            if (id == printerkit::statid::ReceiptCharacterPrintedCount) sum += count, ++times;
        return std::pair<LONG, LONG>{sum, times};
    };
    using Counted = std::pair<LONG, LONG>;   // characters, counted how often
    const struct {
        const char* name;
        std::function<LONG(LONG*)> print;
        LONG rc;
        Counted counted;
    } rows[] = {
        {"synchronous", [&](LONG* e) { return ctl->PrintNormal(2, "ABC\n", e); }, 0, {3, 1}},
        {"immediate", [&](LONG* e) { return ctl->PrintImmediate(2, "ABCD\n", e); }, 0, {4, 1}},
        {"a transaction's text, then the transaction",
         [&](LONG* e) {
             if (const LONG rc = ctl->TransactionPrint(2, 11, e); rc != 0) return rc;
             if (const LONG rc = ctl->PrintNormal(2, "AB\n", e); rc != 0) return rc;
             return ctl->TransactionPrint(2, 12, e);
         },
         0, {2, 1}},
        {"refused by the printer's error",
         [&](LONG* e) {
             state->error = OPOS_E_FAILURE;
             state->initialized = 0;
             const LONG rc = ctl->PrintNormal(2, "ABC\n", e);
             state->error = 0;
             state->initialized = 1;
             return rc;
         },
         OPOS_E_FAILURE, {0, 0}},
        {"queued",
         [&](LONG* e) {
             set(8001, 1, -2);
             return ctl->PrintNormal(2, "ABCDE\n", e);
         },
         0, {5, 1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        statistics.counted.clear();
        LONG ext = -1;
        EXPECT_EQ(r.print(&ext), r.rc) << ext;
        EXPECT_EQ(characters(), r.counted);
    }
    ctl->UseStatistics(nullptr);
}

}   // namespace

namespace {

// The preparation's printer check is the claim's identification check, without its warnings; the
// control hands its parts the identification and its image bookkeeping, which keeps no NV list
// while the control has no NV information part: the printer's NV images are then left alone.
TEST_F(Control, PreparationPartsCheckTheIdentificationAndKeepThePrintersImages)
{
    CPtrDevicePreparationParts parts;
    const auto check = [&](CPtrCommonInfo* info, LONG* ext) {
        parts.SetParts(ctl->State(), nullptr, store, ctl->Options(), ctl->Rcmd(), info, nullptr, ctl->IO(), nullptr);
        LONG model = 5;
        const LONG rc = parts.VerifyDevice(&model, ext);
        EXPECT_EQ(model, -1);
        return rc;
    };
    plat::ui::clearMessageBoxes();
    const struct {
        const char* name;
        LONG idType;
        bool withInfo;
        LONG rc, ext;
        bool asks;
    } rows[] = {
        {"any printer passes unasked", 0, true, 0, 0, false},
        {"nobody answers", 1, true, OPOS_E_ILLEGAL, 10007, true},
        {"no identification part", 1, false, OPOS_E_ILLEGAL, 10006, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        set(pid::InfoKind, r.idType, -1);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(check(r.withInfo ? ctl->Info() : nullptr, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(!fake->writes().empty(), r.asks);
    }
    EXPECT_TRUE(plat::ui::messageBoxes().empty());
    set(pid::InfoKind, 0, -1);

    // The printer holds two NV images; the control keeps no NV list.
    CPtrNVInfo* noNvInfo = nullptr;
    printerkit::CPtrRegisteredBmpList* noBitmaps = nullptr;
    CPtrBookkeptImages none(noNvInfo, noBitmaps);
    EXPECT_EQ(none.HasNvList(), 0);
    EXPECT_EQ(none.NvImageCount(), 0);
    EXPECT_EQ(none.NvCheckResult(), 0);
    EXPECT_EQ(none.BitmapKind(0, 1), 0);
    set(stid::Bitmap, 0x30, 0);
    ctl->Options()->SetOption(13, 1, 0);
    const CStringEx list = ctl->Rcmd()->GetCommand(86, 0, -1);
    fake->script(std::string(list.begin(), list.end()), std::string("\x37\x72\x40", 3) + keyCode(7) + keyCode(8) + '\0');
    parts.SetParts(ctl->State(), nullptr, store, ctl->Options(), ctl->Rcmd(), ctl->Info(), &none, ctl->IO(), nullptr);
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(parts.SyncNvImages(&ext), 0) << ext;
    EXPECT_TRUE(writes().empty()) << "neither asked nor deleted: " << hex(sent());
}

}   // namespace

namespace {

// Two stations at once count each station's text with the line they feed: a second text counts
// for the second station, without one the first text counts for both.
TEST_F(Control, PrintTwoNormalCountsBothStations)
{
    set(8513, 1, 2);    // a journal
    set(8501, 1, -2);   // receipt and journal at once
    CountingStatistics statistics;
    ctl->UseStatistics(&statistics);
    const auto total = [&](LONG counter) {
        LONG sum = 0;
        for (const auto& [id, count] : statistics.counted)
            if (id == counter) sum += count;
        return sum;
    };
    const struct {
        const char *first, *second;
        LONG receipt, journal;
    } rows[] = {{"AB", "", 2, 2}, {"AB", "CDE", 2, 3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.first) + "|" + r.second);
        statistics.counted.clear();
        LONG ext = -1;
        ASSERT_EQ(ctl->PrintTwoNormal(3, r.first, r.second, &ext), 0) << ext;
        EXPECT_EQ(total(printerkit::statid::ReceiptCharacterPrintedCount), r.receipt);
        EXPECT_EQ(total(printerkit::statid::JournalCharacterPrintedCount), r.journal);
        EXPECT_EQ(total(printerkit::statid::ReceiptLineFeedCount), 1) << "the one line the output feeds";
    }
    ctl->UseStatistics(nullptr);
}

// The bitmap operations on a receipt with raster printing and a download area: PrintBitmap by the
// creator's class, SetBitmap's numbers and its download definition with its event, the memory
// type, and the rotation list checked again at print.
TEST_F(Control, BitmapOperationsByTheStationsMethods)
{
    auto* receipt = static_cast<WidthStation*>(
        static_cast<printerkit::CPtrCommonProperty*>(ctl->PtrProperty())->Station(0));
    for (const auto& [id, value] : std::vector<std::pair<LONG, LONG>>{
             {stid::Bitmap, 0x0A}, {stid::DpiX, 203}, {stid::DpiY, 203}, {stid::BasePitchX, 203},
             {stid::BasePitchY, 203}, {stid::LineWidthMax, 576},
             {stid::BmpRasterX, 576}, {stid::BmpRasterY, 128}, {stid::DBmpQualityDpiX, 203},
             {stid::DBmpQualityDpiY, 203}, {stid::DBmpSpeedDpiX, 203}, {stid::DBmpSpeedDpiY, 203},
             {stid::FunctionFlags, 3}, {stid::BmpDownloadX, 576}, {stid::BmpDownloadY, 256},
             {stid::BmpDownloadXY, 576 * 256}, {stid::DownloadMemorySize, 10000}, {8517, 1},
             {8007, 1}, {8015, 1}, {8524, 1}})
        receipt->AssignNumber(id, value);
    std::vector<BYTE> pixels(4 * 16, 0xF0);
    const std::vector<BYTE> picture = printerkit::testing::bmp(16, 16, 1, 0, {0xFFFFFF, 0x000000}, pixels);
    const std::string path = at("logo.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(path, std::string(picture.begin(), picture.end())));
    const std::string raster("\x1D\x76\x30", 3), download("\x1D\x2A", 2);
    const std::string data(picture.begin(), picture.end());

    RunRows(fake, *ctl,
            {
                {"number 0", [&](auto& c, LONG* e) { return c.SetBitmap(0, 2, path, -11, -2, e); }, 106, 300001, false},
                {"number 21", [&](auto& c, LONG* e) { return c.SetBitmap(21, 2, path, -11, -2, e); }, 106, 300001,
                 false},
                {"the journal", [&](auto& c, LONG* e) { return c.SetBitmap(1, 1, path, -11, -2, e); }, 106, 300002,
                 false},
                {"a number never set emptied", [&](auto& c, LONG* e) { return c.SetBitmap(4, 2, "", -11, -2, e); },
                 0, 0, false},
                {"memory type 2", [&](auto& c, LONG* e) { return c.PrintMemoryBitmap(2, data, 2, -11, -2, e); }, 114,
                 207, false},
                {"memory data without BinaryConversion",
                 [&](auto& c, LONG* e) { return c.PrintMemoryBitmap(2, data, 1, -11, -2, e); }, 106, 300002, false},
                {"an alignment below -3", [&](auto& c, LONG* e) { return c.SetBitmap(1, 2, path, -11, -4, e); }, 106,
                 300005, false},
            });

    LONG ext = -1;
    fake->clearWrites();
    ASSERT_EQ(ctl->PrintBitmap(2, path, -11, -2, &ext), 0) << ext;
    EXPECT_NE(sent().find(raster), std::string::npos) << "printed by raster images";

    events.Clear();
    fake->clearWrites();
    ASSERT_EQ(ctl->SetBitmap(1, 2, path, -11, -2, &ext), 0) << ext;
    EXPECT_NE(sent().find(download), std::string::npos) << "defined in the download area";
    EXPECT_TRUE(events.WaitFor({COposEvent::DirectIO, 110, 2, 0}));

    // The bitmap rotation list without the left turn after the rotation was set.
    store->SetPropertyString(1008009, u"0,L90", 0, 1);
    ASSERT_EQ(ctl->RotatePrint(2, 258 | 0x2000, &ext), 0) << ext;
    store->SetPropertyString(1008009, u"0", 0, 1);
    EXPECT_EQ(ctl->PrintBitmap(2, path, -11, -2, &ext), 106);
    EXPECT_EQ(ext, 10010);
}

}   // namespace

// PrintBarCode's checks in their order, the rotation by RotateSpecial against the barcode rotation
// list, the builder by symbology and resolution, and the page form's refusals.
TEST_F(Control, BarcodesCheckTheirStationRotationAndData)
{
    for (auto [id, v] : {std::pair<LONG, LONG>{8516, 1}, {stid::Barcode, 0x73}, {stid::DpiX, 203},
                         {stid::DpiY, 203},
                         {stid::FunctionFlags, 0x03}, {stid::PageMax, 800}, {8524, 1}, {stid::PageAreaX, 576},
                         {stid::PageAreaY, 800},
                         {stid::PrintAreaWidth, 576}, {stid::PrintAreaHeight, 800}})
        set(id, v, 0);
    ctl->SetLineWidth(0, 576);
    set(8013, 1, -1);
    const std::string ean = "\x1d\x6b\x43\x0c" "490123456789";
    const struct {
        const char* name;
        std::function<void()> setup;
        LONG station, symbology;
        std::string data;
        LONG rc, ext;
        std::string sent;   // what the output holds
    } rows[] = {
        {"the journal", nullptr, 1, 104, "490123456789", 106, 300001, ""},
        {"no barcodes on the receipt", [&] { set(8516, 0, 0); }, 2, 104, "490123456789", 106, 10009, ""},
        // RotateSpecial 258 taken while the list named L90, the list "0,180" now.
        {"turned left, the list without L90",
         [&] {
             set(8516, 1, 0);
             store->SetPropertyString(1008007, u"0,R90,L90", 0, 1);
             set(8036, 258, -2);
             store->SetPropertyString(1008007, u"0,180", 0, 1);
         },
         2, 104, "490123456789", 106, 10009, ""},
        {"turned right, R90 listed",
         [&] {
             store->SetPropertyString(1008007, u"0,R90", 0, 1);
             set(8036, 257, -2);
         },
         2, 104, "490123456789", 0, 0, ean},
        {"upright", [&] { set(8036, 1, -2); }, 2, 104, "490123456789", 0, 0, ean},
        {"an unknown symbology", nullptr, 2, 999, "490123456789", 106, 300003, ""},
        {"data the symbology refuses", nullptr, 2, 104, "49012345678A", 106, 300002, ""},
        // The symbol's data stored by GS ( k: the QR Code builder, not a linear one.
        {"QR Code at 360 dots", [&] { set(stid::DpiX, 360, 0), set(stid::DpiY, 360, 0); }, 2, 505, "QR DATA", 0, 0,
         "1P0QR DATA"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.setup) r.setup();
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(ctl->PrintBarCode(r.station, r.data, r.symbology, 80, 400, -2, -13, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        if (r.sent.empty()) {
            EXPECT_TRUE(writes().empty());
        } else {
            EXPECT_NE(sent().find(r.sent), std::string::npos) << sent();
        }
    }
    // In page mode: the barcode on the page, not sent; the page's refusals first.
    set(8049, 2, -2);
    set(8036, 1, -2);
    LONG ext = -1;
    ASSERT_EQ(ctl->PageModePrint(1, &ext), 0);
    const struct {
        const char* name;
        LONG descriptor, direction, rc, ext;
    } pages[] = {
        {"a page without barcodes", 0x0D, 1, 106, 10006},
        {"turned on a page that turns nothing", 0x03, 3, 106, 10006},
        {"upside down without 180 listed", 0x0F, 3, 106, 10009},
        {"top to bottom, R90 listed", 0x0F, 4, 0, 0},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        set(8046, p.descriptor, 0);
        set(8048, p.direction, 0);
        fake->clearWrites();
        ext = -1;
        EXPECT_EQ(ctl->PrintBarCode(2, "490123456789", 104, 80, 300, -1, -11, &ext), p.rc);
        EXPECT_EQ(ext, p.ext);
        EXPECT_TRUE(writes().empty());
    }
}

// The settings view bound to the printer: reading, the page's model slots, the setting mode of a
// send, the write with its restart wait, and the batch-save faces (doubles of the host's managers).
#include "pagekit/tests/PageViewFixture.h"

using namespace pvtest;

namespace {

// A page whose model records the slots the framework calls.
class ModelView : public PortScriptView<CQVJSONFormView> {
public:
    ModelView() : PortScriptView<CQVJSONFormView>(viewTemplate(), u"EXAMPLE_PAGE") {}
    int BeforeLoad() override
    {
        slots.push_back("BeforeLoad");
        return 1;
    }
    int LoadSettings() override
    {
        slots.push_back("LoadSettings");
        return 1;
    }
    int BuildRequest(int kind) override
    {
        slots.push_back("BuildRequest " + std::to_string(kind));
        return build;
    }
    void ShowSettings() override { slots.push_back("ShowSettings"); }
    void CollectSettings() override { slots.push_back("CollectSettings"); }
    int AfterWrite() override
    {
        slots.push_back("AfterWrite");
        return 1;
    }
    int CheckAccess() override
    {
        slots.push_back("CheckAccess");
        return access;
    }
    int CommitSettings() override
    {
        slots.push_back("CommitSettings");
        return 1;
    }
    int IsModified() override { return modified; }
    bool IsValid() override { return valid; }

    std::vector<std::string> slots;
    int build = 1;
    int access = 1;
    int modified = 0;
    bool valid = true;
};

class QVJSONFormViewTest : public PageViewTest {
protected:
    ModelView* make()
    {
        ModelView* v = makeView<ModelView>([] { return new ModelView; });
        if (v) {
            v->slots.clear();
            v->calls.clear();
        }
        m_host.box.calls.clear();
        return v;
    }
    DeviceInfoDouble& info() { return m_host.engines.info; }
    std::vector<std::string>& engineLog() { return m_host.engines.log; }
};

struct ReadRow {
    int line;
    int hostState;
    bool alreadyLoaded;
    int interfaceType;
    const char16_t* unit;
    int expected;
    int loads;      // Load() calls
    int loadFlag;   // -1: not set
    const char* source;
};

TEST_F(QVJSONFormViewTest, ReadFromPrinter)
{
    static const ReadRow rows[] = {
        {/* 0 */ 0, 16, false, iftype::Usb, u"", 1, 0, -1, "state 16 (restarting) is not read"},
        {/* 1 */ 1, 1, false, iftype::Usb, u"", 1, 0, -1, "state 1 is not read"},
        {/* 2 */ 2, 0, true, iftype::Usb, u"", 1, 0, -1, "data already loaded"},
        {/* 3 */ 3, 0, false, iftype::Usb, u"", 1, 1, 1, "USB: load option 1"},
        {/* 4 */ 4, 0, false, iftype::Bt, u"", 1, 1, 1, "Bluetooth: load option 1"},
        {/* 5 */ 5, 0, false, iftype::Net, u"YQ-Z96", 1, 1, 0, "network with exactly YQ-Z96: 0"},
        {/* 6 */ 6, 0, false, iftype::Net, u"RC-58M", 1, 1, 1, "network with another unit: 1"},
        {/* 7 */ 7, 0, false, iftype::Com, u"", 1, 1, 0, "serial: 0"},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.source);
        m_host.state = row.hostState;
        m_block.nInterfaceType = row.interfaceType;
        std::u16string unit = row.unit;
        std::memcpy(m_block.portEntry.szInterfaceUnit, unit.c_str(), (unit.size() + 1) * sizeof(char16_t));
        ModelView* v = make();
        ASSERT_NE(v, nullptr);
        info().loaded = row.alreadyLoaded;
        info().loads = 0;
        info().loadFlag = -1;
        EXPECT_EQ(v->ReadPrinterSettings(), row.expected);
        EXPECT_EQ(info().loads, row.loads);
        EXPECT_EQ(info().loadFlag, row.loadFlag);
        EXPECT_EQ(v->slots, (std::vector<std::string>{"BeforeLoad", "LoadSettings"}));
        m_ctrl.reset();
    }
    // A failing load is the read's result; the host without an answer counts as unusable.
    m_host.state = 0;
    ModelView* v = make();
    info().loaded = false;
    info().loadResults.values = {-64};
    EXPECT_EQ(v->ReadFromPrinter(), -64);
    m_host.answerState = false;
    EXPECT_TRUE(v->IsPrinterUnusable());
}

TEST_F(QVJSONFormViewTest, ManagersAreHeldAndReleased)
{
    ModelView* v = make();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->DeviceInfo(), &info());
    EXPECT_EQ(m_host.engines.held, 2);
    m_ctrl.reset();   // the view goes with its window
    EXPECT_EQ(m_host.engines.held, 0);

    m_host.offerEngines = false;
    v = make();
    EXPECT_EQ(v->AcquireEngineManagers(), jsonview::NoManager);
    EXPECT_EQ(v->BackupSettings(0), 1);
}

TEST_F(QVJSONFormViewTest, CheckAccessAndStore)
{
    ModelView* v = make();
    ASSERT_NE(v, nullptr);
    // 100: nothing to write. ApplySettings is done without touching the port; StoreSettings says 100.
    v->access = jsonview::NothingToWrite;
    EXPECT_EQ(v->ApplySettings(), 1);
    EXPECT_TRUE(v->calls.empty());
    EXPECT_EQ(v->StoreSettings(), jsonview::NothingToWrite);
    EXPECT_FALSE(m_host.modified);

    // Other refusals are returned as they are, by both.
    v->access = -5000;
    EXPECT_EQ(v->ApplySettings(), -5000);
    EXPECT_EQ(v->StoreSettings(), -5000);

    v->access = 1;
    v->slots.clear();
    v->build = 7;
    EXPECT_EQ(v->StoreSettings(), 7);
    EXPECT_EQ(
        v->slots,
        (std::vector<std::string>{"CheckAccess", "CollectSettings", "BuildRequest 0", "CommitSettings"}));
    EXPECT_TRUE(m_host.modified);

    // Without a job set on the runner the apply is -25, told to the user once, and the port is
    // opened for writing and back again around it.
    v->calls.clear();
    EXPECT_EQ(v->ApplySettings(), runner::NotAvailable);
    EXPECT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(v->calls.front(), "close");
    EXPECT_EQ(v->calls[1], "open 1");
    EXPECT_EQ(v->calls.back(), "open 0");
}

TEST_F(QVJSONFormViewTest, ActivationRereadsOutsideRunModesFourAndSeven)
{
    const int modes[][2] = {
        {runmode::Normal, 1}, {runmode::Reserved4, 0}, {runmode::FileCert, 0}, {runmode::Remote, 1}};
    for (const auto& [mode, reads] : modes) {
        SCOPED_TRACE(testing::Message() << "run mode " << mode);
        m_host.commandLine.mode = mode;
        ModelView* v = make();
        ASSERT_NE(v, nullptr);
        info().loaded = false;
        info().loads = 0;
        m_host.enabled.clear();
        v->OnActivatePage();
        EXPECT_EQ(m_host.enabled, std::vector<int>{1});
        EXPECT_EQ(info().loads, reads);
        EXPECT_EQ(v->slots, (std::vector<std::string>{"LoadSettings", "ShowSettings"}));
        // A page shown again with its data loaded does not read again.
        info().loads = 0;
        v->OnActivatePage();
        EXPECT_EQ(info().loads, 0);
        m_ctrl.reset();
    }
}

struct SendRow {
    int line;
    int infoModeIn, valuesModeIn, apply;
    int expected;
    std::vector<std::string> log;
    std::vector<int> steps;
    const char* source;
};

TEST_F(QVJSONFormViewTest, SendRequestLeavesTheSettingModeOnlyWhenEntered)
{
    const std::vector<SendRow> rows = {
        {0, 1, 1, 1, 1, {"info IN", "cv IN", "apply", "cv OUT"}, {30, 33, 35, 38, 40}, "all steps succeed"},
        {1, 0, 1, 1, 0, {"info IN"}, {30, 38, 40}, "IN refused: no stray OUT (it would restart the printer)"},
        {2, -6001, 1, 1, -6001, {"info IN"}, {30, 38, 40}, "busy: no OUT"},
        {3,
         1,
         -3,
         1,
         -3,
         {"info IN", "cv IN", "cv OUT"},
         {30, 33, 38, 40},
         "second IN fails: the one OUT ends the mode"},
        {4, 1, 1, -9, -9, {"info IN", "cv IN", "apply", "cv OUT"}, {30, 33, 35, 38, 40}, "apply fails: OUT"},
    };
    ModelView* v = make();
    ASSERT_NE(v, nullptr);
    for (const SendRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.source);
        engineLog().clear();
        takeSteps();
        info().modeIn = row.infoModeIn;
        m_host.engines.values.modeIn = row.valuesModeIn;
        info().apply = row.apply;
        EXPECT_EQ(v->SendRequest(&recordStep, 30, 40), row.expected);
        EXPECT_EQ(engineLog(), row.log);
        EXPECT_EQ(takeSteps(), row.steps);
    }
}

TEST_F(QVJSONFormViewTest, WriteSettings)
{
    JumpClock clock;
    plat::ScopedClock use(clock);
    ModelView* v = make();
    ASSERT_NE(v, nullptr);
    m_host.modified = true;

    // A failing BuildRequest(1): 10, then 100; the failure is the result and the mark stays.
    v->build = -5;
    EXPECT_EQ(runOnWorker([&] { return v->WriteSettings(&recordStep); }), -5);
    EXPECT_EQ(takeSteps(), (std::vector<int>{10, 100}));
    EXPECT_TRUE(m_host.modified);

    // A failed send does not wait for a restart: its result at once, the port left alone.
    v->build = 1;
    info().modeIn = 0;
    v->calls.clear();
    const std::uint64_t before = clock.nowMs();
    EXPECT_EQ(runOnWorker([&] { return v->WriteSettings(&recordStep); }), 0);
    EXPECT_EQ(clock.nowMs(), before);
    EXPECT_TRUE(v->calls.empty());
    EXPECT_EQ(takeSteps(), (std::vector<int>{10, 30, 30, 38, 40, 100}));
    EXPECT_TRUE(m_host.modified);

    // The whole road: send, restart wait, reconnect, reload (two failed loads), AfterWrite.
    info().modeIn = 1;
    info().loaded = false;
    info().loads = 0;
    info().loadResults = {{0, 0, 1}, 0};
    v->commTests.values = {0};
    v->slots.clear();
    EXPECT_EQ(runOnWorker([&] { return v->WriteSettings(&recordStep); }), 1);
    EXPECT_FALSE(m_host.modified);
    EXPECT_EQ(info().loads, 3);
    EXPECT_EQ(v->slots.back(), "AfterWrite");
    const std::vector<int> steps = takeSteps();
    ASSERT_GE(steps.size(), 8u);
    EXPECT_EQ(steps.front(), 10);
    EXPECT_EQ(steps.back(), 100);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    // USB: apply timing 30 steps; two failed loads report 80 + 20 n / 30.
    EXPECT_EQ(steps[steps.size() - 3], 80 + 20 * 1 / 30);
    EXPECT_EQ(steps[steps.size() - 2], 80 + 20 * 2 / 30);

    // Data that does not load in the apply timing's 30 rounds: the send's result stands.
    info().loaded = false;
    info().loads = 0;
    info().loadResults = {{0}, 0};
    EXPECT_EQ(runOnWorker([&] { return v->WriteSettings(&recordStep); }), 1);
    EXPECT_EQ(info().loads, 30);

    // Loads so slow that 60 s pass: -64, and the mark stays.
    info().loads = 0;
    info().loadTakesMs = 5000;
    m_host.modified = true;
    EXPECT_EQ(runOnWorker([&] { return v->WriteSettings(&recordStep); }), pageview::NotReady);
    EXPECT_EQ(info().loads, 11);   // 11 x (5 s + 1 s) passes 60 s
    EXPECT_TRUE(m_host.modified);
    takeSteps();
}

TEST_F(QVJSONFormViewTest, BatchFaces)
{
    ModelView* v = make();
    ASSERT_NE(v, nullptr);
    int answer = 0;
    EXPECT_TRUE(CQVJSONFormView::AnswerBatchCode(v, pagefn::TakesPartInBatch, &answer));
    EXPECT_EQ(answer, 1);
    v->build = 100;
    EXPECT_TRUE(CQVJSONFormView::AnswerBatchCode(v, pagefn::BatchBuild, &answer));
    EXPECT_EQ(answer, 100);
    EXPECT_EQ(v->slots.back(), "BuildRequest 1");
    EXPECT_TRUE(CQVJSONFormView::AnswerBatchCode(v, pagefn::BatchRefresh, &answer));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(v->slots.back(), "LoadSettings");
    EXPECT_FALSE(CQVJSONFormView::AnswerBatchCode(v, pagefn::BatchStep33, &answer));

    // Save if changed: -5000 for invalid input, 1 without changes, StoreSettings' result with them.
    v->valid = false;
    EXPECT_EQ(v->CheckAndStore(), jsonview::NotValid);
    v->valid = true;
    EXPECT_EQ(v->CheckAndStore(), 1);
    v->modified = 1;
    v->build = 1;
    v->access = 100;
    EXPECT_EQ(v->CheckAndStore(), 100);
}

}   // namespace

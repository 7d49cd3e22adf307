// The program's page base: the waits after a write (restart, port, format) on the test clock, with
// the port scripted, and the request it hands to the runner.
#include "utility/frame/BaseFormView.h"

#include "pagekit/tests/PageViewFixture.h"

using namespace pvtest;

namespace {

using ScriptBaseView = PortScriptView<CBaseFormView>;

class BaseFormViewTest : public PageViewTest {
protected:
    ScriptBaseView* make()
    {
        return makeView<ScriptBaseView>(
            [] { return new ScriptBaseView(viewTemplate(), u"UTIL_BATCH_SAVE_VIEW"); });
    }
};

struct PortWaitRow {
    int line;
    int interfaceType;
    bool quick;
    // How long the wait must last on the test clock when the port doesn't come back.
    std::uint64_t limitMs;
    const char* source;
};

// The port never answers here, so each wait runs to its limit and ends with NoAnswer.
TEST_F(BaseFormViewTest, PortWaitLimits)
{
    const PortWaitRow rows[] = {
        {0, iftype::Net, false, 210000, "network: 120,000 + 90,000 ms"},
        {1, iftype::Net, true, 3000, "a quick wait"},
        {2, iftype::Usb, false, 133000, "types 1 to 3: + 13,000"},
        {3, iftype::Bt, false, 140000, "type 5: + 20,000"},
        {4, iftype::Remote, false, 130000, "other types: + 10,000"},
    };
    for (const PortWaitRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.source);
        JumpClock clock;
        plat::ScopedClock use(clock);
        m_block.nInterfaceType = row.interfaceType;
        ScriptBaseView* v = make();
        ASSERT_NE(v, nullptr);
        const std::uint64_t start = clock.nowMs();
        EXPECT_EQ(runOnWorker([&] { return v->WaitForPort(&recordStep, row.quick); }), pageview::NoAnswer);
        EXPECT_EQ(clock.nowMs() - start, row.limitMs);
        // One try at the start and one after each 500 ms: the quick wait of 3000 ms makes 3000 /
        // 500 + 1 = 7 tries.
        EXPECT_EQ(v->commTestTimes.size(), row.limitMs / 500 + 1);
        const std::vector<int> steps = takeSteps();
        ASSERT_FALSE(steps.empty());
        // 60 + k 15 / (limit / 500) after the k-th try.
        const int tries = static_cast<int>(row.limitMs / 500);
        // Integer division decides the first step: with 6 tries it is 60 + 15 / 6 = 62, with 420
        // tries it stays at 60.
        EXPECT_EQ(steps.front(), 60 + 15 / tries);
        // The extra try at the limit reports too, so the last step can pass 75: 60 + 7 * 15 / 6 =
        // 77 for the quick wait, but 60 + 421 * 15 / 420 = 75 for the network.
        EXPECT_EQ(steps.back(), 60 + (tries + 1) * 15 / tries);
        // Done while this row's clock is still installed; the next row makes a new view under its
        // own clock.
        m_ctrl.reset();
    }
}

TEST_F(BaseFormViewTest, PortComesBack)
{
    JumpClock clock;
    plat::ScopedClock use(clock);
    ScriptBaseView* v = make();
    ASSERT_NE(v, nullptr);
    // Two failed tests, then 0 for a ready port: the wait must end at the third test, long before
    // its limit.
    v->commTests.values = {0x80000001u, 0x80000001u, 0};
    EXPECT_EQ(runOnWorker([&] { return v->WaitForPort(nullptr, false); }), 1);   // reopened, then ready
    EXPECT_EQ(v->commTestTimes.size(), 3u);
    v->commTests.values = {0};
    // With the bind failing, a ready answer from the port test is not enough for a result of 1.
    v->bindResult = 0x80000002u;
    EXPECT_EQ(runOnWorker([&] { return v->WaitForPort(nullptr, false); }), pageview::PortNotBound);
    // The failing bind result is still set, so this also shows that a missing port library is
    // reported ahead of it.
    v->loaded = false;
    EXPECT_EQ(v->ReopenAfterRestart(), basewait::NoPortLibrary);
}

TEST_F(BaseFormViewTest, RestartAndFormatWaits)
{
    JumpClock clock;
    plat::ScopedClock use(clock);
    m_block.nInterfaceType = iftype::Net;
    ScriptBaseView* v = make();
    ASSERT_NE(v, nullptr);
    struct RestartRow {
        bool quick;
        int type;
        int ms;
    };
    for (const RestartRow& row : {RestartRow{true, iftype::Net, 5000}, RestartRow{false, iftype::Net, 20000},
                                  RestartRow{false, iftype::Remote, 10000}}) {
        const bool quick = row.quick;
        const int type = row.type, ms = row.ms;
        m_block.nInterfaceType = type;
        const std::uint64_t start = clock.nowMs();
        runOnWorker([&] {
            v->WaitForRestart(&recordStep, quick);
            return 0;
        });
        // This wait has a fixed length by interface type and does not end early.
        EXPECT_EQ(clock.nowMs() - start, static_cast<std::uint64_t>(ms))
            << "type " << type << " quick " << quick;
        const std::vector<int> steps = takeSteps();
        // One step for each 500 ms and none extra at the end, unlike the port wait: 5000 ms give
        // 10 steps.
        EXPECT_EQ(steps.size(), static_cast<size_t>(ms / 500));
        EXPECT_EQ(steps.front(), 50);
    }

    // A format reported as "Past" keeps the wait going for the full 60 s; another value ends it.
    DeviceInfoDouble& info = m_host.engines.info;
    info.values["FormatInfo/Type"] = "Past";
    std::uint64_t start = clock.nowMs();
    // The result is 1 even when the time runs out, so a caller can't tell from it whether the
    // format ended.
    EXPECT_EQ(runOnWorker([&] { return v->WaitForFormatDone(&recordStep); }), 1);
    EXPECT_EQ(clock.nowMs() - start, 60000u);
    takeSteps();
    info.values["FormatInfo/Type"] = "Done";
    start = clock.nowMs();
    EXPECT_EQ(runOnWorker([&] { return v->WaitForFormatDone(nullptr); }), 1);
    // The first look already finds the format ended, so the clock has not moved at all.
    EXPECT_EQ(clock.nowMs(), start);
    // A printer away (-64) is reopened on the way.
    info.loadResults = {{-64, 1}, 0};
    // Drops the calls of the earlier waits, so that a "bind" found below can only come from this
    // one.
    v->calls.clear();
    EXPECT_EQ(runOnWorker([&] { return v->WaitForFormatDone(nullptr); }), 1);
    EXPECT_NE(std::find(v->calls.begin(), v->calls.end(), "bind"), v->calls.end());
}

// Each call lacks just one of the three things needed, so each check is shown to refuse on its
// own.
TEST_F(BaseFormViewTest, SendRequestNeedsRoutineContextAndOwner)
{
    ScriptBaseView* v = make();
    ASSERT_NE(v, nullptr);
    int context = 0;
    EXPECT_EQ(v->SendRequest(&context, m_host.m_hWnd), runner::NotAvailable);   // no routine
    v->SetRequestRoutine([](void*) -> DWORD { return 1; });
    EXPECT_EQ(v->SendRequest(nullptr, m_host.m_hWnd), runner::NotAvailable);
    EXPECT_EQ(v->SendRequest(&context, nullptr), runner::NotAvailable);
}

}   // namespace

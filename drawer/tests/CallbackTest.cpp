// The port's callbacks: queued send results, and the shared drawer, power, recovery and status
// events they set.
#include "drawer/CallbackHandler.h"
#include "drawer/tests/DrawerFixture.h"

#include "platform/base/Sync.h"
#include "platform/base/Thread.h"

#include <thread>

namespace {

using namespace drawertest;
using drawer::CCallbackHandler;
using drawer::NamedEvent;

const std::string kPrefix = "TALVO OLE For Retail POS RXK Version 2.0 - COM1 - ";

class Callbacks : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        state = std::make_unique<CPtrCommonState>(1);
        state->InitInstance();
        ASSERT_EQ(handler.Init(kPrefix, state.get()), 1);
        // The test's own handles on the shared events, as another service object has them.
        for (int i = 0; i < static_cast<int>(NamedEvent::Count); ++i)
            named.push_back(open(drawer::namedEventText(static_cast<NamedEvent>(i))));
        recovery = open("Recovery Needed");
        asb = open("ASB Received");
    }
    void TearDown() override
    {
        for (HANDLE h : named) CloseHandle(h);
        CloseHandle(recovery);
        CloseHandle(asb);
        MachineRootTest::TearDown();
    }
    static HANDLE open(const std::string& name)
    {
        return CreateEventW(nullptr, TRUE, FALSE, plat::toUtf16(kPrefix + name).c_str());
    }
    static bool on(HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }
    bool on(NamedEvent e) { return on(named[static_cast<size_t>(e)]); }
    void resetAll()
    {
        for (HANDLE h : named) ResetEvent(h);
        ResetEvent(recovery);
        ResetEvent(asb);
    }
    void feed(const CoreBytes& b)
    {
        handler.DataEvent(reinterpret_cast<const BYTE*>(b.data()), static_cast<LONG>(b.size()));
    }

    std::unique_ptr<CPtrCommonState> state;
    CCallbackHandler handler;
    std::vector<HANDLE> named;
    HANDLE recovery = nullptr, asb = nullptr;
};

// Received bytes and the events they leave signalled.
struct DataRow {
    const char* what;
    CoreBytes data;
    std::vector<NamedEvent> signalled;
    bool recovery, asb;
};
const DataRow kData[] = {
    /* 0*/ {"14 00 00 0F: drawer A high, B low, printer online",
            bytes({0x14, 0, 0, 0x0F}),
            {NamedEvent::DrawerAHigh, NamedEvent::DrawerOpenAHigh, NamedEvent::DrawerBLow,
             NamedEvent::DrawerOpenBLow},
            false,
            true},
    /* 1*/
    {"offline (byte 1 bit 3): the drawer events only",
     bytes({0x18, 0, 0, 0}),
     {NamedEvent::DrawerALow, NamedEvent::DrawerOpenALow, NamedEvent::DrawerBLow, NamedEvent::DrawerOpenBLow},
     false,
     false},
    /* 2*/
    {"an error bit of byte 2: recovery needed",
     bytes({0x10, 0x20, 0, 0x40}),
     {NamedEvent::DrawerALow, NamedEvent::DrawerOpenALow, NamedEvent::DrawerBHigh,
      NamedEvent::DrawerOpenBHigh},
     true,
     false},
    /* 3*/
    {"unclassified 00 14 12: 0x12 is a real-time status answer",
     bytes({0x00, 0x14, 0x12}),
     {NamedEvent::RealtimeResponse},
     false,
     false},
    /* 4*/ {"unclassified 00 10: no real-time answer", bytes({0x00, 0x10}), {}, false, false},
};

TEST_F(Callbacks, ReceivedBytesSignalTheSharedEvents)
{
    for (size_t i = 0; i < std::size(kData); ++i) {
        const DataRow& row = kData[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.what);
        resetAll();
        feed(row.data);
        for (int e = 0; e < static_cast<int>(NamedEvent::Count); ++e) {
            bool want = std::find(row.signalled.begin(), row.signalled.end(), static_cast<NamedEvent>(e)) !=
                row.signalled.end();
            EXPECT_EQ(on(static_cast<NamedEvent>(e)), want)
                << drawer::namedEventText(static_cast<NamedEvent>(e));
        }
        EXPECT_EQ(on(recovery), row.recovery);
        EXPECT_EQ(on(asb), row.asb);
    }
}

// The power index of the port and what the printer state is told: offline must stay offline.
struct PowerRow {
    LONG index, condition;
    NamedEvent event;
    bool recovery;
};
const PowerRow kPowers[] = {
    /* 0*/ {0, CPtrCommonState::PowerOnline, NamedEvent::On, false},
    /* 1*/ {1, CPtrCommonState::PowerOffline, NamedEvent::Offline, false},
    /* 2*/ {2, CPtrCommonState::PowerOff, NamedEvent::Off, true},
    /* 3*/ {3, CPtrCommonState::PowerOffOffline, NamedEvent::OffOffline, false},
};

TEST_F(Callbacks, PowerEventsSignalOneEventAndTellTheStateTheCondition)
{
    for (const PowerRow& row : kPowers) {
        SCOPED_TRACE("index " + std::to_string(row.index));
        resetAll();
        EXPECT_EQ(CCallbackHandler::PowerCondition(row.index), row.condition);
        handler.PowerEvent(row.index);
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(on(static_cast<NamedEvent>(e)), static_cast<NamedEvent>(e) == row.event);
        EXPECT_EQ(on(recovery), row.recovery);
    }
    // Offline is item 7 of the state, not "back online".
    handler.PowerEvent(1);
    EXPECT_EQ(state->IsState(7, -1), 1);
    EXPECT_EQ(state->IsState(5, -1), 0);
}

TEST_F(Callbacks, SendResultsKeepTheNewestSixteen)
{
    for (LONG id = 0; id < 17; ++id) handler.SendEvent(0, 0, id, id * 10);
    EXPECT_EQ(handler.QueuedResults(), 16u);
    LONG result = 0, extended = 0;
    plat::ManualClock clock;
    plat::ScopedClock scope(clock);
    EXPECT_EQ(handler.WaitSendResult(0, 0, result, extended), 0);   // pushed out
    EXPECT_EQ(result, 100);
    EXPECT_EQ(extended, -1);
    EXPECT_EQ(handler.WaitSendResult(5, 0, result, extended), 1);   // arrived before the wait
    EXPECT_EQ(extended, 50);
    EXPECT_EQ(handler.QueuedResults(), 15u);

    // A result that arrives while waiting ends the wait, then and not at its time-out.
    const std::uint64_t start = clock.nowMs();
    int got = 0;
    std::uint64_t endedAfter = 0;
    clock.run([&] {
        std::thread later = plat::spawnThread([&] {
            Sleep(1000);
            handler.SendEvent(1, 0, 40, 7);
        });
        got = handler.WaitSendResult(40, 5000, result, extended);
        endedAfter = clock.nowMs() - start;
        later.join();
    });
    EXPECT_EQ(got, 1);
    EXPECT_EQ(endedAfter, 1000u);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(extended, 7);
}

TEST_F(Callbacks, InitRefusesAMissingState)
{
    CCallbackHandler other;
    EXPECT_EQ(other.Init(kPrefix, nullptr), 0);
}

}   // namespace

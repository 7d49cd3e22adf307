// Shared by the tests of the output parts: a machine root of their own, the logical device
// "Printer1" on the device core's double, a manual clock in whose runs the test thread (and so
// every thread it starts) takes part, a property store, the command builder, options, a printer
// state, an event queue that records, and a setting part that tags its bytes.
#pragma once

#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/tests/OutputTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

namespace printerkit::testing {

// Each builder call answers bytes that name the call: E1 station force (settings for the present
// values), E2 station (the full set), E3 station character-set (settings for a job's record).
class TagSetting : public CPtrBaseSetting {
public:
    void SetSentSettings(LONG station, LONG rotation, LONG lineStart, LONG cs, LONG lq, LONG font, LONG half,
                         LONG spacing) override
    {
        std::lock_guard<std::mutex> l(m);
        sent.push_back({station, rotation, lineStart, cs, lq, font, half, spacing});
    }
    void SelectStation(LONG station) override
    {
        std::lock_guard<std::mutex> l(m);
        selected.push_back(station);
    }
    void SetSentFromProperties(const PTR_DATA_INFO& info) override
    {
        std::lock_guard<std::mutex> l(m);
        recorded.push_back(info);
    }
    void InvalidateAll() override
    {
        std::lock_guard<std::mutex> l(m);
        ++invalidated;
    }
    CStringEx MakeSettingCommandFor(LONG station, LONG, LONG, LONG cs, LONG, LONG, LONG, LONG, LONG) override
    {
        return bytes({0xE3, station & 0xFF, cs & 0xFF});
    }
    CStringEx MakeSettingCommand(LONG station, LONG, LONG force) override
    {
        return bytes({0xE1, station & 0xFF, force & 0xFF});
    }
    CStringEx MakeFullSettingCommand(LONG station, LONG, LONG) override
    {
        return bytes({0xE2, station & 0xFF});
    }
    LONG GetSentSettings(SettingValues* values) override
    {
        std::lock_guard<std::mutex> l(m);
        *values = snapshot;
        return snapshotResult;
    }
    LONG GetSelectedStation() override { return -2; }

    std::mutex m;
    std::vector<SettingValues> sent;
    std::vector<LONG> selected;
    std::vector<PTR_DATA_INFO> recorded;
    int invalidated = 0;
    SettingValues snapshot{0, 1, 0, 0, 0, 0, 0, 0};
    LONG snapshotResult = 0;
};

// The port part with the tagging setting part, and a way to see and set its events.
class TestIO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
    TagSetting& Tags() { return *static_cast<TagSetting*>(GetSetting()); }
    bool CompletionSignalled() { return Polled(m_completion.get()); }
    void SignalBufferCleared() { SetEvent(m_bufferCleared.get()); }
    void SignalCompletion() { SetEvent(m_completion.get()); }
    size_t OtherBytesSize()
    {
        CStringEx a, b, c;
        GetReplies(a, b, c);
        return c.size();
    }
};

class OutputFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        BindCoreDouble();
        iocore::fake::FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        ASSERT_TRUE(PrinterOneRoot::WriteDeviceKey());
        fake = iocore::fake::FakePrinter::get(u"Printer1");
        propertyPtr = &property;
        rcmd = std::make_unique<CPtrCommonRcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
        options = std::make_unique<CPtrOptions>(u"POSPrinter\\Printer1", &propertyPtr);
        for (LONG id : {1, 2, 3}) options->SetOption(id, 0, 0);
        state = MakeCoreState(&propertyPtr, &serviceEvents);
        state->InitInstance();
        state->EnableInitialized();
        statePtr = state.get();
    }
    // The state goes after the fixtures' own members: a port part a test keeps open (a member of a
    // derived fixture) still hands the reader's status to it until that part is gone.
    ~OutputFixture() override
    {
        state.reset();
        iocore::fake::FakePrinter::resetAll();
    }

    // A port part on Printer1, opened, claimed and enabled.
    std::unique_ptr<TestIO> OpenIO()
    {
        auto io = std::make_unique<TestIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        return io;
    }

    // fn run on the test clock until it returns (DriveOnClock): its result and the clock time.
    std::pair<LONG, std::uint64_t> Drive(std::function<LONG()> fn, std::uint64_t stepMs = 20,
                                         std::function<void()> during = {})
    {
        return DriveOnClock(clock, *fake, std::move(fn), stepMs, std::move(during));
    }

    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
    PrinterOneRoot root{"printerkit-io"};
    std::shared_ptr<iocore::fake::FakePrinter> fake;
    NamedProperty property;
    CPtrBaseProperty* propertyPtr = nullptr;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    CPtrCommonRcmd* rcmdPtr = nullptr;
    std::unique_ptr<CPtrOptions> options;
    RecordingEvents events;
    // The service base's queue, as a printer control and the core's state get it: it passes to events.
    CoreEventsRelay serviceEvents{&events};
    std::unique_ptr<CPtrBaseState> state;
    CPtrBaseState* statePtr = nullptr;
    IEJPtrStoreAccessPtr storeQueue = std::make_shared<StoreQueueDouble>();
    IEJPtrStoreAccessPtr* store = &storeQueue;
};

}   // namespace printerkit::testing

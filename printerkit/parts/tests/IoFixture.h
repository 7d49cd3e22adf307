// Shared by the tests of the output parts: a machine root of their own, the logical device
// "Printer1" on the device core's double, a manual clock in whose runs the test thread (and so
// every thread it starts) takes part, a property store, the command builder, options, a printer
// state, an event queue that records, and a setting part that tags its bytes.
#pragma once

#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/registry/Registry.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/devcore/tests/PropertyDouble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

namespace printerkit::testing {

inline CStringEx bytes(std::initializer_list<int> list)
{
    CStringEx s;
    for (int b : list) s.push_back(static_cast<BYTE>(b));
    return s;
}

inline CStringEx text(const char* t)
{
    return CStringEx(t, static_cast<int>(std::char_traits<char>::length(t)));
}

inline CStringEx cat(std::initializer_list<CStringEx> parts)
{
    CStringEx out;
    for (const auto& p : parts) out.Append(p);
    return out;
}

class NamedProperty : public PropertyDouble {
public:
    std::u16string GetDeviceName() override { return u"PRINTER1"; }
};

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
        char tmpl[] = "/tmp/printerkit-io-XXXXXX";
        m_root = ::mkdtemp(tmpl);
        ::setenv("POSSUITE_ROOT", m_root.c_str(), 1);
        plat::resetMachineRoot();
        plat::resetRegistry();
        iocore::fake::FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        HKEY key = nullptr;
        const std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1";
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        const std::u16string port = u"TCP:127.0.0.1:9";
        RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>((port.size() + 1) * 2));
        RegCloseKey(key);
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
        plat::removeTree(m_root);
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

    // Runs fn on a thread of a run of the test clock, which moves in steps of stepMs only while
    // every thread of the test waits on it: fn's, the port part's and the device core double's
    // (they take part through the test thread). Returns fn's result and the clock time it took
    // (each sleep costs at least one step). during runs once, when fn's output reached the
    // printer and every thread waits.
    std::pair<LONG, std::uint64_t> Drive(std::function<LONG()> fn, std::uint64_t stepMs = 20,
                                         std::function<void()> during = {})
    {
        const std::uint64_t start = clock.nowMs();
        std::uint64_t end = start;
        LONG r = 0;
        plat::ManualClock::RunOptions options;
        options.stepMs = stepMs;
        bool once = false;
        const size_t writesBefore = fake->writes().size();
        if (during)
            options.onIdle = [&] {
                if (once || fake->writes().size() <= writesBefore) return false;
                once = true;
                during();
                return true;
            };
        clock.run(
            [&] {
                r = fn();
                end = clock.nowMs();
            },
            options);
        return {r, end - start};
    }

    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
    std::string m_root;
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

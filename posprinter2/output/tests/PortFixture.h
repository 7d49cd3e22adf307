// Shared by the tests of this service's port part and the parts that ask through it, on the kit's
// output test helpers (printerkit/parts/tests/OutputTestKit.h): a machine root of their own, the
// logical device "Printer1" on device core B's double, a manual clock in whose runs the test
// thread (and every thread it starts) takes part, a property store with a receipt, this service's
// command builder, options, the core's printer state, an event queue that records, the device's
// process-id manager and the port part.
#pragma once

#include "outside/IoCoreB/include/IoCoreBDouble.h"
#include "outside/IoCoreB/include/ProcessID.h"
#include "outside/IoCoreB/include/ShareInfo.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "platform/base/Strings.h"
#include "posprinter2/devcore/CoreB.h"
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "posprinter2/output/CPtrIO.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/OutputTestKit.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace posprinter2::testing {

using printerkit::CoreBytes;

// The kit's output test helpers, for this fixture and the tests on it.
using namespace printerkit::testing;

inline CoreBytes core(const CStringEx& s) { return CoreBytes(s.begin(), s.end()); }

// The core's event queue passing what the core's printer state fires to the recording queue.
class CoreEventsRelay final : public ::COposEvent {
public:
    explicit CoreEventsRelay(printerkit::COposEvent* to) : ::COposEvent(nullptr), m_to(to) {}
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text) override
    {
        m_to->QueueEvent(type, n1, n2, n3, text);
    }
    void RemoveAll(LONG type) override { m_to->RemoveAll(type); }

private:
    printerkit::COposEvent* m_to;
};

// The port part with its events and reply state open to the tests.
class TestIO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    bool StatusReceived() { return Polled(m_completion.get()); }
    bool ReplyComplete() { return Polled(m_reply.get()); }
    LONG WaitKind() const { return m_waitKind; }
    // The port mode of each output, in order.
    std::vector<LONG> modes;

protected:
    LONG PortOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG mode) override
    {
        modes.push_back(mode);
        return CPtrIO::PortOutput(data, info, mode);
    }
};

class PortFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        devcore::BindCoreB();
        iocore::fake::FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        ASSERT_TRUE(PrinterOneRoot::WriteDeviceKey());
        fake = iocore::fake::FakePrinter::get(PrinterOneRoot::kPort);
        // A receipt at 180 dots per inch with every setting command.
        for (auto [id, station, value] : std::initializer_list<std::tuple<LONG, LONG, LONG>>{
                 {printerkit::stid::FunctionFlags, 0, 0x7}, {8529, 0, 1}, {8515, 0, 1},
                 {printerkit::stid::Head, 0, 1}, {printerkit::stid::DpiX, 0, 180},
                 {printerkit::stid::DpiY, 0, 180}, {printerkit::stid::BasePitchX, 0, 180},
                 {printerkit::stid::BasePitchY, 0, 360}, {8002, -1, 437},
                 {printerkit::pid::LineStartForm, -1, 1},
                 {8018, 0, 30}, {printerkit::stid::CapPresent, 0, 1}})
            property.SetPropertyNumber(id, value, station, 1);
        propertyPtr = &property;
        rcmd = std::make_unique<CPtrCommonRcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
        options = std::make_unique<printerkit::CPtrOptions>(u"POSPrinter\\Printer1", &propertyPtr);
        for (LONG id : {1, 2, 3}) options->SetOption(id, 0, 0);
        state.reset(devcore::MakeState(&propertyPtr, &serviceEvents, nullptr));
        state->InitInstance();
        state->EnableInitialized();
        statePtr = state.get();
    }
    void TearDown() override
    {
        state.reset();
        iocore::fake::FakePrinter::resetAll();
    }

    // A port part on Printer1, opened, claimed and enabled.
    std::unique_ptr<TestIO> OpenIO(bool claim = true)
    {
        auto io = std::make_unique<TestIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store,
                                           &managerPtr);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        if (claim) {
            EXPECT_EQ(io->Claim(1000), 0);
        }
        return io;
    }

    // fn run on the test clock until it returns (the kit's DriveOnClock): its result and the
    // clock time.
    std::pair<LONG, std::uint64_t> Drive(std::function<LONG()> fn, std::uint64_t stepMs = 20,
                                         std::function<void()> during = {})
    {
        return printerkit::testing::DriveOnClock(clock, *fake, std::move(fn), stepMs, std::move(during));
    }

    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
    PrinterOneRoot root{"posprinter2-io"};
    std::shared_ptr<iocore::fake::FakePrinter> fake;
    NamedProperty property;
    printerkit::CPtrBaseProperty* propertyPtr = nullptr;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    printerkit::CPtrCommonRcmd* rcmdPtr = nullptr;
    std::unique_ptr<printerkit::CPtrOptions> options;
    printerkit::testing::RecordingEvents events;
    CoreEventsRelay serviceEvents{&events};
    std::unique_ptr<printerkit::CPtrBaseState> state;
    printerkit::CPtrBaseState* statePtr = nullptr;
    printerkit::IEJPtrStoreAccessPtr storeQueue = std::make_shared<printerkit::testing::StoreQueueDouble>();
    printerkit::IEJPtrStoreAccessPtr* store = &storeQueue;
    ::CDeviceProcessIDManager manager;
    ::CDeviceProcessIDManager* managerPtr = &manager;
};

}   // namespace posprinter2::testing

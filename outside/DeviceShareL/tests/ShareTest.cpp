// The device-sharing library on the legacy base's double: the services of one printer share one
// preparation, each category is brought up, recovered after the printer's connection came back,
// and released at its stop.
#include "outside/DeviceShareL/include/DevicePreparation.h"
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "outside/ServiceBaseL/tests/TestSupport.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <atomic>

namespace {

using namespace sobltest;
using namespace plat::opos;
using iocore::fake::FakePrinter;

// Each test starts with three logical devices registered on two ports: the printer and the MICR on
// COM1, the display on COM2. Devices on one port are what the tests expect to share a preparation,
// so changing a port here changes which instances compare equal.
class ShareTest : public ::testing::Test {
protected:
    // m_scope is built from m_clock, so m_clock has to stay declared before it; destruction then
    // runs the other way and the scope ends while its clock still exists.
    ShareTest() : m_clock(20.0), m_scope(m_clock) {}
    void SetUp() override
    {
        // The simulated printers are looked up by port name and outlive a test: one test below
        // ends with COM1 still unreachable, and without the reset the next could start with that.
        FakePrinter::resetAll();
        writeDevice(u"POSPrinter", u"LegacyPrinter", u"COM1");
        writeDevice(u"MICR", u"LegacyMicr", u"COM1");
        writeDevice(u"LineDisplay", u"LegacyDisplay", u"COM2");
    }
    MachineRoot m_root;
    plat::ScaledClock m_clock;
    plat::ScopedClock m_scope;
};

// A printer state whose items the test sets.
class TestState : public CPtrBaseState {
public:
    void InitInstance() override {}
    // The item is used as an index without a check, so it has to be 0 to 15, the size of items.
    void SetState(LONG item, LONG value) override { items[item] = value; }
    void SetState(LONG, const std::string&) override {}
    LONG IsState(LONG item, LONG) override { return items[item].load(); }
    LONG CheckError(LONG*) override { return 0; }
    LONG CheckCondition(LONG, LONG*) override { return 0; }
    void FireStatusUpdateAll() override {}
    HANDLE GetActiveHandle() override { return nullptr; }
    void Release() override {}
    void SetLogInfo(LONG, const std::u16string&, LONG) override {}
    void SetEventSpecial(LONG) override {}
    void ResetEventSpecial(LONG) override {}
    void EnableBadDeviceSetting() override {}
    void DisableBadDeviceSetting() override {}
    void EnableInitialized() override { initialized = 1; }
    void DisableInitialized() override { initialized = 0; }
    LONG IsInitialized() override { return initialized; }
    void EnableRecovering() override { recovering = 1; }
    void DisableRecovering() override { recovering = 0; }
    LONG IsRecovering() override { return recovering; }
    void EnableWaitingRecoveryStart() override {}
    void DisableWaitingRecoveryStart() override {}
    LONG IsWaitingRecoveryStart() override { return 0; }
    std::atomic<LONG> items[16] = {};
    std::atomic<LONG> initialized{0}, recovering{0};
};

// Counts the calls a category makes and answers Initialize as the test chose; Release and Recover
// just count and return 0.
class RecordingParts : public CDevicePreparationParts {
public:
    RecordingParts(LONG category, LONG initResult)
        : CDevicePreparationParts(category), m_initResult(initResult)
    {}
    LONG Initialize(LONG* extended) override
    {
        ++initialized;
        *extended = m_initResult == 1 ? 0 : 10007;
        // Only 1 means that the device came up. Built with 0, the parts set the extended code to
        // 10007 and return 0, and the recovery test reads both back through GetLastResult.
        return m_initResult;
    }
    LONG Release(LONG*) override
    {
        ++released;
        return 0;
    }
    LONG Recover(LONG*) override
    {
        ++recovered;
        return 0;
    }
    std::atomic<int> initialized{0}, released{0}, recovered{0};

private:
    LONG m_initResult;
};

// Sharing follows the port, not the category or the name: different names on COM1 give one
// pointer. Stand-alone and adjustment instances are kept apart from the shared one and from each
// other, even for the same device.
TEST_F(ShareTest, ServicesOfOnePrinterShareItsPreparation)
{
    CDevicePreparationFactory factory;
    CDevicePreparation* printer = factory.CreateInstance(u"POSPrinter\\LegacyPrinter");
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(factory.CreateInstance(u"MICR\\LegacyMicr"), printer) << "the same port";
    EXPECT_EQ(factory.CreateInstance(u"LegacyPrinter"), printer) << "a printer's logical name";
    CDevicePreparation* display = factory.CreateInstance(u"LineDisplay\\LegacyDisplay");
    EXPECT_NE(display, printer);
    CDevicePreparation* alone = factory.CreateInstanceForStandAlone(u"MICR\\LegacyMicr");
    EXPECT_NE(alone, printer);
    EXPECT_EQ(factory.CreateInstanceForStandAlone(u"micr\\legacymicr"), alone);
    CDevicePreparation* adjust = factory.CreateAdjustmentInstanceForY4k2(u"POSPrinter\\LegacyPrinter");
    ASSERT_NE(adjust, nullptr);
    EXPECT_NE(adjust, printer);
    EXPECT_NE(adjust, alone);
    EXPECT_EQ(factory.CreateAdjustmentInstanceForY4k2(u"posprinter\\legacyprinter"), adjust);
    EXPECT_EQ(factory.CreateAdjustmentInstanceForY4k2(u""), nullptr);
    factory.ReleaseAdjustmentInstanceForY4k2(u"POSPrinter\\LegacyPrinter");
    EXPECT_EQ(factory.CreateInstance(u""), nullptr);
    // Each release names the instance the way it was asked for. The shared COM1 preparation was
    // handed out three times, as printer, as MICR and by the bare printer name, so three releases
    // give it back.
    factory.ReleaseInstanceForStandAlone(u"MICR\\LegacyMicr");
    factory.ReleaseInstance(u"LineDisplay\\LegacyDisplay");
    factory.ReleaseInstance(u"LegacyPrinter");
    factory.ReleaseInstance(u"MICR\\LegacyMicr");
    factory.ReleaseInstance(u"POSPrinter\\LegacyPrinter");
}

// Follows two categories of one preparation through start, loss of the printer, recovery and stop.
// Index 0 is the printer's and index 1 the MICR's; the MICR's Initialize fails on purpose to show
// that this does not keep the printer's category from running.
TEST_F(ShareTest, CategoriesComeUpRecoverAfterTheConnectionCameBackAndStopAlone)
{
    // The printer service's port holds the printer's connection, as at its claim.
    Receiver events;
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"POSPrinter\\LegacyPrinter", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);

    CDevicePreparationFactory factory;
    CDevicePreparation* p = factory.CreateInstance(u"POSPrinter\\LegacyPrinter");
    ASSERT_NE(p, nullptr);
    p->SetPollInterval(10);
    // The preparation is given plain pointers to these parts, the state and the events. They are
    // declared after the factory and so are destroyed before it, which is why the preparation has
    // to be released within the test body.
    RecordingParts printerParts(CDevicePreparationParts::CategoryPrinter, 1);
    RecordingParts micrParts(CDevicePreparationParts::CategoryMicr, 0);   // its device check fails
    TestState printerState;
    plat::UniqueHandle printerDone{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)},
        micrDone{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    EXPECT_EQ(p->StartWithParts(0, printerDone.get(), nullptr, nullptr), OPOS_E_ILLEGAL) << "no parts";
    EXPECT_EQ(p->StartWithParts(-1, printerDone.get(), &printerParts, nullptr), OPOS_E_ILLEGAL);
    ASSERT_EQ(p->StartWithParts(0, printerDone.get(), &printerParts, &printerState), OPOS_SUCCESS);
    ASSERT_EQ(p->StartWithParts(1, micrDone.get(), &micrParts, nullptr), OPOS_SUCCESS);
    EXPECT_EQ(p->StartWithParts(1, micrDone.get(), &micrParts, nullptr), OPOS_E_ILLEGAL) << "runs already";
    EXPECT_EQ(p->GetState(0), &printerState);
    ASSERT_EQ(WaitForSingleObject(printerDone.get(), 5000), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(micrDone.get(), 5000), WAIT_OBJECT_0) << "signalled after a failure too";
    LONG last = 0;
    EXPECT_EQ(p->GetLastResult(1, &last), 0);
    EXPECT_EQ(last, 10007);
    EXPECT_EQ(p->GetLastResult(2, &last), OPOS_E_ILLEGAL) << "never started";

    // The printer goes away and comes back: both categories recover once.
    auto fake = FakePrinter::get(u"COM1");
    fake->setReachable(false);
    // The loss has to be reported before the printer returns. If it came back unnoticed, there
    // would be nothing to recover from and the wait below could run out.
    ASSERT_TRUE(events.until([&] { return !events.power().empty() && events.power().back() == 2; }));
    EXPECT_EQ(printerParts.recovered.load(), 0) << "not while it is away";
    fake->setReachable(true);
    // The MICR recovers too although its Initialize failed, so a failed bring-up does not take a
    // category out of the recovery.
    ASSERT_TRUE(
        eventually([&] { return printerParts.recovered.load() == 1 && micrParts.recovered.load() == 1; }));

    // Paused around firmware work: nothing runs meanwhile.
    EXPECT_EQ(p->Suspend(-1), OPOS_SUCCESS);
    EXPECT_EQ(p->Resume(-1), OPOS_SUCCESS);

    EXPECT_EQ(p->Stop(0), OPOS_SUCCESS);
    EXPECT_EQ(printerParts.released.load(), 1);
    EXPECT_EQ(micrParts.released.load(), 0) << "Stop(0) ends only the printer's category";
    EXPECT_EQ(p->Stop(0), OPOS_E_ILLEGAL);
    EXPECT_EQ(p->IsRunning(1), 1);
    factory.ReleaseInstance(u"POSPrinter\\LegacyPrinter");
    // The MICR was never stopped by its index; giving back the only use of the preparation
    // releases it.
    EXPECT_EQ(micrParts.released.load(), 1) << "the last user ends the preparation";
    // Still one: after the outage the category was recovered, not initialised anew.
    EXPECT_EQ(printerParts.initialized.load(), 1);
    port.Release();
}

// A service may be started while its printer is away. The start succeeds, the category waits, and
// a Stop in that time has to free whoever waits on the done event although the device was never
// brought up.
TEST_F(ShareTest, StopBeforeThePrinterWasThereSignalsTheDoneEvent)
{
    Receiver events;
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"POSPrinter\\LegacyPrinter", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    FakePrinter::get(u"COM1")->setReachable(false);
    ASSERT_TRUE(events.until([&] { return !events.power().empty(); }));

    CDevicePreparationFactory factory;
    CDevicePreparation* p = factory.CreateInstance(u"MICR\\LegacyMicr");
    RecordingParts parts(CDevicePreparationParts::CategoryMicr, 1);
    plat::UniqueHandle done{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    ASSERT_EQ(p->StartWithParts(1, done.get(), &parts, nullptr), OPOS_SUCCESS);
    EXPECT_EQ(p->Stop(1), OPOS_SUCCESS);
    // A timeout of 0 only looks at the event: it has to be signalled already when Stop returns.
    EXPECT_EQ(WaitForSingleObject(done.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(parts.initialized.load(), 0) << "the printer was away";
    EXPECT_EQ(parts.released.load(), 0);
    factory.ReleaseInstance(u"MICR\\LegacyMicr");
    port.Release();
}

// Parts cut off inside a graphic command: the recovery sends the 5 bytes the printer waits for
// before the bytes of Recover itself.
class InterruptedParts : public CDevicePreparationParts {
public:
    explicit InterruptedParts(CSoPort& port) : m_port(port) {}
    LONG GetRecoveringDummyDataSize() override { return 5; }
    LONG Recover(LONG*) override
    {
        const BYTE init[] = {0x1B, 0x40};
        // The 9 marks this output: it comes back in the Receiver's sends, where the test looks for
        // it to know that the bytes went out.
        return m_port.Output(init, sizeof init, 9, CSoPort::OutQueued);
    }

private:
    CSoPort& m_port;
};

TEST_F(ShareTest, InterruptedRecoverySendsTheDummyBytesFirst)
{
    Receiver events;
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"POSPrinter\\LegacyPrinter", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    CDevicePreparationFactory factory;
    CDevicePreparation* p = factory.CreateInstance(u"POSPrinter\\LegacyPrinter");
    ASSERT_NE(p, nullptr);
    p->SetPollInterval(10);
    InterruptedParts parts(port);
    plat::UniqueHandle done{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    ASSERT_EQ(p->StartWithParts(0, done.get(), &parts, nullptr), OPOS_SUCCESS);
    ASSERT_EQ(WaitForSingleObject(done.get(), 10000), WAIT_OBJECT_0);

    auto fake = FakePrinter::get(u"COM1");
    fake->setReachable(false);
    ASSERT_TRUE(events.until([&] { return !events.power().empty() && events.power().back() == 2; }));
    // Cleared after the loss and before the return, so that the list holds just what the recovery
    // wrote and nothing from the bring-up.
    fake->clearWrites();
    fake->setReachable(true);
    ASSERT_TRUE(events.until([&] {
        auto s = events.sends();
        return std::find(s.begin(), s.end(), std::pair<LONG, LONG>{0, 9}) != s.end();
    })) << "Recover's output went";
    std::vector<std::string> writes = fake->writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], std::string(5, '\0'));
    EXPECT_EQ(writes[1], "\x1B\x40");
    factory.ReleaseInstance(u"POSPrinter\\LegacyPrinter");
    port.Release();
}

// The printer state's items 4, 7 and 8 hold the category back; a successful Initialize marks the
// state initialised.
TEST_F(ShareTest, StateItemsHoldTheCategoryBack)
{
    CDevicePreparationFactory factory;
    CDevicePreparation* p = factory.CreateInstance(u"POSPrinter\\LegacyPrinter");
    ASSERT_NE(p, nullptr);
    p->SetPollInterval(10);
    // Each round uses index 0 again, which works only because Stop has ended the previous one.
    // Stop also has to come before the round ends, as state, parts and done go out of scope there.
    for (LONG item : {4, 7, 8}) {
        TestState state;
        state.items[item] = 1;
        RecordingParts parts(CDevicePreparationParts::CategoryPrinter, 1);
        plat::UniqueHandle done{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
        ASSERT_EQ(p->StartWithParts(0, done.get(), &parts, &state), OPOS_SUCCESS);
        EXPECT_EQ(p->Stop(0), OPOS_SUCCESS);
        EXPECT_EQ(WaitForSingleObject(done.get(), 0), WAIT_OBJECT_0) << "item " << item;
        EXPECT_EQ(parts.initialized.load(), 0) << "item " << item;
    }
    // The counter-check with every item at 0: the same index on the same preparation now comes up,
    // so it was the items that held it back.
    TestState state;
    RecordingParts parts(CDevicePreparationParts::CategoryPrinter, 1);
    plat::UniqueHandle done{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    ASSERT_EQ(p->StartWithParts(0, done.get(), &parts, &state), OPOS_SUCCESS);
    ASSERT_EQ(WaitForSingleObject(done.get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(parts.initialized.load(), 1);
    EXPECT_EQ(state.initialized.load(), 1);
    EXPECT_EQ(p->GetState(0), &state);
    EXPECT_EQ(p->Stop(0), OPOS_SUCCESS);
    factory.ReleaseInstance(u"POSPrinter\\LegacyPrinter");
}

}   // namespace

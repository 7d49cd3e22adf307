// The control's firmware compare and update on the device core's double with a manual clock,
// against fault-injecting firmware libraries (printerkit/parts/tests/FakeFirmwareLib.h) copied into a
// folder of the test's own: the results the library gives and how they reach the application,
// the checks before the printer is given up, the progress and end of an update as events, the
// re-initialisation of the printer afterwards and the bound on its retry.
#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "platform/base/Module.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/FirmwareModePort.h"
#include "printerkit/parts/tests/FakeFirmwareLib.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;
namespace fs = std::filesystem;

const std::string kFake = POS_TEST_BIN_DIR "/fake-firmware";
const std::string kNoInit = POS_TEST_BIN_DIR "/fake-firmware-noinit";
constexpr LONG kError = 4, kStatus = 16;

// The port part, whose port may refuse the firmware mode.
using FirmwareIO = printerkit::testing::FirmwareModePort<CPtrIO>;

// A model with the firmware operations: both capabilities set before InitClass looks for the library.
class FirmwareFactory : public CPtrCommonInstanceFactory {
public:
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override
    {
        return new FirmwareIO(property, state, rcmd, options, events, store);
    }
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        CPtrBaseProperty* p = CPtrCommonInstanceFactory::CreateProperty(base);
        if (p) {
            p->SetPropertyNumber(PIDX_CapCompareFirmwareVersion, 1, -1, 1);
            p->SetPropertyNumber(PIDX_CapUpdateFirmware, 1, -1, 1);
        }
        return p;
    }
    // Statistics that record their port, so that a test sees it given up and taken back.
    CPtrStatistics* CreateStatistics(const std::u16string&) override { return new StatisticsPortLog; }
};

// The control with the printer's set-up steps answering success (the initialisation as scripted),
// so that the re-initialisation claims the double's port for real and the test decides whether
// the printer answers.
class FirmwareControl : public CPtrCommonCtl {
public:
    FirmwareControl(::CSoProperty* property, ::COposEvent* events) : CPtrCommonCtl(nullptr, property, events)
    {}
    ~FirmwareControl() override { ExitClass(); }
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return new FirmwareFactory; }
    LONG ClearOutput(LONG* ext) override { return done(ext); }
    LONG GetRealtimeStatus(LONG* ext) override { return done(ext); }
    LONG InitializeDevice(LONG* ext) override
    {
        *ext = 0;
        ++initialisations;
        if (initFailures == 0) return OPOS_SUCCESS;
        if (initFailures > 0) --initFailures;
        return OPOS_E_FAILURE;
    }
    LONG CheckDeviceSettings(LONG* ext) override { return done(ext); }
    LONG VerifyDevice(LONG* model, LONG* ext) override
    {
        *model = 0;
        return done(ext);
    }
    LONG SetupDevice(LONG* ext) override
    {
        if (m_state) m_state->EnableInitialized();
        return done(ext);
    }
    LONG ResendDownloadImages(LONG, LONG* ext) override { return done(ext); }
    LONG PrepareFirmwareUpdate(LONG* ext) override
    {
        const LONG r = CPtrCommonCtl::PrepareFirmwareUpdate(ext);
        if (afterRelease) afterRelease();
        return r;
    }

    LONG Get(LONG id) const { return Property(id); }
    void Put(LONG id, LONG value) { SetProperty(id, value); }
    bool Busy() const { return WaitForSingleObject(m_firmwareBusy.get(), 0) == WAIT_OBJECT_0; }
    void SetBusy(bool on = true) { on ? SetEvent(m_firmwareBusy.get()) : ResetEvent(m_firmwareBusy.get()); }
    // Whether this control holds the port's claim (the library's operations need it given up).
    bool PortClaimed() const
    {
        LONG state = -1;
        return m_io && m_io->GetPortProperty(CSoPort::PropClaimState, &state) == 0 && state == 0;
    }
    FirmwareIO& Port() const { return *static_cast<FirmwareIO*>(m_io); }
    std::string StatisticsCalls() const { return static_cast<StatisticsPortLog*>(m_statistics)->Calls(); }

    // Runs once the printer was given up for the library.
    std::function<void()> afterRelease;
    // Initialisations that fail before one succeeds; -1: every one fails.
    std::atomic<int> initFailures{0};
    std::atomic<int> initialisations{0};

private:
    static LONG done(LONG* ext)
    {
        *ext = 0;
        return OPOS_SUCCESS;
    }
};

class FirmwareTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        m_file = root.path() + "/new.fw";
        ASSERT_TRUE(plat::writeFileAtomic(m_file, "firmware"));
    }
    void TearDown() override
    {
        control.reset();
        OutputFixture::TearDown();
    }
    // A copy of a fake library in a folder of the test's own, so that the build's modes do not matter.
    std::string Library(const std::string& from, const std::string& name)
    {
        const std::string folder = root.path() + "/" + name;
        fs::create_directories(folder);
        fs::copy_file(from + "/FirmwareLib2.so", folder + "/FirmwareLib2.so");
        ::chmod((folder + "/FirmwareLib2.so").c_str(), 0755);
        return folder;
    }
    // A control with the library of `folder`, claimed, enabled and idle, with its library's script.
    FirmwareControl& Make(const std::string& folder)
    {
        control = std::make_unique<FirmwareControl>(&soProperty, &serviceEvents);
        control->SetModuleFolder(folder);
        LONG ext = 0;
        EXPECT_EQ(control->InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
        control->Put(pid::StatusRequests, 0);
        EXPECT_EQ(Drive([&] { return control->Claim(1000, &ext); }).first, OPOS_SUCCESS);
        control->StatePart()->EnableInitialized();
        control->Put(PIDX_Claimed, 1);
        control->Put(PIDX_DeviceEnabled, 1);
        control->Put(PIDX_State, OPOS_S_IDLE);
        script = nullptr;
        if (HMODULE m = control->FirmwareLibrary())
            if (auto of = plat::symbol<FakeFirmwareScriptFunction>(m, "FakeFirmwareScriptOf")) {
                script = of();
                // What the load asked is no operation's.
                *script = FakeFirmwareScript{};
            }
        events.Take();
        return *control;
    }
    // The operation, then the thread it leaves behind, until the firmware-busy event is clear.
    LONG RunToEnd(const std::function<LONG()>& operation, std::uint64_t stepMs = 20)
    {
        return Drive(
                   [&] {
                       const LONG r = operation();
                       while (control->Busy()) plat::sleepMs(FirmwareControl::kFirmwareRetryMs);
                       return r;
                   },
                   stepMs)
            .first;
    }

    // The events of an update that RunToEnd saw end: the busy flag clears before the update's
    // thread queues its closing status, so that status is awaited (on the test clock, at most a
    // minute of it) before the events are taken.
    std::vector<QueuedEvent> TakeThroughClosingStatus()
    {
        const auto closed = [&] {
            for (const QueuedEvent& e : events.Seen())
                if (e.type == kStatus && e.n1 >= OPOS_SUE_UF_COMPLETE &&
                    e.n1 <= OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED)
                    return true;
            return false;
        };
        Drive([&] {
            for (int waited = 0; !closed() && waited < 60000; waited += FirmwareControl::kFirmwareRetryMs)
                plat::sleepMs(FirmwareControl::kFirmwareRetryMs);
            return 0;
        });
        return events.Take();
    }

    ::CSoProperty soProperty;
    std::unique_ptr<FirmwareControl> control;
    FakeFirmwareScript* script = nullptr;
    std::string m_file;
};

TEST_F(FirmwareTest, CompareGivesTheLibrarysResultAndClaimsThePrinterAgain)
{
    FirmwareControl& c = Make(Library(kFake, "fake"));
    ASSERT_NE(script, nullptr);
    struct Row {
        int n;
        LONG initResult;
        bool object;
        LONG compareResult, compareExt;
        LONG rc, ext, result;
        const char* source;
    };
    const Row rows[] = {
        {0, 0, true, 0, 0, 0, 0, OPOS_CFV_FIRMWARE_NEWER, "the library's compare result"},
        {1, 0, true, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE, -1,
         "a bad file: the library's code, the result untouched"},
        {2, 0, true, OPOS_E_FAILURE, OPOS_EX_NO_REPLY, OPOS_E_FAILURE, OPOS_EX_NO_REPLY, -1,
         "no answer from the printer"},
        {3, OPOS_E_FAILURE, true, 0, 0, OPOS_E_FAILURE, 0, -1, "InitFirmware fails: 111"},
        {4, 0, false, 0, 0, OPOS_E_FAILURE, 0, -1, "InitFirmware gives no object: 111"},
    };
    for (const Row& r : rows) {
        *script = FakeFirmwareScript{};
        script->initResult = r.initResult;
        script->giveObject = r.object;
        script->compareResult = r.compareResult;
        script->compareExt = r.compareExt;
        script->compareValue = OPOS_CFV_FIRMWARE_NEWER;
        LONG result = -1, ext = -1;
        EXPECT_EQ(RunToEnd([&] { return c.CompareFirmwareVersion(m_file, &result, &ext); }), r.rc)
            << "row " << r.n << ": " << r.source;
        EXPECT_EQ(ext, r.ext) << "row " << r.n;
        EXPECT_EQ(result, r.result) << "row " << r.n;
        EXPECT_EQ(script->compares, r.initResult == 0 && r.object ? 1 : 0) << "row " << r.n;
        EXPECT_EQ(script->objectsAlive, 0) << "row " << r.n << ": the object is deleted";
        EXPECT_TRUE(c.PortClaimed()) << "row " << r.n << ": the printer is claimed again";
        EXPECT_TRUE(events.Take().empty()) << "row " << r.n << ": a compare queues no event";
    }
    EXPECT_EQ(script->device, u"POSPrinter\\Printer1");
    EXPECT_EQ(script->file, u"") << "no compare in the last row";
}

TEST_F(FirmwareTest, WithoutItsEntryTheCompareFailsAndTheRestartThreadClaimsThePrinter)
{
    FirmwareControl& c = Make(Library(kNoInit, "noinit"));
    ASSERT_NE(c.FirmwareLibrary(), nullptr);
    EXPECT_EQ(c.Get(PIDX_CapCompareFirmwareVersion), 0) << "a library without its entry offers nothing";
    // As a model that keeps the capabilities would have them.
    c.Put(PIDX_CapCompareFirmwareVersion, 1);
    c.initFailures = 3;
    LONG result = -1, ext = -1;
    const auto [rc, ms] = Drive([&] { return c.CompareFirmwareVersion(m_file, &result, &ext); });
    EXPECT_EQ(rc, OPOS_E_FAILURE);
    EXPECT_TRUE(c.Busy()) << "busy until the printer is initialised again";
    EXPECT_EQ(RunToEnd([] { return 0; }), 0);
    EXPECT_FALSE(c.Busy());
    EXPECT_EQ(c.initialisations, 4);
    EXPECT_TRUE(c.PortClaimed());
}

// The checks before the printer is given up: each answers its code, leaves the firmware-busy event
// clear and the library unasked.
TEST_F(FirmwareTest, TheChecksOfBothOperations)
{
    FirmwareControl& c = Make(Library(kFake, "fake"));
    ASSERT_NE(script, nullptr);
    fs::create_directories(root.path() + "/folder.fw");
    struct Row {
        int n;
        std::function<void()> arrange, undo;
        std::string file;
        LONG rc, ext;
        const char* source;
    };
    const std::string missing = root.path() + "/missing.fw";
    const Row rows[] = {
        {0, [&] { c.SetBusy(); }, [&] {}, m_file, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY,
         "a firmware operation runs (the event stays set)"},
        {1, [] {}, [] {}, missing, OPOS_E_NOEXIST, 0, "no such file: 109"},
        {2, [] {}, [] {}, root.path() + "/folder.fw", OPOS_E_NOEXIST, 0, "a folder is no file: 109"},
        {3, [&] { c.StatePart()->DisableInitialized(); }, [&] { c.StatePart()->EnableInitialized(); }, m_file,
         OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, "the printer not initialised: 106/10019"},
        {4, [] { iocore::fake::setStateItem(7, 0, 1); }, [] { iocore::fake::setStateItem(7, 0, -2); }, m_file,
         OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, "receipt offline: 106/10019"},
        {5, [&] { c.Put(PIDX_State, OPOS_S_BUSY); }, [&] { c.Put(PIDX_State, OPOS_S_IDLE); }, m_file,
         OPOS_E_BUSY, 0, "not idle: 113"},
        {6, [&] { c.Port().refuseFirmwareMode = true; }, [&] { c.Port().refuseFirmwareMode = false; }, m_file,
         OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, "the port offers no firmware mode: 106/10010"},
    };
    for (const Row& r : rows) {
        for (int update = 0; update < 2; ++update) {
            r.arrange();
            LONG result = -1, ext = -1;
            const LONG rc = Drive([&] {
                                return update ? c.UpdateFirmware(r.file, &ext)
                                              : c.CompareFirmwareVersion(r.file, &result, &ext);
                            }).first;
            EXPECT_EQ(rc, r.rc) << "row " << r.n << (update ? " update: " : " compare: ") << r.source;
            EXPECT_EQ(ext, r.ext) << "row " << r.n;
            EXPECT_EQ(c.Busy(), r.n == 0) << "row " << r.n;
            c.SetBusy(false);
            r.undo();
        }
    }
    EXPECT_EQ(script->inits + script->compares + script->updates, 0);

    // The capabilities, one for each operation.
    c.Put(PIDX_CapCompareFirmwareVersion, 0);
    LONG result = -1, ext = -1;
    EXPECT_EQ(Drive([&] { return c.CompareFirmwareVersion(m_file, &result, &ext); }).first, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    c.Put(PIDX_CapUpdateFirmware, 0);
    EXPECT_EQ(Drive([&] { return c.UpdateFirmware(m_file, &ext); }).first, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    EXPECT_FALSE(c.Busy());
}

TEST_F(FirmwareTest, AnUpdateReportsItsProgressAndItsEndAsEvents)
{
    struct Row {
        int n;
        std::string library;
        LONG initResult, updateResult, updateExt;
        std::vector<LONG> progress;
        std::vector<QueuedEvent> events;
        const char* source;
    };
    const Row rows[] = {
        {0,
         kFake,
         0,
         0,
         0,
         {0, 100, 150, 250, 990, 1000},
         {{kStatus, 2110, 0, 0},
          {kStatus, 2120, 0, 0},
          {kStatus, 2190, 0, 0},
          {kStatus, OPOS_SUE_UF_COMPLETE, 0, 0}},
         "each tenth once, then the end"},
        {1,
         kFake,
         0,
         OPOS_E_FAILURE,
         OPOS_EX_FIRMWARE_DOWNLOAD,
         {0, 100},
         {{kStatus, 2110, 0, 0},
          {kError, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD, 0},
          {kStatus, OPOS_SUE_UF_FAILED_DEV_UNKNOWN, 0, 0}},
         "the load fails, the printer comes back: one error, one status, never 2200"},
        {2,
         kFake,
         0,
         OPOS_E_EXTENDED,
         OPOS_EFIRMWARE_BAD_FILE,
         {},
         {{kError, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE, 0}, {kStatus, OPOS_SUE_UF_FAILED_DEV_OK, 0, 0}},
         "a file for another model"},
        {3,
         kFake,
         OPOS_E_FAILURE,
         0,
         0,
         {},
         {{kError, OPOS_E_FAILURE, 0, 0}, {kStatus, OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED, 0, 0}},
         "InitFirmware fails: 111"},
        {4,
         kNoInit,
         0,
         0,
         0,
         {},
         {{kError, OPOS_E_FAILURE, 0, 0}, {kStatus, OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED, 0, 0}},
         "no InitFirmware: reported as its failure, and the printer is claimed again"},
    };
    for (const Row& r : rows) {
        FirmwareControl& c = Make(Library(r.library, "lib" + std::to_string(r.n)));
        c.Put(PIDX_CapUpdateFirmware, 1);
        if (script) {
            script->initResult = r.initResult;
            script->updateResult = r.updateResult;
            script->updateExt = r.updateExt;
            script->progress = r.progress;
        }
        LONG ext = -1;
        EXPECT_EQ(RunToEnd([&] { return c.UpdateFirmware(m_file, &ext); }), OPOS_SUCCESS)
            << "row " << r.n << ": " << r.source;
        EXPECT_EQ(ext, 0) << "row " << r.n;
        EXPECT_EQ(TakeThroughClosingStatus(), r.events) << "row " << r.n << ": " << r.source;
        EXPECT_TRUE(c.PortClaimed()) << "row " << r.n;
        if (script) {
            EXPECT_EQ(script->file, r.library == kFake && r.initResult == 0 ? plat::toUtf16(m_file) : u"")
                << "row " << r.n;
            EXPECT_EQ(script->objectsAlive, 0) << "row " << r.n;
        }
        control.reset();
    }
}

// Claiming the printer again after it was given up: the port's refusals become the codes the
// firmware table knows.
TEST_F(FirmwareTest, TheReinitialisationClaimsThePortAgain)
{
    struct Row {
        int n;
        bool reachable, heldElsewhere;
        LONG rc, ext;
        const char* source;
    };
    const Row rows[] = {
        {0, true, false, OPOS_SUCCESS, 0, "claimed and set up"},
        {1, false, false, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "the printer cannot be reached: 106/10002"},
        {2, true, true, OPOS_E_ILLEGAL, OPOS_EX_PORT_CLAIM_REFUSED, "another object holds it: 106/10016"},
    };
    for (const Row& r : rows) {
        FirmwareControl& c = Make(Library(kFake, "lib" + std::to_string(r.n)));
        LONG ext = -1;
        EXPECT_EQ(c.PrepareFirmwareUpdate(&ext), OPOS_SUCCESS) << "row " << r.n;
        EXPECT_FALSE(c.PortClaimed()) << "row " << r.n << ": given up for the library";
        fake->setReachable(r.reachable);
        ::CPortEvents sink;
        ::CSoPort other;
        if (r.heldElsewhere) {
            LONG otherExt = 0;
            ASSERT_EQ(other.InitPort(u"Printer1", 1, &sink, &otherExt), OPOS_SUCCESS);
            ASSERT_EQ(Drive([&] { return other.Claim(0); }).first, OPOS_SUCCESS);
        }
        EXPECT_EQ(Drive([&] { return c.ReinitializeDevice(&ext); }).first, r.rc)
            << "row " << r.n << ": " << r.source;
        EXPECT_EQ(ext, r.ext) << "row " << r.n;
        EXPECT_EQ(c.PortClaimed(), r.rc == OPOS_SUCCESS) << "row " << r.n;
        if (r.heldElsewhere) other.Release();
        other.ExitPort();
        fake->setReachable(true);
        control.reset();
    }
}

// After the load the printer restarts: the update thread claims and initialises it again every
// 100 ms, and gives up at the bound.
TEST_F(FirmwareTest, TheRetryAfterAnUpdateEndsWhenThePrinterIsBackOrAtTheBound)
{
    struct Row {
        int n;
        int failures;   // -1: the printer never comes back
        bool reachable;
        std::vector<QueuedEvent> events;
        const char* source;
    };
    const Row rows[] = {
        {0, 5, true, {{kStatus, OPOS_SUE_UF_COMPLETE, 0, 0}}, "back after five tries: complete, no error"},
        {1,
         -1,
         true,
         {{kError, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, 0}, {kStatus, OPOS_SUE_UF_FAILED_DEV_UNKNOWN, 0, 0}},
         "never initialised: at the bound as for 106/10002"},
        {2,
         0,
         false,
         {{kError, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, 0}, {kStatus, OPOS_SUE_UF_FAILED_DEV_UNKNOWN, 0, 0}},
         "the port cannot be claimed again"},
    };
    for (const Row& r : rows) {
        FirmwareControl& c = Make(Library(kFake, "lib" + std::to_string(r.n)));
        c.initFailures = r.failures;
        if (!r.reachable) c.afterRelease = [&] { fake->setReachable(false); };
        LONG ext = -1;
        const std::uint64_t start = clock.nowMs();
        const LONG rc = RunToEnd([&] { return c.UpdateFirmware(m_file, &ext); }, 1000);
        const std::uint64_t took = clock.nowMs() - start;
        EXPECT_EQ(rc, OPOS_SUCCESS) << "row " << r.n;
        EXPECT_EQ(TakeThroughClosingStatus(), r.events) << "row " << r.n << ": " << r.source;
        if (r.failures < 0 || !r.reachable) {
            EXPECT_GE(took, FirmwareControl::kFirmwareRetryBoundMs) << "row " << r.n;
            // The test clock moves a second at each wait.
            EXPECT_LE(took, FirmwareControl::kFirmwareRetryBoundMs + 20000) << "row " << r.n;
        } else {
            EXPECT_LT(took, 60000u) << "row " << r.n;
            EXPECT_EQ(c.initialisations, r.failures + 1) << "row " << r.n;
        }
        fake->setReachable(true);
        control.reset();
    }
}

// A compare whose re-initialisation fails answers that failure; the restart thread keeps the
// operation busy until it gives up at the bound, and a release ends it at once.
TEST_F(FirmwareTest, ACompareWhosePrinterDoesNotComeBack)
{
    FirmwareControl& c = Make(Library(kFake, "fake"));
    c.initFailures = -1;
    script->compareValue = OPOS_CFV_FIRMWARE_OLDER;
    LONG result = -1, ext = -1;
    const std::uint64_t start = clock.nowMs();
    EXPECT_EQ(Drive([&] { return c.CompareFirmwareVersion(m_file, &result, &ext); }).first, OPOS_E_FAILURE);
    EXPECT_EQ(result, OPOS_CFV_FIRMWARE_OLDER) << "the compare itself succeeded";
    EXPECT_TRUE(c.Busy());
    EXPECT_EQ(RunToEnd([] { return 0; }, 1000), 0);
    EXPECT_GE(clock.nowMs() - start, FirmwareControl::kFirmwareRetryBoundMs);
    EXPECT_FALSE(c.Busy());

    FirmwareControl& d = Make(Library(kFake, "again"));
    d.initFailures = -1;
    EXPECT_EQ(Drive([&] { return d.CompareFirmwareVersion(m_file, &result, &ext); }).first, OPOS_E_FAILURE);
    ASSERT_TRUE(d.Busy());
    const std::uint64_t before = clock.nowMs();
    EXPECT_EQ(Drive([&] { return d.Release(&ext); }).first, OPOS_SUCCESS);
    EXPECT_LT(clock.nowMs() - before, 2000u) << "the release stops the retry";
    EXPECT_FALSE(d.Busy());
    EXPECT_TRUE(events.Take().empty());
}

// The statistics port is given up for the library and taken back however the thread that claims
// the printer again ends: the printer back, the bound passed, or the thread stopped by a release.
TEST_F(FirmwareTest, TheStatisticsPortIsTakenBackHoweverTheThreadEnds)
{
    enum class Operation { Compare, Update };
    enum class End { Bound, Release };
    struct Row {
        int n;
        Operation operation;
        int failures;   // -1: the printer never comes back
        End end;
        const char* source;
    };
    const Row rows[] = {
        {0, Operation::Compare, 2, End::Bound, "the compare's printer back on the third try"},
        {1, Operation::Compare, -1, End::Bound, "the compare's printer never back: at the bound"},
        {2, Operation::Compare, -1, End::Release, "the compare's thread stopped by a release"},
        {3, Operation::Update, -1, End::Bound, "the update's printer never back: at the bound"},
        {4, Operation::Update, -1, End::Release, "the update's thread stopped by a release"},
    };
    for (const Row& r : rows) {
        FirmwareControl& c = Make(Library(kFake, "lib" + std::to_string(r.n)));
        // The compare's own re-initialisation fails once more, so that its thread is started.
        c.initFailures = r.failures < 0 || r.operation == Operation::Update ? r.failures : r.failures + 1;
        LONG result = -1, ext = -1;
        const auto operation = [&] {
            return r.operation == Operation::Compare ? c.CompareFirmwareVersion(m_file, &result, &ext)
                                                     : c.UpdateFirmware(m_file, &ext);
        };
        if (r.end == End::Bound) {
            RunToEnd(operation, 1000);
        } else {
            Drive(operation);
            ASSERT_TRUE(c.Busy()) << "row " << r.n;
            EXPECT_EQ(Drive([&] { return c.Release(&ext); }).first, OPOS_SUCCESS) << "row " << r.n;
        }
        EXPECT_FALSE(c.Busy()) << "row " << r.n;
        EXPECT_EQ(c.StatisticsCalls(), "close open ") << "row " << r.n << ": " << r.source;
        events.Take();
        control.reset();
    }
}

}   // namespace
}   // namespace posprinter::testing

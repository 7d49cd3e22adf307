// The control's firmware compare and update on device core B's double with a manual clock, against
// the fault-injecting firmware library (printerkit/parts/tests/FakeFirmwareLib.h) copied into a folder of
// the test's own: the checks before the printer is given up, the results the library gives and how
// they reach the application, the progress and end of an update as events, and the workers that
// take the printer back. Taking it back is scripted here (ResumeDevice answers as the row says);
// the claim-time steps it repeats have their own tests.
#include "printerkit/parts/tests/FakeFirmwareLib.h"
#include "posprinter2/control/CPtrUpdateProgress.h"
#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "posprinter2/output/CPtrIO.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/FirmwareUpdate.h"
#include "printerkit/parts/tests/FirmwareModePort.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>

namespace posprinter2::testing {
namespace {

using namespace plat::opos;
using printerkit::testing::FakeFirmwareScript;
using printerkit::testing::FakeFirmwareScriptFunction;
using printerkit::testing::StatisticsPortLog;
namespace fs = std::filesystem;

// The library as built. SetUp copies it from here, so the tests load it from a folder of their
// own.
const std::string kFake = std::string(POS_BIN_DIR) + "/tests/fake-firmware";
// The kinds under which the event store records error events and status updates; seen() and the
// waits select by them.
constexpr LONG kError = 4, kStatus = 16;

// The port part, whose port may refuse the firmware mode.
using FirmwareIO = printerkit::testing::FirmwareModePort<CPtrIO>;

// Puts two observable parts in place of the common ones. FirmwareControl casts its port and
// statistics parts to exactly these classes without a check, so it must be built with this factory
// and no other.
class FirmwareFactory : public RecordingFactory {
public:
    printerkit::CPtrIO* CreateIO(CPtrBaseProperty** a, CPtrBaseState** b, printerkit::CPtrCommonRcmd** c,
                                 printerkit::CPtrOptions* d, KitEvents* e, KitStoreHolder** g,
                                 ::CDeviceProcessIDManager** h) override
    {
        return new FirmwareIO(a, b, c, d, e, g, h);
    }
    CPtrStatistics* CreateStatistics(const std::u16string&) override { return new StatisticsPortLog; }
};

// The control with the printer's taking back scripted: ResumeDevice fails resumeFailures times
// (-1: always) with resumeResult and resumeExt, then succeeds.
class FirmwareControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    // Called by the operation itself and by the worker that retries. A count of 3 makes the first
    // three calls fail and the fourth succeed, so resumes ends at 4; -1 is not counted down and
    // therefore fails for good.
    LONG ResumeDevice(LONG* ext) override
    {
        ++resumes;
        if (resumeFailures == 0) {
            *ext = 0;
            // Even the scripted success claims the real port again, because the release before the
            // library call gave it up. If that fails, its own code is returned and the printer
            // does not count as back.
            if (const LONG r = printerkit::ClaimPortAgain(*m_io, m_claimed, 1000, ext); r != OPOS_SUCCESS)
                return r;
            // Runs after the port is claimed, since the status it reports has to come in through
            // that port. The function may be unset, and calling an empty one would throw.
            if (backAgain) backAgain(*this);
            return OPOS_SUCCESS;
        }
        if (resumeFailures > 0) --resumeFailures;
        *ext = resumeExt;
        return resumeResult;
    }
    // With a failure scripted the real release is not reached, so the port stays as it was.
    // Otherwise the real one runs and the port's claim state is noted at once, before the library
    // is used.
    LONG ReleaseForFirmware(LONG* ext) override
    {
        if (releaseResult != OPOS_SUCCESS) {
            *ext = releaseExt;
            return releaseResult;
        }
        const LONG r = RecordedControl::ReleaseForFirmware(ext);
        LONG claim = -1;
        // True needs both a successful read and a state of 0. The variable starts at -1, so a read
        // that fails cannot pass for that state.
        portHeldAtRelease =
            m_io->GetPortProperty(printerkit::CSoPort::PropClaimState, &claim) == 0 && claim == 0;
        return r;
    }
    // The cast holds because FirmwareFactory::CreateIO makes this class; the same goes for the
    // statistics part below.
    FirmwareIO& Port() const { return *static_cast<FirmwareIO*>(m_io); }
    std::string StatisticsCalls() const { return static_cast<StatisticsPortLog*>(StatisticsPart())->Calls(); }
    // Waiting for 0 ms only looks at the event, so this can be asked in a loop without holding up
    // the manual clock.
    bool Busy() const { return WaitForSingleObject(m_firmwareBusy.get(), 0) == WAIT_OBJECT_0; }
    // Lets a test pretend that an operation is running. No worker stands behind such a mark, so
    // the test that sets it has to clear it again before releasing the control.
    void SetBusy(bool on = true) { on ? SetEvent(m_firmwareBusy.get()) : ResetEvent(m_firmwareBusy.get()); }
    // Starts at -1, so a port that cannot be asked fails an expected 0 instead of passing as
    // unblocked.
    LONG OutputBlocked() const
    {
        LONG v = -1;
        m_io->GetPortProperty(printerkit::CSoPort::PropOutputBlocked, &v);
        return v;
    }

    // The printer's first status after the claim, as the claim-time steps would wait for it.
    std::function<void(FirmwareControl&)> backAgain;
    // Atomic because the worker thread runs ResumeDevice and changes them while the test's own
    // thread sets and reads them.
    std::atomic<int> resumeFailures{0}, resumes{0};
    LONG resumeResult = OPOS_E_ILLEGAL, resumeExt = OPOS_EX_PRINTER_OFF;
    LONG releaseResult = OPOS_SUCCESS, releaseExt = 0;
    bool portHeldAtRelease = true;
};

// Tests run on a manual clock: time passes only inside clock.run, so any call that may wait, or
// that leaves a worker waiting, has to be made in there. Make builds the control, RunToEnd runs
// one operation to the end of its worker, and seen reads back the events.
class FirmwareTest : public ControlFixture {
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        file = at("new.fw");
        ASSERT_TRUE(plat::writeFileAtomic(file, "firmware"));
        library = at("firmware");
        fs::create_directories(library);
        fs::copy_file(kFake + "/FirmwareLib2.so", library + "/FirmwareLib2.so");
        ::chmod((library + "/FirmwareLib2.so").c_str(), 0755);
    }
    // The control belongs to the base fixture, but it uses the clock and the factory of this
    // class, which are destroyed before the base's members. It must therefore be gone when this
    // function ends. Release and destruction run under the clock because they may have to wait for
    // a worker.
    void TearDown() override
    {
        if (control) {
            LONG ext = 0;
            clock.run([&] { control->Release(&ext); });
            clock.run([&] { control.reset(); });
        }
        ControlFixture::TearDown();
    }
    // A claimed, enabled and idle control with the library's script cleared.
    FirmwareControl& Make(LONG capCompare = 1, LONG capUpdate = 1)
    {
        // Assigned in place, not made anew: a control left from the round before still holds this
        // object's address and hands its parts back through it a few lines further down.
        firmwareFactory = FirmwareFactory{};
        firmwareFactory.capCompare = capCompare;
        firmwareFactory.capUpdate = capUpdate;
        clock.run([&] {
            // The printer is one: the control before this one gives it up first.
            if (control) {
                LONG released = 0;
                control->Release(&released);
                control.reset();
            }
            // Kept in a local until it is claimed and ready, then handed to the fixture. The
            // module folder is set before InitClass, which loads the library from it.
            auto made = std::make_unique<FirmwareControl>(&base, &events, &firmwareFactory);
            made->SetModuleFolder(library);
            LONG ext = 0;
            EXPECT_EQ(made->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
            EXPECT_EQ(made->Claim(1000, &ext), OPOS_SUCCESS);
            reportReady(*made);
            control = std::move(made);
        });
        FirmwareControl& c = ctl();
        // Plays the printer's return in the order of a first claim: the state part is started
        // afresh, the ready status comes in, and only then does it count as initialised. The
        // lambda refers to the fixture, which outlives the control.
        c.backAgain = [this](FirmwareControl& back) {
            back.StatePart()->InitInstance();
            reportReady(back);
            back.StatePart()->EnableInitialized();
        };
        // The firmware calls refuse a state part that is not initialised, a device that is not
        // idle and a printer not in use, so these lines set up the conditions under which an
        // operation may start.
        c.StatePart()->EnableInitialized();
        markClaimed(true);
        base.SetNumber(PIDX_State, OPOS_S_IDLE);
        // Null stays if the control kept no library, as in the capability test, and must not be
        // used then. Otherwise the script lives inside the loaded library, so the pointer is
        // fetched anew for each control and its old settings are cleared.
        script = nullptr;
        if (HMODULE m = c.FirmwareLibrary())
            if (auto of = plat::symbol<FakeFirmwareScriptFunction>(m, "FakeFirmwareScriptOf")) {
                script = of();
                *script = FakeFirmwareScript{};
            }
        // Removes what the claim may have raised, so that the tests can compare whole event lists.
        events.RemoveAll(0);
        return c;
    }
    // Holds after Make, which fills the fixture's control with this class.
    FirmwareControl& ctl() { return static_cast<FirmwareControl&>(*control); }
    // The operation and the worker it leaves, until the firmware-busy event is clear.
    LONG RunToEnd(const std::function<LONG()>& operation)
    {
        LONG r = -1;
        clock.run(
            [&] {
                // The answer is kept at once, while the loop after it goes on until the worker has
                // finished. Polling by sleeping on the clock is what lets the worker's own waits
                // run out.
                r = operation();
                while (ctl().Busy()) plat::sleepMs(CPtrCommonCtl::kFirmwareRetryMs);
            },
            steps());
        return r;
    }
    // The return value is the compare's own answer, but the call comes back only when a resume
    // worker, if one was left, has ended too.
    LONG Compare(LONG* result, LONG* ext)
    {
        return RunToEnd([&] { return control->CompareFirmwareVersion(file, result, ext); });
    }
    // Steps of 100 ms let the long retry times pass in few rounds.
    static plat::ManualClock::RunOptions steps()
    {
        plat::ManualClock::RunOptions o;
        o.stepMs = 100;
        return o;
    }
    // Keeps the order of arrival, so a comparison with an expected list also checks the sequence.
    std::vector<std::pair<LONG, LONG>> seen(LONG kind)
    {
        std::vector<std::pair<LONG, LONG>> out;
        for (const auto& e : events.events())
            if (e.kind == kind) out.emplace_back(e.value, e.data);
        return out;
    }

    plat::ManualClock clock;
    // Declared after the clock it installs, and so taken out of use before that clock is
    // destroyed.
    plat::ScopedClock scope{clock};
    FirmwareFactory firmwareFactory;
    std::string file, library;
    FakeFirmwareScript* script = nullptr;
};

using Events = std::vector<std::pair<LONG, LONG>>;

// With the printer back at the first try the compare finishes by itself: one ResumeDevice call,
// the output unblocked and no busy mark left.
TEST_F(FirmwareTest, CompareGivesTheLibrarysResultAndTakesThePrinterBack)
{
    FirmwareControl& c = Make();
    ASSERT_NE(script, nullptr);
    script->compareValue = OPOS_CFV_FIRMWARE_NEWER;
    LONG result = -1, ext = -1;
    EXPECT_EQ(Compare(&result, &ext), OPOS_SUCCESS);
    EXPECT_EQ(result, OPOS_CFV_FIRMWARE_NEWER);
    EXPECT_EQ(script->compares, 1);
    // The firmware object the library handed out must have been given back, on success as on
    // failure.
    EXPECT_EQ(script->objectsAlive, 0);
    EXPECT_EQ(script->file, plat::toUtf16(file));
    EXPECT_EQ(script->device, u"POSPrinter\\B46");
    EXPECT_FALSE(c.portHeldAtRelease);
    EXPECT_EQ(c.resumes, 1);
    EXPECT_EQ(c.OutputBlocked(), 0);
    EXPECT_FALSE(c.Busy());

    // The library's failure is the compare's, and its value is not taken.
    script->compareResult = OPOS_E_EXTENDED;
    script->compareExt = OPOS_EFIRMWARE_BAD_FILE;
    script->compareValue = OPOS_CFV_FIRMWARE_OLDER;
    // Set back to a value the library does not give, so that an untouched result can be told from
    // one that was written in spite of the failure.
    result = -1;
    EXPECT_EQ(Compare(&result, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EFIRMWARE_BAD_FILE);
    EXPECT_EQ(result, -1);
}

TEST_F(FirmwareTest, TheChecksBeforeThePrinterIsGivenUp)
{
    struct Row {
        const char* what;
        std::function<void(FirmwareControl&)> arrange;
        LONG rc, ext;
    };
    const Row rows[] = {
        /* 0 */ {"a firmware operation runs", [](FirmwareControl& c) { c.SetBusy(); }, OPOS_E_ILLEGAL,
                 OPOS_EX_NOT_READY},
        /* 1 */
        {"the family output mode", [](FirmwareControl& c) { c.SetFamilyOutputMode(1); }, OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_MODE},
        /* 2 */ {"a missing file", [this](FirmwareControl&) { fs::remove(file); }, OPOS_E_NOEXIST, 0},
        /* 3 */
        {"state item 8", [](FirmwareControl&) { iocore::fake::setStateItem(8, -1, 1); }, OPOS_E_ILLEGAL,
         OPOS_EX_NOT_READY},
        /* 4 */
        {"not initialised", [](FirmwareControl& c) { c.StatePart()->DisableInitialized(); }, OPOS_E_ILLEGAL,
         OPOS_EX_NOT_READY},
        /* 5 */
        {"not idle", [this](FirmwareControl&) { base.SetNumber(PIDX_State, OPOS_S_BUSY); }, OPOS_E_BUSY, 0},
        /* 6 */
        {"the journal side busy", [](FirmwareControl& c) { SetEvent(c.m_journalBusy.get()); }, OPOS_E_BUSY,
         0},
    };
    for (const Row& row : rows) {
        for (bool update : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (update ? " (update)" : " (compare)"));
            // Written again each time, since the missing-file row deletes it.
            ASSERT_TRUE(plat::writeFileAtomic(file, "firmware"));
            FirmwareControl& c = Make();
            // SetEvent on a missing handle would do nothing and the row would test an idle
            // journal, so the event is made here if the claim did not.
            if (!c.m_journalBusy)
                c.m_journalBusy.reset(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
            row.arrange(c);
            LONG result = -1, ext = -1, r = -1;
            // RunToEnd is avoided on purpose: in the first row the busy mark is set by hand, no
            // worker would clear it, and the wait for its end would not finish.
            clock.run([&] {
                r = update ? c.UpdateFirmware(file, &ext) : c.CompareFirmwareVersion(file, &result, &ext);
            });
            EXPECT_EQ(r, row.rc);
            EXPECT_EQ(ext, row.ext);
            // InitFirmware was not called, so each refusal came before the library was used at
            // all.
            EXPECT_EQ(script->inits, 0);
            // The printer stays in use, and only the running operation keeps the busy mark.
            EXPECT_EQ(c.OutputBlocked(), 0);
            // Compares addresses, which works because row is a reference into the array; a copy
            // would make this false for every row.
            EXPECT_EQ(c.Busy(), &row == &rows[0]);
            // The state items belong to the fake device and not to the control, so one left set
            // would refuse the rows that follow.
            iocore::fake::clearStateItems();
            if (c.m_journalBusy) ResetEvent(c.m_journalBusy.get());
            clock.run([&] {
                // Has to precede the release, as nothing else would end the pretended operation.
                c.SetBusy(false);
                c.Release(&ext);
            });
        }
    }
}

TEST_F(FirmwareTest, CapabilityLibraryAndPortModeChecks)
{
    struct Row {
        const char* what;
        LONG capCompare, capUpdate;
        bool library, portMode;
        LONG compareRc, compareExt, updateRc, updateExt;
    };
    // The call checks the capability and the port mode at once and answers with a refusal. A
    // missing library is different: the compare fails with OPOS_E_FAILURE, but the update has
    // already answered success when its worker finds out.
    const Row rows[] = {
        /* 0 */ {"compare capability off: no library either", 0, 1, false, true, OPOS_E_ILLEGAL,
                 OPOS_EX_NO_CAPABILITY, OPOS_SUCCESS, 0},
        /* 1 */
        {"update capability off: no library either", 1, 0, false, true, OPOS_E_FAILURE, 0, OPOS_E_ILLEGAL,
         OPOS_EX_NO_CAPABILITY},
        /* 2 */
        {"no library: the compare fails, the update leaves it to its worker", 1, 1, false, true,
         OPOS_E_FAILURE, 0, OPOS_SUCCESS, 0},
        /* 3 */
        {"port property 9 not 1", 1, 1, true, false, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_MODE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.library) library = at("nofirmware");
        fs::create_directories(library);
        FirmwareControl& c = Make(row.capCompare, row.capUpdate);
        // One capability off keeps the library away (a model offers both or neither), and a
        // missing library turns both off: the row's capabilities are put back.
        ASSERT_EQ(c.FirmwareLibrary() != nullptr, row.library);
        c.GetProperty()->SetPropertyNumber(PIDX_CapCompareFirmwareVersion, row.capCompare, -1, 1);
        c.GetProperty()->SetPropertyNumber(PIDX_CapUpdateFirmware, row.capUpdate, -1, 1);
        c.Port().refuseFirmwareMode = !row.portMode;
        LONG result = -1, ext = -1;
        EXPECT_EQ(Compare(&result, &ext), row.compareRc);
        EXPECT_EQ(ext, row.compareExt);
        EXPECT_EQ(RunToEnd([&] { return c.UpdateFirmware(file, &ext); }), row.updateRc);
        EXPECT_EQ(ext, row.updateExt);
        EXPECT_FALSE(c.Busy());
        clock.run([&] { c.Release(&ext); });
        // Back to the folder that holds the library, which the last row needs after the three
        // without one.
        library = at("firmware");
    }
}

// The first compare has its result from the library but cannot get the printer back, so it answers
// with ResumeDevice's code and leaves a worker behind. While that one runs the next call must be
// turned away without reaching the library.
TEST_F(FirmwareTest, ASecondOperationWhileAWorkerRunsIsRefusedAndReleaseEndsTheWorker)
{
    FirmwareControl& c = Make();
    // The printer never comes back: the resume worker keeps trying.
    c.resumeFailures = -1;
    LONG result = -1, ext = -1, first = -1, second = -1, secondExt = -1, released = -1;
    clock.run(
        [&] {
            first = c.CompareFirmwareVersion(file, &result, &ext);
            second = c.CompareFirmwareVersion(file, &result, &secondExt);
            // Gives the worker time for several tries, which the count of more than two confirms.
            // The release then has to stop it, as it would not end soon by itself with a printer
            // that stays away.
            plat::sleepMs(1000);
            LONG releaseExt = 0;
            released = c.Release(&releaseExt);
        },
        steps());
    EXPECT_EQ(first, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_PRINTER_OFF);
    EXPECT_EQ(second, OPOS_E_ILLEGAL);
    EXPECT_EQ(secondExt, OPOS_EX_NOT_READY);
    EXPECT_EQ(script->compares, 1);
    EXPECT_GT(c.resumes, 2);
    EXPECT_EQ(released, OPOS_SUCCESS);
    EXPECT_FALSE(c.Busy());
    // Nothing is reported for a compare.
    EXPECT_TRUE(seen(kError).empty());
}

TEST_F(FirmwareTest, ACompareThatCannotStartOrCannotTakeThePrinterBackLeavesItToTheResumeWorker)
{
    struct Row {
        const char* what;
        LONG initResult;
        bool giveObject;
        int resumeFailures;
        LONG rc, ext;
        int compares;
    };
    // The tries are counted over the call and its worker together. In the last row the compare's
    // own try fails, then two of the worker's, and the worker's third succeeds: four calls for a
    // resumeFailures of 3.
    const Row rows[] = {
        /* 0 */ {"InitFirmware fails", OPOS_E_FAILURE, true, 0, OPOS_E_FAILURE, 0, 0},
        /* 1 */ {"no firmware object", OPOS_SUCCESS, false, 2, OPOS_E_FAILURE, 0, 0},
        /* 2 */
        {"the printer does not come back at once: ResumeDevice's code", OPOS_SUCCESS, true, 3, OPOS_E_ILLEGAL,
         OPOS_EX_PRINTER_OFF, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FirmwareControl& c = Make();
        script->initResult = row.initResult;
        script->giveObject = row.giveObject;
        c.resumeFailures = row.resumeFailures;
        LONG result = -1, ext = -1;
        EXPECT_EQ(Compare(&result, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(script->compares, row.compares);
        EXPECT_EQ(script->objectsAlive, 0);
        // The worker tried until the printer came back, then let it print again.
        EXPECT_EQ(c.resumes, row.resumeFailures + 1);
        EXPECT_EQ(c.OutputBlocked(), 0);
        EXPECT_FALSE(c.Busy());
    }
}

// If the release fails, the printer was not given up, so there is nothing to take back: no
// ResumeDevice call, no worker and no library call. Both operations answer this directly, the
// update included.
TEST_F(FirmwareTest, APrinterThatCannotBeGivenUpStaysInUse)
{
    FirmwareControl& c = Make();
    c.releaseResult = OPOS_E_ILLEGAL;
    c.releaseExt = OPOS_EX_PORT_CLAIM_REFUSED;
    LONG result = -1, ext = -1;
    EXPECT_EQ(Compare(&result, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_PORT_CLAIM_REFUSED);
    EXPECT_EQ(RunToEnd([&] { return c.UpdateFirmware(file, &ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_PORT_CLAIM_REFUSED);
    EXPECT_EQ(script->inits, 0);
    EXPECT_EQ(c.resumes, 0);
    EXPECT_EQ(c.OutputBlocked(), 0);
    EXPECT_FALSE(c.Busy());
    // Nothing waits for it: the next compare runs.
    c.releaseResult = OPOS_SUCCESS;
    EXPECT_EQ(Compare(&result, &ext), OPOS_SUCCESS);
    EXPECT_EQ(script->compares, 1);
}

TEST_F(FirmwareTest, AnUpdateReportsItsProgressAndItsEndAsEvents)
{
    FirmwareControl& c = Make();
    // Progress in thousandths. 95 is still in the first tenth and 150 in the same one as 100, so
    // neither reports; 480 gives 2140, 500 gives 2150 and 990 gives 2190. The tenths skipped
    // between 150 and 480 are not filled in, and 1000 leaves the end to the completion event.
    script->progress = {0, 95, 100, 150, 480, 500, 990, 1000};
    c.resumeFailures = 4;
    LONG ext = -1, r = -1;
    clock.run(
        [&] {
            r = c.UpdateFirmware(file, &ext);
            // The update runs on after the call has answered.
            EXPECT_TRUE(c.Busy());
            while (c.Busy()) plat::sleepMs(CPtrCommonCtl::kFirmwareRetryMs);
        },
        steps());
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    ASSERT_TRUE(events.waitFor(kStatus));
    // The busy mark can be cleared before the last event has arrived, so the test waits for the
    // completion before it compares the whole list.
    ASSERT_TRUE(plat::testing::eventually([&] { return events.has(kStatus, OPOS_SUE_UF_COMPLETE); }, 30000));
    const Events expected{{2110, 0}, {2140, 0}, {2150, 0}, {2190, 0}, {OPOS_SUE_UF_COMPLETE, 0}};
    EXPECT_EQ(seen(kStatus), expected);
    EXPECT_TRUE(seen(kError).empty());
    EXPECT_EQ(script->updates, 1);
    EXPECT_EQ(script->file, plat::toUtf16(file));
    // Four scripted failures and the success that follows; the completion is reported after the
    // printer is back.
    EXPECT_EQ(c.resumes, 5);
    EXPECT_EQ(c.OutputBlocked(), 0);
}

// The library's failures, and a printer that does not come back within the bound, as events; a
// worker that the release stops reports nothing more.
TEST_F(FirmwareTest, AFailedUpdateAndAPrinterThatStaysAway)
{
    struct Row {
        const char* what;
        LONG initResult, updateResult, updateExt;
        int resumeFailures;
        bool release;
        Events errors, statuses;
    };
    // The library's own failure is reported even though the printer comes back, and a printer that
    // stays away turns a successful update into an error. In the last row the release ends the
    // worker first, so both lists stay empty.
    const Row rows[] = {
        /* 0 */ {"InitFirmware fails: the printer is still taken back",
                 OPOS_E_FAILURE,
                 0,
                 0,
                 3,
                 false,
                 {{OPOS_E_FAILURE, 0}},
                 {{OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED, 0}}},
        /* 1 */
        {"a bad file",
         OPOS_SUCCESS,
         OPOS_E_EXTENDED,
         OPOS_EFIRMWARE_BAD_FILE,
         0,
         false,
         {{OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE}},
         {{OPOS_SUE_UF_FAILED_DEV_OK, 0}}},
        /* 2 */
        {"updated, the printer never back: reported at the bound",
         OPOS_SUCCESS,
         0,
         0,
         -1,
         false,
         {{OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF}},
         {{OPOS_SUE_UF_FAILED_DEV_UNKNOWN, 0}}},
        /* 3 */ {"updated, released before the printer came back", OPOS_SUCCESS, 0, 0, -1, true, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FirmwareControl& c = Make();
        script->initResult = row.initResult;
        script->updateResult = row.updateResult;
        script->updateExt = row.updateExt;
        c.resumeFailures = row.resumeFailures;
        LONG ext = -1, r = -1;
        // Read from the manual clock, so the bound is measured in the worker's time and the test
        // itself need not last that long.
        const std::uint64_t start = clock.nowMs();
        clock.run(
            [&] {
                r = c.UpdateFirmware(file, &ext);
                if (row.release) {
                    plat::sleepMs(1000);
                    LONG releaseExt = 0;
                    c.Release(&releaseExt);
                }
                while (c.Busy()) plat::sleepMs(CPtrCommonCtl::kFirmwareRetryMs);
            },
            steps());
        // The call answers success in all four rows, even where InitFirmware fails: the work is
        // done later by the worker, and the events are the way its failure gets out.
        EXPECT_EQ(r, OPOS_SUCCESS);
        if (row.resumeFailures < 0 && !row.release) {
            EXPECT_GE(clock.nowMs() - start, CPtrCommonCtl::kFirmwareRetryBoundMs);
        }
        // Waiting is possible only for events that are expected; for the row without any, the
        // lists are compared as they stand once the worker has ended.
        if (!row.statuses.empty()) {
            ASSERT_TRUE(plat::testing::eventually([&] { return seen(kStatus).size() == row.statuses.size(); },
                                                  30000));
        }
        EXPECT_EQ(seen(kError), row.errors);
        EXPECT_EQ(seen(kStatus), row.statuses);
        // With -1 the number of tries depends on the retry times, so it is checked only where the
        // script ends the failures.
        if (row.resumeFailures >= 0) {
            EXPECT_EQ(c.resumes, row.resumeFailures + 1);
        }
    }
}

// The statistics port is given up for the library and taken back however the worker that takes the
// printer back ends: the printer back, the bound passed, or the worker stopped by a release.
TEST_F(FirmwareTest, TheStatisticsPortIsTakenBackHoweverTheWorkerEnds)
{
    struct Row {
        const char* what;
        bool update;
        int resumeFailures;   // -1: the printer never comes back
        bool release;
    };
    const Row rows[] = {
        // The compare's own ResumeDevice fails first, so that its worker is started.
        /* 0 */ {"the compare's printer back on the worker's third try", false, 3, false},
        /* 1 */ {"the compare's printer never back: at the bound", false, -1, false},
        /* 2 */ {"the compare's worker stopped by a release", false, -1, true},
        /* 3 */ {"the update's printer never back: at the bound", true, -1, false},
        /* 4 */ {"the update's worker stopped by a release", true, -1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FirmwareControl& c = Make();
        c.resumeFailures = row.resumeFailures;
        LONG result = -1, ext = -1;
        bool busyAtRelease = false;
        clock.run(
            [&] {
                row.update ? c.UpdateFirmware(file, &ext) : c.CompareFirmwareVersion(file, &result, &ext);
                if (row.release) {
                    plat::sleepMs(1000);
                    // Read just before the release, to prove that there was a worker to stop. If
                    // it had already ended, the row would pass without testing anything.
                    busyAtRelease = c.Busy();
                    LONG releaseExt = 0;
                    c.Release(&releaseExt);
                }
                while (c.Busy()) plat::sleepMs(CPtrCommonCtl::kFirmwareRetryMs);
            },
            steps());
        EXPECT_EQ(busyAtRelease, row.release);
        if (row.resumeFailures >= 0) {
            EXPECT_EQ(c.resumes, row.resumeFailures + 1);
        }
        // Exactly one close followed by one open. Each row has a new control and so a new log; a
        // second open, say from the worker and the release both, would show up as a longer string.
        EXPECT_EQ(c.StatisticsCalls(), "close open ");
    }
}

TEST_F(FirmwareTest, AFirmwareResultAsEventsStatusUpdatesOnlyWhileEnabled)
{
    struct Row {
        LONG result, extended, status;
    };
    // Result and extended code are judged as a pair. OPOS_EX_FIRMWARE_DOWNLOAD gives DEV_UNKNOWN
    // with OPOS_E_FAILURE but DEV_NOT_RESTORED with OPOS_E_EXTENDED. On success the extended code
    // is ignored, which the 123 shows, and there is no error event.
    const Row rows[] = {
        /* 0 */ {OPOS_SUCCESS, 123, OPOS_SUE_UF_COMPLETE},
        /* 1 */ {OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD, OPOS_SUE_UF_FAILED_DEV_UNKNOWN},
        /* 2 */ {OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE, OPOS_SUE_UF_FAILED_DEV_OK},
        /* 3 */ {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, OPOS_SUE_UF_FAILED_DEV_UNKNOWN},
        /* 4 */ {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED},
        /* 5 */ {OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, OPOS_SUE_UF_FAILED_DEV_OK},
        /* 6 */ {OPOS_E_FAILURE, 0, OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED},
        /* 7 */ {OPOS_E_EXTENDED, OPOS_EX_FIRMWARE_DOWNLOAD, OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED},
    };
    FirmwareControl& c = Make();
    for (bool enabled : {true, false}) {
        // Passes on whether the device counts as enabled. Error events are expected in both
        // rounds, status updates only in the first.
        markClaimed(enabled);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(row.result) + "/" + std::to_string(row.extended) +
                         (enabled ? " enabled" : " disabled"));
            events.RemoveAll(0);
            c.ReportFirmwareResult(row.result, row.extended);
            const Events errors = row.result == OPOS_SUCCESS ? Events{} : Events{{row.result, row.extended}};
            EXPECT_EQ(seen(kError), errors);
            EXPECT_EQ(seen(kStatus), (enabled ? Events{{row.status, 0}} : Events{}));
        }
    }
}

// Tests the step counter by itself, so it needs neither a printer nor a clock; a plain function
// collects what would be queued.
TEST(UpdateProgressTest, EachNewStepOfTenOnceWithoutStartAndEnd)
{
    std::vector<LONG> queued;
    CPtrUpdateProgress progress([&](LONG status) { queued.push_back(status); });
    // 100 opens the first step and gives 2110; 101 and 199 stay in it. 200 gives 2120, and falling
    // back to 120 reports nothing again. 950 gives 2190, 999 is the same step, and 0 and 1000 are
    // silent as start and end.
    for (LONG perMille : {0, 50, 100, 101, 199, 200, 120, 950, 999, 1000}) progress.SetProgress(perMille);
    EXPECT_EQ(queued, (std::vector<LONG>{2110, 2120, 2190}));
}

}   // namespace
}   // namespace posprinter2::testing

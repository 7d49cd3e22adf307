// The common control's CheckHealth with its dialog, the slip commands, ChangePrintSide and the
// DirectIO commands on the service base's fake printer, with a printer state whose items a test
// sets: what each answers, in the order of its checks, and what it sends.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posprinterlegacy/tests/ControlTesting.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/CPtrCHInteractive.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace posprinterlegacy;
using namespace plat::opos;

namespace {

// Runs the code of CPtrCommonCtl, through the subclass Double, against a scripted printer. The
// fixture initialises and claims the control; a test then sets properties or state items, calls a
// method and compares the result, the extended code and the bytes written. State questions are
// answered by ItemState, which Double puts in once the base class has initialised, and queued
// events end up in Events. The firmware worker runs beside the test, so the logs and items have
// locks and its end is signalled by an event.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";
// The length is given because the fifth byte is zero; built from the literal alone, the string
// would stop after four bytes.
const std::string kRequest("\x1D\x28\x48\x06\x00\x30\x30", 7);   // the process-id request, its id follows

// The items a test sets; every other item answers 0.
class ItemState final : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    LONG IsState(LONG item, LONG station) override
    {
        std::lock_guard lock(m);
        // Item and station must both match, with no wildcard: a value set for item 11 at station 1
        // is not seen by a question about station 0 or -1.
        auto it = items.find({item, station});
        return it == items.end() ? 0 : it->second;
    }
    // Answers no error whatever the items say. A refusal such as the offline one in the
    // CheckHealth test therefore has to come through IsState.
    LONG CheckError(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG CheckCondition(LONG, LONG, LONG, LONG, LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG IsInitialized() override { return 1; }
    LONG IsRecovering() override { return 0; }
    void Set(LONG item, LONG station, LONG value)
    {
        std::lock_guard lock(m);
        // Overwrites an earlier value. Setting 0 has the same effect as never having set the item,
        // which is how tests take a condition back.
        items[{item, station}] = value;
    }

private:
    std::mutex m;
    std::map<std::pair<LONG, LONG>, LONG> items;
};

// The events the control queues, in order.
class Events final : public COposEvent {
public:
    // The base gets no target, since QueueEvent below keeps the events and passes nothing on.
    Events() : COposEvent(nullptr) {}
    // Keeps the type and the first two numbers; the third number and the text are dropped, so no
    // test can check them here.
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG, const std::u16string&) override
    {
        std::lock_guard lock(m);
        seen.push_back({type, n1, n2});
    }
    // Does nothing, so an event stays in the list until a test takes it, even if the control asks
    // for its removal.
    void RemoveAll(LONG) override {}
    // Reads and empties the list under one lock, so an event queued meanwhile lands either in this
    // result or in the next.
    std::vector<std::vector<LONG>> Take()
    {
        std::lock_guard lock(m);
        return std::exchange(seen, {});
    }

private:
    std::mutex m;
    std::vector<std::vector<LONG>> seen;
};

// The control under test. It replaces the printer state, the wait for a reinserted slip and the
// port recovery, and records calls around the base's shared-use and firmware worker methods; the
// rest is the base's own code.
class Double final : public CPtrCommonCtl {
public:
    Double(CCommonProperty* property, COposEvent* events) : CPtrCommonCtl(nullptr, property, events, "L1", 0) {}
    // ExitClass runs here, while Double's members still exist and virtual calls still reach its
    // overrides; in the base destructor neither would hold.
    ~Double() override { ExitClass(); }
    LONG InitClass(const std::u16string& key, LONG* ext) override
    {
        const LONG rc = CPtrCommonCtl::InitClass(key, ext);
        // The state is exchanged after a successful base initialisation and just once. items owns
        // the object and m_state merely points to it.
        if (rc == OPOS_SUCCESS && !items) {
            items = std::make_unique<ItemState>(&m_propertyHolder, nullptr, &m_stateOwner);
            m_state = items.get();
        }
        return rc;
    }
    // Acts as if the slip were back at once and counts the call, so a test can tell that the
    // control asked for it.
    LONG WaitSlipReinserted(LONG* ext) override
    {
        *ext = 0;
        ++reinsertions;
        return OPOS_SUCCESS;
    }
    // The log is borrowed: a test that lends a local one must hand in null before that object goes
    // out of scope.
    void UseStatistics(printerkit::CPtrStatistics* statistics) { m_statistics = statistics; }
    // The worker's end as an event a test waits for.
    void FirmwareUpdateWorker() override
    {
        // The base's work comes first, so whoever waits for the event finds the worker's effects
        // complete.
        CPtrCommonCtl::FirmwareUpdateWorker();
        SetEvent(workerDone.get());
    }
    LONG RecoverPort(LONG* ext) override
    {
        *ext = 0;
        return recoverResult;
    }
    // The shared use paused and resumed, in order ("suspend resume ...").
    void SuspendSharedUse() override
    {
        // The step is noted before the base acts, so the text shows the order in which the methods
        // were entered.
        keepSharedUse("suspend ");
        CPtrCommonCtl::SuspendSharedUse();
    }
    void ResumeSharedUse() override
    {
        keepSharedUse("resume ");
        CPtrCommonCtl::ResumeSharedUse();
    }
    std::string SharedUse()
    {
        std::lock_guard lock(sharedUseLock);
        return std::exchange(sharedUse, std::string());
    }
    std::unique_ptr<ItemState> items;
    int reinsertions = 0;
    LONG recoverResult = OPOS_SUCCESS;
    // A manual-reset event, initially not set. It stays set after the worker's end, so a test that
    // starts a second update has to reset it first.
    plat::UniqueHandle workerDone{CreateEventW(nullptr, TRUE, FALSE, nullptr)};

private:
    void keepSharedUse(const char* step)
    {
        std::lock_guard lock(sharedUseLock);
        sharedUse += step;
    }
    std::mutex sharedUseLock;
    std::string sharedUse;
};

// Fixture with a claimed control on a fake port. The property and event objects are declared
// before ctl, so they outlive the control that was given their addresses.
class HealthDirectIo : public plat::testing::MachineRootTest {
protected:
    plat::ScaledClock clock{20};
    // Declared after the clock, so it is destroyed first, while the clock it was given still
    // exists.
    plat::ScopedClock scoped{clock};

    void SetUp() override
    {
        MachineRootTest::SetUp();
        // Message boxes are answered with IDOK, so none waits for a user and blocks the run.
        plat::ui::answerMessageBoxesWith(IDOK);
        // A fatal failure inside a helper leaves only the helper; this wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(tests::PrepareClaimedDevice(kKey, port(), property));
        ctl = std::make_unique<Double>(&property, &events);
        LONG ext = 0;
        ASSERT_EQ(ctl->InitClass(u"POSPrinter\\L1", &ext), OPOS_SUCCESS) << ext;
        store = ctl->PtrProperty();
        // A receipt with a cutter and barcodes, a slip printing both sides, no journal; process ids.
        for (const auto& [id, value, station] :
             std::vector<std::tuple<LONG, LONG, LONG>>{{pid::CompletionRequest, 3, -1},
                                                       {pid::StatusRequests, 0x1, -1},
                                                       {8527, 1, 0},
                                                       {8526, 1, 0},
                                                       {PIDXPtr_CapRecBarCode, 1, 0},
                                                       {8544, 1, 1},
                                                       {8540, 1, 1},
                                                       {8555, 1, 1},
                                                       {8042, 1, 1},
                                                       {8513, 0, 2},
                                                       {8, 1234, -2}})
            store->SetPropertyNumber(id, value, station, 1);
        // The external check prints this text as DeviceName, and the 1234 stored above under
        // number 8 as ServiceObjectVersion.
        store->SetPropertyString(1000003, u"QV-C943M", -2, 1);
        ASSERT_EQ(ctl->Claim(1000, &ext), OPOS_SUCCESS) << ext;
        fake = iocore::fake::FakePrinter::get(port());
        // The reply's literal is split because a hex escape takes in every hex digit that follows:
        // "\x22FFFF" would be read as one character. The closing zero byte is added as a string of
        // its own, since a literal's terminator is not copied.
        fake->script(kRequest + "FFFF", "\x37\x22" "FFFF" + std::string(1, '\0'), true);
        ctl->items->Set(6, -1, 1);    // on line
        ctl->items->Set(11, 1, 1);    // no form in the slip
        // Drops what was written up to here, so a test sees the bytes it caused itself.
        fake->clearWrites();
    }
    void TearDown() override
    {
        // The dialog test's handler refers to that test's local variables, which are gone by now,
        // so it is removed before anything else happens.
        plat::ui::setModalHandler(nullptr);
        plat::ui::answerMessageBoxesByDefault();
        // The control goes first: its destructor runs ExitClass, which should still find the fake
        // printer and the registry as they were.
        ctl.reset();
        iocore::fake::FakePrinter::resetAll();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Virtual so that a derived fixture can run the same SetUp on another port. SetUp is called
    // after construction, when the override is already in effect.
    virtual std::u16string port() const { return u"COM1"; }
    // Joins the writes, so a search does not depend on how the control divided its output.
    std::string sent()
    {
        std::string all;
        for (const std::string& w : fake->writes()) all += w;
        return all;
    }
    // DirectIO gets the addresses of the number and the string and may change both. The string is
    // freed whatever the call answered, and the number is handed back through dataOut if the
    // caller wants it.
    LONG direct(LONG command, LONG data, const std::u16string& text, LONG* ext, LONG* dataOut = nullptr)
    {
        BSTR b = plat::com::allocBstr(text);
        const LONG rc = ctl->DirectIO(command, &data, &b, ext);
        SysFreeString(b);
        if (dataOut) *dataOut = data;
        return rc;
    }
    std::u16string healthText() { return store->GetPropertyString(PIDX_CheckHealthText, -1, 1); }

    CCommonProperty property;
    Events events;
    std::unique_ptr<Double> ctl;
    CPtrCommonProperty* store = nullptr;
    std::shared_ptr<iocore::fake::FakePrinter> fake;
};

bool contains(const std::string& all, const std::string& part) { return all.find(part) != std::string::npos; }

struct DirectRow {
    const char* name;
    LONG command, data;
    const char16_t* text;
    LONG rc, ext;
    // Being a C string, the expected bytes end at their first zero, so a sequence holding one
    // cannot be written here.
    const char* sends;   // bytes the writes must hold, null: nothing sent
};

// Each command's refusals in the order of its checks, and what an accepted one sends.
TEST_F(HealthDirectIo, DirectIoCommandsByTheirTable)
{
    store->SetPropertyNumber(pid::MaintenanceCounters, 0, -1, 1);   // no maintenance counters
    // Read before the rows run, so the check at the end compares with the value found and not with
    // an assumed default.
    const LONG internationalSet = store->GetPropertyNumber(pid::InternationalSet, -1, 1);
    // Rows for one command show which check comes first. 121 with 0 is refused for the capability
    // but 121 with 2 for its argument, so the argument is examined earlier. For 130, 9 is out of
    // range, while 10 passes that check and fails because there are no counters.
    const std::vector<DirectRow> rows = {
        /*  0 */ {"an unknown number", 999, 0, u"", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        /*  1 */ {"200 is not offered", 200, 0, u"", OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, nullptr},
        /*  2 */ {"121 with a slip", 121, 0, u"", OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, nullptr},
        /*  3 */ {"121 data 2", 121, 2, u"", OPOS_E_ILLEGAL, badArgument(2), nullptr},
        /*  4 */ {"120 data 2", 120, 2, u"", OPOS_E_ILLEGAL, badArgument(2), nullptr},
        /*  5 */ {"120 without the full-slip form", 120, 1, u"", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        /*  6 */ {"800 type 3", 800, 3, u"", OPOS_E_ILLEGAL, badArgument(2), nullptr},
        /*  7 */ {"800 type 2", 800, 2, u"", OPOS_SUCCESS, 0, nullptr},
        /*  8 */ {"110 without bitmaps", 110, 1, u"", OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, nullptr},
        /*  9 */ {"111 image 256", 111, 256, u"", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        /* 10 */ {"130 counter 9", 130, 9, u"", OPOS_E_ILLEGAL, badArgument(2), nullptr},
        /* 11 */ {"130 without counters", 130, 10, u"", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        /* 12 */ {"140 set 14, which ESC R cannot send", 140, 14, u"", OPOS_E_ILLEGAL, badArgument(2), nullptr},
        /* 13 */ {"140 set 96", 140, 96, u"", OPOS_E_ILLEGAL, badArgument(2), nullptr},
        /* 14 */ {"150 zero milliseconds", 150, 0, u"", OPOS_E_ILLEGAL, badArgument(2), nullptr},
        /* 15 */ {"160 panel buttons off", 160, 0, u"", OPOS_SUCCESS, 0, "\x1B\x3D\x01"},
        /* 16 */ {"1001 on a serial port", 1001, 100, u"", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        /* 17 */ {"301 on a serial port", 301, 0, u"", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        /* 18 */ {"101 on a port that does not send at once", 101, 0, u"41", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED,
                  nullptr},
        /* 19 */ {"100 the application's bytes", 100, 0, u"AB\x1B@", OPOS_SUCCESS, 0, "AB\x1B@"},
    };
    for (const DirectRow& r : rows) {
        SCOPED_TRACE(r.name);
        fake->clearWrites();
        // Starts at -1, so a call that leaves the extended code untouched does not pass for one
        // that set it to 0.
        LONG ext = -1;
        EXPECT_EQ(direct(r.command, r.data, r.text, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        if (r.sends)
            EXPECT_TRUE(contains(sent(), r.sends)) << sent();
        else
            EXPECT_TRUE(fake->writes().empty()) << sent();
    }
    // 800 keeps the type for this control only; 140 refused stored nothing.
    LONG type = -1;
    // The 2 comes from row 7; type 3 in row 6 was refused.
    ctl->Options()->GetOption(23, &type);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(store->GetPropertyNumber(pid::InternationalSet, -1, 1), internationalSet);
    // -88127 tells that it exists.
    LONG ext = 0, out = 0;
    EXPECT_EQ(direct(-88127, 0, u"", &ext, &out), OPOS_SUCCESS);
    EXPECT_EQ(out, 1);
}

// 110, 116 and 180 by the station's methods and the page-mode station.
TEST_F(HealthDirectIo, BitmapModesNvDeleteAndThePageModeForm)
{
    store->SetPropertyNumber(PIDXPtr_CapRecBitmap, 1, 0, 1);
    store->SetPropertyNumber(stid::Bitmap, 0x8, 0, 1);     // downloaded bit images only
    const std::vector<DirectRow> rows = {
        /* 0 */ {"110 mode 3", 110, 3, u"", OPOS_E_ILLEGAL, badArgument(2), nullptr},
        /* 1 */ {"110 raster without the raster form", 110, 2, u"", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        /* 2 */ {"110 downloaded images", 110, 1, u"", OPOS_SUCCESS, 0, nullptr},
        /* 3 */ {"116 without NV graphics", 116, 0x4141, u"", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
        /* 4 */ {"180 data 2", 180, 2, u"", OPOS_E_ILLEGAL, badArgument(2), nullptr},
        /* 5 */ {"180 on a receipt without the select form", 180, 1, u"", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, nullptr},
    };
    // The 180 rows go by the station stored here. Further down the same command is repeated with
    // the receipt's property set, and then with the slip.
    store->SetPropertyNumber(8049, PTR_S_RECEIPT, -2, 1);
    for (const DirectRow& r : rows) {
        SCOPED_TRACE(r.name);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(direct(r.command, r.data, r.text, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        // Holds for the accepted row too: 110 merely stores options and sends nothing.
        EXPECT_TRUE(fake->writes().empty()) << sent();
    }
    LONG download = -1, raster = -1;
    // Row 2 asked for mode 1 and was accepted, which set option 11 to 1. Mode 2 in row 1 was
    // refused, so option 12 is still 0.
    ctl->Options()->GetOption(11, &download);
    ctl->Options()->GetOption(12, &raster);
    EXPECT_EQ(download, 1);
    EXPECT_EQ(raster, 0);
    // The same call as in row 5, refused there; this property alone makes the difference.
    store->SetPropertyNumber(stid::PageAreaSelectable, 1, 0, 1);
    LONG ext = -1;
    EXPECT_EQ(direct(180, 1, u"", &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    // The slip's form needs the full slip.
    store->SetPropertyNumber(8049, PTR_S_SLIP, -2, 1);
    store->SetPropertyNumber(8540, 0, 1, 1);
    EXPECT_EQ(direct(180, 1, u"", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
}

// 110 asks for a station that prints bitmaps and 800 for one that prints barcodes, the receipt or
// the slip; a station's other capabilities do not stand in for them.
TEST_F(HealthDirectIo, BitmapAndCode128CommandsByTheStationsCapability)
{
    struct CapabilityRow {
        const char* name;
        LONG command, capability, station, rc, ext;
    };
    const CapabilityRow rows[] = {
        /* 0 */ {"110 with a receipt printing bitmaps", 110, PIDXPtr_CapRecBitmap, 0, OPOS_SUCCESS, 0},
        /* 1 */ {"110 with a slip printing bitmaps", 110, PIDXPtr_CapSlpBitmap, 1, OPOS_SUCCESS, 0},
        /* 2 */
        {"110 with a receipt near-end sensor only", 110, PIDXPtr_CapRecNearEndSensor, 0, OPOS_E_ILLEGAL,
         OPOS_EX_NO_CAPABILITY},
        /* 3 */
        {"110 with a slip printing double wide only", 110, PIDXPtr_CapSlpDwide, 1, OPOS_E_ILLEGAL,
         OPOS_EX_NO_CAPABILITY},
        /* 4 */ {"800 with a receipt printing barcodes", 800, PIDXPtr_CapRecBarCode, 0, OPOS_SUCCESS, 0},
        /* 5 */ {"800 with a slip printing barcodes", 800, PIDXPtr_CapSlpBarCode, 1, OPOS_SUCCESS, 0},
        /* 6 */
        {"800 with a receipt turning left only", 800, PIDXPtr_CapRecLeft90, 0, OPOS_E_ILLEGAL,
         OPOS_EX_NO_CAPABILITY},
    };
    // Every capability a row can set, and the ones SetUp turned on among them. Without clearing,
    // the receipt's barcode capability from SetUp would let row 6 succeed.
    const LONG cleared[] = {PIDXPtr_CapRecBitmap, PIDXPtr_CapRecBarCode, PIDXPtr_CapRecNearEndSensor,
                            PIDXPtr_CapRecLeft90, PIDXPtr_CapSlpBitmap,  PIDXPtr_CapSlpBarCode,
                            PIDXPtr_CapSlpDwide};
    for (const CapabilityRow& r : rows) {
        SCOPED_TRACE(r.name);
        // The station follows from the number: ids below PIDXPtr_CapSlp2Color are stored for the
        // receipt, the others for the slip. An id added to the list has to fit that order.
        for (const LONG id : cleared) store->SetPropertyNumber(id, 0, id < PIDXPtr_CapSlp2Color ? 0 : 1, 1);
        store->SetPropertyNumber(r.capability, 1, r.station, 1);
        LONG ext = -1;
        EXPECT_EQ(direct(r.command, 0, u"", &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
    }
}

// The result line the dialog shows, as CheckHealth's texts write results.
TEST(InteractiveResultText, NamesTheResultAndItsExtendedCode)
{
    // An extended code is named when the result is OPOS_E_EXTENDED. With other results it appears
    // as a number, in decimal and as eight hex digits: 10007 is 0x00002717.
    EXPECT_EQ(printerkit::CPtrCHInteractive::ResultText(OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY),
              u"OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY");
    EXPECT_EQ(printerkit::CPtrCHInteractive::ResultText(OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY),
              u"OPOS_E_ILLEGAL, 10007 (0x00002717)");
}

// The slip's full mode changes only with its form, with no printing under way in it.
TEST_F(HealthDirectIo, FullSlipModeAndItsRefusals)
{
    // These bits supply the form whose absence made the table test's 120 with data 1 answer
    // OPOS_EX_NOT_SUPPORTED.
    store->SetPropertyNumber(stid::Paper, 0x20 | 0x40, 1, 1);
    LONG ext = 0;
    ctl->items->Set(36, 1, -1);   // the common state's answer
    EXPECT_EQ(direct(120, 1, u"", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    ctl->items->Set(36, 1, 0);
    EXPECT_EQ(direct(120, 1, u"", &ext), OPOS_SUCCESS);
    // The stored value runs opposite to the command's data: 120 with 1 leaves 0 here, and 120 with
    // 0 brings back 1.
    EXPECT_EQ(store->GetPropertyNumber(8540, 1, 1), 0);
    EXPECT_EQ(direct(120, 0, u"", &ext), OPOS_SUCCESS);
    EXPECT_EQ(store->GetPropertyNumber(8540, 1, 1), 1);
    // 121 without a slip: no station.
    store->SetPropertyNumber(8544, 0, 1, 1);
    EXPECT_EQ(direct(121, 1, u"", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_STATION);
}

// The NV images by number and by key: the text's number places them, what it changed is put back.
TEST_F(HealthDirectIo, NvImagesPlacedByTheTextsNumber)
{
    store->SetPropertyNumber(stid::Bitmap, 0x200 | 0x400, 0, 1);
    store->SetPropertyNumber(stid::FunctionFlags, 0x3, 0, 1);   // justification and left margin
    store->SetPropertyNumber(stid::DpiX, 203, 0, 1);   // dots per inch across
    // With both values at 203, one unit of the margin is one dot, so no rounding enters the
    // placement.
    store->SetPropertyNumber(stid::BasePitchX, 203, 0, 1);   // the margin's unit
    LONG ext = 0;
    // The table test gets OPOS_EX_NOT_SUPPORTED for this same number. With the bitmap bits set the
    // command gets past that check, and the image number itself is refused.
    EXPECT_EQ(direct(111, 256, u"", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    EXPECT_EQ(direct(111, 1, u"5", &ext), OPOS_SUCCESS) << ext;
    const std::string byNumber = sent();
    const size_t image = byNumber.find("\x1C\x70\x01");
    ASSERT_NE(image, std::string::npos) << byNumber;
    // The search starts at the image command, so the margin command sent before it, which places
    // the image, cannot satisfy the check.
    EXPECT_NE(byNumber.find("\x1D\x4C", image), std::string::npos) << "the margin goes back to 0 after the image";
    fake->clearWrites();
    // The text "-2" asks for centring, as the expected ESC a 1 shows, whereas the "5" above was a
    // margin.
    EXPECT_EQ(direct(112, 0x410041, u"-2", &ext), OPOS_SUCCESS) << ext;
    const std::string byKey = sent();
    const size_t centred = byKey.find("\x1B\x61\x01");
    ASSERT_NE(centred, std::string::npos) << byKey;
    // The length matters here: without it the text would end before the zero byte, and the two
    // bytes left would match the centring command itself.
    EXPECT_NE(byKey.find(std::string("\x1B\x61\x00", 3), centred), std::string::npos) << "left alignment again";
    // The upper half is the same as in the accepted call; 0x19 in the lower half is enough to
    // refuse the key.
    EXPECT_EQ(direct(112, 0x410019, u"", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
}

// 150 waits at least 200 ms for the printer's answer, on the platform clock.
TEST_F(HealthDirectIo, WaitForThePrintGivesUpAfterTwoHundredMilliseconds)
{
    LONG ext = 0;
    const std::uint64_t start = plat::clock().nowMs();
    // No reply is scripted for this wait, so it runs out. The 50 asked for lies below the minimum,
    // which is why the time measured must reach 200.
    EXPECT_EQ(direct(150, 50, u"", &ext), OPOS_E_TIMEOUT);
    EXPECT_EQ(ext, 0);
    EXPECT_GE(plat::clock().nowMs() - start, 200u);
}

TEST(IsNetworkPortName, ByTheWordsThePortHolds)
{
    // "USBNET" contains the letters NET and still answers 0, so looking for that word alone would
    // not be enough.
    const struct {
        const char16_t* port;
        LONG network;
    } rows[] = {
        /* 0 */ {u"NET:127.0.0.1:9100", 1}, /* 1 */ {u"WIRELESS", 1}, /* 2 */ {u"USB", 0},
        /* 3 */ {u"USBNET", 0},             /* 4 */ {u"COM1", 0},     /* 5 */ {u"", 0},
    };
    for (const auto& r : rows) EXPECT_EQ(CPtrCommonCtl::IsNetworkPortName(r.port), r.network) << plat::toUtf8(r.port);
}

// The internal check, the external print, and a level that does not exist.
TEST_F(HealthDirectIo, CheckHealthInternalAndExternal)
{
    LONG ext = 0;
    // Levels 1 to 3 exist; 4 is refused as a bad first argument.
    EXPECT_EQ(ctl->CheckHealth(4, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(1));
    EXPECT_EQ(ctl->CheckHealth(1, &ext), OPOS_SUCCESS);
    EXPECT_EQ(healthText(), u"Internal HCheck: Complete");
    // Offline: the text names the failure, not "Complete".
    ctl->items->Set(7, -1, 1);
    EXPECT_EQ(ctl->CheckHealth(1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    // The extended code stands in decimal and hex: 10019 is 0x2710 + 0x13 = 0x2723.
    EXPECT_EQ(healthText(), u"Internal HCheck: OPOS_E_ILLEGAL, 10019 (0x00002723)");
    ctl->items->Set(7, -1, 0);
    fake->clearWrites();
    EXPECT_EQ(ctl->CheckHealth(2, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(healthText(), u"External HCheck: Complete");
    const std::string page = sent();
    // The searches below all start at the title. They prove that the lines follow it, not in which
    // order they follow each other.
    const size_t title = page.find("External HCheck !!");
    ASSERT_NE(title, std::string::npos) << page;
    EXPECT_NE(page.find("TALVO OPOS RXK", title), std::string::npos);
    EXPECT_NE(page.find("ServiceObjectVersion = 1234", title), std::string::npos);
    EXPECT_NE(page.find("DeviceName = QV-C943M", title), std::string::npos);
    EXPECT_NE(page.find("\x1B\x64\x02", title), std::string::npos) << "the two-line feed ends it";
    // The state is set both in the shared property object and in the control's own store, so the
    // two agree that the device is busy.
    property.SetNumber(PIDX_State, OPOS_S_BUSY);
    store->SetPropertyNumber(PIDX_State, OPOS_S_BUSY, -2, 1);
    EXPECT_EQ(ctl->CheckHealth(1, &ext), OPOS_E_BUSY);
}

// The dialog: closed without Start it leaves 0, 0 and "Canceled"; Start prints on the receipt.
TEST_F(HealthDirectIo, TheInteractiveDialog)
{
    std::u16string result;
    // Starts as true, so the check below also fails if the handler was never called.
    bool journalEnabled = true;
    plat::ui::setModalHandler([&](HWND dialog) {
        // The box must be disabled because SetUp stored 0 for the journal's property 8513.
        journalEnabled = IsWindowEnabled(plat::ui::find::control(dialog, printerkit::setup::IDC_HC_JOURNAL)) != 0;
        plat::ui::user::click(plat::ui::find::control(dialog, IDOK));
    });
    LONG ext = -1;
    EXPECT_EQ(ctl->CheckHealth(3, &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_FALSE(journalEnabled);
    EXPECT_EQ(healthText(), u"Interactive HCheck: Canceled");
    EXPECT_TRUE(fake->writes().empty());
    plat::ui::setModalHandler([&](HWND dialog) {
        plat::ui::user::click(plat::ui::find::control(dialog, printerkit::setup::IDC_HC_START));
        // Read before the click on IDOK, which closes the dialog and takes its controls with it.
        result = plat::win::windowText(plat::ui::find::control(dialog, printerkit::setup::IDC_HC_RESULT));
        plat::ui::user::click(plat::ui::find::control(dialog, IDOK));
    });
    EXPECT_EQ(ctl->CheckHealth(3, &ext), OPOS_SUCCESS);
    EXPECT_EQ(result, u"OPOS_SUCCESS");
    EXPECT_EQ(healthText(), u"Interactive HCheck: Complete");
    EXPECT_TRUE(contains(sent(), "Interactive HCheck !!")) << sent();
}

// Eject answers 0 once the printer took it; the side check reads the printer's number.
TEST_F(HealthDirectIo, EjectAndTheSideCheck)
{
    LONG ext = -1;
    EXPECT_EQ(ctl->EjectSlip(&ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    const struct {
        const char* name;
        // A std::string with its length given, because each reply ends in a zero byte that belongs
        // to it: 0x37, the sign, two digits and the zero make 5.
        std::string answer;
        LONG rc, ext;
        bool backToSideTwo;
    } rows[] = {
        /* 0 */ {"71: the slip is still there", std::string("\x37+71\0", 5), OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, true},
        /* 1 */ {"72 passes", std::string("\x37+72\0", 5), OPOS_SUCCESS, 0, false},
        /* 2 */ {"no plus sign", std::string("\x37-72\0", 5), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, true},
    };
    const std::string request("\x1D\x72\x50", 3);   // GS r P, the side request
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fake->clearWrites();
        fake->script(request, r.answer);
        EXPECT_EQ(ctl->CheckSlipForSideChange(1, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        // The request itself is the first write. Anything beyond it is the command that goes back
        // to side 2, which a passing check does not send.
        EXPECT_EQ(fake->writes().size() > 1, r.backToSideTwo) << sent();
    }
}

// ChangePrintSide: side 3 from side 1 turns to side 2; the same side sends nothing; no side known
// refuses with 0.
TEST_F(HealthDirectIo, ChangePrintSideBySide)
{
    ctl->items->Set(11, 1, 0);   // a form in the slip
    LONG ext = -1;
    // SetUp stored 1 as the current side in 8042, so nothing has to change.
    EXPECT_EQ(ctl->ChangePrintSide(1, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
    fake->script(std::string("\x1D\x72\x50", 3), std::string("\x37+99\0", 5), true);
    EXPECT_EQ(ctl->ChangePrintSide(3, &ext), OPOS_SUCCESS) << ext;
    // The wait for the slip was entered once; Double answers it at once.
    EXPECT_EQ(ctl->reinsertions, 1);
    EXPECT_EQ(store->GetPropertyNumber(8042, 1, 1), 2);
    store->SetPropertyNumber(8042, 0, 1, 1);
    EXPECT_EQ(ctl->ChangePrintSide(3, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0);
    // The side is still unknown here, yet the answer is the bad argument, so the range of the side
    // is checked before the current side.
    EXPECT_EQ(ctl->ChangePrintSide(4, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(1));
}

// What a firmware result tells the application: an error event unless it is 0, and the status.
TEST_F(HealthDirectIo, FirmwareResultsAsEvents)
{
    constexpr LONG E = COposEvent::Error, S = COposEvent::StatusUpdate;
    // The error event comes before the status. With result 0 the extended code is ignored: row 0
    // passes 5 and gets the status alone. For result 106 the extended code decides the status, and
    // both 10007 and 5 lead to 2205.
    const struct {
        LONG rc, ext;
        std::vector<std::vector<LONG>> events;
    } rows[] = {
        /* 0 */ {0, 5, {{S, 2200, 0}}},
        /* 1 */ {111, 10030, {{E, 111, 10030}, {S, 2204, 0}}},
        /* 2 */ {114, 281, {{E, 114, 281}, {S, 2201, 0}}},
        /* 3 */ {106, 10002, {{E, 106, 10002}, {S, 2204, 0}}},
        /* 4 */ {106, 10007, {{E, 106, 10007}, {S, 2205, 0}}},
        /* 5 */ {106, 10010, {{E, 106, 10010}, {S, 2201, 0}}},
        /* 6 */ {106, 5, {{E, 106, 5}, {S, 2205, 0}}},
    };
    // Removes what SetUp caused to be queued, which would otherwise appear in the first row's
    // list.
    events.Take();
    for (const auto& r : rows) {
        // Packs both codes into one readable number: 106 with 10007 shows as 10610007.
        SCOPED_TRACE(r.rc * 100000 + r.ext);
        ctl->ReportFirmwareResult(r.rc, r.ext);
        EXPECT_EQ(events.Take(), r.events);
    }
}

// The firmware methods' entry checks: each refusal leaves the operation free for the next call.
TEST_F(HealthDirectIo, FirmwareEntryChecks)
{
    LONG ext = -1, result = 0;
    // The file is not created in this test, yet the answer is the missing capability, so that
    // check comes before any look at the file.
    EXPECT_EQ(ctl->CompareFirmwareVersion(at("fw.bin"), &result, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(ctl->UpdateFirmware(at("fw.bin"), &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    store->SetPropertyNumber(PIDX_CapCompareFirmwareVersion, 1, -1, 1);
    store->SetPropertyNumber(PIDX_CapUpdateFirmware, 1, -1, 1);
    // No library was loaded for this control.
    EXPECT_EQ(ctl->CompareFirmwareVersion(at("fw.bin"), &result, &ext), OPOS_E_FAILURE);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(ctl->UpdateFirmware(at("missing.bin"), &ext), OPOS_E_NOEXIST);
    EXPECT_EQ(ctl->IsFirmwareBusy(), 0);
    EXPECT_TRUE(fake->writes().empty());
}

// The shared use pauses for a firmware transfer (the preparation and the statistics port) and goes
// on after it, whether the transfer succeeds or fails.
TEST_F(HealthDirectIo, TheStatisticsPortIsReleasedAroundAFirmwareUpdate)
{
    store->SetPropertyNumber(PIDX_CapUpdateFirmware, 1, -1, 1);
    // The file must exist: UpdateFirmware answers OPOS_E_NOEXIST for a missing one, and no worker
    // would start.
    ASSERT_TRUE(plat::writeFileAtomic(at("fw.bin"), "firmware"));
    const struct {
        const char* what;
        LONG recovered;   // what bringing the printer up again answers
    } rows[] = {
        {"the transfer failed (no library), the printer back at once", OPOS_SUCCESS},
        {"the printer not back when the worker is stopped", OPOS_E_OFFLINE},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        printerkit::testing::StatisticsPortLog statistics;
        ctl->UseStatistics(&statistics);
        // Set before the update starts, because the worker reads this value without a lock.
        ctl->recoverResult = r.recovered;
        // The event is still set from the previous row; left so, the wait below would return
        // before this row's worker had ended.
        ResetEvent(ctl->workerDone.get());
        LONG ext = -1;
        // Success means that the update was started; how the transfer went is known only after the
        // worker has ended.
        EXPECT_EQ(ctl->UpdateFirmware(at("fw.bin"), &ext), OPOS_SUCCESS) << ext;
        if (r.recovered != OPOS_SUCCESS) ctl->StopFirmware();
        // The checks below read what the worker leaves behind, so a wait that runs out must end
        // the test here.
        ASSERT_EQ(WaitForSingleObject(ctl->workerDone.get(), 60000), WAIT_OBJECT_0);
        // The whole text is compared, so a second close or open would fail as well as a wrong
        // order.
        EXPECT_EQ(statistics.Calls(), "close open ");
        EXPECT_EQ(ctl->SharedUse(), "suspend resume ");
        EXPECT_EQ(ctl->IsFirmwareBusy(), 0);
        ctl->UseStatistics(nullptr);
    }
}

// Repeats the whole SetUp on a network port. A TEST_F belongs to the fixture it names, so the
// tests of the base fixture are not run again here.
class HealthDirectIoOnNet : public HealthDirectIo {
protected:
    std::u16string port() const override { return u"NET1"; }
};

// 1001 on a network port kicks with at most 510 ms.
TEST_F(HealthDirectIoOnNet, KickTheDrawerWithTheLongestPulse)
{
    LONG ext = -1;
    // On this port the argument is what gets refused; on the serial port of the table test 1001
    // fails earlier, as not supported.
    EXPECT_EQ(direct(1001, -1, u"", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    // A value above the limit is accepted and not refused. The check below looks for the first two
    // bytes of the drawer command and not for the pulse length.
    EXPECT_EQ(direct(1001, 1000, u"", &ext), OPOS_SUCCESS) << ext;
    EXPECT_TRUE(contains(sent(), "\x1B\x70")) << ::testing::PrintToString(fake->writes());
}

}   // namespace

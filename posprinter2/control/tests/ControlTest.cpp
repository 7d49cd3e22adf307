// The common printer control on device core B's double: InitClass builds the parts in their order
// through the part factory, a missing part stops it with 106 and ExitClass releases exactly what
// exists; the firmware library rules; the factory's own rules; Open, Claim, Release and Close;
// the error-event values; the port and group rules.
#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Trace.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/TrustedLibrary.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

// The creations in the order the control makes them (the store's defaults ask for process ids).
const std::vector<std::string> kOrder = {
    "Property",  "ShareInfoFactory",        "Rcmd",     "Options",     "State",       "BitmapCreator",
    "GradationGrayscale", "NVInfo",         "RegisteredBmpList",       "Text",        "ProcessIDManagerFactory",
    "IO",        "Info",                    "Rotate",   "Transaction", "Transaction", "AsyncProcessID",
    "Statistics", "PageMode",               "DevicePreparationFactory", "DevicePreparationParts",
};

// What goes back through the releasers: all but the grey-scale converter, which the bitmap creator
// owns and deletes with itself; either kind of queue goes back as a plain one.
std::vector<std::string> releasable(std::vector<std::string> v)
{
    std::erase(v, "GradationGrayscale");
    std::replace(v.begin(), v.end(), std::string("AsyncProcessID"), std::string("Async"));
    // Sorting drops the order of release on purpose: the tests compare what went back and how
    // often, so the two Transaction queues must both show up. The renaming has to come first,
    // because "Async" and "AsyncProcessID" need not sort to the same place.
    std::sort(v.begin(), v.end());
    return v;
}

// Works on a copy, so the factory's own record keeps the order in which the calls came.
std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

class ControlTest : public ControlFixture {};

// The factory writes down each creation and release by name, and the test compares those records
// with the expected lists. A change in the order of construction has to be made in kOrder too.
TEST_F(ControlTest, InitClassBuildsThePartsInOrderAndExitClassReleasesThemAll)
{
    RecordedControl& c = make();
    EXPECT_EQ(factory.created, kOrder);
    EXPECT_EQ(c.GroupId(), u"Ptrs_E");
    // The statistics capabilities are on once the statistics exist.
    EXPECT_EQ(c.GetPropertyNumber(PIDX_CapStatisticsReporting), 1);
    EXPECT_EQ(c.GetPropertyNumber(PIDX_CapUpdateStatistics), 1);
    c.ExitClass();
    // Of the 21 creations 20 must come back through the releasers; the missing one is the
    // grey-scale converter. The count matters as well as the names, so a part released twice fails
    // here.
    EXPECT_EQ(sorted(factory.released), releasable(factory.created));
    EXPECT_TRUE(c.factoryGivenBack);
    // A second ExitClass finds nothing left.
    factory.released.clear();
    c.ExitClass();
    EXPECT_TRUE(factory.released.empty());
}

// The factory refuses one kind per round, and the record must then hold exactly the entries of
// kOrder before that kind. With "Property" that is an empty list, with "IO" the eleven from
// "Property" to "ProcessIDManagerFactory".
TEST_F(ControlTest, AMissingPartStopsInitClassAndOnlyWhatExistsIsReleased)
{
    for (const char* kind : {"PageMode", "Property", "IO", "Statistics", "DevicePreparationParts"}) {
        SCOPED_TRACE(kind);
        // A fresh factory each round, since the lists of created and released parts would
        // otherwise add up over the rounds. The control of the round before is already gone here,
        // so nothing is recorded late.
        factory = RecordingFactory{};
        factory.failing = kind;
        control = std::make_unique<RecordedControl>(&base, &events, &factory);
        LONG ext = 0;
        EXPECT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), OPOS_E_ILLEGAL);
        // std::find stops at the first match, so a kind used in this loop has to occur once in
        // kOrder. "Transaction" stands there twice and would cover its first creation only.
        const auto at = std::find(kOrder.begin(), kOrder.end(), kind);
        EXPECT_EQ(factory.created, std::vector<std::string>(kOrder.begin(), at));
        // ExitClass is not called here: after a failed InitClass the destructor alone has to hand
        // the parts back. The record is complete only once the control is gone, so the comparison
        // comes after this.
        control.reset();
        EXPECT_EQ(sorted(factory.released), releasable(factory.created));
    }
}

// The folder exists but holds no library, so a load that is tried fails and turns both
// capabilities off. That makes the attempt visible from outside through the capability values.
TEST_F(ControlTest, TheFirmwareLibraryIsLoadedOnlyWithBothCapabilitiesAndFromBesideTheModule)
{
    const std::string empty = at("nofirmware");
    ASSERT_TRUE(plat::createDirectories(empty));
    struct Row {
        LONG compare, update;
        LONG after;   // both capabilities after InitClass
    };
    // The last field is 0 where both capabilities must end up off, and -1 where they must stay as
    // the factory set them. Row {1, 0, -1} has to read back 1 and 0: had the load been tried in
    // the empty folder, the 1 would have become 0 as well.
    for (const Row& row : {Row{1, 1, 0}, Row{1, 0, -1}, Row{0, 1, -1}}) {
        SCOPED_TRACE(row.compare * 10 + row.update);
        factory = RecordingFactory{};
        factory.capCompare = row.compare;
        factory.capUpdate = row.update;
        control = std::make_unique<RecordedControl>(&base, &events, &factory);
        // Must come before InitClass, which is the call that looks for the library in this folder.
        control->SetModuleFolder(empty);
        LONG ext = 0;
        ASSERT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        EXPECT_EQ(control->FirmwareLibrary(), nullptr);
        const LONG compare = control->GetPropertyNumber(PIDX_CapCompareFirmwareVersion);
        const LONG update = control->GetPropertyNumber(PIDX_CapUpdateFirmware);
        if (row.after == 0) {
            EXPECT_EQ(compare, 0);
            EXPECT_EQ(update, 0);
        } else {
            EXPECT_EQ(compare, row.compare);
            EXPECT_EQ(update, row.update);
        }
        control.reset();
    }
}

TEST_F(ControlTest, AFirmwareLibraryWithoutItsEntryIsGivenBack)
{
    // A library of this suite that is no firmware library, under the firmware library's name.
    const std::string folder = at("firmware");
    ASSERT_TRUE(plat::createDirectories(folder));
    // A real shared library is taken rather than a text file, so that the load itself can succeed
    // and the refusal comes from the missing entry.
    const auto bytes = plat::readFile(std::string(POS_BIN_DIR) + "/BarcodeImageLib.so");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(folder, CPtrCommonCtl::kFirmwareLibrary), *bytes));
    factory.capCompare = factory.capUpdate = 1;
    control = std::make_unique<RecordedControl>(&base, &events, &factory);
    control->SetModuleFolder(folder);
    LONG ext = 0;
    ASSERT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
    EXPECT_EQ(control->FirmwareLibrary(), nullptr);
    // A library that loads but lacks its entry has the same outcome as no library: no handle is
    // kept and both capabilities are off, while InitClass still succeeds.
    EXPECT_EQ(control->GetPropertyNumber(PIDX_CapCompareFirmwareVersion), 0);
    EXPECT_EQ(control->GetPropertyNumber(PIDX_CapUpdateFirmware), 0);
}

// Each folder holds a FirmwareLib2.so of another kind; the premise of each row is checked first,
// so that a library without its entry is told apart from one that does not load at all.
TEST_F(ControlTest, OnlyAFirmwareLibraryThatLoadsAndHasItsEntryIsKept)
{
    const std::string unloadable = at("unloadable");
    ASSERT_TRUE(plat::createDirectories(unloadable));
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(unloadable, CPtrCommonCtl::kFirmwareLibrary), "not a library"));
    struct Row {
        const char* what;
        std::string folder;
        bool loads, hasEntry;
    };
    const Row rows[] = {
        {"with its entry", std::string(POS_BIN_DIR) + "/tests/fake-firmware", true, true},
        {"without its entry", std::string(POS_BIN_DIR) + "/tests/fake-firmware-noinit", true, false},
        {"not loading", unloadable, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The probe loads the library by the folder and file name the control will use, so the
        // row's premise is tested on the same file. An ASSERT is used because the later
        // expectations mean nothing if the premise is wrong.
        HMODULE probe = printerkit::LoadTrustedLibrary(row.folder, CPtrCommonCtl::kFirmwareLibrary);
        ASSERT_EQ(probe != nullptr, row.loads);
        if (probe) {
            ASSERT_EQ(GetProcAddress(probe, "InitFirmware") != nullptr, row.hasEntry);
            // The probe's own reference is given up before InitClass runs, so the handle seen
            // afterwards is one the control got for itself.
            FreeLibrary(probe);
        }
        factory = RecordingFactory{};
        factory.capCompare = factory.capUpdate = 1;
        control = std::make_unique<RecordedControl>(&base, &events, &factory);
        control->SetModuleFolder(row.folder);
        LONG ext = 0;
        ASSERT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        // Having the entry implies that the library loads, so hasEntry alone decides: 1 for the
        // first row, 0 for the other two, whichever step failed.
        const LONG kept = row.hasEntry ? 1 : 0;
        EXPECT_EQ(control->FirmwareLibrary() != nullptr, row.hasEntry);
        EXPECT_EQ(control->GetPropertyNumber(PIDX_CapCompareFirmwareVersion), kept);
        EXPECT_EQ(control->GetPropertyNumber(PIDX_CapUpdateFirmware), kept);
        control.reset();
    }
}

// This uses the real factory, not the recording one. A creator answers a missing argument with
// null, and a releaser has to accept null.
TEST_F(ControlTest, FactoryCreatorsRefuseMissingArgumentsAndReleasersTakeNull)
{
    CPtrCommonInstanceFactory f;
    // Two kinds of absence are tried. &none is a holder that exists but points at nothing yet, as
    // during a control's construction; a plain nullptr is no holder at all.
    CPtrBaseProperty* none = nullptr;
    printerkit::CPtrCommonRcmd* noRcmd = nullptr;
    EXPECT_EQ(f.CreateOptions(u"", &none), nullptr);
    EXPECT_EQ(f.CreateStatistics(u""), nullptr);
    EXPECT_EQ(f.CreateNVInfo(u"", &none, &noRcmd, nullptr), nullptr);
    EXPECT_EQ(f.CreateProperty(nullptr), nullptr);
    EXPECT_EQ(f.CreateMltIFThread(nullptr), nullptr);

    // With every holder filled, a text part without a registered bitmap list is still refused.
    RecordedControl& c = make();
    auto* rcmd = f.CreateRcmd(&c.m_property);
    auto* options = f.CreateOptions(u"POSPrinter\\B46", &c.m_property);
    // Both parts must exist before CreateText is called, or its null answer could come from one of
    // them instead of from the missing bitmap list.
    ASSERT_NE(rcmd, nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(f.CreateText(&c.m_property, &rcmd, nullptr, &options), nullptr);
    // These two were made by f outside any control, so no ExitClass would hand them back; the test
    // owns them and has to release them itself.
    f.ReleaseRcmd(rcmd);
    f.ReleaseOptions(options);

    // Nothing is compared in this run of calls: a releaser that dereferenced its argument would
    // end the test by crashing. A releaser added to the factory needs its line here.
    f.ReleaseProperty(nullptr);
    f.ReleaseShareInfoFactory(nullptr);
    f.ReleaseRcmd(nullptr);
    f.ReleaseOptions(nullptr);
    f.ReleaseState(nullptr);
    f.ReleaseBitmapCreator(nullptr);
    f.ReleaseNVInfo(nullptr);
    f.ReleaseRegisteredBmpList(nullptr);
    f.ReleaseText(nullptr);
    f.ReleaseIO(nullptr);
    f.ReleaseInfo(nullptr);
    f.ReleaseRotate(nullptr);
    f.ReleaseTransaction(nullptr);
    f.ReleaseAsyncProcessID(nullptr);
    f.ReleaseAsync(nullptr);
    f.ReleaseStatistics(nullptr);
    f.ReleasePageMode(nullptr);
    f.ReleaseDevicePreparationFactory(nullptr);
    f.ReleaseDevicePreparationParts(nullptr);
    f.ReleaseGradationGrayscale(nullptr);
    f.ReleaseProcessIDManagerFactory(nullptr);
    f.ReleaseMltIFThread(nullptr);
}

// dynamic_cast looks at the object really built and not at the declared type of the accessor, so a
// factory that put another class in place of a common part would give null here.
TEST_F(ControlTest, AFactoryReplacingOnlyThePropertyStoreKeepsTheCommonParts)
{
    RecordedControl& c = make();
    EXPECT_NE(dynamic_cast<CPtrIO*>(c.PortPart()), nullptr);
    EXPECT_NE(dynamic_cast<CPtrOptions*>(c.OptionsPart()), nullptr);
    EXPECT_NE(dynamic_cast<CPtrCommonProperty*>(c.GetProperty()), nullptr);
}

// ---- open

TEST_F(ControlTest, OpenReadsTheKitAndDeviceValues)
{
    struct Row {
        const char* what;
        DWORD peek;   // 0: none written
        DWORD version;
        LONG result, extended, low, high;
    };
    // The range packs two 16-bit halves, the low bound in the lower one. 0x00050001 gives low 1
    // and high 5. 0x00010005 gives low 5 and high 1, which is no range: both bounds read 0, yet
    // the open still succeeds. The third row fails on the version, 2000001 instead of 2000000.
    const Row rows[] = {
        {"peek range 1 to 5", 0x00050001, 2000000, OPOS_SUCCESS, 0, 1, 5},
        {"peek range 5 to 1", 0x00010005, 2000000, OPOS_SUCCESS, 0, 0, 0},
        {"another internal version", 0, 2000001, OPOS_E_NOSERVICE, OPOS_EX_IMAGE_NOT_FOUND, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.peek) setDword(kKitKey, u"PeekRange", row.peek);
        setDword(kDeviceKey, u"InternalVersion", row.version);
        presetResult(0, 0);
        RecordedControl& c = make();
        EXPECT_EQ(c.Open("POSPrinter", "B46", nullptr), row.result);
        // The extended code is checked only where the row names one; for the successful rows it is
        // left open.
        if (row.extended) {
            EXPECT_EQ(rce(), row.extended);
        }
        EXPECT_EQ(c.PeekLow(), row.low);
        EXPECT_EQ(c.PeekHigh(), row.high);
        control.reset();
    }
}

// A control that notes the open's multilingual-font hook.
class HookedControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    // Replaces the real hook by a note that it ran, so the test sees the call without any font
    // work being done.
    void ApplyMultilingualFont() override { hooked = true; }
    bool hooked = false;
};

// Both decisions of the open are read from the property store: one value says whether a configured
// paper is taken over, the other whether the hook is run.
TEST_F(ControlTest, OpenSelectsTheConfiguredPaperAndRunsTheHook)
{
    setDword(kDeviceKey, u"OptionPaperIndex", 1);
    struct Row {
        LONG settings, hook;
        LONG paper;   // 0x40004 after the open
        bool hooked;
    };
    // In the first row bit 0 is set and the configured index 1 arrives in the store. In the second
    // it is clear, so the preset -1 must still be there: that tells "not written" from an index of
    // 0.
    for (const Row& row : {Row{0x1, 1, 1, true}, Row{0x0, 0, -1, false}}) {
        SCOPED_TRACE(row.settings);
        factory = RecordingFactory{};
        auto c = std::make_unique<HookedControl>(&base, &events, &factory);
        LONG ext = 0;
        ASSERT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        // A store that takes any paper index, in the control's place for the open.
        printerkit::testing::PropertyDouble p;
        CPtrBaseProperty* const store = c->m_property;
        // From here to the end of the block the control points at a store it does not own. The
        // checks in between are EXPECTs and not ASSERTs, because an early return would skip
        // putting the real store back.
        c->m_property = &p;
        p.SetPropertyNumber(stid::Paper, row.settings, 0, 1);
        p.SetPropertyNumber(pid::MultilingualFontSetup, row.hook, -1, 1);
        p.SetPropertyNumber(stid::LineWidthMax, -1, 0, 1);
        EXPECT_EQ(c->Open("POSPrinter", "B46", nullptr), OPOS_SUCCESS);
        EXPECT_EQ(p.GetPropertyNumber(stid::LineWidthMax, 0, 1), row.paper);
        EXPECT_EQ(c->hooked, row.hooked);
        // Needed before the block ends: p is declared after c and is destroyed first, and the
        // control would then take down its parts with a pointer to a dead object instead of the
        // store its factory made.
        c->m_property = store;
    }
}

TEST_F(ControlTest, OpenWithoutTheKitKeyOrTheInternalVersionFindsNoDevice)
{
    {
        RecordedControl& c = make();
        HKEY h = nullptr;
        // The value is removed after the control was built and before the open, so it is the open
        // itself that misses it and not InitClass.
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
        RegDeleteValueW(h, u"InternalVersion");
        RegCloseKey(h);
        EXPECT_EQ(c.Open("POSPrinter", "B46", nullptr), OPOS_E_NOEXIST);
        control.reset();
    }
    // RegDeleteKeyW removes a key only if it has no subkeys. The ASSERT makes sure that the key is
    // really gone, since the result expected below depends on it.
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKitKey), ERROR_SUCCESS);
    RecordedControl& c = make();
    EXPECT_EQ(c.Open("POSPrinter", "B46", nullptr), OPOS_E_NOEXIST);
}

// ---- claim, release, close

TEST_F(ControlTest, ClaimRefusesABadTimeOutBeforeThePort)
{
    RecordedControl& c = make();
    LONG ext = 0;
    // -1 is the lowest value allowed and means waiting without limit; -2 is the first value below
    // it. The successful claim that follows on the same control shows that the refused one left
    // nothing held.
    EXPECT_EQ(c.Claim(-2, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(1));
    EXPECT_EQ(c.Claim(-1, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.Release(&ext), OPOS_SUCCESS);
}

// The second claim is the real check: it is made by the same control with no release in between,
// so it can succeed only if the failed one did not leave the port claimed.
TEST_F(ControlTest, ClaimOfAnUnreachablePrinterGivesThePortBack)
{
    RecordedControl& c = make();
    fake->setReachable(false);
    LONG ext = 0;
    const LONG r = c.Claim(1000, &ext);
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_PRINTER_OFF);
    fake->setReachable(true);
    EXPECT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(c.Release(&ext), OPOS_SUCCESS);
}

TEST_F(ControlTest, AClaimOfAnUnreachablePrinterSaysWhy)
{
    RecordedControl& c = make();
    fake->setReachable(false);
    // The reason is kept outside the control and may still hold the text of an earlier failure, so
    // it is emptied first. What is found below then comes from this claim.
    plat::clearFailureReason();
    LONG ext = 0;
    EXPECT_EQ(c.Claim(1000, &ext), OPOS_E_ILLEGAL);
    // The reason the service object gives with the refusal names the port that did not open.
    EXPECT_NE(plat::failureReason().find("port did not open"), std::string::npos) << plat::failureReason();
    fake->setReachable(true);
}

// A control whose port reads as unusable right after the port's claim.
class UnusablePortControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    // While the flag is set the real state is hidden behind 2. The fake printer stays reachable,
    // so the claim gets past taking the port and stumbles only over the state it reads afterwards.
    LONG GetPortState() override { return unusable ? 2 : RecordedControl::GetPortState(); }
    bool unusable = true;
};

// Two controls live at once here: the first one is refused and kept alive while the second claims
// the same port. Had the first been destroyed before, its destructor could have freed the port and
// hidden a leak.
TEST_F(ControlTest, AClaimedPortThatIsUnusableIsGivenBack)
{
    struct Row {
        bool multiInterface;
        LONG ext;
    };
    for (const Row& row : {Row{false, OPOS_EX_PRINTER_OFF}, Row{true, OPOS_EX_MULTI_INTERFACE}}) {
        SCOPED_TRACE(row.multiInterface ? "over several interfaces" : "over one interface");
        // The first control gets a factory of its own, since the fixture's one is reset further
        // down for the second control while this one is still alive. It is declared before c and
        // so outlives it.
        RecordingFactory own;
        auto c = std::make_unique<UnusablePortControl>(&base, &events, &own);
        // Has to be set before InitClass, which decides by it whether the multi-interface part is
        // built. The mark also changes the extended code of the refusal, from the printer-off code
        // to the multi-interface one.
        if (row.multiInterface) c->EnableMultiInterface();
        LONG ext = 0;
        ASSERT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        // Drops what was sent so far, so that the check for no writes speaks about this claim
        // alone.
        fake->clearWrites();
        EXPECT_EQ(c->Claim(1000, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, row.ext);
        // Refused before the interface is asked, and the port is free again for another control.
        EXPECT_TRUE(fake->writes().empty());
        factory = RecordingFactory{};
        RecordedControl& other = make();
        // A time-out of 0 leaves no time for waiting, so the port has to be free already at this
        // moment.
        EXPECT_EQ(other.Claim(0, &ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(other.Release(&ext), OPOS_SUCCESS);
        control.reset();
        c.reset();
    }
}

// The fake is reachable and its port opens, so the claim fails at the later step where the
// interface has to reply within the 300 ms given.
TEST_F(ControlTest, AMultiInterfaceClaimNeedsTheInterfaceToAnswer)
{
    control = std::make_unique<RecordedControl>(&base, &events, &factory);
    control->EnableMultiInterface();
    LONG ext = 0;
    ASSERT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
    ASSERT_NE(control->MultiInterfacePart(), nullptr);
    // The printer never answers the interface request.
    EXPECT_EQ(control->Claim(300, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_MULTI_INTERFACE);
    // The part that waits for the reply must have been stopped by the failed claim, or it would go
    // on running for a device nobody holds.
    EXPECT_FALSE(control->MultiInterfacePart()->IsRunning());
}

// A plain release and a new claim in one process: the printer's statuses reach the control again.
TEST_F(ControlTest, AClaimAfterAReleaseSeesThePrintersStatuses)
{
    RecordedControl& c = make();
    LONG ext = 0;
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
    reportReady(c);
    ASSERT_EQ(c.Release(&ext), OPOS_SUCCESS);
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS) << ext;
    // The length is given because the third byte is zero: built from the literal alone, the string
    // would end after two bytes and the status would arrive cut short.
    fake->emitData(std::string("\x14\x08\x00\x0F", 4));   // a cutter error
    // The status is handled apart from this thread, so the test waits until the state part has
    // taken it in. Without the wait CheckHealth could still see the ready printer and succeed. The
    // 30 seconds are an upper limit, not a delay.
    ASSERT_EQ(WaitForSingleObject(c.StatePart()->GetActiveHandle(), 30000), WAIT_OBJECT_0);
    markClaimed(false);
    base.SetNumber(PIDX_State, OPOS_S_IDLE);
    EXPECT_EQ(c.CheckHealth(1, &ext), OPOS_E_FAILURE);
    EXPECT_EQ(ext, OPOS_EX_CUTTER);
    EXPECT_EQ(c.Release(&ext), OPOS_SUCCESS);
}

// A refused release has to leave the claim whole, so that the caller can simply try again. The
// busy event alone is switched between the two calls, which ties the refusal to it.
TEST_F(ControlTest, ReleaseWhileTheJournalSideIsBusyKeepsTheClaim)
{
    RecordedControl& c = make();
    LONG ext = 0;
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
    markClaimed(false);
    SetEvent(c.m_journalBusy.get());
    EXPECT_EQ(c.Release(&ext), OPOS_E_BUSY);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(base.GetNumber(PIDX_Claimed), 1);
    ResetEvent(c.m_journalBusy.get());
    EXPECT_EQ(c.Release(&ext), OPOS_SUCCESS);
    EXPECT_EQ(base.GetNumber(PIDX_Claimed), 0);
}

TEST_F(ControlTest, JournalShareSwitchesMeetTheJournalSideInTheSharedFlags)
{
    RecordedControl& c = make();
    // The journal side of the same device: the share of the device key.
    CShareInfoFactory journalSide;
    ::IEJPtrShareAccessPtr* share = journalSide.CreateEJPtrShareInfoPtr(c.GetProperty()->GetDeviceName());
    // share points to a smart pointer, so two things can be missing: the holder and the object
    // inside it. Both are checked before the flags are read through them.
    ASSERT_TRUE(share && *share);
    // The request is the printer's claiming flag, the state its claimed flag; each is a byte of
    // its own, and neither touches the other flags of the share.
    c.SetJournalShareRequestOn();
    EXPECT_EQ((*share)->GetPrinterClaiming(), 1);
    EXPECT_EQ((*share)->GetPrinterClaimed(), 0);
    c.SetJournalShareStateOn();
    EXPECT_EQ((*share)->GetPrinterClaimed(), 1);
    // The flags are switched off in the same order as they went on, so for a moment the state is
    // on without the request. That shows the two are separate bytes and not stages of one value.
    c.SetJournalShareRequestOff();
    EXPECT_EQ((*share)->GetPrinterClaiming(), 0);
    EXPECT_EQ((*share)->GetPrinterClaimed(), 1);
    c.SetJournalShareStateOff();
    EXPECT_EQ((*share)->GetPrinterClaimed(), 0);
    EXPECT_EQ((*share)->GetFlags(), 0);
    EXPECT_EQ((*share)->GetSettingsChanged(), 0);
    // The reply is the journal's busy flag; the journal's other flags are no reply.
    EXPECT_EQ(c.GetJournalShareReply(), 0);
    (*share)->SetJournalCapture(1);
    (*share)->SetJournalReserved(1);
    EXPECT_EQ(c.GetJournalShareReply(), 0);
    (*share)->SetJournalBusy(1);
    EXPECT_EQ(c.GetJournalShareReply(), 1);
    (*share)->SetJournalBusy(0);
    EXPECT_EQ(c.GetJournalShareReply(), 0);
    // Goes back through the factory that made it and comes last, as the checks above still read
    // through it.
    journalSide.ReleaseEJPtrShareInfoPtr(share);
}

TEST_F(ControlTest, CloseOfAnUnclaimedDeviceReleasesNothing)
{
    RecordedControl& c = make();
    c.SetFamilyOutputMode(1);
    EXPECT_EQ(c.Close(), OPOS_SUCCESS);
    // Release would have turned the family output mode off.
    EXPECT_EQ(c.FamilyOutputMode(), 1);
}

// The device is not even claimed here, so the mode by itself is enough for the refusal.
TEST_F(ControlTest, ClearOutputIsRefusedInTheFamilyOutputMode)
{
    RecordedControl& c = make();
    c.SetFamilyOutputMode(1);
    LONG ext = 0;
    EXPECT_EQ(c.ClearOutput(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
}

// ---- error events

TEST_F(ControlTest, PrepareErrorEventSetsStationLevelAndText)
{
    struct Row {
        LONG rc, ext;
        LONG level;
        const char16_t* text;
    };
    // The extended code picks the text within its result code, and the fallbacks differ. Unknown
    // 106/12345 gets the general communications text, 108/0 the offline text and 114/999 the
    // firmware-file text, whereas 111/4242 and the unlisted result code 105 leave it empty. The
    // level is 3 in two rows, 107 and 111/100003, and 2 in the others.
    const Row rows[] = {
        {106, 0, 2, u"Printer is feeding paper."},
        {106, 10010, 2, u"Invalid printer mode."},
        {106, 10015, 2, u"Operation could not be completed within the timeout period."},
        {106, 10018, 2, u"Printer is in MICR mode."},
        {106, 10019, 2, u"The handshake error has occurred."},
        {106, 12345, 2, u"Communications error has occurred."},
        {107, 0, 3, u"The printer is disconnected or is not powered on."},
        {108, 100011, 2, u"Printer is label removal wait condition and button operation wait condition."},
        {108, 0, 2, u"The printer is offline."},
        {111, 100003, 3, u"An unrecoverable error has occurred."},
        {111, 100004, 2, u"A cutter error has occurred."},
        {111, 100005, 2, u"A mechanical error has occurred."},
        {111, 100006, 2, u"An auto recoverable error has occurred."},
        {111, 100010, 2, u"A label jam error has occurred."},
        {111, 10030, 2, u"Firmware download to device has failed."},
        {111, 4242, 2, u""},
        {113, 0, 2, u"The handshake error has occurred."},
        {114, 201, 2, u"Printer cover is open."},
        {114, 202, 2, u"Journal station is out of paper."},
        {114, 203, 2, u"Receipt station is out of paper."},
        {114, 204, 2, u"A form is not inserted in the slip station."},
        {114, 208, 2, u"Journal cartridge is removed."},
        {114, 209, 2, u"Replace Journal ink cartridge."},
        {114, 210, 2, u"Printer is cleaning journal-printing head."},
        {114, 211, 2, u"Receipt cartridge is removed."},
        {114, 212, 2, u"Replace Receipt ink cartridge."},
        {114, 213, 2, u"Printer is cleaning receipt-printing head."},
        {114, 214, 2, u"Slip cartridge is removed."},
        {114, 215, 2, u"Replace Slip ink cartridge."},
        {114, 216, 2, u"Printer is cleaning slip-printing head."},
        {114, 100008, 2, u"Printer is label removal wait condition."},
        {114, 100009, 2, u"Printer is button operation wait condition."},
        {114, 999, 2,
         u"The specified firmware files are not files for connected device or are not in the correct format."},
        {105, 0, 2, u""},
    };
    RecordedControl& c = make();
    // One control serves all the rows, so an empty text also proves a reset: 111/4242 comes right
    // after the firmware download text, which must not be left standing.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.rc) + "/" + std::to_string(row.ext));
        c.PrepareErrorEvent(row.rc, row.ext, 2);
        EXPECT_EQ(c.GetPropertyNumber(8004), 2);
        EXPECT_EQ(c.GetPropertyNumber(8035), row.level);
        EXPECT_EQ(c.GetPropertyString(1008005), row.text);
    }
}

// ---- port and group rules

TEST_F(ControlTest, NetworkTypePortsByPortValueAndGroup)
{
    struct Row {
        const char16_t* port;
        const char16_t* physical;   // null: none
        const char16_t* group;
        LONG expected;
    };
    // For QVPORT1 the physical port behind it decides, together with the group: COM2 counts as a
    // network port in Ptrs_B but not in Ptrs_E, and NET2 does in Ptrs_E. COM1 used directly in
    // Ptrs_B does not count.
    const Row rows[] = {
        {u"TCP:NET1", nullptr, u"Ptrs_E", 1},
        {u"WIRELESS", nullptr, u"Ptrs_E", 1},
        {u"USB001", nullptr, u"Ptrs_E", 0},
        {u"LPT1", nullptr, u"Ptrs_E", 0},
        {u"COM1", nullptr, u"Ptrs_B", 0},
        {u"QVPORT1", u"COM2", u"Ptrs_B", 1},
        {u"QVPORT1", u"COM2", u"Ptrs_E", 0},
        {u"QVPORT1", u"NET2", u"Ptrs_E", 1},
        {u"SOMETHING", nullptr, u"Ptrs_E", 0},
    };
    RecordedControl& c = make();
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.port));
        // Without a service manager to ask, the link hub counts as installed: "QVPort" is read.
        setString(kDeviceKey, u"QVPort", row.port);
        setString(kDeviceKey, u"GroupID", row.group);
        HKEY h = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
        // Takes away what an earlier row wrote, since most rows expect no physical port. The
        // result is not checked because the value may not exist, which is just as good.
        RegDeleteValueW(h, u"PhysicalPort");
        RegCloseKey(h);
        if (row.physical) setString(kDeviceKey, u"PhysicalPort", row.physical);
        // The control was built before the loop, so the call has to read the registry each time; a
        // value cached at InitClass would fail from row to row.
        EXPECT_EQ(c.IsNetworkPort(), row.expected);
    }
}

TEST_F(ControlTest, PowerReportingByThePortKind)
{
    struct Row {
        LONG kind;
        bool sharedUsb;
        LONG expected;   // CapPowerReporting from 7
    };
    // Kind 2 gives 2, or 1 over shared USB; kind 1 gives 1 and -1 gives 0. Kinds 0 and 5 leave the
    // 7 written beforehand, a value none of the other rows ends with, so "left alone" is visible.
    // The loop never turns the shared mark off again, so the plain row for kind 2 must stay ahead
    // of the shared one.
    const Row rows[] = {{1, false, 1}, {2, false, 2}, {2, true, 1}, {-1, false, 0}, {0, false, 7}, {5, false, 7}};
    setString(kDeviceKey, u"GroupID", u"Ptrs_U");
    RecordedControl& c = make();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + (row.sharedUsb ? " shared" : ""));
        fake->setPortKind(row.kind);
        if (row.sharedUsb) c.EnableSharedUsb();
        c.GetProperty()->SetPropertyNumber(PIDX_CapPowerReporting, 7, -1, 1);
        c.UpdatePowerReporting();
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(PIDX_CapPowerReporting, -1, 1), row.expected);
    }
}

TEST_F(ControlTest, GroupSettingOfTheClearOnErrorValue)
{
    struct Row {
        const char16_t* group;
        bool sharedUsb;
        LONG before, after, sharedGroup;
    };
    // Group names are compared without regard to case. Ptrs_S keeps the 1 and Ptrs_E turns it to
    // 0. For Ptrs_U the mark decides: with it 0 becomes 1, without it 1 becomes 0. Being a
    // shared-USB group takes both the name and the mark.
    const Row rows[] = {
        {u"Ptrs_S", false, 1, 1, 0},
        {u"ptrs_s", false, 1, 1, 0},
        {u"Ptrs_E", false, 1, 0, 0},
        {u"ptrs_u", true, 0, 1, 1},
        {u"Ptrs_U", false, 1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.group));
        // Written before the control is built, because InitClass makes parts that already depend
        // on the group.
        setString(kDeviceKey, u"GroupID", row.group);
        factory = RecordingFactory{};
        control = std::make_unique<RecordedControl>(&base, &events, &factory);
        if (row.sharedUsb) control->EnableSharedUsb();
        LONG ext = 0;
        ASSERT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        // Set after InitClass, so that the row's starting value and not the one left by the
        // initialisation is what ApplyGroupSetting finds.
        control->GetProperty()->SetPropertyNumber(pid::ClearBufferOnError, row.before, -1, 1);
        control->ApplyGroupSetting();
        EXPECT_EQ(control->GetProperty()->GetPropertyNumber(pid::ClearBufferOnError, -1, 1), row.after);
        EXPECT_EQ(control->IsSharedUsbGroup(), row.sharedGroup);
        // The port part was told the shared-USB mark when it was made.
        EXPECT_EQ(control->PortPart()->IsSharedUsb(), row.sharedGroup);
        control.reset();
    }
}

}   // namespace

}   // namespace posprinter2::testing

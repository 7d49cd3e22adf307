/*
 * Drives the utility host's start-up under scripted conditions and checks what it leaves behind:
 * message boxes, exit code, shared application data, engine reference counts and the window in
 * front. A host test fills m_selection or its HostParts, builds a host with makeHost, calls
 * Startup with command-line switches and ends with Shutdown, whose return value is the exit code.
 * The port library tests work on a fake library whose state lives outside the host, so they set it
 * before Startup and put its knobs back at the end.
 */
#include "utility/app/tests/HostFixture.h"

#include "utility/portwrap/QVC.h"
#include "utility/portwrap/tests/FakePortCommLib.h"

#include "platform/base/Module.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/window/Window.h"

#include <unistd.h>

namespace {

using namespace apptest;

// Held as std::u16string objects so that a table row can point at one and compare the box text
// with it by value.
const std::u16string kMissing = CQVUtilHost::kMissingFiles;
const std::u16string kAdmin = CQVUtilHost::kNotAdministrator;
const std::u16string kNoAnswer = CQVUtilHost::kCannotCommunicate;
const std::u16string kInUse = CQVUtilHost::kPortInUse;
// Exit codes: a start-up stopped by an error it told, by a printer that does not answer.
constexpr int kFailed = CQVUtilHost::kExitStartupFailed;
constexpr int kSilent = CQVUtilHost::kExitCannotCommunicate;

class StartupTest : public HostFixture {};

// Each start-up failure shows its message (or none) through the message box and ends the start-up,
// and the program with the code of its reason (1, a normal end, only without a message).
TEST_F(StartupTest, FailureTable)
{
    struct Row {
        const char* name;
        std::vector<const char*> args;
        const char* model;   // ModelName of AppInfo.ini
        bool admin;
        bool langFile;   // LANG/0409.DAT present
        // Copied into m_selection for the row, so the call counters start afresh each time as
        // well.
        SelectionScript selection;
        bool shellOk;
        const std::u16string* message;   // null: no message
        int exitCode;
        int dialogRuns;   // modal runs of the selection dialog
    };
    // The scripts are built by copying and changing one knob, so each fault stands alone.
    // foundInUse, for example, still finds the port, and only its open answers QVC_ERR_IN_USE.
    SelectionScript found;
    found.portFound = true;
    SelectionScript foundInUse = found;
    foundInUse.open = QVC_ERR_IN_USE;
    SelectionScript foundSilent = found;
    foundSilent.test = QVC_ERR_TIMEOUT;
    // The remote scripts leave portFound alone: rows 7 and 8 get as far as the open and the test
    // without it, because the path comes from the switch "r".
    SelectionScript remoteInUse;
    remoteInUse.open = QVC_ERR_IN_USE;
    SelectionScript remoteSilent;
    remoteSilent.test = QVC_ERR_TIMEOUT;
    SelectionScript accept;
    accept.modalOk = true;
    // The dialog is accepted and the language folder then moves to a path that does not exist. Row
    // 3 has its language file at first, so only the look after the selection can fail, which its
    // one dialog run confirms.
    SelectionScript movesLanguage = accept;
    movesLanguage.langFolderAfter = u"/nonexistent/LANG";

    // Rows 4 and 5 fail alike, on a port name the script would have found, but "/mC" turns the
    // exit code from kSilent into 5. Rows 6, 9 and 10 are the silent ones: no message and exit
    // code 1.
    const Row rows[] = {
        /*  0 */ {"model file missing",
                  {"/mFCERTa.dat"},
                  "NoSuchModel",
                  true,
                  true,
                  {},
                  true,
                  &kMissing,
                  kFailed,
                  0},
        /*  1 */
        {"not an administrator", {"/mFCERTa.dat"}, "RC-80", false, true, {}, true, &kAdmin, kFailed, 0},
        /*  2 */
        {"no language file", {"/mFCERTa.dat"}, "RC-80", true, false, {}, true, &kMissing, kFailed, 0},
        /*  3 */
        {"language lost after selection",
         {},
         "RC-80",
         true,
         true,
         movesLanguage,
         true,
         &kMissing,
         kFailed,
         1},
        /*  4 */
        {"port without spooler prefix", {"/pCOM1"}, "RC-80", true, true, found, true, &kNoAnswer, kSilent, 0},
        /*  5 the exit code of run mode 5 */
        {"port prefix, mode 5", {"/mC", "/pCOM1"}, "RC-80", true, true, found, true, &kNoAnswer, 5, 0},
        /*  6 the dialog runs, cancelled */
        {"named port not found", {"/pWVNPRT9"}, "RC-80", true, true, {}, true, nullptr, 1, 1},
        /*  7 */
        {"remote port in use",
         {"/mR", "/r10.0.0.5"},
         "RC-80",
         true,
         true,
         remoteInUse,
         true,
         &kInUse,
         kFailed,
         0},
        /*  8 */
        {"remote port silent",
         {"/mR", "/r10.0.0.5"},
         "RC-80",
         true,
         true,
         remoteSilent,
         true,
         &kNoAnswer,
         kSilent,
         0},
        /*  9 */ {"selection cancelled", {}, "RC-80", true, true, {}, true, nullptr, 1, 1},
        /* 10 */ {"shell command fails", {"/mFCERTa.dat"}, "RC-80", true, true, {}, false, nullptr, 1, 0},
        /* 11 in use stops the "p" path in every mode */
        {"named port in use", {"/pWVNPRT1"}, "RC-80", true, true, foundInUse, true, &kInUse, kFailed, 0},
        /* 12 a printer that does not answer stops the "p" path as it stops the remote one */
        {"named port silent", {"/pWVNPRT1"}, "RC-80", true, true, foundSilent, true, &kNoAnswer, kSilent, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The record of boxes does not belong to a host, so without this a box from an earlier row
        // would be counted in boxes.size() below.
        plat::ui::clearMessageBoxes();
        writeAppInfo(r.model, "");
        const std::string lang = plat::joinPath(m_program, "LANG/0409.DAT");
        // The section header alone is enough, as the rows depend on the file being there and not
        // on its texts. Row 1 writes the file, so row 2 has to remove it.
        if (r.langFile)
            writeText(lang, "[QV_UTILITY_APP_MSG]\r\n");
        else
            plat::removeFile(lang);
        m_selection = r.selection;
        m_frame = FrameScript{r.shellOk, 0};
        HostParts parts;
        // The unary plus turns each lambda into a plain function pointer, which gives both
        // branches of the conditional the same type.
        parts.isAdministrator = r.admin ? +[] { return true; } : +[] { return false; };
        auto host = makeHost(std::move(parts));
        std::vector<std::u16string> a;
        for (const char* s : r.args) a.push_back(plat::toUtf16(s));
        EXPECT_FALSE(host->Startup(a));
        const auto boxes = plat::ui::messageBoxes();
        if (r.message) {
            // An ASSERT, because boxes[0] below must not be read when there is no box. It ends the
            // whole test, so later rows do not run after such a failure.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, *r.message);
            EXPECT_EQ(boxes[0].caption, u"PosUtility");
            EXPECT_EQ(boxes[0].type, MB_ICONWARNING | MB_OK);
            EXPECT_EQ(boxes[0].owner, nullptr);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(m_frame.shown, 0);
        EXPECT_EQ(m_selection.modalCalls, r.dialogRuns);
        // Startup answers only false; the reason comes out of Shutdown, which is therefore called
        // after a failed start too.
        EXPECT_EQ(host->Shutdown(), r.exitCode);
    }
}

TEST_F(StartupTest, TheProgramsSplashIsAWindowOnItsOwnThread)
{
    // completeHostParts supplies the splash part, and the test drives it directly without a host.
    HostParts parts;
    parts.programFolder = m_program;
    completeHostParts(parts);
    parts.splash->Start(u"PosUtility Ver.1.00");
    HWND splash = nullptr;
    // The splash is told apart by its thread: a top-level window of the test's own thread is
    // passed over.
    for (HWND top : plat::win::topLevelWindows())
        if (plat::win::windowThread(top) != GetCurrentThreadId()) splash = top;
    ASSERT_NE(splash, nullptr);
    RECT r;
    GetWindowRect(splash, &r);
    EXPECT_EQ(r.right - r.left, 796);
    EXPECT_EQ(r.bottom - r.top, 523);
    EXPECT_TRUE(IsWindowVisible(splash));
    // Close only asks for the end. IsWindow is checked after the reset, when the splash thread has
    // finished, so the result does not depend on timing.
    parts.splash->Close();
    parts.splash.reset();   // the part's end waits for the splash thread
    EXPECT_FALSE(IsWindow(splash));
}

TEST_F(StartupTest, PortPathsAndTheDialog)
{
    // Row 6 above ran the dialog; a found port opens without it; a remote port is selected as a record.
    m_selection.portFound = false;
    auto host = makeHost();
    // The named port is not found, so the host falls back to the dialog. The script does not
    // accept it, and start-up ends.
    EXPECT_FALSE(host->Startup(args({"/pWVNPRT9"})));
    EXPECT_EQ(m_selection.modalCalls, 1);
    host->Shutdown();

    m_selection = SelectionScript{};
    m_selection.portFound = true;
    // makeHost runs before the assignment destroys the old host, so two hosts exist for a moment.
    // The Shutdown before each assignment has already ended the earlier run.
    host = makeHost();
    EXPECT_TRUE(host->Startup(args({"/pWVNPRT1"})));
    EXPECT_EQ(m_selection.modalCalls, 0);
    EXPECT_EQ(m_selection.openCalls, 1);
    host->Shutdown();

    m_selection = SelectionScript{};
    host = makeHost();
    EXPECT_TRUE(host->Startup(args({"/mR", "/r10.0.0.5"})));
    EXPECT_EQ(m_selection.selectedPath, u"10.0.0.5");
    EXPECT_EQ(host->Info().nInterfaceType, 6);
    // A remote port has no place in a device list: the index is -1 and the path is used in its
    // stead.
    EXPECT_EQ(host->Info().portEntry.nDeviceIndex, -1);
    EXPECT_EQ(host->Info().portEntry.bUsePortPath, 1);
    host->Shutdown();
}

TEST_F(StartupTest, FileModeRunsToTheMainFrameWithoutAPort)
{
    // ARP is 0 here on purpose: the 1 expected below can then only come from start-up itself,
    // while WM=1 shows that the section is read.
    writeText(plat::joinPath(m_program, "SETTING.INI"),
              "[LANGUAGE]\r\nLANGID=0411\r\n[Font]\r\nEnableFontB=1\r\n[Support]\r\nARP=0\r\nWM=1\r\n");
    auto host = makeHost();
    ASSERT_TRUE(host->Startup(args({"/mFCERTC:cert.dat", "/nMRC-80T"})));
    const SharedAppInfo& info = host->Info();
    EXPECT_EQ(m_frame.shown, 1);
    EXPECT_EQ(info.nRunMode, 7);
    // The switch is "m", the mode text "FCERT", and the rest is the file argument, so
    // "/mFCERTC:cert.dat" leaves "C:cert.dat".
    EXPECT_EQ(std::u16string(info.szFileArg), u"C:cert.dat");
    EXPECT_EQ(std::u16string(info.portEntry.szDeviceName), u"RC-80T");   // the switch "n" wins
    // The language id is read as hexadecimal, so "0411" becomes 0x411 (1041), while szLangId keeps
    // the text with its leading zero.
    EXPECT_EQ(info.nLangId, 0x411);
    EXPECT_EQ(std::u16string(info.szLangId), u"0411");
    EXPECT_EQ(info.bEnableFontB, 1);
    EXPECT_EQ(info.bSupportWM, 1);
    EXPECT_EQ(info.bSupportARP, 1);   // set after the selection
    EXPECT_EQ(info.nOuterSelectionFlag, 1);
    EXPECT_EQ(info.nAuthState, 3);
    EXPECT_EQ(info.nAuthStateB, 3);
    EXPECT_EQ(info.nPaperSize, 6);
    EXPECT_EQ(info.nResolution, 203);   // the model's "DPI"
    EXPECT_EQ(info.pPortLibrary, nullptr);
    EXPECT_EQ(host->PortLibrary(), nullptr);
    // With no port library the result holds an error code and not 0, the value that stands for a
    // printer that answered.
    EXPECT_EQ(host->ConnectionResult(), QVC_ERR_OPEN_FAILED);
    EXPECT_NE(info.pCommLock, nullptr);
    EXPECT_EQ(info.pEngineManager, &host->EngineManager());
    EXPECT_EQ(std::u16string(info.szLangFolder), plat::toUtf16(m_program) + u"/LANG");
    EXPECT_FALSE(std::u16string(info.szDataFolder).empty());
    EXPECT_TRUE(boxTexts().empty());
    // The path is taken before Shutdown because the file is read again after it. Execute is 1
    // while the program runs and 0 after an orderly end; a missing file reads as empty text and
    // fails both checks.
    const std::string coupon = plat::joinPath(plat::toUtf8(info.szDataFolder), "QVUCOUPON.INI");
    EXPECT_NE(plat::readFile(coupon).value_or("").find("Execute=1"), std::string::npos);
    EXPECT_EQ(host->Shutdown(), 1);
    EXPECT_NE(plat::readFile(coupon).value_or("").find("Execute=0"), std::string::npos);
}

std::string fakePort() { return binFolder() + "/tests/fakeport/full"; }

// The static handle keeps the fake library loaded after a host has let go of it, so its counters
// and knobs last from one host to the next.
FakePortState* fakeState()
{
    static HMODULE keep = plat::loadModule(plat::joinPath(fakePort(), "PortCommLib.so"));
    auto fn = plat::symbol<FAKEPORT_STATE>(keep, "FakePort_State");
    return fn ? fn() : nullptr;
}

TEST_F(StartupTest, PortLibraryCallsAndTheBoundedDrain)
{
    FakePortState* s = fakeState();
    ASSERT_NE(s, nullptr);
    s->readResult = 0;
    // The drain counts the failing read too: three good reads and one failure make 4. With -1 no
    // read fails, and only kMaxDrainReads ends the loop.
    struct Row {
        int readsBeforeFailure;
        int drainReads;
    } rows[] = {
        /* 0 the read fails at once */ {0, 1},
        /* 1 */ {3, 4},
        /* 2 never fails: the bound */ {-1, CQVUtilHost::kMaxDrainReads},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.readsBeforeFailure);
        s->readsBeforeFailure = r.readsBeforeFailure;
        // The counter runs on across rows, so each row takes its own starting value and expects
        // exactly one more after Shutdown.
        const int terminates = s->calls[FakeTerminate];
        m_selection = SelectionScript{};
        m_selection.modalOk = true;
        HostParts parts;
        parts.connection = makeConnectionPart(fakePort());
        auto host = makeHost(std::move(parts));
        ASSERT_TRUE(host->Startup(args({"/dOPOS"})));
        EXPECT_EQ(host->DrainReads(), r.drainReads);
        EXPECT_EQ(s->lastCaller, 2u);
        EXPECT_EQ(s->lastModelType, 0u);
        EXPECT_EQ(host->Info().pPortLibrary, static_cast<QVC*>(host->PortLibrary()));
        host->Shutdown();
        EXPECT_EQ(s->calls[FakeTerminate], terminates + 1);
    }
    // The fake's state outlives this test, so reads are set not to fail again for whatever runs
    // next.
    s->readsBeforeFailure = -1;
    s->readResult = 0x1234u;
}

TEST_F(StartupTest, FeatureFlagsAfterAnAnsweringPrinter)
{
    FakePortState* s = fakeState();
    ASSERT_NE(s, nullptr);
    // The first read fails, so a drain during the run ends after one read instead of going to its
    // bound.
    s->readsBeforeFailure = 0;
    // Both values are tried, so a result fixed at 0 or at 1 would fail one of the rounds.
    for (DWORD flag : {0u, 1u}) {
        s->featureFlag = flag;
        m_selection = SelectionScript{};
        m_selection.modalOk = true;
        m_selection.lastTest = 0;   // the printer answered
        HostParts parts;
        parts.connection = makeConnectionPart(fakePort());
        auto host = makeHost(std::move(parts));
        ASSERT_TRUE(host->Startup({}));
        EXPECT_EQ(host->ConnectionResult(), 0u);
        EXPECT_EQ(host->Info().bFeature6Supported, static_cast<INT>(flag));
        host->Shutdown();
    }
    s->readsBeforeFailure = -1;
}

TEST_F(StartupTest, HostManagersHeldWhileRunning)
{
    // The engines have to be in the program folder before Startup, which takes its managers from
    // there.
    for (const char* e : {"DeviceSpecEngine.so", "TuningValueEngine.so", "ImmediateCmdEngine.so"})
        copyFile(plat::joinPath(binFolder(), std::string("tests/engines/good/") + e),
                 plat::joinPath(m_program, e), 0755);
    struct Row {
        const char* mode;
        int deviceInfo;
    } rows[] = {
        /* 0 file mode: no device information */ {"/mFCERTa", 0},
        /* 1 */ {"/mL", 1},
    };
    m_selection.modalOk = true;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        HostParts parts;
        parts.managerFactory = &makePlainManager;   // the test engines have the common exports only
        auto host = makeHost(std::move(parts));
        ASSERT_TRUE(host->Startup(args({r.mode})));
        EXPECT_EQ(host->EngineManager().ReferenceCount(1), r.deviceInfo);
        EXPECT_EQ(host->EngineManager().ReferenceCount(3), 1);
        EXPECT_EQ(host->EngineManager().ReferenceCount(7), 1);
        host->Shutdown();
        // Shutdown must give back exactly what Startup took. Type 1 is checked in file mode as
        // well, where nothing was taken.
        for (int type : {1, 3, 7}) EXPECT_EQ(host->EngineManager().ReferenceCount(type), 0) << type;
    }
}

LRESULT plainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

TEST_F(StartupTest, SecondInstanceBringsTheFirstToTheFront)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = u"AppTestFrame";
    RegisterClassW(&wc);
    HWND other =
        CreateWindowExW(0, u"AppTestFrame", u"other", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND frame =
        CreateWindowExW(0, u"AppTestFrame", u"frame", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other && frame);
    // The second start finds the window by this property, whose name ends in the model name. The
    // value only has to be non-null, since GetPropW answers null for a property that is not set.
    SetPropW(frame, u"QV_UTILITY_RC-80", reinterpret_cast<HANDLE>(1));
    // The unmarked window of the same class goes in front, so the foreground check below cannot
    // pass by chance or by class name alone.
    SetForegroundWindow(other);

    auto first = makeHost();
    ASSERT_TRUE(first->Startup(args({"/mFCERTa"})));
    auto second = makeHost();
    EXPECT_FALSE(second->Startup(args({"/mFCERTa"})));
    EXPECT_EQ(GetForegroundWindow(), frame);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(second->Shutdown(), CQVUtilHost::kExitAlreadyRunning);
    // The switch "b" with "M" skips the check.
    auto third = makeHost();
    EXPECT_TRUE(third->Startup(args({"/mFCERTa", "/bM"})));
    third->Shutdown();
    // The object first stays alive to the end of the test, so it is Shutdown and not the
    // destructor that frees the lock the fourth start needs.
    first->Shutdown();
    // The first one's lock is gone with it.
    auto fourth = makeHost();
    EXPECT_TRUE(fourth->Startup(args({"/mFCERTa"})));
    fourth->Shutdown();
    DestroyWindow(frame);
    DestroyWindow(other);
}

TEST(AdministratorTest, RootOrTheConfiguredGroup)
{
    // The check is the platform's: root always; otherwise membership in POSSUITE_ADMIN_GROUP.
    setenv("POSSUITE_ADMIN_GROUP", "no-such-group-for-apptest", 1);
    // With a group that does not exist, membership cannot help, so the answer has to be the root
    // check alone.
    EXPECT_EQ(IsRunningAsAdministrator(), geteuid() == 0);
    unsetenv("POSSUITE_ADMIN_GROUP");
    EXPECT_EQ(IsRunningAsAdministrator(), plat::isAdministrator());
}

}   // namespace

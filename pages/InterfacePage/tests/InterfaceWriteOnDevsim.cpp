// The interface page's write on devsim's RC80T: a view of the page's write over the real port
// wrapper, the interface-setting engine through the page controller's handle and the utility's
// engine manager, the job on the request runner's worker under the host's lock, every wait on a
// clock twenty times faster than real time. Panes are doubles that write through the engine.
#include "pages/InterfacePage/ConfigCOM.h"
#include "pages/InterfacePage/InterfaceWrite.h"
#include "pages/InterfacePage/SerialLogic.h"
#include "pages/InterfacePage/SettingEngine.h"
#include "pages/InterfacePage/tests/PaneHost.h"

#include "pagekit/FormViewCtrl.h"
#include "pagekit/PageDefaults.h"
#include "pagekit/tests/PageViewFixture.h"
#include "utility/engines/TypedManagerFactory.h"
#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IAppInfo.h"
#include "utility/portwrap/QVC.h"

#include "outside/EngineKit/tests/EngineTestSupport.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

using namespace interfacepage;

namespace {

// The expected message texts contain these two names: the utility's name fills MSG_111, and the
// model's name appears in the Bluetooth message MSG_9. Changing either means changing those
// expectations.
constexpr char16_t kUtilityName[] = u"RC-80T Utility";
constexpr char16_t kModelName[] = u"RC-80T";

// The page's messages the write shows, as the language file holds them.
constexpr char kLanguageFile[] = "[QVUIFSTG_DLL_MSG]\n"
                                 "MSG_1=Written over Bluetooth.\n"
                                 "MSG_2=Failed to change settings.\n"
                                 "MSG_3=Run the self-test.\n"
                                 "MSG_9=Connect the %s again (%s).\n"
                                 "MSG_20=Change the pane's setting?\n"
                                 "MSG_100=The interface selection changes.\n"
                                 "MSG_101=Go on?\n"
                                 "MSG_110=The printer does not answer.\n"
                                 "MSG_111=Start %s again.\n"
                                 "[IDD_FORM_CONFIG_COM_MSG]\n"
                                 "MSG_0=Turn off the printer, and then change the DIP switch settings.\n";

class AppInfo : public IAppInfo {
public:
    std::u16string GetUtilityName() override { return kUtilityName; }
    std::u16string GetUtilityVersion() override { return u"1.0"; }
    std::u16string GetModelName() override { return kModelName; }
    std::u16string GetAutoSaveTLGFile() override { return {}; }
    const char16_t* GetPath(int) override { return nullptr; }
    // An unknown section or key gives an empty string and still returns true; false is kept for a
    // null argument or a buffer without room. size counts characters, terminator included.
    bool ReadString(const char16_t* section, const char16_t* key, char16_t* buffer, DWORD size) override
    {
        if (!section || !key || !buffer || size == 0) return false;
        std::u16string v;
        if (std::u16string(section) == u"common" && std::u16string(key) == u"UtilityName") v = kUtilityName;
        if (std::u16string(section) == u"common" && std::u16string(key) == u"ModelName") v = kModelName;
        // One place is kept for the terminator: with size 5, "RC-80T" is cut to "RC-8". The copy
        // below takes the terminator along.
        v.resize(std::min<size_t>(v.size(), size - 1));
        std::memcpy(buffer, v.c_str(), (v.size() + 1) * sizeof(char16_t));
        return true;
    }
};

// The main frame as the write meets it: interfaces, the printer's state, the communication dialog
// (which answers what the worker sends until the worker ends) and the close request.
class Host : public CWnd {
public:
    Host()
    {
        on(WM_REQUEST_INTERFACE, [this](WPARAM type, LPARAM out) -> LRESULT {
            // out is the address of the caller's pointer. Each object is cast to its interface
            // before it is stored as void*, because a base class can lie at another address than
            // the object and the caller can only cast back to the interface. For other types the
            // pointer stays as the caller set it.
            void** p = reinterpret_cast<void**>(out);
            if (type == reqif::MessageBox) *p = static_cast<IMessageBox*>(&box);
            if (type == reqif::CommandLine) *p = static_cast<ICommandLineInfo*>(&commandLine);
            if (type == reqif::AppInfo) *p = static_cast<IAppInfo*>(&app);
            return 0;
        });
        on(WM_STATUS_QUERY, [](WPARAM w, LPARAM) -> LRESULT {
            *reinterpret_cast<int*>(w) = 0;
            return 1;
        });
        // The host returns its own window, so it stands in for the communication dialog as well
        // and can receive the WM_COMMDLG_STEP messages itself.
        on(WM_COMM_BEGIN, [this](WPARAM, LPARAM) -> LRESULT { return reinterpret_cast<LRESULT>(m_hWnd); });
        on(WM_COMM_RUN, [this](WPARAM w, LPARAM) -> LRESULT {
            const auto* run = reinterpret_cast<const CommRunBlock*>(w);
            HANDLE worker = *run->phThread;
            // The worker may send messages to windows of this thread and block until they are
            // answered, so a plain wait for its end could hang both threads. The loop pumps until
            // the thread handle is signalled. A null handle skips the loop, and the job is counted
            // all the same.
            while (worker && WaitForSingleObject(worker, 0) != WAIT_OBJECT_0) {
                // This returns when the worker ends, when any input or sent message arrives, or
                // after 100 ms at the latest, so the loop neither spins nor misses the end.
                MsgWaitForMultipleObjects(1, &worker, FALSE, 100, QS_ALLINPUT);
                plat::win::pumpUntilIdle();
            }
            ++jobs;
            return 0;
        });
        on(WM_COMMDLG_STEP, [this](WPARAM w, LPARAM) -> LRESULT {
            steps.push_back(static_cast<int>(w));
            return 0;
        });
        // The request is counted and the window is left standing, so a test can go on checking the
        // host after the utility was asked to close.
        on(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
            ++closes;
            return 0;
        });
    }
    pvtest::RecordingBox box;
    pvtest::FixedCommandLine commandLine;
    AppInfo app;
    int jobs = 0;
    int closes = 0;
    std::vector<int> steps;
};

// A pane that writes through the engine handle it is given.
class PaneDouble : public CConfigPort {
public:
    // Every double is built with the USB interface type, also those the tests call serial or bt.
    // What sets them apart is the write function and the confirm message a test gives them.
    PaneDouble() : CConfigPort(pvtest::viewTemplate(300), iftype::Usb) {}
    std::function<int(INT_PTR)> write = [](INT_PTR) { return 1; };
    std::function<bool()> updatePort = [] { return true; };
    // 0 means that the pane asks nothing. Another value makes GetConfirmMessage return true and
    // hand out confirmId, the number of the message to show: 20 leads to MSG_20.
    int confirmKind = 0;
    int confirmId = 0;
    int writes = 0;

    int WriteSettings(INT_PTR handle, WORD) override
    {
        // Counted before the call, so writes also includes attempts that fail.
        ++writes;
        return write(handle);
    }
    bool UpdatePortInfo(ConnectedPort*, int) override { return updatePort(); }
    bool GetConfirmMessage(int& kind, int& id) override
    {
        kind = confirmKind;
        id = confirmId;
        return confirmKind != 0;
    }
    void GetTabName(std::u16string& name) override { name = u"double"; }
};

// The page's view as far as the write needs it.
class PageView : public CCommonFormView, public IInterfaceWriteHost {
public:
    PageView() : CCommonFormView(pvtest::viewTemplate(), u"QVUIFSTG_DLL")
    {
        // The defaults go into block and are then copied to saved, so the view starts with no
        // change. A test makes one by altering block or selection.
        FillPluginDataDefaults(0x10004, reinterpret_cast<BYTE*>(&block));
        saved = block;
    }

    // Members are built in declaration order, so this one gets the view while the members below do
    // not exist yet. Its constructor must therefore not call back into the host.
    CInterfaceWrite write{*this};
    InterfaceBlock block{};
    InterfaceBlock saved{};
    std::vector<IConfigPort*> panes;
    ChoiceState selection;
    ICustomizeValueManager* values = nullptr;
    IDeviceInfoManager* info = nullptr;
    std::function<int()> dipStep = [] { return writeresult::DipSwitchUnchanged; };
    bool portSettingFails = false;
    // Called after each communication test with the number of tests so far, which lets a test
    // change the printer's state at a chosen point of the restart wait.
    std::function<void(int)> afterTest;
    int tests = 0;
    int runMode = 0;
    int stores = 0, refreshes = 0, reads = 0, portSettings = 0;
    std::vector<bool> setButton;
    std::vector<DWORD> readThreads;

    CCommonFormView& WriteView() override { return *this; }
    std::vector<IConfigPort*> WritePanes() override { return panes; }
    BYTE* WriteBlock() override { return reinterpret_cast<BYTE*>(&block); }
    BYTE* WriteSavedBlock() override { return reinterpret_cast<BYTE*>(&saved); }
    int WriteRunMode() override { return runMode; }
    // Carries the chosen selection into the block. Without this step a changed selection would not
    // show in the comparison of block and saved.
    void CollectValues() override
    {
        if (selection.supported) block.interfaceSelect = static_cast<WORD>(selection.current);
    }
    int StoreSettings() override
    {
        ++stores;
        saved = block;
        return 1;
    }
    void RefreshAfterWrite() override { ++refreshes; }
    void EnableSetButton(bool enable) override { setButton.push_back(enable); }
    // Takes the selection from the printer through the customize values. On success current and
    // saved both become the printer's value, so no change is left. If the value cannot be read,
    // both stay and the result is -5002.
    int ReadPrinterSettings() override
    {
        ++reads;
        readThreads.push_back(GetCurrentThreadId());
        int v = 0;
        if (!values || values->Get(writeids::kInterfaceSelectValue, &v) != 1) return -5002;
        selection.current = selection.saved = v;
        return 1;
    }
    int SerialDipSwitchStep() override { return dipStep(); }
    int WriteMainInterface() override { return 1; }
    bool HasMainInterface() override { return false; }
    ChoiceState InterfaceSelection() override { return selection; }
    void CommitInterfaceSelection() override { selection.saved = selection.current; }
    ChoiceState Tethering() override { return {}; }
    void CommitTethering() override {}
    ICustomizeValueManager* WriteCustomizeValues() override { return values; }
    IMemorySwitchManager* WriteMemorySwitches() override { return nullptr; }
    IDeviceInfoManager* WriteDeviceInfo() override { return info; }
    IAppInfo* WriteAppInfo() override { return m_pAppInfo; }
    bool WritePortLoaded() override { return PortLoaded(); }
    DWORD WritePortClose() override { return PortClose(); }
    DWORD WritePortOpen(DWORD mode) override { return PortOpen(mode); }
    DWORD WritePortTest(PortEntry& entry) override
    {
        // The result is taken before afterTest runs. A callback that brings the printer back on
        // the last test therefore cannot turn that test into a success.
        const DWORD r = PortCommunicationTest(entry);
        ++tests;
        if (afterTest) afterTest(tests);
        return r;
    }
    DWORD WritePortSetting(PortEntry& entry) override
    {
        ++portSettings;
        // The failure is returned without touching the port, so the connection to the printer is
        // still whole when the write reacts to it.
        if (portSettingFails) return 0x80000001u;
        return m_pPort ? m_pPort->PortSetting(&entry) : QVC_NOT_BOUND;
    }
    // Compares the blocks byte for byte, so a difference in one field is enough to count as
    // uncommitted.
    bool committed() const { return std::memcmp(&block, &saved, sizeof block) == 0; }
};

class InterfacePageCtrl : public CFormViewCtrl {
public:
    // The engine is named in the constructor, ahead of Initialize; SetUp then checks that the view
    // got a handle from it.
    InterfacePageCtrl() : CFormViewCtrl(0x10004) { SetOutsideEngine(kSettingEngine); }
    void CreateViews() override { AddView(view = new PageView); }
    PageView* view = nullptr;
};

class WriteOnDevsim : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The printer's threads start on this test's clock.
        plat::installClock(&m_clock);
        sim.emplace("RC80T");
        ASSERT_TRUE(sim->ready()) << sim->error();
        ASSERT_TRUE(wrapper.IsLoaded());
        InitCommonControls();
        // The file name is the language id 0x409 as four hex digits and has to agree with nLangId
        // below. The stream is a temporary that closes at the end of this statement, so the file
        // is complete before the page loads its texts.
        std::ofstream(plat::joinPath(m_lang.path(), "0409.DAT")) << kLanguageFile;

        std::memset(&m_shared, 0, sizeof m_shared);
        m_shared.nLangId = 0x409;
        // The page is given the address of m_shared, so a test can switch the connection to USB or
        // Bluetooth by setting this field after SetUp.
        m_shared.nInterfaceType = iftype::Net;
        m_shared.portEntry = enginetest::netEntry(sim->tcpPort());
        m_shared.pPortLibrary = &wrapper;
        // Only the address is stored here. The lock itself is initialised a few lines below, which
        // has to happen before a job can enter it.
        m_shared.pCommLock = &m_lock;
        copyText(m_shared.szProgramFolder, plat::toUtf16(POS_BIN_DIR));
        copyText(m_shared.szLangFolder, plat::toUtf16(m_lang.path()));
        InitializeCriticalSection(&m_lock);

        // Factory, folder and port context are set before the first GetManager call, which needs
        // them to load and connect an engine.
        engines.SetManagerFactory(&makeTypedManager);
        engines.SetEngineFolder(plat::toUtf16(POS_BIN_DIR));
        engines.SetEngineContext(wrapper.Ex());
        void* face = nullptr;
        // The manager comes back as void* and has to be cast to the interface of the type that was
        // asked for. face is used again for the second manager, so values is taken from it first.
        ASSERT_EQ(engines.GetManager(enginetype::CustomizeValue, &face), 0);
        values = static_cast<ICustomizeValueManager*>(face);
        ASSERT_EQ(engines.GetManager(enginetype::DeviceInfo, &face), 0);
        info = static_cast<IDeviceInfoManager*>(face);

        ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 500, 400}, nullptr, 0));
        ASSERT_TRUE(
            pane.CreateEx(0, nullptr, u"pane", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
        ASSERT_EQ(page.Initialize(&host, &pane, &m_shared), 0);
        view = page.view;
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetEngineHandle(), 0);
        view->values = values;
        view->info = info;
        // The selection starts as supported with 32 both current and saved, which is also the
        // value the simulated printer holds. Setting current to 65 is thus a real change.
        view->selection = {true, 32, 32};
        writeSerial = engineLib.get<decltype(&::IfWriteSerialParameters)>("IfWriteSerialParameters");
        writeUsb = engineLib.get<decltype(&::IfWriteUsbClass)>("IfWriteUsbClass");
    }
    void TearDown() override
    {
        // The page goes first, while its host window, the managers, the printer and the lock still
        // exist. The clock goes last, because the printer's threads run on it until sim is reset.
        page.Finalize();
        pane.DestroyWindow();
        host.DestroyWindow();
        engines.ReleaseManager(enginetype::CustomizeValue);
        engines.ReleaseManager(enginetype::DeviceInfo);
        sim.reset();
        DeleteCriticalSection(&m_lock);
        plat::installClock(nullptr);
    }
    template <size_t N> static void copyText(WCHAR (&to)[N], const std::u16string& from)
    {
        std::memcpy(to, from.c_str(), (std::min(from.size(), N - 1) + 1) * sizeof(char16_t));
    }
    std::vector<std::u16string> boxTexts() const
    {
        std::vector<std::u16string> t;
        for (const pvtest::BoxCall& c : host.box.calls) t.push_back(c.text);
        return t;
    }
    // Keeps the printer away from the moment the write's last pane has updated the port record
    // (once the printer has taken the write and begun its restart) until the last of the restart
    // wait's communication tests has failed.
    void keepPrinterAwayPastTheTests(PaneDouble& p)
    {
        // The count is taken now and captured by value, since the lambda runs long after this
        // function has returned.
        const unsigned before = sim->printer().restarts();
        p.updatePort = [this, before] {
            // A higher restart count means that the printer has accepted the write. Taking it away
            // any earlier could lose the write itself, and the test would then check something
            // else.
            EXPECT_TRUE(outtest::eventually([&] { return sim->printer().restarts() > before; }));
            // Ten minutes on the test's clock is far longer than the restart wait, so the printer
            // cannot come back by itself during the tests.
            sim->printer().requestRestart(10 * 60 * 1000);
            // Counting starts again from here, so afterTest compares n with the tests of the
            // restart wait alone, without earlier ones.
            view->tests = 0;
            return true;
        };
        view->afterTest = [this](int n) {
            // The limit is asked for at the time of the call, so it follows the interface type the
            // test has set. Once the last test has failed, a restart of 1 ms replaces the long
            // absence.
            if (n == GetRestartTiming(m_shared.nInterfaceType).tests) sim->printer().requestRestart(1);
        };
    }

    // At twenty times real speed the ten minutes a printer is kept away would pass in 30 seconds.
    // Times measured with plat::clock() are in this faster time.
    plat::ScaledClock m_clock{20.0};
    // Optional, so that the printer can be created after the clock is installed and destroyed
    // before it is removed.
    std::optional<enginetest::SimulatedPrinter> sim;
    CQVCEx wrapper{POS_BIN_DIR};
    // Declared after wrapper and so destroyed before it: the engines work on a port context that
    // belongs to the wrapper.
    CEngineManager engines;
    ICustomizeValueManager* values = nullptr;
    IDeviceInfoManager* info = nullptr;
    enginetest::Library engineLib{"IfSettingEngine"};
    decltype(&::IfWriteSerialParameters) writeSerial = nullptr;
    decltype(&::IfWriteUsbClass) writeUsb = nullptr;
    plat::testing::TempFolder m_lang{"ifwrite-lang"};
    CRITICAL_SECTION m_lock;
    SharedAppInfo m_shared;
    Host host;
    CWnd pane;
    InterfacePageCtrl page;
    PageView* view = nullptr;
};

}   // namespace

TEST_F(WriteOnDevsim, ChangedSelectionAnsweredYesIsWrittenWaitedForAndReadBack)
{
    PaneDouble usb;
    view->panes = {&usb};
    view->selection.current = 65;   // "AllInterface"
    host.box.questionAnswer = IDYES;
    // The tests compare with a count taken beforehand, so they do not depend on how often the
    // printer restarted during SetUp.
    const unsigned restarts = sim->printer().restarts();

    view->write.OnSet();

    // The printer is asked in both of its forms: the number 65 as customize value and the word
    // "AllInterface" as JSON setting have to agree.
    EXPECT_EQ(sim->printer().customizeValue(writeids::kInterfaceSelectValue), 65u);
    EXPECT_EQ(sim->printer().setting("Setting/Interface/InterfaceSelect"), "AllInterface");
    EXPECT_GT(sim->printer().restarts(), restarts);
    EXPECT_EQ(host.jobs, 1);
    EXPECT_EQ(usb.writes, 1);
    // Read again on the worker after the restart: the printer's value, committed.
    ASSERT_EQ(view->reads, 1);
    // A different thread id shows that the reading back ran inside the job and did not hold up the
    // window's thread.
    EXPECT_NE(view->readThreads[0], GetCurrentThreadId());
    EXPECT_EQ(view->selection.current, 65);
    EXPECT_EQ(view->selection.saved, 65);
    EXPECT_TRUE(view->committed());
    EXPECT_EQ(view->refreshes, 1);
    // The button is disabled once at the start and enabled once at the end, so a second press
    // cannot start another write in between.
    EXPECT_EQ(view->setButton, (std::vector<bool>{false, true}));
    // MSG_100 and MSG_101 are shown in one box, each line ended by \r\n, the last one too.
    EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{u"The interface selection changes.\r\nGo on?\r\n"}));
    EXPECT_EQ(host.box.calls[0].kind, msgbox::kQuestionYesNo);
    EXPECT_EQ(host.closes, 0);
    ASSERT_FALSE(host.steps.empty());
    EXPECT_EQ(host.steps.back(), 100);
}

TEST_F(WriteOnDevsim, ChangedSelectionAnsweredNoWritesNothing)
{
    PaneDouble usb;
    view->panes = {&usb};
    view->selection.current = 65;
    host.box.questionAnswer = IDNO;
    // The log's length is the proof that nothing was sent: even a query to the printer would make
    // it longer.
    const size_t logged = sim->printer().commandLog().size();

    EXPECT_EQ(view->write.ApplySettings(), writeresult::Declined);

    EXPECT_EQ(sim->printer().customizeValue(writeids::kInterfaceSelectValue), 32u);
    EXPECT_EQ(sim->printer().commandLog().size(), logged);
    EXPECT_EQ(host.jobs, 0);
    EXPECT_EQ(usb.writes, 0);
    EXPECT_NE(view->selection.saved, view->selection.current);   // still a change
    EXPECT_EQ(host.box.calls.size(), 1u);
    EXPECT_EQ(host.closes, 0);
}

TEST_F(WriteOnDevsim, PrinterAwayPastTheTestsAfterAChangedSelection)
{
    PaneDouble usb;
    keepPrinterAwayPastTheTests(usb);
    view->panes = {&usb};
    view->selection.current = 65;
    view->block.usbClass = 0;   // a change of the block, committed all the same
    host.box.questionAnswer = IDYES;

    EXPECT_EQ(view->write.ApplySettings(), writeresult::NoAnswer);

    // The printer took 65 before it went away, so the value is in force although the result says
    // NoAnswer. That is why the block counts as committed here.
    EXPECT_EQ(sim->printer().customizeValue(writeids::kInterfaceSelectValue), 65u);
    EXPECT_TRUE(view->committed());
    EXPECT_EQ(view->reads, 0);
    // 40 tests were made after the pane's update reset the count, and each of them had to fail for
    // the write to give up.
    EXPECT_EQ(view->tests, 40);
    ASSERT_EQ(host.box.calls.size(), 2u);
    // calls[0] is the question about the selection; the warning comes second, with the utility's
    // name in MSG_111.
    EXPECT_EQ(host.box.calls[1].text, u"The printer does not answer.\r\nStart RC-80T Utility again.\r\n");
    EXPECT_EQ(host.box.calls[1].kind, msgbox::kWarning);
    // The close request reaches the host through the message queue, so closes is right only after
    // the queue has been pumped.
    plat::win::pumpUntilIdle();
    EXPECT_EQ(host.closes, 1);
}

TEST_F(WriteOnDevsim, EngineKindUsbClassAndBaudRateLandInThePrinter)
{
    // An empty selection counts as unsupported, so no question is asked and the two panes are the
    // only source of changes.
    view->selection = {};
    PaneDouble usb, serial;
    usb.write = [this](INT_PTR handle) { return writeUsb(reinterpret_cast<void*>(handle), 1, 0); };
    serial.write = [this](INT_PTR handle) {
        SerialValues chosen{19200, '0', '0', '8'};
        // The record is a local that is passed by address, so it must live until the engine call
        // returns. It is built from the chosen 19200 and the three character codes.
        const IfParameters record = EngineWriteRecord(SerialModel{}, false, chosen);
        return writeSerial(reinterpret_cast<void*>(handle), &record);
    };
    // Both panes write through the same engine handle, and their values reach the printer in a
    // single apply.
    view->panes = {&usb, &serial};
    const unsigned restarts = sim->printer().restarts();

    EXPECT_EQ(view->write.ApplySettings(), writeresult::Done);

    EXPECT_EQ(sim->printer().setting("Setting/Interface/USB/Class"), "Printer");
    EXPECT_EQ(sim->printer().setting("Setting/Interface/Serial/BaudRate"), "19200");
    // One apply and its restart, and the restart of leaving the setting mode after the reload.
    EXPECT_EQ(sim->printer().restarts(), restarts + 2);
    EXPECT_EQ(view->reads, 1);
    // With no selection change and a successful write, the user sees neither a question nor a
    // final message.
    EXPECT_TRUE(host.box.calls.empty());
}

// The serial pane of a kind-2 model whose switches decide, "Depend on DIP Switch" checked at 4800:
// bank 1 needs position 7, so the job tells the user before anything is written and tests the port
// ten times a second apart; the printer stays away (or the port library is missing).
TEST_F(WriteOnDevsim, DipSwitchStepOfAKindTwoModel)
{
    ASSERT_TRUE(sim->printer().setDipSwitch(2, 0x00));
    // The device information is loaded again because the switch was changed after SetUp; the pane
    // would otherwise work from the earlier state.
    ASSERT_EQ(info->Load(), 1);
    // The broker has a message box of its own. The pane's DIP switch warning is recorded there and
    // the write's failure message in host.box, so the two can be checked apart.
    panehost::Broker broker;
    broker.models.keys = {{"Interface/Serial/Support", "2"},
                          {"Interface/Serial/Parity/Support", "1"},
                          {"Interface/Serial/DataBit/Support", "1"},
                          {"Interface/Serial/FlowControl/Support", "1"},
                          {"DipSw/Support", "1"}};
    CSettingEngineCalls calls;
    ASSERT_TRUE(calls.Load(POS_BIN_DIR));

    struct Row {
        bool portLibrary;
        std::uint64_t atLeastMs;   // the tests' pauses
    } rows[] = {
        /* 0 */ {true, 10 * 1000},
        /* 1 */ {false, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        host.box.calls.clear();
        broker.box.calls.clear();
        host.closes = 0;
        view->selection = {};
        // A null port takes the place of a port library that could not be loaded. The pane then
        // has nothing to test with, and the row expects no minimum time.
        broker.connection.port = rows[i].portLibrary ? &wrapper : nullptr;
        CConfigCOM com;
        ASSERT_TRUE(com.CreatePane(view)) << "row " << i;
        com.SetConnectedInterface(m_shared.nInterfaceType);
        // The pane is given the part of m_shared that starts at nInterfaceType, read as a
        // ConnectedPort. This relies on the fields from there on having that layout.
        com.SetPortInfo(reinterpret_cast<ConnectedPort*>(&m_shared.nInterfaceType));
        // The pane works directly on the view's block, which is why choosing a speed below shows
        // up in block.baudRate at once.
        com.SetPluginData(view->WriteBlock());
        com.SetRequestApp(&broker);
        com.SetDeviceInfoManager(info);
        com.SetEngineCalls(&calls);
        com.Initialize(view->GetEngineHandle());
        ASSERT_EQ(com.ReadSettings(), 1) << "row " << i;
        com.ShowValues();
        HWND speed = ::GetDlgItem(com.m_hWnd, compane::IDC_SPEED);
        ASSERT_EQ(::SendMessageW(::GetDlgItem(com.m_hWnd, compane::IDC_DEPEND_ON_DIP), BM_GETCHECK, 0, 0),
                  BST_CHECKED)
            << "row " << i;
        // The choice is made as a user would make it, so the pane's own handler runs and stores
        // the speed. Item 0 is 4800, as the next check confirms.
        ASSERT_TRUE(plat::ui::user::chooseItem(speed, 0)) << "row " << i;   // 4800
        ASSERT_EQ(view->block.baudRate, 4800u) << "row " << i;
        view->dipStep = [&com] { return com.ConfirmDipSwitchChange(); };
        view->panes = {&com};
        // The printer is made unreachable before the write starts, so in row 0 the port tests have
        // to run to their end.
        sim->printer().requestRestart(10 * 60 * 1000);
        const std::uint64_t start = plat::clock().nowMs();

        EXPECT_EQ(view->write.ApplySettings(), writeresult::NoAnswer) << "row " << i;

        // start was taken from the same faster clock, so ten pauses of a second give 10000 ms
        // here, about half a second of real time.
        EXPECT_GE(plat::clock().nowMs() - start, rows[i].atLeastMs) << "row " << i;
        ASSERT_EQ(broker.box.calls.size(), 1u) << "row " << i;
        EXPECT_EQ(broker.box.calls[0].kind, msgbox::kWarning2) << "row " << i;
        EXPECT_EQ(broker.box.calls[0].text, compane::kTurnOffText) << "row " << i;
        // The step runs on the worker, yet the box was opened on the window's thread, so the
        // request must have been passed over to it.
        EXPECT_EQ(broker.box.calls[0].thread, GetCurrentThreadId()) << "row " << i;   // shown for the worker
        ASSERT_EQ(host.box.calls.size(), 1u) << "row " << i;
        // Unlike the selection messages, MSG_2 and MSG_3 are joined by a single \n with none at
        // the end.
        EXPECT_EQ(host.box.calls[0].text, u"Failed to change settings.\nRun the self-test.") << "row " << i;
        EXPECT_TRUE(view->committed()) << "row " << i;
        plat::win::pumpUntilIdle();
        EXPECT_EQ(host.closes, 1) << "row " << i;
        // com ends with this pass of the loop, so the view has to drop its pointer to the pane
        // first.
        view->panes.clear();
        com.DestroyWindow();
    }
}

TEST_F(WriteOnDevsim, UsbConnectionWhosePortSettingFails)
{
    m_shared.nInterfaceType = iftype::Usb;
    view->selection = {};
    view->portSettingFails = true;
    PaneDouble usb;
    view->panes = {&usb};
    // This change is what makes the later check of committed() mean something: without it the two
    // blocks would be equal from the start.
    view->block.usbClass = 0;

    EXPECT_EQ(view->write.ApplySettings(), writeresult::PortNotApplied);

    // The port setting is tried once, and its failure ends the write before anything is read back.
    EXPECT_EQ(view->portSettings, 1);
    EXPECT_EQ(view->reads, 0);
    EXPECT_FALSE(view->committed());   // still offered as a change
    EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{u"Failed to change settings."}));
    plat::win::pumpUntilIdle();
    // The connection problem is reported but the utility stays open, so the user can press the
    // button again.
    EXPECT_EQ(host.closes, 0);
}

TEST_F(WriteOnDevsim, BluetoothQuestionConfirmedWritesThenClosesTheUtility)
{
    m_shared.nInterfaceType = iftype::Bt;
    view->selection = {};
    PaneDouble bt;
    bt.confirmKind = static_cast<int>(msgbox::kQuestionYesNo);
    // Message 20 is the pane's question, MSG_20. Together with the yes/no kind above it has to be
    // answered before the pane may write.
    bt.confirmId = 20;
    view->panes = {&bt};
    host.box.questionAnswer = IDYES;

    EXPECT_EQ(view->write.ApplySettings(), writeresult::BluetoothWritten);

    EXPECT_EQ(bt.writes, 1);
    // After a Bluetooth write the settings are not read back; the user is told to connect again
    // and the utility is closed.
    EXPECT_EQ(view->reads, 0);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::u16string>{u"Change the pane's setting?",
                                           u"Written over Bluetooth.\nConnect the RC-80T again (RC-80T)."}));
    plat::win::pumpUntilIdle();
    EXPECT_EQ(host.closes, 1);
}

TEST_F(WriteOnDevsim, RunModeSixStoresWithoutPrinterTraffic)
{
    view->runMode = runmode::File;
    // In a run with a printer this change would bring up the yes/no question. Here it is stored
    // without one.
    view->selection.current = 65;
    const size_t logged = sim->printer().commandLog().size();

    view->write.OnSet();

    EXPECT_EQ(view->stores, 1);
    EXPECT_EQ(host.jobs, 0);
    EXPECT_TRUE(host.box.calls.empty());
    // The button is not even disabled, since no job runs during which a second press would matter.
    EXPECT_TRUE(view->setButton.empty());
    EXPECT_EQ(sim->printer().commandLog().size(), logged);
}

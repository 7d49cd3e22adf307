// The interface page's write: what the Set button does, the apply sequence around the request
// runner, and the job on the runner's worker that writes every pane and the interface-wide
// settings, waits for the printer's interface to restart, tests the connection, binds the port
// again and reads everything back. When the connection cannot be restored the user is told and the
// utility closes.
//
// CInterfaceView owns one CInterfaceWrite and is its IInterfaceWriteHost: its Set button and its
// ApplySettings go through the write, and it forwards the port seams of CCommonFormView.
//
// ApplySettings runs on the user-interface thread; the job runs on the runner's worker under the
// host's printer-communication lock while the user-interface thread sits in the host's
// communication dialog, so the host's operations marked "worker" below are called from the worker
// (window messages to the view's controls are answered by that dialog's loop, boxes go through
// CCommonFormView::ShowBox).
#pragma once

#include "pages/InterfacePage/ConfigPort.h"

#include "pagekit/CommonFormView.h"

#include "outside/IfSettingEngine/IfSettingEngine.h"
#include "outside/PortCommLib/PortCommLib.h"

#include "platform/base/Types.h"

#include <string>
#include <vector>

class IAppInfo;
class ICustomizeValueManager;
class IDeviceInfoManager;
class IMemorySwitchManager;

namespace interfacepage {

namespace writeresult {
constexpr int Done = 1;
constexpr int Declined = -9999;         // a question answered No (nothing written), or no customize values
constexpr int NoView = -9998;           // the job started without its writer
constexpr int NotSupported = -9995;     // counts as done for the interface selection
constexpr int PortNotApplied = -9993;   // the port library did not take the updated port entry
constexpr int BluetoothWritten = -1000;
constexpr int NoAnswer = -66;           // the printer did not answer after its restart
constexpr int PortNotOpened = -60;      // "Communication error." already shown
constexpr int PortRecordRefused = 0;    // a pane could not update the port record
constexpr int DipSwitchUnchanged = 2;   // the serial pane's switch step: nothing to change
}   // namespace writeresult

// Texts of the page's section (MSG table).
namespace writetext {
constexpr int kBluetoothWritten = 1;
constexpr int kFailed = 2;
constexpr int kSelfTest = 3;
constexpr int kBluetoothModel = 9;
constexpr int kSelectionQuestion = 100;   // and the following lines
constexpr int kRestartUtility = 110;      // and the following lines
inline constexpr char16_t kFailedDefault[] = u"Failed to change settings.";
inline constexpr char16_t kSelfTestDefault[] =
    u"Please run the self-test to check the communication condition. See User's Manual for details.";
}   // namespace writetext

// How long the restart wait lasts and how often the connection is tested, by the connected
// interface type.
struct RestartTiming {
    int waitMs;
    int tests;
    int stepMs;
};
RestartTiming GetRestartTiming(int interfaceType);

// What the apply does with a job's result: whether the block is committed (so the written values
// are no longer offered as changes), which message it shows and whether the utility closes.
enum class WriteMessage {
    None,
    BluetoothModel,      // MSG 1 and MSG 9 (with the model name)
    RestartUtility,      // MSG 110 and following (with the utility name)
    FailedSeeSelfTest,   // MSG 2 and MSG 3
    Failed,              // MSG 2
};
struct WriteOutcome {
    bool commit;
    WriteMessage message;
    bool close;
};
WriteOutcome OutcomeOf(int result, bool selectionChanged);

// An interface-wide choice as the write sees it.
struct ChoiceState {
    bool supported = false;
    int current = 0;
    int saved = 0;
};

// The customize values and memory switch the write sends.
namespace writeids {
constexpr int kInterfaceSelectValue = 10;
constexpr int kTetheringSwitch = 5;
constexpr int kTetheringPosition = 8;
}   // namespace writeids

// What the write needs of the view that owns it.
class IInterfaceWriteHost {
public:
    virtual ~IInterfaceWriteHost() = default;

    // The view itself: its runner, texts, boxes, engine handle, shared block, port reopening and
    // the close request to the host.
    virtual CCommonFormView& WriteView() = 0;
    // The panes in tab order (worker).
    virtual std::vector<IConfigPort*> WritePanes() = 0;
    // The page's 328-byte block and its saved copy.
    virtual BYTE* WriteBlock() = 0;
    virtual BYTE* WriteSavedBlock() = 0;
    // The host's run mode.
    virtual int WriteRunMode() = 0;

    // View operations: controls to the block (also on the worker), the store of run mode 6, the
    // refresh after a successful write (block from the host's store, main interface set up again,
    // page activated), the Set button's state, and the read of the printer's settings (worker).
    virtual void CollectValues() = 0;
    virtual int StoreSettings() = 0;
    virtual void RefreshAfterWrite() = 0;
    virtual void EnableSetButton(bool enable) = 0;
    virtual int ReadPrinterSettings() = 0;

    // Worker: the serial pane's DIP-switch step (CConfigCOM::ConfirmDipSwitchChange; 2 without a
    // serial pane) and the main interface's write (CInterfaceView::WriteMainInterface).
    virtual int SerialDipSwitchStep() = 0;
    virtual int WriteMainInterface() = 0;
    // Whether the model has the main-interface setting (its restart waits a second more).
    virtual bool HasMainInterface() = 0;

    // The interface selection and the tethering; the commits make the saved value the current one.
    virtual ChoiceState InterfaceSelection() = 0;
    virtual void CommitInterfaceSelection() = 0;
    virtual ChoiceState Tethering() = 0;
    virtual void CommitTethering() = 0;

    // The host's objects the view holds (null when missing).
    virtual ICustomizeValueManager* WriteCustomizeValues() = 0;
    virtual IMemorySwitchManager* WriteMemorySwitches() = 0;
    virtual IDeviceInfoManager* WriteDeviceInfo() = 0;
    virtual IAppInfo* WriteAppInfo() = 0;

    // The port object's calls through the view's seams.
    virtual bool WritePortLoaded() = 0;
    virtual DWORD WritePortClose() = 0;
    virtual DWORD WritePortOpen(DWORD mode) = 0;
    virtual DWORD WritePortTest(PortEntry& entry) = 0;      // QVC_CommunicationTest
    virtual DWORD WritePortSetting(PortEntry& entry) = 0;   // QVC_PortSetting
};

class CInterfaceWrite {
public:
    // The engine's entries (ordinals 4, 5, 12 and 13) are bound from the program folder of the
    // host's shared block when the write first needs them; without them the write goes on.
    explicit CInterfaceWrite(IInterfaceWriteHost& host) : m_host(host) {}
    CInterfaceWrite(const CInterfaceWrite&) = delete;
    CInterfaceWrite& operator=(const CInterfaceWrite&) = delete;

    // Button 103: run mode 6 stores only; otherwise the apply, and after success the refresh.
    void OnSet();
    // The apply: questions, the job through the runner, the port reopened, the result's message.
    int ApplySettings();

    // The job procedure (argument: the writer) and its parts, on the runner's worker.
    static DWORD WorkerThreadProc(void* writer);
    int WriteWorker(CEngineCommCtrl::StepCallback fn);
    int WaitForRestart(CEngineCommCtrl::StepCallback fn);

    bool SelectionChanged() const { return m_selectionChanged; }
    bool BluetoothConfirmed() const { return m_bluetoothConfirmed; }

private:
    int ConfirmChanges();
    void ReopenPortMode(DWORD mode);
    void RegisterProgress();
    int WriteInterfaceWide();
    int ReloadDeviceInfo(CEngineCommCtrl::StepCallback fn);
    int TestAndReopen(CEngineCommCtrl::StepCallback fn, const RestartTiming& timing);
    void ShowOutcome(WriteMessage message);
    std::u16string PageMessage(int id) const;
    std::u16string CommonAppText(const char16_t* key) const;
    void BindEngine();
    void* Handle() const;
    int ConnectedType() const;
    ConnectedPort* PortRecord() const;
    void Step(CEngineCommCtrl::StepCallback fn, int position);

    IInterfaceWriteHost& m_host;
    CSettingEngineCalls m_engine;
    bool m_engineBound = false;
    bool m_selectionChanged = false;
    bool m_bluetoothConfirmed = false;
};

}   // namespace interfacepage

// The printer and port selection dialog (dialog 138): the ports the port library knows with the
// printer found on each, optionally narrowed to the spooler queues of one driver, then the virtual
// COM and LPT ports that carry a device. OK opens the chosen port and reads the printer's device
// information on a worker thread; only a successful read closes the dialog with OK.
#pragma once

#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"
#include "utility/dialogs/BusyDialogs.h"
#include "utility/dialogs/SelectLangDlg.h"
#include "utility/include/SharedAppInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQVCEx;
class IAppInfo;
class ICommandLineInfo;
class IConnectionManager;
class IDeviceInfoManager;
class IMessageBox;
class IModelInfoManager;
class IRequestApp;
struct WlanRecord;

namespace prtsel {
constexpr UINT IDD_PRT_SELECT = 138;
constexpr int IDC_ADD_PORT = 1003;
constexpr int IDC_DELETE_PORT = 1004;
constexpr int IDC_HEADING = 1018;
constexpr int IDC_HINT = 1019;
constexpr int IDC_PORT_LIST = 1020;
constexpr int IDC_SELECT_LANGUAGE = 1026;
constexpr int IDC_PICTURE = 1027;
constexpr int IDC_LANGUAGE_LABEL = 1032;

constexpr UINT WM_DEVICEINFO_READ = WM_USER + 300;       // wParam: the result of the read
constexpr UINT WM_DEVICEINFO_PROGRESS = WM_USER + 301;   // wParam: kind (below), lParam: position
constexpr WPARAM kProgressBusy = 0;                      // the printer is busy: the second phase
constexpr WPARAM kProgressPosition = 1;

constexpr int kBusy = -6001;
constexpr DWORD kBusyRetryMs = 500;
constexpr DWORD kBusyGiveUpMs = 120000;

// Registers the template of dialog 138; repeating it does nothing.
void RegisterSelectDialogResource();

// One printer queue of the spooler.
struct SpoolerQueue {
    std::u16string printerName;
    std::u16string driverName;
    std::u16string portName;
};
// The spooler's local printers, from the source set here; without a source (no spooler) there are
// no queues.
using SpoolerQueueSource = std::vector<SpoolerQueue> (*)();
void setSpoolerQueueSource(SpoolerQueueSource source);
// The source of the machine: the local printers of platform/spooler's installed backend
// (EnumPrintersW level 2), in the spooler's order.
std::vector<SpoolerQueue> SpoolerQueuesOfSystem();
// Whether a COM or LPT name is a virtual port. Without a check no port is.
using VirtualPortCheck = bool (*)(const std::u16string& portName);
void setVirtualPortCheck(VirtualPortCheck check);

// The interface type number of an interface kind; 0 for another kind.
INT InterfaceTypeOf(const std::u16string& kind);
// The port label of a port path of the link hub service; empty for any other path.
std::u16string PortLabelOfPath(const std::u16string& path);
// The port's own name: the path after its last "/".
std::u16string PortNameOfPath(const std::u16string& path);
// The read of the device information with its busy retries, on the clock: 1 read, or the last
// result. report gets kProgressBusy once when the printer is busy, then each position.
int ReadDeviceInfo(IDeviceInfoManager& manager, const std::function<void(WPARAM kind, int position)>& report);
}   // namespace prtsel

struct SpoolerPrinterEntry {
    std::u16string printerName;
    PortEntry* entry = nullptr;
    std::unique_ptr<PortEntry> owned;   // set when the dialog made the record
};

class CPrinterSelectDlg : public CDialog {
public:
    explicit CPrinterSelectDlg(CWnd* parent = nullptr);
    ~CPrinterSelectDlg() override;

    // The host's objects; any may be null.
    struct Host {
        IMessageBox* messageBox = nullptr;
        ICommandLineInfo* commandLine = nullptr;
        IAppInfo* appInfo = nullptr;
        IModelInfoManager* modelInfo = nullptr;
        IDeviceInfoManager* deviceInfo = nullptr;
        IConnectionManager* connection = nullptr;
        IRequestApp* broker = nullptr;
        WlanRecord* wlan = nullptr;
        CQVCEx* portLibrary = nullptr;
    };
    void SetHost(const Host& host) { m_host = host; }
    void SetAppInfo(const SharedAppInfo& info);
    SharedAppInfo& AppInfo() { return m_appInfo; }

    void SetDriverFilter(const std::u16string& text) { m_strDriverFilter = text; }
    void SetPrinterName(const std::u16string& text) { m_strPrinterName = text; }
    // The add-port dialog: IDOK with the new record filled. Without one the button does nothing.
    using AddPortRunner = std::function<INT_PTR(const std::u16string& caption, PortEntry& record)>;
    void SetAddPortRunner(AddPortRunner runner) { m_addPort = std::move(runner); }

    PortEntry* FindPortByName(const std::u16string& name);
    DWORD OpenPort(PortEntry* entry);
    DWORD TestPort(PortEntry* entry);
    void SelectPort(const PortEntry* entry);
    bool GetSelectedPrinterName(char16_t (&buffer)[MAX_PATH]) const;
    DWORD LastResult() const { return m_dwLastResult; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    virtual void OnBnClickedOk();
    virtual void OnBnClickedAddPort();
    virtual void OnBnClickedDeletePort();
    virtual void OnBnClickedSelectLanguage();
    virtual void OnBnClickedCancel();
    virtual void OnListItemChanged();
    virtual void OnListDoubleClick();

    // The rows' records, for whoever inspects the list.
    const std::vector<std::unique_ptr<PortEntry>>& EnumeratedPorts() const { return m_ports; }

    CListCtrl m_lstPorts;
    CStaticItem m_stHeading;
    CStaticPictureItem m_stPicture;

private:
    int LoadDialogTexts();
    void UpdateLanguageLabel();
    void RefreshPorts();
    bool EnumPorts();
    void EnumSpoolerPrinters();
    void FillPortList();
    void EnumDevicePorts();
    void AppendDevicePortRows();
    int AddRow(int index, const std::u16string& name, const PortEntry& record, const std::u16string& label,
               bool keepWithoutType);
    void FitFirstColumn(const std::vector<std::u16string>& texts);
    std::u16string TypeText(const std::u16string& kind) const;
    std::u16string Str(int id) const;
    std::u16string Msg(int id) const;
    void WriteLanguageSetting();
    void StartDeviceInfoRead();
    void OnDeviceInfoRead(int result);
    void OnDeviceInfoProgress(WPARAM kind, int position);
    int SelectedRow() const;
    bool PortLibraryLoaded() const;
    int RunMode() const;

    SharedAppInfo m_appInfo{};
    Host m_host;
    DWORD m_dwLastResult = 0x80000000u;
    std::vector<std::unique_ptr<PortEntry>> m_ports;
    std::vector<SpoolerPrinterEntry> m_spoolerRows;
    std::vector<SpoolerPrinterEntry> m_devicePortRows;
    std::u16string m_strDriverFilter;
    std::u16string m_strPrinterName;
    int m_nSpoolerIndex = -1;
    CLangResMgr m_langPortAdd;
    CLangResMgr m_lang;
    CSelectLangDlg m_dlgLang;
    CProgressDlg m_dlgProgress;
    AddPortRunner m_addPort;
    HANDLE m_hThread = nullptr;
    HANDLE m_hDoneEvent = nullptr;
    UINT_PTR m_nTimer = 0;
    int m_nProgress = 0;
    bool m_bReading = false;
};

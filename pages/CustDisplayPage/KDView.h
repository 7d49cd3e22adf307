// The customer-display page: the display the printer reports, the list of that display's own
// settings (from its driver), the serial line between printer and display where the model has
// it, and, for a display that comes with its own setup program, the button that runs it on the
// current port while the host's port is closed.
#pragma once

#include "pages/CustDisplayPage/KDDrivers.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/ExComboBox.h"
#include "pagekit/LaterPageCtrl.h"
#include "pagekit/PageRequests.h"
#include "pagekit/SettingListCtrl.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IPluginDataMgr.h"
#include "pagekit/QVSetting.h"

#include <atomic>
#include <optional>
#include <cstddef>
#include <string>
#include <vector>

namespace kdpage {

constexpr UINT IDD_KD = 101;
constexpr UINT IDD_KD_RUNNING = 2100;
constexpr int IDC_TITLE = 2003;
constexpr int IDC_LIST = 2004;
constexpr int IDC_STATUS = 2005;
constexpr int IDC_LINE_GROUP = 2006;
constexpr int IDC_BAUD_LABEL = 2007;
constexpr int IDC_BAUD = 2008;
constexpr int IDC_PARITY_LABEL = 2009;
constexpr int IDC_PARITY = 2010;
constexpr int IDC_DATABIT_LABEL = 2011;
constexpr int IDC_DATABIT = 2012;
constexpr int IDC_UTILITY_INFO = 2013;
constexpr int IDC_UTILITY = 2014;
constexpr int IDC_RUNNING_TEXT = 2101;
constexpr const char16_t* kSection = u"QVU_KD_DLL";

// Page texts by number.
constexpr int kTextNoDisplay = 2005;
constexpr int kTextUtilityButton = 2100;   // also the running box's caption
constexpr int kTextUtilityRunning = 2101;
constexpr int kTextUtilityInfo = 2013;
constexpr int kTextNoDisplayCommand = 1301;

constexpr UINT WM_UTILITY_STATE = 0x0464;   // WM_USER + 100: 1 the program runs, 0 it ended

constexpr const char* kLineSupportKey = "KD/CommunicationSettings/Support";
constexpr const char* kSerialSupportKey = "KD/SerialKD/Support";
constexpr const char* kBaudKey = "Setting/KD/Baudrate";
constexpr const char* kDataBitKey = "Setting/KD/DataBit";
constexpr const char* kParityKey = "Setting/KD/Parity";

// The page's block in the host store.
constexpr DWORD kKDBlockId = 0x10012;
constexpr DWORD kKDBlockSize = 140;
#pragma pack(push, 1)
struct KDPageData {
    PluginDataBlock head;               //   0
    INT runMode;                        //  32: 0
    MemorySwitchRecord records[10];     //  36
    BYTE reserved[2];                   // 126
    INT baudRate;                       // 128
    INT dataBits;                       // 132: 7, 8 or 0
    INT parity;                         // 136: 0 none, 1 odd, 2 even
};
#pragma pack(pop)
static_assert(sizeof(KDPageData) == kKDBlockSize);
static_assert(offsetof(KDPageData, records) == 36 && offsetof(KDPageData, baudRate) == 128 &&
              offsetof(KDPageData, parity) == 136);

// The line settings between their device-data texts and the block's numbers.
int BaudFromText(const std::string& text);
std::string BaudText(int baud);
int DataBitsFromText(const std::string& text);
std::string DataBitsText(int bits);
int ParityFromText(const std::string& text);
std::string ParityText(int parity);

// The display name as the printer reports it, cut at its first "/"; empty when what is left holds
// anything but letters, digits, "-" and blanks (it becomes a model key, a registry key and a
// program's name).
std::string DisplayBaseName(const std::string& reported);
// The setup program's one argument for the current port: "-p" and the port's description.
std::string PortArgument(const PortEntry& entry);

// The host's records of codes 3 and 21.
using ItemTextsRequest = pagekit::SettingsListRecord;
using CommandCopyRequest = pagekit::CommandBytesBuffer;
using pagekit::kListEntrySize;
using pagekit::kListTextChars;
using pagekit::kListValueOffset;

plat::ui::DialogTemplate Template();
plat::ui::DialogTemplate RunningTemplate();

}   // namespace kdpage

class CKDRunningDlg;

// The list of the driver's rows; it is filled again on every refresh.
class CKDList : public CSettingListCtrl {
public:
    void Clear();
};

class CKDView : public CCommonFormView, public IBatchSave {
public:
    CKDView();
    ~CKDView() override;

    void OnInitialUpdate() override;
    int ReadPrinterSettings() override;
    int HasChanges() override;
    int StoreSettings() override;
    void OnActivatePage() override;

    // IBatchSave: codes 32, 50 and 48.
    int BuildBatchRequest() override { return BuildRequestFromStore(); }
    int CheckAndStore() override;
    int FinishBatchSave(INT_PTR ignored) override;

    virtual int BuildRequestFromStore();
    virtual int GetCommandLength(int* length);
    virtual int CopyCommand(kdpage::CommandCopyRequest* request);
    virtual int WriteDirect();
    virtual void RunDisplayUtility();
    virtual int LoadFromDeviceData();
    virtual int BuildDeviceData(int kind);

    int CallFunction(int code, INT_PTR data);
    int GetItemTexts(kdpage::ItemTextsRequest* request);

    IKD* Driver() const { return m_pDriver; }
    CKDAgent& Agent() { return m_agent; }
    const kdpage::KDPageData& Block() const { return m_block; }
    const std::string& ProgramPath() const { return m_programPath; }
    const std::u16string& UtilityName() const { return m_utilityName; }
    bool UtilityRunning() const { return m_bRunning; }

    // The running box's steps (its start-up starts the program's thread).
    bool StartUtilityThread(HWND dialog);

private:
    int AcquireManagers();
    void ReleaseManagers();
    void LoadBlock(kdpage::KDPageData& block);
    void RefreshList();
    int ReadLineSettings();
    void CollectValues();
    void ShowLineSettings();
    void SetUpUtilityButton();
    LRESULT OnUtilityState(WPARAM state);
    std::u16string PageText(int id) const;

    CKDList m_list;
    CExComboBox m_cmbBaud;
    CExComboBox m_cmbParity;
    CExComboBox m_cmbDataBit;
    CKDAgent m_agent;
    IKD* m_pDriver = nullptr;
    kdpage::KDPageData m_block{};
    kdpage::KDPageData m_saved{};
    IEngineManager* m_pEngines = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IKDManager* m_pDisplay = nullptr;
    IMemorySwitchManager* m_pSwitches = nullptr;
    bool m_bLineSupported = false;
    bool m_bReady = false;
    std::u16string m_utilityName;
    std::string m_programPath;
    std::string m_portArgument;
    HANDLE m_hUtilityThread = nullptr;
    CKDRunningDlg* m_pRunning = nullptr;
    std::atomic<bool> m_bRunning{false};
    std::vector<BYTE> m_command;
};

class CKDViewCtrl : public pagekit::CLaterPageCtrl {
public:
    static constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("CustDisplayPage");
    CKDViewCtrl();

    void CreateViews() override;
    void OnPageShown() override;
    int SetDefaltDataToPluginDataMgr(DWORD id0) override;
    int CallFunction(int code, INT_PTR data) override;

private:
    CKDView* View() const;
};

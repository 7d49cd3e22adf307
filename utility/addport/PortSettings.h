// The port-settings pages of the Add Port dialog: one child dialog per kind of interface (serial,
// parallel, USB, network, Bluetooth) behind IPortSettings. The pages list the ports the port
// library reports for their kind, run the maker's outside tools (found only where the utility may
// run them), and the network page searches the local network for printers.
#pragma once

#include "outside/PortCommLib/PortCommLib.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"

#include <string>
#include <vector>

class IAppInfo;
class IPortLibrary;

namespace addport {

constexpr UINT IDD_PORT_PARALLEL = 7011, IDD_PORT_USB = 7012, IDD_PORT_SERIAL = 7013, IDD_PORT_NETWORK = 7014,
               IDD_PORT_BLUETOOTH = 7015;
// Page numbers of "PortList" and "DefaultPort".
enum PageNumber : int {
    kPageSerial = 0,
    kPageParallel = 1,
    kPageUsb = 2,
    kPageNetwork = 3,
    kPageBluetooth = 4
};

constexpr int IDC_PAGE_LABEL = 5003, IDC_TOOL_BUTTON = 5004;
constexpr int IDC_SERIAL_PORT = 5110, IDC_BAUD_RATE = 5111, IDC_PARITY = 5112, IDC_DATA_BITS = 5113,
              IDC_STOP_BITS = 5114, IDC_FLOW_CONTROL = 5115;
// Labels of the five serial parameters: the combo's id minus 10.
constexpr int IDC_LABEL_BAUD_RATE = 5101, IDC_LABEL_FLOW_CONTROL = 5105;
constexpr int IDC_PARALLEL_PORT = 5210, IDC_USB_PORT = 5310, IDC_BT_PORT = 5510, IDC_BT_PAIR_TOOL = 5501;
constexpr int IDC_NET_LABEL = 5403, IDC_NET_TOOL = 5402, IDC_NET_ADDRESS = 5411, IDC_NET_FOUND = 5412,
              IDC_NET_LABEL_FOUND = 5413, IDC_SIMPLE_AP = 1026, IDC_CHANGE_IP = 1027;

// Posted to the page's parent: Enter in a page, and the pairing tool having ended.
constexpr UINT WM_PORTPAGE_OK = WM_USER + 450;
constexpr UINT WM_PORTPAGE_SEARCH = WM_USER + 451;

// The registry places of the tools and the folders below the program-files folder.
constexpr const char16_t* kVirtualPortToolKey =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TlvCa.exe";
constexpr const char16_t* kUninstallKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char* kBtPairTool = "TALVO/Bt Pair Tool/BtPairTool";
constexpr const char* kNetworkToolName = "WLConfig";

void RegisterPortPages();

}   // namespace addport

class IPortSettings {
public:
    virtual ~IPortSettings() = default;
    virtual void GetSelectedPort(PortEntry* record) = 0;
    virtual void Show(int showCommand) = 0;
    virtual bool Search() = 0;
    virtual bool HasPorts() = 0;
    virtual void SetAppInfo(IAppInfo* info) = 0;
};

class CPortSettingsBase : public CDialog, public IPortSettings {
public:
    CPortSettingsBase(UINT templateId, const char16_t* kindText, int titleId, const char16_t* defaultTitle);

    void GetSelectedPort(PortEntry* record) override;
    void Show(int showCommand) override;
    bool Search() override;
    bool HasPorts() override { return !m_ports.empty(); }
    void SetAppInfo(IAppInfo* info) override { m_pAppInfo = info; }

    virtual bool CreatePage(CWnd* parent, int x, int y);
    virtual std::u16string GetTitle() const;
    virtual void OnPortSelChange();
    virtual void FillPortCombo(const std::u16string& prefix);
    virtual void OnToolButton() {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}

    // Handed in by the host before CreatePage.
    IPortLibrary* m_pPortLib = nullptr;
    CLangResMgr* m_pLang = nullptr;

    const std::vector<PortEntry>& Ports() const { return m_ports; }
    int Selection() const { return m_nSelection; }

protected:
    // Enumerates the page's kind through the port library; false when it is missing or fails.
    bool EnumeratePorts();
    std::u16string Str(int id) const;
    std::u16string ReadAppInfo(const char16_t* section, const char16_t* key) const;
    // A tool through the wait dialog: caption and message from strings 100 and 101 with argument.
    void RunTool(const std::string& path, const char16_t* argument);

    int m_nComboId = 0;
    std::u16string m_kindText;
    std::u16string m_prefix;
    std::vector<PortEntry> m_ports;
    int m_nSelection = -1;
    IAppInfo* m_pAppInfo = nullptr;

private:
    int m_titleId;
    std::u16string m_defaultTitle;
};

// The serial and parallel pages share the virtual-port tool.
class CPortSettingsRQN : public CPortSettingsBase {
public:
    using CPortSettingsBase::CPortSettingsBase;
    BOOL OnInitDialog() override;
    void OnToolButton() override;
    const std::string& ToolPath() const { return m_toolPath; }

protected:
    std::string m_toolPath;
};

class CPortSettingsCOM : public CPortSettingsRQN {
public:
    CPortSettingsCOM();
    BOOL OnInitDialog() override;
    void GetSelectedPort(PortEntry* record) override;

private:
    void FillParameterCombos();
};

class CPortSettingsParallel : public CPortSettingsRQN {
public:
    CPortSettingsParallel();
};

class CPortSettingsUSB : public CPortSettingsBase {
public:
    CPortSettingsUSB();
};

class CPortSettingsBluetooth : public CPortSettingsBase {
public:
    CPortSettingsBluetooth();
    BOOL OnInitDialog() override;
    void GetSelectedPort(PortEntry* record) override;
    bool Search() override;
    void OnToolButton() override;
    const std::string& ToolPath() const { return m_toolPath; }

private:
    std::string m_toolPath;
    std::u16string m_pairedPort;
};

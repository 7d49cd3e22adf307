// The Add Port dialog: one port page per interface the application information lists, a radio
// button per page, search and communication test, and on OK one tested port record (its device
// name one the model database knows) for the printer selection to register.
#pragma once

#include "utility/addport/PortSettingsNetwork.h"

#include <memory>
#include <vector>

class IRequestApp;
class IMessageBox;
class IConnectionManager;
struct WlanRecord;

namespace addport {
constexpr UINT IDD_ADD_PORT = 190;
constexpr int IDC_IF_FIRST = 1056, IDC_IF_LAST = 1060, IDC_SEARCH = 5001, IDC_COMM_TEST = 5002,
              IDC_ADD_PORT_HINT = 5005, IDC_IF_GROUP = 5006;
// Where the dialog places its pages, in pixels.
constexpr int kPageX = 11, kPageY = 91;
void RegisterAddPortDialog();
// The page numbers "PortList" names, in order: each of 0 to 4 once; a missing key names all five.
std::vector<int> PageNumbersOf(const std::u16string& portList, bool present);
}   // namespace addport

class CAddPortDlg : public CDialog {
public:
    explicit CAddPortDlg(CWnd* parent = nullptr);
    ~CAddPortDlg() override;

    BOOL OnInitDialog() override;
    virtual void OnInterfaceSelected(UINT id);
    virtual void OnCommunicationTest();
    virtual void OnSearch();
    virtual void OnBnClickedOk();

    IRequestApp* m_pBroker = nullptr;
    IMessageBox* m_pMessageBox = nullptr;
    WlanRecord* m_pWlan = nullptr;
    std::u16string m_caption;
    PortEntry m_result{};

    // What the dialog shows (tests look).
    const std::vector<IPortSettings*>& ShownPages() const { return m_shown; }
    int CurrentPage() const { return m_current; }
    CPortSettingsNetwork* NetworkPage() const { return m_network.get(); }

private:
    bool CheckSelectedPort();
    void ShowMessage(int id, unsigned kind);
    void EnableTestAndOk(bool on);
    CPortSettingsBase* PageObject(int number) const;

    std::unique_ptr<CPortSettingsCOM> m_serial;
    std::unique_ptr<CPortSettingsParallel> m_parallel;
    std::unique_ptr<CPortSettingsUSB> m_usb;
    std::unique_ptr<CPortSettingsNetwork> m_network;
    std::unique_ptr<CPortSettingsBluetooth> m_bluetooth;
    std::vector<IPortSettings*> m_shown;
    std::vector<CPortSettingsBase*> m_shownWindows;
    int m_current = -1;
    CLangResMgr m_lang;
    IConnectionManager* m_pConnection = nullptr;
};

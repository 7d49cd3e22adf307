// The printer information dialog of the network-printer page (template 3000): one printer's
// device ID, model and address. Add mode searches the network first and lists the printers of the
// offered models; edit mode changes only the device ID. OK stays disabled while the ID is invalid
// or in use.
#pragma once

#include "pages/NetPrinterPage/NetworkSearch.h"
#include "pages/common/DeviceIdManager.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/ExIPAddressCtrl.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"

#include <string>
#include <vector>

class IPortLibrary;
class CCommonFormView;

namespace netprinter {
constexpr UINT IDD_NP_PRINTER_INFO = 3000;
enum : int {
    IDC_NPI_FOUND = 3001,
    IDC_NPI_ID_LABEL = 3002,
    IDC_NPI_ID = 3003,
    IDC_NPI_MODEL_LABEL = 3004,
    IDC_NPI_MODEL = 3005,
    IDC_NPI_ADDRESS_LABEL = 3006,
    IDC_NPI_ADDRESS = 3007,
};
enum InfoMode : int { kAddMode = 1, kEditMode = 2 };
inline constexpr char16_t kInfoSection[] = u"QVI_NP_PRINTER_SETTING_DLG";
inline constexpr char kIdPrefix[] = "network_printer";
inline constexpr char16_t kDefaultAddress[] = u"192.168.192.168";
constexpr int kInvalidEntryText = 1;   // MSG text of the dialog section
plat::ui::DialogTemplate InfoTemplate();

using netpages::EntryState;
using enum netpages::EntryState;
}   // namespace netprinter

struct NetworkPrinterEntry {
    int baseState = netprinter::kNotSet;
    int state = netprinter::kNotSet;
    std::u16string deviceId, modelName, address;
    bool operator==(const NetworkPrinterEntry&) const = default;
};

class CPrinterInfoDlg : public CDialog {
public:
    explicit CPrinterInfoDlg(CWnd* parent);
    ~CPrinterInfoDlg() override;

    // The view gives the host's data (shared block, language, message box).
    void Setup(const std::u16string& title, int mode, const pagekit::Bytes& supportBlock,
               IDeviceInfoManager* info, CCommonFormView* view);
    void SetEntry(const NetworkPrinterEntry* entry, const std::vector<NetworkPrinterEntry>* list);
    void GetEntry(NetworkPrinterEntry& entry) const { entry = m_entry; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void FillModelsAndSearch();
    void OnFoundListClick(int row);
    void OnDeviceIdChange();
    bool ValidateEntry();
    // The entry from the controls, checked: true when it may be taken (OK then ends the dialog),
    // otherwise the warning is shown.
    bool OnConfirm();

    // The probe's settings (the program's SETTING.INI unless a test names others).
    netprinter::SnmpProbeSettings probeSettings;
    IPortLibrary* m_pPort = nullptr;
    const std::vector<netprinter::FoundPrinter>& Found() const { return m_found; }
    const std::vector<std::string>& Models() const { return m_models; }

    CListCtrl m_list;
    netpages::CEditDeviceId m_id;
    CExComboBox m_model;
    CExIPAddressCtrl m_address;

private:
    void CollectEntry();
    std::vector<std::u16string> ComboItems() const;

    int m_mode = netprinter::kAddMode;
    std::u16string m_title;
    NetworkPrinterEntry m_entry;
    const std::vector<NetworkPrinterEntry>* m_pList = nullptr;
    std::vector<std::string> m_extraIds;
    IDeviceInfoManager* m_pInfo = nullptr;
    CCommonFormView* m_pView = nullptr;
    netpages::CDeviceIDManager m_ids;
    std::vector<std::string> m_models;
    std::vector<netprinter::FoundPrinter> m_found;
    CLangResMgr m_texts;
};

// The network-printer page: the printer list of an intelligent printer (device ID, model name and
// address of each printer it addresses over the network; the printer itself always first), with
// rows added through the printer information dialog, edited, marked for removal by their check
// boxes and test-printed. The whole list is written back slot by slot.
#pragma once

#include "pages/NetPrinterPage/PrinterInfoDlg.h"
#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/FrameworkUtil.h"
#include "platform/ui/ImageList.h"

#include <functional>
#include <string>
#include <vector>

namespace netprinter {
enum : int {
    IDC_NP_HEADING = 2001,
    IDC_NP_LIST = 2002,
    IDC_NP_COUNT = 2004,
    IDC_NP_ADD = 2005,
    IDC_NP_EDIT = 2006,
    IDC_NP_TEST_PRINT = 2007,
};
enum : UINT { IDB_NP_STORED = 2500, IDB_NP_EDITED = 2501, IDB_NP_REMOVED = 2502 };
inline constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("NetPrinterPage");
plat::ui::DialogTemplate Template();
// The three state icons (16 x 16, magenta the transparent colour).
HBITMAP StateIcon(UINT id);

constexpr DWORD kPrinterCountKey = 0x10600;   // the model's number of network printers
inline constexpr char kLocalAddress[] = "127.0.0.1";
constexpr int kTestPrintFailedText = 2;   // MSG text of the page section
constexpr int kReconnectFailedText = 3;   // MSG text: the host's own connection did not come back

std::string SlotKey(int n, const char* leaf);   // "Setting/PrinterList/Printer<n>/<leaf>"
// The test page of an entry: the blank block, the text, the blank block, feed and cut.
std::vector<std::vector<BYTE>> TestPagePieces(const NetworkPrinterEntry& entry);
}   // namespace netprinter

class CNetworkPrinterView : public netpages::CNetworkPageView {
public:
    CNetworkPrinterView();
    ~CNetworkPrinterView() override;

    void OnInitialUpdate() override;
    int ReadPrinterSettings() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    int CommitSettings() override;
    int IsModified() override;

    virtual int CheckPageData();
    void RefreshList();
    void UpdateCountLabel();
    void OnAddPrinter();
    void OnEditPrinter();
    void OnTestPrint();
    // The dialog's result; on IDOK the entry holds the dialog's values.
    INT_PTR RunPrinterInfoDialog(const std::u16string& title, int mode, NetworkPrinterEntry& entry);
    // The four pieces written to the port: 0, or the first failing write's error.
    DWORD PrintTestPage(IPortLibrary* port, const NetworkPrinterEntry& entry);

    const std::vector<NetworkPrinterEntry>& Entries() const { return m_entries; }
    const std::vector<NetworkPrinterEntry>& SavedEntries() const { return m_saved; }
    int Maximum() const { return m_maximum; }
    const pagekit::Bytes& SupportBlock() const { return m_supportBlock; }
    // How the printer information dialog is run (tests drive it); by default modal.
    std::function<INT_PTR(CPrinterInfoDlg&)> runInfoDialog = [](CPrinterInfoDlg& dlg) {
        return dlg.DoModal();
    };

    CListCtrl m_list;

private:
    bool RowChecked(int row) const;
    BOOL OnItemChanging(const NMLISTVIEW* change);
    void OnItemChanged(const NMLISTVIEW* change);
    int SelectedRow() const;
    int WriteSlot(int kind, int n, const std::string& id, const std::string& model,
                  const std::string& address);
    // The print's result; `reconnected` tells whether the host's own port opened again.
    DWORD PrintOnListedPrinter(IPortLibrary* port, const NetworkPrinterEntry& entry, bool& reconnected);

    CImageList m_images;
    std::vector<NetworkPrinterEntry> m_entries, m_saved;
    int m_maximum = 1;
    pagekit::Bytes m_supportBlock;
    bool m_bReady = false;
    bool m_bFilling = false;   // the list is being refilled: its change notices are the page's own
};

class CNetworkPrinterViewCtrl : public netpages::COneViewPageCtrl<CNetworkPrinterView> {
public:
    CNetworkPrinterViewCtrl() : COneViewPageCtrl(netprinter::kPage) {}
};

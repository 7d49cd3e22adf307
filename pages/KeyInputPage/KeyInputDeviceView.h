// The key-input device page: the USB input devices (keyboards, barcode scanners, magnetic stripe
// readers) an intelligent printer reports, each with its device ID and control script, edited in
// the device information dialog or marked for removal by its check box, and the printer's keyboard
// layout. The kept devices are written back packed into slots 1, 2, ... and the rest cleared.
#pragma once

#include "pages/KeyInputPage/KeyInputDeviceInfoDlg.h"
#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/ExComboBox.h"
#include "platform/ui/ImageList.h"

#include <functional>
#include <string>
#include <vector>

namespace keyinput {
enum : int {
    IDC_KI_HEADING = 2001,
    IDC_KI_LIST = 2002,
    IDC_KI_COUNT = 2004,
    IDC_KI_EDIT = 2006,
    IDC_KI_LAYOUT_LABEL = 2008,
    IDC_KI_LAYOUT = 2009,
};
enum : UINT { IDB_KI_STORED = 3500, IDB_KI_EDITED = 3501, IDB_KI_REMOVED = 3502 };
inline constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("KeyInputPage");
plat::ui::DialogTemplate Template();

constexpr int kMaximumDevices = 5;
inline constexpr char kLayoutKey[] = "Setting/KeyInputDevice/KeyboardLayout";
// "Setting/KeyInputDeviceList/KeyInputDevice<n>/<leaf>", n clamped to 0..5.
std::string DeviceKey(int n, const char* leaf);
// The seven keys of a device, in the order they are read and written.
inline constexpr const char* kDeviceLeaves[] = {"DeviceID", "VendorName",      "ProductName",  "VID",
                                                "PID",      "InterfaceNumber", "ControlScript"};
// The keyboard layouts: "US" 0, "JP" 1, "DE" 2, "FR" 3, "IT" 4, "ES" 5, "GB" 6, "USERDEFINED" 255.
// Another text gives 0, another number an empty text.
int LayoutNumber(const std::string& text);
std::string LayoutText(int number);
}   // namespace keyinput

class CKeyInputDeviceView : public netpages::CNetworkPageView {
public:
    CKeyInputDeviceView();
    ~CKeyInputDeviceView() override;

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;

    virtual int CheckPageData();
    virtual void OnEditDevice();
    virtual BOOL OnItemChanging(const NMLISTVIEW* change);
    virtual void OnItemChanged(const NMLISTVIEW* change);
    virtual void OnListClick();
    virtual void OnListDoubleClick(int item);

    void RefreshList();
    void UpdateCountLabel();
    // Runs the dialog on a copy of the entry (or on none); on IDOK out holds the edited devices.
    INT_PTR RunDeviceInfoDialog(const KeyInputDeviceEntry* entry, std::vector<KeyInputDeviceEntry>& out);

    const std::vector<KeyInputDeviceEntry>& Entries() const { return m_entries; }
    int Maximum() const { return m_maximum; }
    int Layout() const { return m_layout; }
    // How the device information dialog is run (tests drive it); by default modal.
    std::function<INT_PTR(CKeyInputDeviceInfoDlg&)> runInfoDialog = [](CKeyInputDeviceInfoDlg& dlg) {
        return dlg.DoModal();
    };

    CListCtrl m_list;
    CExComboBox m_layoutBox;

private:
    int SelectedRow() const;
    int CheckedRows() const;

    CImageList m_images;
    std::vector<KeyInputDeviceEntry> m_entries, m_saved;
    int m_layout = 0, m_savedLayout = 0;
    int m_maximum = keyinput::kMaximumDevices;
    bool m_bReady = false;
    bool m_bFilling = false;   // the list is being refilled: its change notices are the page's own
};

class CKeyInputDeviceViewCtrl : public netpages::COneViewPageCtrl<CKeyInputDeviceView> {
public:
    CKeyInputDeviceViewCtrl() : COneViewPageCtrl(keyinput::kPage) {}
};

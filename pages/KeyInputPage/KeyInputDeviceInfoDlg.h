// The key-input device information dialog (template 3000): what the printer reports about one
// device, its device ID (free among the printer's devices), and its type and control script among
// the scripts the printer holds. It works on the page's copy of the entry; OK hands it back.
#pragma once

#include "pages/common/DeviceIdManager.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Resources.h"

#include <string>
#include <vector>

class IDeviceInfoManager;

namespace keyinput {
constexpr UINT IDD_KI_DEVICE_INFO = 3000;
enum : int {
    IDC_KII_INFO_LABEL = 3001,
    IDC_KII_DEVICE = 3002,
    IDC_KII_ID_LABEL = 3005,
    IDC_KII_ID = 3006,
    IDC_KII_TYPE_LABEL = 3007,
    IDC_KII_TYPE = 3008,
    IDC_KII_SCRIPT_LABEL = 3009,
    IDC_KII_SCRIPT = 3010,
};
inline constexpr char16_t kInfoSection[] = u"QVI_KI_DEVICE_INFO_DLG";
inline constexpr char kDeviceGroup[] = "group_hid";
// The device types in the order of the type list; the type of index i is named by STR 100 + i.
inline constexpr const char* kDeviceTypes[] = {"type_keyboard", "type_scanner", "type_msr"};
constexpr int kFirstTypeText = 100;
constexpr int kTitleText = 1;
inline constexpr char kSingleDevice[] = "NO";   // the printer's answer to multiple devices
inline constexpr char kMultipleKey[] = "Setting/KeyInputDevice/MultipleKeyInputDeviceSupport";
plat::ui::DialogTemplate InfoTemplate();

using netpages::EntryState;
using enum netpages::EntryState;
}   // namespace keyinput

// One key-input device; texts wide, UTF-8 in the printer's data.
struct KeyInputDeviceEntry {
    int baseState = keyinput::kNotSet;
    int state = keyinput::kNotSet;
    std::u16string deviceId, vendorName, productName, vendorNumber, productNumber, interfaceNumber,
        controlScript;
    bool operator==(const KeyInputDeviceEntry&) const = default;
};

class CKeyInputDeviceInfoDlg : public CDialog {
public:
    explicit CKeyInputDeviceInfoDlg(CWnd* parent);
    ~CKeyInputDeviceInfoDlg() override;

    // The host's data, the section of the language file, and the page's current entries (the
    // device edited is not among them).
    void Setup(IDeviceInfoManager* info, const std::u16string& langFolder, int langId,
               const std::vector<KeyInputDeviceEntry>* pageEntries);
    // The dialog's one entry, in state 1.
    void SetEntry(const KeyInputDeviceEntry& entry);
    void GetEditedDevices(std::vector<KeyInputDeviceEntry>& out) const;

    BOOL OnInitDialog() override;
    virtual void OnDeviceIdChange();
    virtual void OnDeviceTypeChange();
    virtual void OnControlScriptChange();
    void FillScriptChoices();
    void FillDeviceList();
    void ShowSelectedDevice();
    void SelectScriptOf(const std::u16string& fileName);
    void UpdateOkButton(bool acceptable);

    const std::vector<KeyInputDeviceEntry>& Entries() const { return m_entries; }
    const std::vector<std::vector<std::u16string>>& ScriptChoices() const { return m_choices; }

    CListCtrl m_list;
    netpages::CEditDeviceId m_id;
    CExComboBox m_type;
    CExComboBox m_script;

private:
    bool HasEditedEntry() const;
    KeyInputDeviceEntry* SelectedEntry();

    IDeviceInfoManager* m_pInfo = nullptr;
    netpages::CDeviceIDManager m_ids;
    const std::vector<KeyInputDeviceEntry>* m_pPageEntries = nullptr;
    std::vector<KeyInputDeviceEntry> m_entries;
    int m_selected = -1;
    std::vector<std::vector<std::u16string>> m_choices;
    CLangResMgr m_texts;
};

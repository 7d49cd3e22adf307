/*
 * Builds the panes for the parallel, network and USB interfaces. The parallel pane only states
 * that it has no settings and the network pane shows the connected port's data, while the USB pane
 * edits the interface block. There the control handlers put a choice into the block at once,
 * ReadSettings fills the block from the printer, and WriteSettings or StoreJsonValues takes the
 * values out again. Initialize has to run first, since it fills the lists and sets m_bNoSettings,
 * on which the later steps depend.
 */
#include "pages/InterfacePage/PortPanes.h"

#include "pages/InterfacePage/PaneControls.h"
#include "pages/InterfacePage/UsbKeys.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "platform/base/Clock.h"
#include "platform/window/Window.h"

namespace interfacepage {

namespace usbkey = JSONKey::Setting::Interface::USB;
using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace {

std::string keyPath(const JSONKey::ISetting& key)
{
    std::string path;
    key.GetKeyPath(path);
    return path;
}

constexpr const char16_t* kNoSetting = u"There is no setting in this interface.";

}   // namespace

// ---- templates -------------------------------------------------------------------------------

namespace parallelpane {
plat::ui::DialogTemplate Template()
{
    plat::ui::DialogTemplate t = paneTemplate(IDD);
    t.items = {DialogItem{IDC_NO_SETTING, ControlKind::Static, kNoSetting, 10, 10, 260, 10}};
    return t;
}
}   // namespace parallelpane

namespace networkpane {
plat::ui::DialogTemplate Template()
{
    plat::ui::DialogTemplate t = paneTemplate(IDD);
    t.items = {
        DialogItem{IDC_INFO_GROUP, ControlKind::GroupBox, u"Information", 4, 2, 272, 76},
        DialogItem{IDC_UNIT_LABEL, ControlKind::Static, u"Ethernet I/F", 12, 16, 90, 10},
        DialogItem{IDC_MAC_LABEL, ControlKind::Static, u"MAC address", 12, 31, 90, 10},
        DialogItem{IDC_HW_LABEL, ControlKind::Static, u"Hardware version", 12, 46, 90, 10},
        DialogItem{IDC_SW_LABEL, ControlKind::Static, u"Software version", 12, 61, 90, 10},
        DialogItem{IDC_UNIT, ControlKind::Edit, u"", 106, 14, 160, 12, style::kReadOnly},
        DialogItem{IDC_MAC, ControlKind::Edit, u"", 106, 29, 160, 12, style::kReadOnly},
        DialogItem{IDC_HW_VERSION, ControlKind::Edit, u"", 106, 44, 160, 12, style::kReadOnly},
        DialogItem{IDC_SW_VERSION, ControlKind::Edit, u"", 106, 59, 160, 12, style::kReadOnly},
        DialogItem{IDC_SETTINGS_GROUP, ControlKind::GroupBox, u"Settings", 4, 84, 272, 44},
        DialogItem{IDC_NO_SETTING, ControlKind::Static, kNoSetting, 12, 100, 250, 10},
        DialogItem{IDC_WIRELESS, ControlKind::PushButton, u"Wirelane Config", 196, 110, 74, 14, WS_TABSTOP},
    };
    return t;
}
}   // namespace networkpane

namespace usbpane {
plat::ui::DialogTemplate Template()
{
    plat::ui::DialogTemplate t = paneTemplate(IDD);
    // Two layouts share the same place in the Settings group: the radio buttons at y 110 and 128,
    // and the combos at y 98 and 116. The no-setting text at y 100 sits there as well. Initialize
    // has to show just one of the three, or they are drawn over one another.
    t.items = {
        DialogItem{IDC_INFO_GROUP, ControlKind::GroupBox, u"Information", 4, 2, 272, 76},
        DialogItem{IDC_DEVICE_LABEL, ControlKind::Static, u"USB Device:", 12, 16, 90, 10},
        DialogItem{IDC_VERSION_LABEL, ControlKind::Static, u"USB Device Version:", 12, 31, 90, 10},
        DialogItem{IDC_ID_LABEL, ControlKind::Static, u"USB ID:", 12, 46, 90, 10},
        DialogItem{IDC_INFO_LABEL, ControlKind::Static, u"USB Information:", 12, 61, 90, 10},
        DialogItem{IDC_DEVICE, ControlKind::Edit, u"", 106, 14, 160, 12, style::kReadOnly},
        DialogItem{IDC_VERSION, ControlKind::Edit, u"", 106, 29, 160, 12, style::kReadOnly},
        DialogItem{IDC_USB_ID, ControlKind::Edit, u"", 106, 44, 160, 12, style::kReadOnly},
        DialogItem{IDC_USB_INFO, ControlKind::Edit, u"", 106, 59, 160, 12, style::kReadOnly},
        DialogItem{IDC_SETTINGS_GROUP, ControlKind::GroupBox, u"Settings", 4, 84, 272, 72},
        DialogItem{IDC_CLASS_GROUP, ControlKind::GroupBox, u"Printer Class", 12, 96, 256, 52},
        DialogItem{IDC_PRINTER_CLASS, ControlKind::RadioButton, u"Printer Class", 22, 110, 120, 10,
                   WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_VENDOR_CLASS, ControlKind::RadioButton, u"Vender Class", 22, 128, 120, 10},
        DialogItem{IDC_NO_SETTING, ControlKind::Static, kNoSetting, 12, 100, 250, 10, 0, WS_VISIBLE},
        DialogItem{IDC_PD_LABEL, ControlKind::Static, u"USB Power Delivery", 12, 118, 90, 10},
        DialogItem{IDC_PD, ControlKind::ComboBox, u"", 106, 116, 160, 60, style::kCombo},
        DialogItem{IDC_CLASS_LABEL, ControlKind::Static, u"USB Class", 12, 100, 90, 10},
        DialogItem{IDC_CLASS, ControlKind::ComboBox, u"", 106, 98, 160, 60, style::kCombo},
    };
    return t;
}
}   // namespace usbpane

// ---- parallel --------------------------------------------------------------------------------

CConfigParallel::CConfigParallel() : CConfigPort(parallelpane::Template(), 2) {}

void CConfigParallel::Initialize(INT_PTR engineHandle)
{
    CConfigPort::Initialize(engineHandle);
    LoadLanguage(parallelpane::kSection);
}

void CConfigParallel::GetTabName(std::u16string& name) { TabNameOr(200, u"Parallel", name); }

// ---- network ---------------------------------------------------------------------------------

CConfigNetwork::CConfigNetwork() : CConfigPort(networkpane::Template(), 4) {}

void CConfigNetwork::Initialize(INT_PTR engineHandle)
{
    using namespace networkpane;
    CConfigPort::Initialize(engineHandle);
    LoadLanguage(kSection);
    // The wireless button has no handler: it is never shown.
    ShowControls({IDC_WIRELESS}, false);
    // The fields describe the port in use, so they are hidden when the connected interface is not
    // 4, the type that ShowValues also asks for.
    if (m_nConnectedInterface != 4)
        ShowControls({IDC_INFO_GROUP, IDC_UNIT_LABEL, IDC_MAC_LABEL, IDC_HW_LABEL, IDC_SW_LABEL, IDC_UNIT,
                      IDC_MAC, IDC_HW_VERSION, IDC_SW_VERSION},
                     false);
}

void CConfigNetwork::ShowValues()
{
    using namespace networkpane;
    // The port entry's fields are shared between interface types: the USB pane shows
    // szInterfaceUnit and szHardwareVersion as its device and device version. Without the type
    // check this pane would show another interface's data as its own.
    if (!m_hWnd || !m_pPortInfo || m_pPortInfo->nInterfaceType != 4) return;
    const PortEntry& e = m_pPortInfo->entry;
    ::SetDlgItemTextW(m_hWnd, IDC_UNIT, EntryText(e.szInterfaceUnit).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_MAC, EntryText(e.szDeviceId).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_HW_VERSION, EntryText(e.szHardwareVersion).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_SW_VERSION, EntryText(e.szSoftwareVersion).c_str());
}

void CConfigNetwork::GetTabName(std::u16string& name) { TabNameOr(400, u"Network", name); }

int CConfigNetwork::GetInfoLines(InfoLineTable* table)
{
    // Line 1 is the pane's; a table without it gets nothing.
    if (!table || !table->lines || table->count < 2) return 0;
    PutLineValue(table->lines[1], m_pPortInfo ? EntryText(m_pPortInfo->entry.szPortName) : std::u16string());
    return 1;
}

// ---- USB -------------------------------------------------------------------------------------

CConfigUSB::CConfigUSB() : CConfigPort(usbpane::Template(), 3)
{
    using namespace usbpane;
    // The handlers keep the block in step with the controls, so WriteSettings and StoreJsonValues
    // need not read the window.
    onCommand(IDC_PRINTER_CLASS, [this] { OnClassButton(true); });
    onCommand(IDC_VENDOR_CLASS, [this] { OnClassButton(false); });
    onCommand(IDC_CLASS, CBN_SELCHANGE, [this] { OnClassCombo(); });
    onCommand(IDC_PD, CBN_SELCHANGE, [this] { OnPowerDeliveryCombo(); });
}

void CConfigUSB::Initialize(INT_PTR engineHandle)
{
    using namespace usbpane;
    CConfigPort::Initialize(engineHandle);
    // Emptied first, so a second Initialize does not add the entries twice.
    if (m_hWnd) {
        ::SendDlgItemMessageW(m_hWnd, IDC_PD, CB_RESETCONTENT, 0, 0);
        ::SendDlgItemMessageW(m_hWnd, IDC_CLASS, CB_RESETCONTENT, 0, 0);
    }
    // The lists have to be filled before SelectCombos runs below, because a selection set on an
    // empty list does not hold.
    if (LoadLanguage(kSection) && m_hWnd) FillComboBoxes(m_lang, m_hWnd);
    // The model's support key decides this; from then on reading, writing and storing return
    // success without doing anything.
    m_bNoSettings = !ModelHas("Interface/USB/Support");
    if (m_nConnectedInterface != 3)
        ShowControls({IDC_INFO_GROUP, IDC_DEVICE_LABEL, IDC_VERSION_LABEL, IDC_ID_LABEL, IDC_INFO_LABEL,
                      IDC_DEVICE, IDC_VERSION, IDC_USB_ID, IDC_USB_INFO},
                     false);
    if (HasPowerDelivery()) {
        ShowControls({IDC_CLASS_GROUP, IDC_PRINTER_CLASS, IDC_VENDOR_CLASS}, false);
        ShowControls({IDC_PD_LABEL, IDC_PD, IDC_CLASS_LABEL, IDC_CLASS}, true);
        SelectCombos();
    } else {
        ShowControls({IDC_CLASS_GROUP, IDC_PRINTER_CLASS, IDC_VENDOR_CLASS}, true);
        ShowControls({IDC_PD_LABEL, IDC_PD, IDC_CLASS_LABEL, IDC_CLASS}, false);
    }
    // Has to come after the choice of layout, because that choice has already shown one of them.
    if (m_bNoSettings) {
        // Nothing of either layout: the text says so.
        ShowControls({IDC_CLASS_GROUP, IDC_PRINTER_CLASS, IDC_VENDOR_CLASS, IDC_PD_LABEL, IDC_PD,
                      IDC_CLASS_LABEL, IDC_CLASS},
                     false);
        ShowControls({IDC_NO_SETTING}, true);
    } else {
        ShowControls({IDC_NO_SETTING}, false);
    }
}

// The class list runs opposite to the stored value: class 1 (printer) is entry 0 and class 0
// (vendor) is entry 1. The power delivery mode is its entry's index, so mode 1 selects the second
// entry.
void CConfigUSB::SelectCombos()
{
    using namespace usbpane;
    const InterfaceBlock* b = Block();
    if (!m_hWnd || !b) return;
    ::SendDlgItemMessageW(m_hWnd, IDC_CLASS, CB_SETCURSEL, b->usbClass == 1 ? 0 : 1, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_PD, CB_SETCURSEL, b->usbPowerDelivery, 0);
}

void CConfigUSB::ShowValues()
{
    using namespace usbpane;
    if (!m_hWnd) return;
    // The entry describes the connected port, so its texts are taken only when that port is USB
    // (3); the settings below are shown whatever the connection.
    if (m_pPortInfo && m_pPortInfo->nInterfaceType == 3) {
        const PortEntry& e = m_pPortInfo->entry;
        ::SetDlgItemTextW(m_hWnd, IDC_DEVICE, EntryText(e.szInterfaceUnit).c_str());
        ::SetDlgItemTextW(m_hWnd, IDC_VERSION, EntryText(e.szHardwareVersion).c_str());
        ::SetDlgItemTextW(m_hWnd, IDC_USB_ID, EntryText(e.szUsbId).c_str());
        ::SetDlgItemTextW(m_hWnd, IDC_USB_INFO, EntryText(e.szUsbInfo).c_str());
    }
    if (m_bNoSettings || !Block()) return;
    const bool printer = Block()->usbClass == 1;
    ::CheckDlgButton(m_hWnd, IDC_PRINTER_CLASS, printer ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_VENDOR_CLASS, printer ? BST_UNCHECKED : BST_CHECKED);
    SelectCombos();
    if (HasPowerDelivery()) {
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_CLASS));
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_PD));
    }
}

void CConfigUSB::OnClassButton(bool printerClass)
{
    if (InterfaceBlock* b = Block()) b->usbClass = printerClass ? 1 : 0;
}

void CConfigUSB::OnClassCombo()
{
    InterfaceBlock* b = Block();
    if (!b || !m_hWnd) return;
    // Turns the mapping of SelectCombos round: entry 0 stores 1, entry 1 stores 0. No selection
    // (CB_ERR, -1) also stores 0, the vendor class.
    b->usbClass = ::SendDlgItemMessageW(m_hWnd, usbpane::IDC_CLASS, CB_GETCURSEL, 0, 0) == 0 ? 1 : 0;
    // The hidden buttons follow, so the settings list names the class chosen.
    ::CheckDlgButton(m_hWnd, usbpane::IDC_PRINTER_CLASS, b->usbClass ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, usbpane::IDC_VENDOR_CLASS, b->usbClass ? BST_UNCHECKED : BST_CHECKED);
}

void CConfigUSB::OnPowerDeliveryCombo()
{
    InterfaceBlock* b = Block();
    if (!b || !m_hWnd) return;
    const LRESULT i = ::SendDlgItemMessageW(m_hWnd, usbpane::IDC_PD, CB_GETCURSEL, 0, 0);
    // CB_ERR is -1 and would be stored as 255, so with nothing selected the block keeps its mode.
    if (i >= 0) b->usbPowerDelivery = static_cast<BYTE>(i);
}

// The class comes from the device's JSON settings on models that keep them there, otherwise from
// the engine; the power delivery mode comes from JSON either way. On the JSON path the result is 1
// even if a key cannot be read. On the engine path it is the engine's result for the class, and a
// mode that cannot be read leaves both the block and the result alone. A missing block does not
// stop the reading, only the storing.
int CConfigUSB::ReadSettings()
{
    InterfaceBlock* b = Block();
    if (m_bNoSettings) return 1;
    if (KeepsJsonSettings()) {
        // A key that cannot be read counts as the empty text: vendor class, mode Normal.
        std::string text;
        pagekit::GetDeviceJsonText(m_pDeviceInfo, keyPath(usbkey::Class()), text);
        if (b) b->usbClass = static_cast<BYTE>(usbkey::Class().FromText(text));
        if (HasPowerDelivery()) {
            text.clear();
            pagekit::GetDeviceJsonText(m_pDeviceInfo, keyPath(usbkey::PDMode()), text);
            if (b) b->usbPowerDelivery = static_cast<BYTE>(usbkey::PDMode().FromText(text));
        }
        return 1;
    }
    IfParameters record{};
    record.mask = IFS_USB_CLASS;
    const int r = EngineReadParameters(record, 0);
    if (r == 1 && b) b->usbClass = record.usbClass;
    if (HasPowerDelivery()) {
        std::string text;
        if (pagekit::GetDeviceJsonText(m_pDeviceInfo, keyPath(usbkey::PDMode()), text) == 1) {
            const int mode = usbkey::PDMode().FromText(text);
            // The block follows what is shown, so a later store does not write an old mode.
            if (b) b->usbPowerDelivery = static_cast<BYTE>(mode);
            if (m_hWnd) ::SendDlgItemMessageW(m_hWnd, usbpane::IDC_PD, CB_SETCURSEL, mode, 0);
        }
    }
    return r;
}

// Sends only the class, and only on models without JSON settings; for the others StoreJsonValues
// carries the values. Returning 1 where there is nothing to send is needed, because WriteWorker
// stops at the first pane that returns anything else.
int CConfigUSB::WriteSettings(INT_PTR, WORD)
{
    if (KeepsJsonSettings() || m_bNoSettings || !Block()) return 1;
    const int r = EngineWriteUsbClass(Block()->usbClass);
    if (r == 1) Sleep(500);
    return r;
}

// False makes WriteWorker end with PortRecordRefused, so only a missing record gives it. A model
// without settings returns true and leaves the record as it is.
bool CConfigUSB::UpdatePortInfo(ConnectedPort* record, int)
{
    if (!record) return false;
    if (m_bNoSettings) return true;
    // Taken from the controls of the layout in use and not from the block; without a window the
    // record gets 0, the vendor class.
    bool printer = false;
    if (m_hWnd) {
        if (HasPowerDelivery())
            printer = ::SendDlgItemMessageW(m_hWnd, usbpane::IDC_CLASS, CB_GETCURSEL, 0, 0) == 0;
        else
            printer = ::IsDlgButtonChecked(m_hWnd, usbpane::IDC_PRINTER_CLASS) == BST_CHECKED;
    }
    record->entry.bUsbPrinterClass = printer ? 1 : 0;
    return true;
}

// The line gets the caption of the chosen radio button, as the window holds it. This works in the
// combo layout too, because OnClassCombo and ShowValues set the buttons while they are hidden.
int CConfigUSB::GetInfoLines(InfoLineTable* table)
{
    if (m_bNoSettings || !table || !table->lines || table->count < 2) return 0;
    const bool printer = m_hWnd && ::IsDlgButtonChecked(m_hWnd, usbpane::IDC_PRINTER_CLASS) == BST_CHECKED;
    const int id = printer ? usbpane::IDC_PRINTER_CLASS : usbpane::IDC_VENDOR_CLASS;
    PutLineValue(table->lines[1],
                 m_hWnd ? plat::win::windowText(::GetDlgItem(m_hWnd, id)) : std::u16string());
    return 1;
}

// The result is 1 on every path; what SetDeviceJsonText returns is not passed on.
int CConfigUSB::StoreJsonValues(int parserKind)
{
    const InterfaceBlock* b = Block();
    if (m_bNoSettings || !b) return 1;
    std::string text;
    usbkey::Class().ToText(b->usbClass, text);
    // A class value for which ToText gives no text leaves the key as it is.
    if (!text.empty()) pagekit::SetDeviceJsonText(m_pDeviceInfo, parserKind, keyPath(usbkey::Class()), text);
    if (HasPowerDelivery()) {
        usbkey::PDMode().ToText(b->usbPowerDelivery, text);
        pagekit::SetDeviceJsonText(m_pDeviceInfo, parserKind, keyPath(usbkey::PDMode()), text);
    }
    return 1;
}

void CConfigUSB::GetTabName(std::u16string& name) { TabNameOr(300, u"USB", name); }

}   // namespace interfacepage

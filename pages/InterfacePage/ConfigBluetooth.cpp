/*
 * Shows the Bluetooth fields of the page's block and puts the user's choices back into it, leaving
 * the exchange with the printer to CBluetoothSettings. Initialize subclasses the controls and
 * fills the lists, ReadSettings brings the printer's values into the block, and ShowValues puts
 * them on the screen. The list handlers pass each choice to the settings object; the fill code
 * calls the same handlers itself, because selecting an entry from code sends no CBN_SELCHANGE. The
 * host's pointers are copied again by bindSources before display, reading and writing. A typed
 * passkey goes to the settings object and not to the block.
 */
#include "pages/InterfacePage/ConfigBluetooth.h"

#include "pages/InterfacePage/BTInput.h"
#include "pages/InterfacePage/PaneControls.h"

#include "pagekit/LangBinding.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/IPortLibrary.h"

#include "platform/base/Strings.h"

#include <algorithm>

namespace interfacepage {

namespace {
constexpr int kBluetoothInterfaceType = 5;
constexpr int kTabText = 500;
constexpr int kUnknownEntryText = 504;
// Captions and values of the information lines are cut to this length; the std::copy into a line's
// name has no limit of its own.
constexpr size_t kInfoTextMax = 254;
constexpr WCHAR kMaskChar = u'*';
}   // namespace

plat::ui::DialogTemplate BluetoothTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    // The name and the passkey cannot be typed in the pane: their edits are read-only and are
    // filled by OnEditButton from the input dialog.
    constexpr DWORD kReadOnly = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
    // Without CBS_SORT the entries keep the order in which they are added. The security list needs
    // this, since a position in it is also an index into m_entries.
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    // The frame of every pane, so that the pane lies inside the tab's display area.
    plat::ui::DialogTemplate t = paneTemplate(IDD_FORM_CONFIG_BLUETOOTH);
    // IDC_BT_NO_SETTING lies on the same spot as the device name's label (12, 44), so the two must
    // not be visible together.
    t.items = {
        DialogItem{IDC_BT_INFO_GROUP, ControlKind::GroupBox, u"Information", 4, 4, 272, 24},
        DialogItem{IDC_BT_ADDRESS_LABEL, ControlKind::Static, u"BD address", 12, 13, 100, 8},
        DialogItem{IDC_BT_ADDRESS, ControlKind::Edit, u"", 116, 11, 100, 12, kReadOnly},
        DialogItem{IDC_BT_SETTINGS_GROUP, ControlKind::GroupBox, u"Settings", 4, 30, 272, 128},
        DialogItem{IDC_BT_NAME_LABEL, ControlKind::Static, u"Device name", 12, 44, 100, 8},
        DialogItem{IDC_BT_NAME, ControlKind::Edit, u"", 116, 42, 100, 12, kReadOnly},
        DialogItem{IDC_BT_NAME_EDIT, ControlKind::PushButton, u"Edit", 222, 41, 45, 14, WS_TABSTOP},
        DialogItem{IDC_BT_PASSKEY_LABEL, ControlKind::Static, u"Passkey", 12, 60, 100, 8},
        DialogItem{IDC_BT_PASSKEY, ControlKind::Edit, u"", 116, 58, 100, 12, kReadOnly | ES_PASSWORD},
        DialogItem{IDC_BT_PASSKEY_EDIT, ControlKind::PushButton, u"Edit", 222, 57, 45, 14, WS_TABSTOP},
        DialogItem{IDC_BT_RECONNECT_LABEL, ControlKind::Static, u"Auto Re-Connect with iOS device", 12, 78,
                   130, 8},
        DialogItem{IDC_BT_RECONNECT, ControlKind::ComboBox, u"", 146, 76, 121, 60, kList},
        DialogItem{IDC_BT_NO_SETTING, ControlKind::Static, u"There is no setting in this interface.", 12, 44,
                   250, 8, 0, WS_VISIBLE},
        DialogItem{IDC_BT_SECURITY_LABEL, ControlKind::Static, u"Bluetooth Security", 12, 94, 130, 8},
        DialogItem{IDC_BT_SECURITY, ControlKind::ComboBox, u"", 146, 92, 121, 80, kList},
        DialogItem{IDC_BT_SECURITY_TEXT, ControlKind::Edit, u"", 12, 108, 255, 24,
                   WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL},
        DialogItem{IDC_BT_LOW_POWER_LABEL, ControlKind::Static,
                   u"Communication interval during power saving mode", 12, 136, 130, 16},
        DialogItem{IDC_BT_LOW_POWER, ControlKind::ComboBox, u"", 146, 138, 121, 60, kList},
    };
    return t;
}

CConfigBluetooth::CConfigBluetooth() : CConfigPort(BluetoothTemplate(), kBluetoothInterfaceType)
{
    // Both buttons share one handler; the control's id picks the field's caption, edit, mode and
    // length range there.
    onCommand(IDC_BT_NAME_EDIT, [this] { OnEditButton(IDC_BT_NAME_EDIT); });
    onCommand(IDC_BT_PASSKEY_EDIT, [this] { OnEditButton(IDC_BT_PASSKEY_EDIT); });
    onCommand(IDC_BT_RECONNECT, CBN_SELCHANGE, [this] { OnAutoReconnectSelected(); });
    onCommand(IDC_BT_SECURITY, CBN_SELCHANGE, [this] { OnSecuritySelected(); });
    onCommand(IDC_BT_LOW_POWER, CBN_SELCHANGE, [this] { OnLowPowerSelected(); });
}

CConfigBluetooth::~CConfigBluetooth()
{
    // Takes a typed passkey out of the edit control. The handle is tested because the control is
    // attached in Initialize, which may not have run.
    if (m_passkey.m_hWnd) m_passkey.SetWindowText(u"");
}

std::u16string CConfigBluetooth::str(int id) const
{
    std::u16string text;
    LookupLangText(m_lang.m_mapStr, id, &text);
    return text;
}

// Called before each use of the settings object that may need the model, the device manager or the
// engine, so pointers that the host sets late still arrive. While there is no engine, the entries
// bound earlier stay as they are.
void CConfigBluetooth::bindSources()
{
    CBluetoothSettings::Sources& s = m_settings.Source();
    s.model = m_pModelInfo;
    s.info = m_pDeviceInfo;
    if (m_pEngine) {
        s.engine.readSecurity = m_pEngine->readSecurity;
        s.engine.writeSecurity = m_pEngine->writeSecurity;
        s.engine.buildGroupCommand = m_pEngine->buildGroupCommand;
        s.engine.readItem = m_pEngine->readItem;
        s.engine.writeItem = m_pEngine->writeItem;
    }
    // Installed once, but it asks for the port library on every call, so a library loaded later is
    // noticed. The command counts as enabled when the query returns 0 and also sets a non-zero
    // flag; a missing interface or an unloaded library answers false.
    if (!s.commandEnabled) {
        s.commandEnabled = [this](DWORD function) {
            void* face = nullptr;
            if (!m_pRequestApp || m_pRequestApp->GetInterface(reqif::ConnectionManager, &face) != 0 || !face)
                return false;
            IPortLibrary* port = static_cast<IConnectionManager*>(face)->GetPortLib();
            if (!port || !port->IsLoaded()) return false;
            DWORD enabled = 0;
            return port->IsEnableCommand(DWORD{1}, DWORD{14}, function, &enabled) ==
                0 &&
                enabled != 0;
        };
    }
}

// Runs after the general set-up in Initialize and again at each ShowValues; it hides the passkey
// row, and nothing in this pane shows that row again.
void CConfigBluetooth::prepareJsonKind()
{
    ShowControls({IDC_BT_PASSKEY_LABEL, IDC_BT_PASSKEY, IDC_BT_PASSKEY_EDIT}, false);
    m_settings.PrepareJsonSecurity();
}

void CConfigBluetooth::Initialize(INT_PTR engineHandle)
{
    CConfigPort::Initialize(engineHandle);
    // The controls are attached once. A later Initialize skips this and just empties and refills
    // the lists.
    if (!m_address.m_hWnd) {
        m_address.SubclassDlgItem(IDC_BT_ADDRESS, this);
        m_name.SubclassDlgItem(IDC_BT_NAME, this);
        m_passkey.SubclassDlgItem(IDC_BT_PASSKEY, this);
        m_securityText.SubclassDlgItem(IDC_BT_SECURITY_TEXT, this);
        m_reconnect.SubclassDlgItem(IDC_BT_RECONNECT, this);
        m_security.SubclassDlgItem(IDC_BT_SECURITY, this);
        m_lowPower.SubclassDlgItem(IDC_BT_LOW_POWER, this);
        m_passkey.SetPasswordChar(kMaskChar);
    }
    m_reconnect.ResetContent();
    m_lowPower.ResetContent();
    // The texts must be loaded before FillComboBoxesOf, which takes the lists' entries from
    // m_lang.
    LoadLanguage(kBluetoothSection);
    ILocalizeManager* localize = nullptr;
    if (m_pRequestApp) m_pRequestApp->GetInterface(reqif::Localize, reinterpret_cast<void**>(&localize));
    if (localize) localize->Load(kBtInputSection, &m_inputTexts);
    FillComboBoxesOf(m_lang, m_hWnd);
    // The sources come before m_settings.Initialize, which asks the model for the interval's
    // capability, and that in turn comes before the two fill methods, which test what it found.
    bindSources();
    m_settings.Initialize();
    FillSecurityList();
    if (InterfaceBlock* b = Block()) {
        m_name.SetWindowText(FieldText(b->btDeviceName).c_str());
        m_passkey.SetWindowText(u"");
    }
    ShowControls({IDC_BT_RECONNECT_LABEL, IDC_BT_RECONNECT}, true);
    FillLowPowerList();
    if (m_settings.IsJsonKind()) prepareJsonKind();
}

void CConfigBluetooth::SetPluginData(BYTE* data)
{
    // The base class takes the pointer first, because Block() is asked for the new block right
    // after it.
    CConfigPort::SetPluginData(data);
    m_settings.SetBlock(Block());
}

void CConfigBluetooth::ShowValues()
{
    InterfaceBlock* b = Block();
    if (!b) return;
    bindSources();
    if (m_settings.IsJsonKind()) prepareJsonKind();
    ShowBdAddress();
    m_name.SetWindowText(FieldText(b->btDeviceName).c_str());
    // A passkey typed but not yet written keeps its masked text; otherwise the field is blank,
    // whatever the printer holds.
    if (!m_settings.HasTypedPasskey()) m_passkey.SetWindowText(u"");
    // Just the character '0' selects entry 1. Any other byte selects entry 0, so '1', a byte value
    // 1 and a byte value 0 all look the same here.
    m_reconnect.SetCurSel(b->btAutoReconnect == '0' ? 1 : 0);
    if (m_settings.SecurityAvailable()) {
        // The level of the block decides the list (a level of no text has one entry); the JSON
        // kind always offers High.
        m_settings.SetBlock(b);
        // Must follow SetBlock, which takes the state from the block's record and would overwrite
        // it. With state 0 FillSecurityList would hide the security controls.
        if (m_settings.IsJsonKind()) m_settings.Security().SetState(1);
        FillSecurityList();
        const int level = m_settings.Security().GetLevel();
        // A level the pane has no text for can be seen but not changed: the list is disabled and
        // btSecurityWrite is 0. For a known level both are switched on again, so an earlier
        // unknown level leaves no trace.
        if (level == kLevelUnknown) {
            m_security.SetCurSel(0);
            m_security.EnableWindow(FALSE);
            b->btSecurityWrite = 0;
        } else {
            m_security.SetCurSel(SecurityEntryIndex(m_entries, level));
            m_security.EnableWindow(TRUE);
            b->btSecurityWrite = 1;
        }
        // Brings the description and the security records in line with the entry just selected
        // from code.
        OnSecuritySelected();
    }
    FillLowPowerList();
    Invalidate();
}

// Returns false when the controls are hidden; the list and m_entries then keep their former
// content. Otherwise both are rebuilt together, entry by entry, so that they always match.
bool CConfigBluetooth::FillSecurityList()
{
    const CBTSecurityManager& m = m_settings.Security();
    const bool shown = m_settings.SecurityAvailable() && m.GetState() != 0;
    ShowControls({IDC_BT_SECURITY_LABEL, IDC_BT_SECURITY, IDC_BT_SECURITY_TEXT}, shown);
    if (!shown) return false;
    m_entries = SecurityEntries(m.GetState(), m.GetLevel(), m_settings.IsLeCapable());
    m_security.ResetContent();
    for (const SecurityEntry& e : m_entries) m_security.AddString(str(e.text).c_str());
    return true;
}

void CConfigBluetooth::OnSecuritySelected()
{
    InterfaceBlock* b = Block();
    if (!b) return;
    // The manager's level is tested before the list, whose single entry then stands for no level
    // that could be chosen.
    if (m_settings.Security().GetLevel() == kLevelUnknown) {
        m_securityText.SetWindowText(str(SecurityDescriptionText(kLevelUnknown)).c_str());
        m_settings.ChooseSecurityLevel(kLevelUnknown);
        return;
    }
    const int n = m_security.GetCurSel();
    if (n < 0 || static_cast<size_t>(n) >= m_entries.size()) {
        m_securityText.SetWindowText(u"");
        return;
    }
    // An entry stands for its own level, whatever its place in the list.
    const int level = m_entries[static_cast<size_t>(n)].level;
    const int text = SecurityDescriptionText(level);
    // A text id of 0 means that the level has no description, and the field is emptied.
    m_securityText.SetWindowText(text ? str(text).c_str() : u"");
    m_settings.ChooseSecurityLevel(level);
}

void CConfigBluetooth::FillLowPowerList()
{
    InterfaceBlock* b = Block();
    // Two conditions must hold: the model supports the interval and the block says that the
    // printer gave one.
    if (!b || !m_settings.LowPowerSupported() || !b->btLowPowerPresent) {
        ShowControls({IDC_BT_LOW_POWER_LABEL, IDC_BT_LOW_POWER}, false);
        return;
    }
    m_lowPower.ResetContent();
    const int item = LowPowerItemOfText(LowPowerText(*b));
    // For a known interval, item serves as the list index, while OnLowPowerSelected stores the
    // entry's item data. The entries must therefore stand in the order of their data, 0 then 1, or
    // merely showing the pane would change the interval in the block.
    if (item != kLowPowerOther) {
        FillComboBoxesOf(m_lang, m_hWnd, IDC_BT_LOW_POWER);
        m_lowPower.SetCurSel(item);
        m_lowPower.EnableWindow(TRUE);
    } else {
        // An interval that matches neither level gets one disabled entry. OnLowPowerSelected then
        // passes kLowPowerOther (2), which empties the block's text but keeps its flag, so the row
        // is shown again next time.
        const int at = m_lowPower.AddString(str(kUnknownEntryText).c_str());
        m_lowPower.SetItemData(at, kLowPowerOther);
        m_lowPower.SetCurSel(at);
        m_lowPower.EnableWindow(FALSE);
    }
    OnLowPowerSelected();
    ShowControls({IDC_BT_LOW_POWER_LABEL, IDC_BT_LOW_POWER}, true);
}

void CConfigBluetooth::OnLowPowerSelected()
{
    const int at = m_lowPower.GetCurSel();
    // No selection is handled like an unknown interval.
    m_settings.ChooseLowPower(at < 0 ? kLowPowerOther : static_cast<int>(m_lowPower.GetItemData(at)));
}

void CConfigBluetooth::OnAutoReconnectSelected()
{
    const int at = m_reconnect.GetCurSel();
    // The list's own style bit is read, not IsWindowVisible, which would also be false while a
    // parent window is hidden. A hidden list or one without a selection changes nothing.
    if (!(::GetWindowLongW(m_reconnect.m_hWnd, GWL_STYLE) & WS_VISIBLE) || at < 0) return;
    m_settings.ChooseAutoReconnect(m_reconnect.GetItemData(at) != 0);
}

void CConfigBluetooth::ShowBdAddress()
{
    InterfaceBlock* b = Block();
    if (!m_pPortInfo || !b) return;
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // arguments, instead of the function that formats the address.
    m_address.SetWindowText(
        interfacepage::ShowBdAddress(FieldText(b->btAddress), m_settings.IsJsonKind()).c_str());
}

void CConfigBluetooth::OnEditButton(int controlId)
{
    const BtInputField* field = BtInputFieldOf(controlId);
    InterfaceBlock* b = Block();
    if (!field || !b) return;
    // Compares addresses, so BtInputFieldOf has to return a pointer to kPasskeyInput itself and
    // not to a copy.
    const bool secret = field == &kPasskeyInput;
    CBTInputDlg dlg(m_inputTexts, this);
    CString caption, first;
    if (CWnd* label = GetDlgItem(field->captionId)) label->GetWindowText(caption);
    if (CWnd* edit = GetDlgItem(field->editId)) edit->GetWindowText(first);
    dlg.SetCaption(std::u16string(caption));
    dlg.SetInitialText(std::u16string(first));
    dlg.SetInputMode(field->mode, secret ? InputSecrecy::Secret : InputSecrecy::Plain);
    dlg.SetLengthRange(field->minLength, field->maxLength);
    // Cancel leaves the edit, the block and any passkey typed before as they were.
    if (runInputDialog(dlg) != IDOK) return;
    const std::u16string& text = dlg.GetText();
    if (CWnd* edit = GetDlgItem(field->editId)) edit->SetWindowText(text.c_str());
    if (secret)
        m_settings.SetTypedPasskey(text);   // kept by the pane, never in the block
    else
        SetFieldText(b->btDeviceName, text);
}

// Answers for the passkey alone, which a comparison of blocks could not notice because it is not
// in the block.
bool CConfigBluetooth::IsChanged() { return m_settings.HasTypedPasskey(); }

void CConfigBluetooth::GetTabName(std::u16string& name) { TabNameOr(kTabText, u"Bluetooth", name); }

int CConfigBluetooth::ReadSettings()
{
    bindSources();
    return m_settings.ReadSettings(reinterpret_cast<void*>(m_nEngineHandle));
}

int CConfigBluetooth::WriteSettings(INT_PTR engineHandle, WORD)
{
    bindSources();
    const int r = m_settings.WriteSettings(reinterpret_cast<void*>(engineHandle));
    // After a successful write the same data is set again, so that the security manager takes its
    // record from the block as it now stands. A failure is returned without this step.
    if (r == btresult::Ok) SetPluginData(m_pPluginData);
    return r;
}

int CConfigBluetooth::WriteDependData()
{
    // The JSON kind has nothing to send here and reports success; the other kind does a complete
    // write with the handle the pane has stored.
    if (m_settings.IsJsonKind()) return btresult::Ok;
    return WriteSettings(m_nEngineHandle, 0);
}

int CConfigBluetooth::GetDependData(INT_PTR engineHandle, std::vector<BYTE>& bytes)
{
    bindSources();
    return m_settings.GetDependData(reinterpret_cast<void*>(engineHandle), bytes);
}

int CConfigBluetooth::StoreJsonValues(int parserKind)
{
    bindSources();
    return m_settings.StoreJsonValues(parserKind);
}

bool CConfigBluetooth::GetConfirmMessage(int& kind, int& messageId)
{
    DWORD k = 0;
    // kind is left untouched when there is no question to ask.
    if (!m_settings.GetConfirmMessage(&k, &messageId)) return false;
    kind = static_cast<int>(k);
    return true;
}

int CConfigBluetooth::GetInfoLineCount()
{
    InterfaceBlock* b = Block();
    return 2 + (b && b->btLowPowerPresent ? 1 : 0);
}

int CConfigBluetooth::GetInfoLines(InfoLineTable* table)
{
    if (!table || !table->lines) return 0;
    int used = 0;
    auto put = [&](int label, CComboBox& box) {
        if (used + 1 >= table->count) return;
        CString caption, value;
        if (CWnd* l = GetDlgItem(label)) l->GetWindowText(caption);
        if (box.GetCurSel() >= 0) box.GetLBText(box.GetCurSel(), value);
        InfoLine& line = table->lines[++used];
        const std::u16string name = std::u16string(caption).substr(0, kInfoTextMax);
        // Clearing the whole field first removes older text and provides the terminator behind the
        // copied name.
        std::fill(std::begin(line.name), std::end(line.name), u'\0');
        std::copy(name.begin(), name.end(), line.name);
        PutLineValue(line, std::u16string(value).substr(0, kInfoTextMax));
    };
    put(IDC_BT_RECONNECT_LABEL, m_reconnect);
    put(IDC_BT_SECURITY_LABEL, m_security);
    if (InterfaceBlock* b = Block(); b && b->btLowPowerPresent) put(IDC_BT_LOW_POWER_LABEL, m_lowPower);
    return used;
}

}   // namespace interfacepage

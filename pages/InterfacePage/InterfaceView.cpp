/*
 * Runs the interface page's view, from its dialog template to the panes on the tab control and the
 * printer-wide choices below them. OnInitialUpdate obtains the managers, creates the panes and
 * sets three support flags, on which later reading, collecting and listing depend. Values pass
 * through m_block, which the panes also work on by pointer, while m_saved keeps the copy that
 * HasChanges compares against. The interface choice and the tethering choice keep their own
 * current and saved values in m_selection and m_tethering. Set and ApplySettings go to m_write,
 * which calls back into this view through the IInterfaceWriteHost methods.
 */
#include "pages/InterfacePage/InterfaceView.h"

#include "pages/InterfacePage/ConfigCOM.h"

#include "pagekit/FormViewCtrl.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/HostMessages.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/include/IPortLibrary.h"

#include "platform/base/Strings.h"
#include "platform/ui/Ctrl.h"

#include <algorithm>
#include <cstring>

using namespace interfacepage;

namespace interfacepage {

plat::ui::DialogTemplate interfaceTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_INTERFACE;
    t.cx = 300;
    t.cy = 270;
    t.style = WS_CHILD | DS_SETFONT;
    // The main interface, the wait time and Set start hidden.
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    // Entries with WS_VISIBLE in their last field are the ones that start hidden. The select and
    // tethering rows lack it, so their setup methods have to hide them when the printer has no
    // such setting.
    t.items = {
        DialogItem{IDC_TAB, ControlKind::Tab, u"", 7, 7, 286, 170, WS_TABSTOP},
        DialogItem{IDC_MAIN_LABEL, ControlKind::Static, u"Selection of main connection interface", 7, 184,
                   160, 8, 0, WS_VISIBLE},
        DialogItem{IDC_MAIN, ControlKind::ComboBox, u"", 170, 182, 123, 80, kList, WS_VISIBLE},
        DialogItem{IDC_WAIT_LABEL, ControlKind::Static, u"Switching latency of effective interface", 7, 200,
                   160, 8, 0, WS_VISIBLE},
        DialogItem{IDC_WAIT, ControlKind::ComboBox, u"", 170, 198, 123, 80, kList, WS_VISIBLE},
        DialogItem{IDC_SELECT_LABEL, ControlKind::Static, u"", 7, 216, 160, 8},
        DialogItem{IDC_SELECT, ControlKind::ComboBox, u"", 170, 214, 123, 80, kList},
        DialogItem{IDC_TETHERING_LABEL, ControlKind::Static, u"", 7, 232, 160, 8},
        DialogItem{IDC_TETHERING, ControlKind::ComboBox, u"", 170, 230, 123, 60, kList},
        DialogItem{IDC_SET, ControlKind::PushButton, u"Set", 243, 248, 50, 14, WS_TABSTOP, WS_VISIBLE},
    };
    return t;
}

// With loaded data a kind is added when its key can be read or it is the connected type; serial,
// parallel and Bluetooth also count when the unit key names them. The separate tests fix the tab
// order, Bluetooth first, and keep a kind from appearing twice.
std::vector<int> PaneKinds(bool loaded, const JsonReader& read, int connectedType,
                           const std::u16string& unitName)
{
    std::vector<int> kinds;
    if (loaded) {
        const auto can = [&](const char* name) {
            return read(std::string("PrinterSpec/Interface/") + name).has_value();
        };
        const std::string unit = read(wide::kUnitKey).value_or("");
        if (can("Bluetooth") || unit == "Bluetooth" || connectedType == iftype::Bt)
            kinds.push_back(BluetoothPane);
        if (can("Serial") || unit == "Serial" || connectedType == iftype::Com) kinds.push_back(SerialPane);
        if (can("Parallel") || unit == "Parallel" || connectedType == iftype::Lpt)
            kinds.push_back(ParallelPane);
        if (can("USB") || connectedType == iftype::Usb) kinds.push_back(UsbPane);
        if (can("Network") || can("Wi-Fi") || can("Ethernet") || connectedType == iftype::Net)
            kinds.push_back(NetworkPane);
        return kinds;
    }
    // Without loaded data only the connection is known. Type 0, which ConnectedType gives when
    // there is no port, ends here with an empty list.
    if (connectedType < iftype::Com || connectedType > iftype::Bt) return kinds;
    // Pane kinds count from 0 and interface types from 1 in the same order, so the network type 4
    // becomes NetworkPane, 3. The two enumerations must stay aligned for this subtraction to hold.
    kinds.push_back(connectedType - 1);
    if (connectedType == iftype::Net && unitName.find(u"Bluetooth") != std::u16string::npos)
        kinds.push_back(BluetoothPane);
    return kinds;
}

}   // namespace interfacepage

CInterfaceView::CInterfaceView() : CCommonFormView(interfaceTemplate(), kSection)
{
    onNotify(IDC_TAB, TCN_SELCHANGE, [this](NMHDR*, LRESULT*) { OnTabSelChange(); });
    onCommand(IDC_SET, [this] { OnSet(); });
}

// Panes go before the managers because they were handed m_pDeviceInfo. If OnDestroy has already
// run, m_panes is empty and the loop does nothing; otherwise this is where the panes are freed.
CInterfaceView::~CInterfaceView()
{
    for (IConfigPort* pane : m_panes) delete pane;
    m_panes.clear();
    // The held flags are set only after a successful GetManager, so each release here matches
    // exactly one acquisition.
    if (m_bHeldInfo && m_pEngines) m_pEngines->ReleaseManager(enginetype::DeviceInfo);
    if (m_bHeldValues && m_pEngines) m_pEngines->ReleaseManager(enginetype::CustomizeValue);
    m_selection.Release();
    m_tethering.Release();
}

int CInterfaceView::ConnectedType() const { return m_pConnectedPort ? m_pConnectedPort->nInterfaceType : 0; }

// May be called repeatedly: the engine manager is requested from the host each time, but a manager
// already held is not fetched again, which keeps one release per manager enough. If the second
// fetch fails, the first manager stays held and a later call tries only for the missing one.
// Returns 1 when both are present.
int CInterfaceView::AcquireManagers()
{
    IEngineManager* engines = nullptr;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager, reinterpret_cast<LPARAM>(&engines));
    if (!engines) return kEngineNone;
    m_pEngines = engines;
    if (!m_pDeviceInfo) {
        void* out = nullptr;
        if (engines->GetManager(enginetype::DeviceInfo, &out) != 0 || !out) return kEngineNone;
        m_pDeviceInfo = static_cast<IDeviceInfoManager*>(out);
        m_bHeldInfo = true;
    }
    if (!m_pCustomizeValues) {
        void* out = nullptr;
        if (engines->GetManager(enginetype::CustomizeValue, &out) != 0 || !out) return kEngineNone;
        m_pCustomizeValues = static_cast<ICustomizeValueManager*>(out);
        m_bHeldValues = true;
    }
    return 1;
}

void CInterfaceView::OnInitialUpdate()
{
    m_pAppInfoBlock = SharedInfo();
    // The host fills in the pointer itself, so m_pConnectedPort refers to a record this view does
    // not own and never deletes. It stays null without a host window, and ConnectedType then
    // answers 0.
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::InterfaceType,
                       reinterpret_cast<LPARAM>(&m_pConnectedPort));
    AcquireManagers();
    // Sampled before the base class's update, because the setup below must run once only:
    // CreatePanes and AddPaneTabs append, so a second pass would double the panes and tabs.
    const bool first = !IsTextsLoaded();
    CCommonFormView::OnInitialUpdate();
    if (!first) return;
    if (m_pAppInfoBlock) m_nRunMode = m_pAppInfoBlock->nRunMode;
    // The command line comes second so that its mode overrides the one from the shared block when
    // both exist.
    if (m_pCommandLine) m_nRunMode = m_pCommandLine->GetMode();
    GetPluginData(reinterpret_cast<BYTE*>(&m_block), kInterfaceBlockSize);
    // Loaded ahead of CreatePanes, since ConstructPane gives each pane the address of
    // m_engineCalls and the panes are initialized there.
    if (m_pAppInfoBlock) m_engineCalls.Load(plat::toUtf8(std::u16string(m_pAppInfoBlock->szProgramFolder)));
    ApplyCaptions(m_pageTexts, m_hWnd);
    // The lists must be filled before the setup calls below: SetupMainInterface empties and
    // rebuilds the main list, and SetupTethering removes entries from the tethering list.
    FillComboBoxes(m_pageTexts, m_hWnd);
    CreatePanes();
    AddPaneTabs();
    SetupMainInterface();
    SetupInterfaceSelect();
    SetupTethering();
    // The wait time has no support key of its own here; it follows m_bMainInterface, which
    // SetupMainInterface has just decided.
    ShowControl(IDC_WAIT_LABEL, m_bMainInterface);
    ShowControl(IDC_WAIT, m_bMainInterface);
    // Comes last because it reads the tab selection made by AddPaneTabs and the three support
    // flags to decide which pane shows and whether Set is enabled.
    OnTabSelChange();
}

// Works in two passes, first constructing the panes and then connecting and initializing them.
// m_panes takes ownership of what ConstructPane returns. A kind without a pane is skipped, leaving
// no gap, so positions in m_panes can serve as tab indexes.
void CInterfaceView::CreatePanes()
{
    const JsonReader read = DeviceReader(m_pDeviceInfo);
    const bool loaded = m_pDeviceInfo && m_pDeviceInfo->IsLoad();
    const std::u16string unit = m_pConnectedPort ? std::u16string(m_pConnectedPort->entry.szDeviceName) : u"";
    for (int kind : PaneKinds(loaded, read, ConnectedType(), unit)) {
        IConfigPort* pane = ConstructPane(kind);
        if (!pane) continue;
        // A second, non-owning pointer to an element of m_panes; it must be cleared whenever the
        // panes are deleted.
        if (kind == SerialPane) m_pSerialPane = pane;
        m_panes.push_back(pane);
    }
    HWND tab = ::GetDlgItem(m_hWnd, IDC_TAB);
    IRequestApp* app = nullptr;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::Broker, reinterpret_cast<LPARAM>(&app));
    for (IConfigPort* pane : m_panes) {
        pane->SetConnectedInterface(ConnectedType());
        if (tab) PlacePaneOnTab(*pane, tab, m_hWnd);
        pane->SetPortInfo(m_pConnectedPort);
        // The pane receives the address of m_block, not of a temporary, so the block has to
        // outlive the panes. Initialize comes last, once port, block, broker and device data have
        // been handed over.
        pane->SetPluginData(reinterpret_cast<BYTE*>(&m_block));
        pane->SetRequestApp(app);
        pane->SetDeviceInfoManager(m_pDeviceInfo);
        pane->Initialize(GetEngineHandle());
    }
}

// Tabs are inserted at the pane's position in m_panes, the mapping OnTabSelChange relies on. The
// first pane of the connected type is selected; with no match the tab control's own selection is
// left alone.
void CInterfaceView::AddPaneTabs()
{
    HWND tab = ::GetDlgItem(m_hWnd, IDC_TAB);
    if (!tab) return;
    CTabCtrl* tabs = static_cast<CTabCtrl*>(CWnd::FromHandle(tab));
    int selected = -1;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        std::u16string name;
        m_panes[i]->GetTabName(name);
        tabs->InsertItem(static_cast<int>(i), name.c_str());
        if (selected < 0 && m_panes[i]->GetInterfaceType() == ConnectedType()) selected = static_cast<int>(i);
    }
    if (selected >= 0) tabs->SetCurSel(selected);
}

void CInterfaceView::ShowControl(int id, bool show)
{
    if (HWND w = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(w, show ? SW_SHOW : SW_HIDE);
}

void CInterfaceView::ShowComboItems(int comboId, const std::vector<std::pair<std::u16string, int>>& items)
{
    HWND combo = ::GetDlgItem(m_hWnd, comboId);
    if (!combo) return;
    for (const auto& [text, data] : items) {
        const LRESULT at = ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The data go to the index CB_ADDSTRING returned, which in a sorted list need not be the
        // last one. A negative index means the text was not added, so there is no entry to mark.
        if (at >= 0) ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
    }
}

// Answers 0 for a missing control, an empty list or no selection. As 0 can also be a real entry's
// data, callers that must tell these apart ask HasSelection first.
int CInterfaceView::SelectedData(int comboId, bool firstWhenNone) const
{
    HWND combo = ::GetDlgItem(m_hWnd, comboId);
    if (!combo) return 0;
    LRESULT at = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (at < 0 && firstWhenNone) at = 0;
    if (at < 0 || at >= ::SendMessageW(combo, CB_GETCOUNT, 0, 0)) return 0;
    return static_cast<int>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

void CInterfaceView::SelectData(int comboId, int data, bool firstWhenNone)
{
    HWND combo = ::GetDlgItem(m_hWnd, comboId);
    if (!combo) return;
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    // Holds the result for data no entry carries. With entries 1, 2 and 3 and data 7, pick is 0
    // when firstWhenNone is set, selecting the entry 1; otherwise it is -1, and CB_SETCURSEL with
    // -1 clears the selection.
    LRESULT pick = firstWhenNone && count > 0 ? 0 : -1;
    for (LRESULT i = 0; i < count; ++i)
        if (static_cast<int>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) {
            pick = i;
            break;
        }
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(pick), 0);
}

void CInterfaceView::SetupMainInterface()
{
    const bool supported = m_pModelInfo && m_pModelInfo->Exists("Interface/MainInterface/Support");
    if (supported) {
        // RefreshAfterWrite runs this setup again, and ShowComboItems only appends, so the old
        // entries must go first.
        if (HWND combo = ::GetDlgItem(m_hWnd, IDC_MAIN)) ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        FillMainInterfaceCombo();
        m_bMainInterface = true;
    }
    ShowControl(IDC_MAIN_LABEL, supported);
    ShowControl(IDC_MAIN, supported);
}

void CInterfaceView::FillMainInterfaceCombo()
{
    // Zeroed so that the list reads as an empty string when there is no model information.
    char list[256] = {};
    if (m_pModelInfo)
        m_pModelInfo->GetByPathA("Interface/MainInterface/Selection", list, sizeof list, nullptr, 0);
    ShowComboItems(IDC_MAIN,
                   MainInterfaceItems(CodeList(list), DeviceReader(m_pDeviceInfo), [this](int code) {
                       return m_pageTexts.GetComboText(wide::kMainInterfaceCombo, code);
                   }));
}

void CInterfaceView::SetupInterfaceSelect()
{
    IRequestApp* app = nullptr;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::Broker, reinterpret_cast<LPARAM>(&app));
    m_selection.Attach(app);
    m_bSelectionSupported = m_selection.IsSupported();
    if (!m_bSelectionSupported) {
        ShowControl(IDC_SELECT_LABEL, false);
        ShowControl(IDC_SELECT, false);
        return;
    }
    std::vector<int> codes;
    m_selection.GetChoices(codes);
    ShowComboItems(IDC_SELECT, InterfaceSelectItems(codes, [this](int code) {
                       return m_pageTexts.GetComboText(wide::kInterfaceSelectCombo, code);
                   }));
}

void CInterfaceView::SetupTethering()
{
    IRequestApp* app = nullptr;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::Broker, reinterpret_cast<LPARAM>(&app));
    m_tethering.Attach(app);
    m_bTetheringSupported = m_tethering.IsSupported();
    // Entries are removed from the last to the first because deleting one moves those after it
    // down. With data 0, 1, 2 and 3, indexes 3 and 2 go and the entries 0 and 1 keep their places;
    // counting upwards would skip the entry following each deletion.
    if (m_bTetheringSupported && m_tethering.m_nKeyFlag == CTetheringSetting::Usb2Lan) {
        // The switch knows only off and on; the tethering kinds beyond it have no word there.
        if (HWND combo = ::GetDlgItem(m_hWnd, IDC_TETHERING))
            for (LRESULT i = ::SendMessageW(combo, CB_GETCOUNT, 0, 0) - 1; i >= 0; --i)
                if (::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) > 1)
                    ::SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
    }
    // Selected after the removal, so the index cannot shift afterwards. A value without an entry
    // leaves the list blank, and CollectValues then keeps m_nCurrent as it was.
    if (m_bTetheringSupported) SelectData(IDC_TETHERING, m_tethering.m_nCurrent, false);
    ShowControl(IDC_TETHERING_LABEL, m_bTetheringSupported);
    ShowControl(IDC_TETHERING, m_bTetheringSupported);
}

int CInterfaceView::ReadMainInterface()
{
    if (!m_bMainInterface) return 1;
    // The namespace is needed to reach the free function, as the member of the same name hides it.
    // An unsupported main interface counts as success, 1, so callers can go on.
    return interfacepage::ReadMainInterface(m_pDeviceInfo, m_pCustomizeValues, m_block);
}

// Takes the values from m_block, not from the controls, so CollectValues must have run for the
// user's latest choice to be included.
int CInterfaceView::WriteMainInterface()
{
    if (!m_bMainInterface) return 1;
    if (!m_pCustomizeValues) return kEngineNone;
    const std::vector<CustomizeItem> items = MainInterfaceValues(m_block);
    return m_pCustomizeValues->Set(items.data(), static_cast<int>(items.size()));
}

// Refreshes the block from the stored page data, lets the panes and the page-wide settings read
// over it, then stores it and shows it. The early returns leave before SetPluginData, so a failed
// read neither replaces the stored block nor moves m_saved.
int CInterfaceView::ReadPrinterSettings()
{
    m_pAppInfoBlock = SharedInfo();
    GetPluginData(reinterpret_cast<BYTE*>(&m_block), kInterfaceBlockSize);
    AcquireManagers();
    // The first pane that does not answer 1 ends the pane reads, but its result is not passed on;
    // the page-wide values are still read.
    for (IConfigPort* pane : m_panes)
        if (pane->ReadSettings() != 1) break;
    if (const int r = ReadMainInterface(); r != 1) return r;
    if (m_bSelectionSupported) {
        // The choice is read through m_selection when it has device data, otherwise by its value
        // id from the customize values. On either route NotSupported keeps the block's value and
        // reading continues, while other failures end the call.
        if (m_selection.DeviceInfo()) {
            int value = 0;
            const int r = m_selection.Read(&value);
            if (r == 1)
                m_block.interfaceSelect = static_cast<WORD>(value);
            else if (r != wide::NotSupported)
                return r;
        } else if (m_pCustomizeValues) {
            int value = 0;
            const int r = m_pCustomizeValues->Get(wide::kSelectionValueId, &value);
            if (r == 1) {
                // This route bypasses m_selection.Read, so both values are set here; otherwise
                // HasChanges would take a freshly read choice for an edit.
                m_selection.m_nCurrent = m_selection.m_nSaved = value;
                m_block.interfaceSelect = static_cast<WORD>(value);
            } else if (r != wide::NotSupported) {
                return r;
            }
        }
    }
    m_tethering.Read(nullptr);
    SetPluginData(reinterpret_cast<BYTE*>(&m_block), kInterfaceBlockSize);
    // The values just read become the baseline, so HasChanges finds no difference in the block
    // until something is edited.
    m_saved = m_block;
    for (IConfigPort* pane : m_panes) {
        pane->SetPortInfo(m_pConnectedPort);
        pane->ShowValues();
    }
    return 1;
}

// Copies the page-wide controls into m_block and the two setting objects; pane values are not
// gathered here. Without a window it changes nothing, so HasChanges and StoreSettings then work on
// the values already held.
void CInterfaceView::CollectValues()
{
    if (!m_hWnd) return;
    if (m_bMainInterface) {
        m_block.mainInterface = static_cast<WORD>(SelectedData(IDC_MAIN, true));
        m_block.switchWaitTime = static_cast<WORD>(SelectedData(IDC_WAIT, true));
    }
    // A printer value the list does not offer shows no choice; it stays as read, not the first word.
    if (m_bSelectionSupported && HasSelection(IDC_SELECT)) {
        m_selection.m_nCurrent = SelectedData(IDC_SELECT, false);
        m_block.interfaceSelect = static_cast<WORD>(m_selection.m_nCurrent);
    }
    if (m_bTetheringSupported && HasSelection(IDC_TETHERING))
        m_tethering.m_nCurrent = SelectedData(IDC_TETHERING, false);
}

bool CInterfaceView::HasSelection(int comboId) const
{
    HWND combo = ::GetDlgItem(m_hWnd, comboId);
    return combo && ::SendMessageW(combo, CB_GETCURSEL, 0, 0) >= 0;
}

// Not a pure query: it first collects the controls, so m_block may change. The tethering choice is
// compared separately because CollectValues does not put it in the block, and the panes are asked
// last.
int CInterfaceView::HasChanges()
{
    CollectValues();
    if (std::memcmp(&m_block, &m_saved, kInterfaceBlockSize) != 0) return 1;
    if (m_selection.m_nCurrent != m_selection.m_nSaved) return 1;
    if (m_tethering.m_nCurrent != m_tethering.m_nSaved) return 1;
    return std::any_of(m_panes.begin(), m_panes.end(), [](IConfigPort* p) { return p->IsChanged(); }) ? 1 : 0;
}

int CInterfaceView::ApplySettings() { return m_write.ApplySettings(); }

// Makes the collected block the stored page data and the new baseline. The saved values of
// m_selection and m_tethering do not move here; they follow only through CommitInterfaceSelection
// and CommitTethering, or a read.
int CInterfaceView::StoreSettings()
{
    CollectValues();
    SetPluginData(reinterpret_cast<BYTE*>(&m_block), kInterfaceBlockSize);
    m_saved = m_block;
    for (IConfigPort* pane : m_panes) pane->SetPluginData(reinterpret_cast<BYTE*>(&m_block));
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_SET_MODIFIED, 0, 0);
    return 1;
}

// Reloads the block from the stored page data, replacing edits that were not stored, and refreshes
// panes and controls from it. GetInfoLines and RefreshAfterWrite also use it to bring the controls
// up to date.
void CInterfaceView::OnActivatePage()
{
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_ENABLE, 1, 0);
    GetPluginData(reinterpret_cast<BYTE*>(&m_block), kInterfaceBlockSize);
    m_saved = m_block;
    for (IConfigPort* pane : m_panes) {
        pane->SetPluginData(reinterpret_cast<BYTE*>(&m_block));
        pane->ShowValues();
    }
    if (!m_hWnd) return;
    if (m_bMainInterface) {
        SelectData(IDC_MAIN, m_block.mainInterface, true);
        SelectData(IDC_WAIT, m_block.switchWaitTime, false);
    }
    if (m_bSelectionSupported) {
        // m_selection, not the stored block, decides the choice shown, so the block is brought
        // into line with it.
        m_block.interfaceSelect = static_cast<WORD>(m_selection.m_nCurrent);
        SelectData(IDC_SELECT, m_selection.m_nCurrent, false);
    }
    if (m_bTetheringSupported) SelectData(IDC_TETHERING, m_tethering.m_nCurrent, false);
}

int CInterfaceView::BackupSettings()
{
    AcquireManagers();
    GetPluginData(reinterpret_cast<BYTE*>(&m_block), kInterfaceBlockSize);
    return StoreJsonValues(1);
}

// Passes the same parserKind to the panes and page-wide settings: 1 for a backup or a batch
// request, 0 after the batch write. Once the model supports device data the answer is 1, whatever
// the individual stores return.
int CInterfaceView::StoreJsonValues(int parserKind)
{
    if (!m_pModelInfo || !m_pModelInfo->Exists("DeviceInfo/Support")) return wide::NotSupported;
    for (IConfigPort* pane : m_panes) {
        // Handed over again because AcquireManagers may have obtained the manager only after the
        // panes were created.
        pane->SetDeviceInfoManager(m_pDeviceInfo);
        pane->StoreJsonValues(parserKind);
    }
    if (m_bMainInterface)
        for (const auto& [key, text] : MainInterfaceJsonTexts(m_block))
            pagekit::SetDeviceJsonText(m_pDeviceInfo, parserKind, key, text);
    m_selection.Write(parserKind);
    m_tethering.Write(parserKind);
    return 1;
}

// First half of a two-step exchange: the panes' bytes are joined in m_dependData in pane order and
// their total is reported, then CopyDependData hands them out. Panes answering 8 and 20 bytes give
// a size of 28; a pane that does not answer 1 is left out. When none does, the size is not
// written.
int CInterfaceView::PrepareDependData(int* size)
{
    if (m_pModelInfo) {
        char value[32] = {};
        if (m_pModelInfo->GetByPathA("Interface/Bluetooth/Support", value, sizeof value, nullptr, 0) &&
            std::string(value) == "2")
            return wide::NotSupported;
    }
    m_dependData.clear();
    if (!size) return pageresult::InvalidInput;
    if (m_panes.empty()) return wide::NotSupported;
    int result = wide::NotSupported;
    for (IConfigPort* pane : m_panes) {
        std::vector<BYTE> bytes;
        if (pane->GetDependData(GetEngineHandle(), bytes) != 1) continue;
        m_dependData.insert(m_dependData.end(), bytes.begin(), bytes.end());
        result = 1;
    }
    if (result == 1) *size = static_cast<int>(m_dependData.size());
    return result;
}

int CInterfaceView::CopyDependData(DependDataBuffer* data)
{
    if (!data || m_dependData.empty() || !data->buffer) return pageresult::InvalidInput;
    // Too small a buffer keeps the data, so the caller can retry with a larger one. A successful
    // copy clears them, and another copy without a new PrepareDependData answers InvalidInput.
    if (data->size < m_dependData.size()) return kOutOfBuffer;
    std::memcpy(data->buffer, m_dependData.data(), m_dependData.size());
    m_dependData.clear();
    return 1;
}

// Stops at the first pane that fails and returns its result; panes before it have already been
// called. With no panes the answer is 1.
int CInterfaceView::WriteDependData()
{
    int result = 1;
    for (IConfigPort* pane : m_panes) {
        result = pane->WriteDependData();
        if (result != 1) break;
    }
    return result;
}

IConfigPort* CInterfaceView::ConnectedPane() const
{
    for (IConfigPort* pane : m_panes)
        if (pane->GetInterfaceType() == ConnectedType()) return pane;
    return nullptr;
}

// Counts one line for the interface name, the connected pane's lines and the supported page-wide
// rows. The 3 stands for main interface, wait time and tethering, taken back when unsupported. A
// pane with 5 lines, main interface and tethering but no selection gives 6 + 3 = 9. The count must
// agree with the rows GetInfoLines writes.
int CInterfaceView::GetInfoLineCount(int* out)
{
    if (!out) return pageresult::InvalidInput;
    int n = 1;
    if (IConfigPort* pane = ConnectedPane()) n = pane->GetInfoLineCount() + 1;
    *out = n + 3 + (m_bSelectionSupported ? 1 : 0) - (m_bTetheringSupported ? 0 : 1) -
        (m_bMainInterface ? 0 : 2);
    return 1;
}

int CInterfaceView::GetInfoLines(HostInfoLines* table)
{
    if (!table || !table->lines || table->count == 0) return pageresult::InvalidInput;
    // Besides emptying unused lines, this supplies the terminators: put copies at most one
    // character less than each field holds and adds no zero itself.
    std::memset(table->lines, 0, sizeof(InfoLine) * table->count);
    // The values below are read from the list controls, so these must first show the stored
    // settings.
    OnActivatePage();
    const auto put = [&](DWORD at, const std::u16string& name, const std::u16string& value) {
        if (at >= table->count) return;
        InfoLine& line = table->lines[at];
        const size_t n = std::min(name.size(), std::size(line.name) - 1);
        std::copy_n(name.begin(), n, line.name);
        const size_t v = std::min(value.size(), std::size(line.value) - 1);
        std::copy_n(value.begin(), v, line.value);
    };
    DWORD k = 0;
    if (IConfigPort* pane = ConnectedPane()) {
        std::u16string tab;
        pane->GetTabName(tab);
        std::u16string name;
        LookupLangText(m_pageTexts.m_mapStr, kInterfaceLineText, &name);
        put(0, name, tab);
        InfoLineTable lines{table->lines, static_cast<int>(table->count)};
        k = static_cast<DWORD>(std::max(0, pane->GetInfoLines(&lines)));
    }
    const auto selectedText = [this](int comboId) {
        HWND combo = ::GetDlgItem(m_hWnd, comboId);
        const LRESULT at = combo ? ::SendMessageW(combo, CB_GETCURSEL, 0, 0) : -1;
        if (at < 0) return std::u16string();
        char16_t buffer[256] = {};
        // The buffer holds 255 characters and the terminator. A longer text is left out, since
        // CB_GETLBTEXT takes no buffer size.
        if (::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) >= 256)
            return std::u16string();
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(buffer));
        return std::u16string(buffer);
    };
    std::vector<std::pair<int, int>> rows;
    if (m_bMainInterface) {
        rows.emplace_back(IDC_MAIN_LABEL, IDC_MAIN);
        rows.emplace_back(IDC_WAIT_LABEL, IDC_WAIT);
    }
    if (m_bSelectionSupported) rows.emplace_back(IDC_SELECT_LABEL, IDC_SELECT);
    if (m_bTetheringSupported) rows.emplace_back(IDC_TETHERING_LABEL, IDC_TETHERING);
    DWORD at = k + 1;
    for (const auto& [label, combo] : rows) put(at++, m_pageTexts.GetCaption(label), selectedText(combo));
    return 1;
}

// Shows the pane at the selected tab's index and hides the others; with no selection, -1, all are
// hidden. Set depends on whether any pane has settings, not just the visible one, or on a
// supported page-wide setting.
void CInterfaceView::OnTabSelChange()
{
    HWND tab = ::GetDlgItem(m_hWnd, IDC_TAB);
    const int selected = tab ? static_cast<int>(::SendMessageW(tab, TCM_GETCURSEL, 0, 0)) : -1;
    for (size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i]->ShowPane(static_cast<int>(i) == selected ? SW_SHOW : SW_HIDE);
    const bool any =
        std::any_of(m_panes.begin(), m_panes.end(), [](IConfigPort* p) { return p->HasSettings(); });
    if (HWND set = ::GetDlgItem(m_hWnd, IDC_SET))
        ::EnableWindow(set, any || m_bMainInterface || m_bSelectionSupported || m_bTetheringSupported);
}

void CInterfaceView::OnSet() { m_write.OnSet(); }

// The main list is rebuilt before OnActivatePage because resetting it loses the selection, which
// OnActivatePage then restores from the reloaded block.
void CInterfaceView::RefreshAfterWrite()
{
    GetPluginData(reinterpret_cast<BYTE*>(&m_block), kInterfaceBlockSize);
    SetupMainInterface();
    OnActivatePage();
}

void CInterfaceView::EnableSetButton(bool enable)
{
    if (HWND set = ::GetDlgItem(m_hWnd, IDC_SET)) ::EnableWindow(set, enable ? TRUE : FALSE);
}

int CInterfaceView::SerialDipSwitchStep()
{
    // The cast gives null both without a serial pane and for a pane of another class; either way
    // the step reports an unchanged DIP switch.
    auto* serial = dynamic_cast<CConfigCOM*>(m_pSerialPane);
    return serial ? serial->ConfirmDipSwitchChange() : writeresult::DipSwitchUnchanged;
}

ChoiceState CInterfaceView::InterfaceSelection()
{
    return {m_bSelectionSupported, m_selection.m_nCurrent, m_selection.m_nSaved};
}

ChoiceState CInterfaceView::Tethering()
{
    return {m_bTetheringSupported, m_tethering.m_nCurrent, m_tethering.m_nSaved};
}

ICustomizeValueManager* CInterfaceView::WriteCustomizeValues()
{
    return m_pCustomizeValues ? m_pCustomizeValues : m_selection.CustomizeValues();
}

DWORD CInterfaceView::WritePortSetting(PortEntry& entry)
{
    return m_pPort ? m_pPort->PortSetting(&entry) : QVC_NOT_BOUND;
}

void CInterfaceView::SetPanesDeviceInfoManager()
{
    for (IConfigPort* pane : m_panes) pane->SetDeviceInfoManager(m_pDeviceInfo);
}

// Puts the panes' questions before any JSON value is stored, so a No leaves with 3 and nothing
// written. Only IDNO stops the request; when there is no message box, the question is passed over.
int CInterfaceView::BuildBatchRequest()
{
    for (IConfigPort* pane : m_panes) {
        int kind = 0, id = 0;
        if (!pane->GetConfirmMessage(kind, id) || kind != static_cast<int>(kConfirmQuestion)) continue;
        std::u16string text;
        LookupLangText(m_pageTexts.m_mapMsg, id, &text);
        IMessageBox* box = GetMessageBox();
        if (box && box->Show(m_hWnd, msgbox::kQuestionYesNo, text, nullptr) == IDNO) return 3;
    }
    if (m_pModelInfo && m_pModelInfo->IsSupported(modelkey::DeviceInfoSupport)) return StoreJsonValues(1);
    return 1;
}

// HasChanges has already collected the controls when StoreSettings runs; with nothing changed the
// answer is 1, as after a store.
int CInterfaceView::CheckAndStore() { return HasChanges() ? StoreSettings() : 1; }

int CInterfaceView::FinishBatchSave(INT_PTR)
{
    StoreJsonValues(0);
    return 1;
}

// Clearing the list after deleting keeps the destructor from freeing the panes twice, and the
// serial pointer is reset because it referred to one of them.
void CInterfaceView::OnDestroy()
{
    CCommonFormView::OnDestroy();
    for (IConfigPort* pane : m_panes) delete pane;
    m_panes.clear();
    m_pSerialPane = nullptr;
}

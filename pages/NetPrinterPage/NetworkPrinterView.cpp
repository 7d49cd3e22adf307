#include "pages/NetPrinterPage/NetworkPrinterView.h"

#include "pages/NetPrinterPage/SupportPrinterList.h"
#include "pages/common/EntryStateIcon.h"

#include "pagekit/CommLock.h"
#include "pagekit/LangBinding.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/include/IPortLibrary.h"

#include "platform/base/Sync.h"

#include <algorithm>
#include <cstring>

using namespace netprinter;

namespace netprinter {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(kPage.dialogId, 291);
    t.cx = 398;
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.items = {
        DialogItem{IDC_NP_HEADING, ControlKind::Static, u"Printers", 9, 6, 180, 8},
        DialogItem{IDC_NP_COUNT, ControlKind::Static, u"", 342, 6, 42, 8, SS_RIGHT},
        DialogItem{IDC_NP_LIST, ControlKind::ListView, u"", 9, 18, 378, 159,
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_NP_ADD, ControlKind::PushButton, u"Add", 9, 189, 69, 21, WS_TABSTOP},
        DialogItem{IDC_NP_EDIT, ControlKind::PushButton, u"Edit", 143, 189, 69, 21, WS_TABSTOP | WS_DISABLED},
        DialogItem{IDC_NP_TEST_PRINT, ControlKind::PushButton, u"Test Print", 312, 189, 75, 21,
                   WS_TABSTOP | WS_DISABLED},
    };
    return t;
}

HBITMAP StateIcon(UINT id) { return netpages::EntryStateIcon(static_cast<int>(id - IDB_NP_STORED)); }

std::string SlotKey(int n, const char* leaf)
{
    return "Setting/PrinterList/Printer" + std::to_string(n) + "/" + leaf;
}

std::vector<std::vector<BYTE>> TestPagePieces(const NetworkPrinterEntry& entry)
{
    std::vector<BYTE> blank = {0x1D, 0x38, 0x4C, 0xFA, 0x00, 0x00, 0x00, 0x30, 0x70,
                               0x30, 0x01, 0x01, 0x31, 0x08, 0x00, 0xF0, 0x00};
    blank.insert(blank.end(), 240, 0x00);
    blank.insert(blank.end(), {0x1D, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x32});
    const std::u16string text = u"Test Print!!\n\nDevice ID :" + entry.deviceId + u"\nModel Name:" +
        entry.modelName + u"\nIP Address:" + entry.address + u"\n\n";
    const std::string utf8 = pagekit::WideToUtf8(text);
    return {blank, std::vector<BYTE>(utf8.begin(), utf8.end()), blank, {0x1B, 0x4A, 0xFA, 0x1D, 0x56, 0x01}};
}

}   // namespace netprinter

namespace {

int imageOf(int state) { return state >= kStored && state <= kMarkedForRemoval ? state : -1; }

}   // namespace

CNetworkPrinterView::CNetworkPrinterView() : CNetworkPageView(Template(), std::u16string(kPage.section))
{
    onCommand(IDC_NP_ADD, [this] { OnAddPrinter(); });
    onCommand(IDC_NP_EDIT, [this] { OnEditPrinter(); });
    onCommand(IDC_NP_TEST_PRINT, [this] { OnTestPrint(); });
    onNotify(IDC_NP_LIST, LVN_ITEMCHANGING, [this](NMHDR* h, LRESULT* result) {
        *result = OnItemChanging(reinterpret_cast<const NMLISTVIEW*>(h));
    });
    onNotify(IDC_NP_LIST, LVN_ITEMCHANGED,
             [this](NMHDR* h, LRESULT*) { OnItemChanged(reinterpret_cast<const NMLISTVIEW*>(h)); });
    onNotify(IDC_NP_LIST, NM_CLICK, [this](NMHDR*, LRESULT*) {
        EnableItems({IDC_NP_EDIT, IDC_NP_TEST_PRINT}, SelectedRow() >= 0);
    });
    onNotify(IDC_NP_LIST, NM_DBLCLK, [this](NMHDR* h, LRESULT*) {
        if (reinterpret_cast<const NMITEMACTIVATE*>(h)->iItem >= 0) OnEditPrinter();
    });
}

CNetworkPrinterView::~CNetworkPrinterView() = default;

void CNetworkPrinterView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    int count = 0;
    m_maximum = m_pModelInfo && m_pModelInfo->GetInt(kPrinterCountKey, &count, nullptr, 0) ? count : 1;
    char buffer[256] = {};
    std::string destination;
    if (m_pModelInfo && m_pModelInfo->GetByPathA("QV-z/Spooler/JpnOnly", buffer, sizeof buffer, nullptr, 0) &&
        ReadHeld("PrinterSpec/Spec/Destination", destination) && destination == "JPN")
        m_maximum = 21;
    m_list.SubclassDlgItem(IDC_NP_LIST, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    SetListColumns(m_pageTexts, m_hWnd);
    if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1)) {
        for (UINT id : {IDB_NP_STORED, IDB_NP_EDITED, IDB_NP_REMOVED}) {
            HBITMAP icon = StateIcon(id);
            m_images.Add(icon, RGB(255, 0, 255));
            if (icon) DeleteObject(icon);
        }
        m_list.SetImageList(m_images.GetSafeHandle(), LVSIL_SMALL);
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES |
                            LVS_EX_GRIDLINES);
    if (m_maximum <= 1) ShowItems({IDC_NP_ADD}, false);
}

int CNetworkPrinterView::CheckPageData()
{
    std::string id;
    return ReadHeld(SlotKey(1, "DeviceID"), id) ? pageresult::Done : pageresult::NotListed;
}

int CNetworkPrinterView::ReadPrinterSettings()
{
    m_pSharedInfo = SharedInfo();
    AcquireEngineManagers();
    const int r = ReadFromPrinter();
    // The slots are counted in the data just read, not in what an earlier read left.
    m_maximum = 0;
    if (m_pDeviceInfo) {
        std::string id;
        while (ReadHeld(SlotKey(m_maximum + 1, "DeviceID"), id)) ++m_maximum;
    }
    // Leaving the setting mode restarts the printer: the pages read after this one wait for it.
    if (ReadSupportPrinterInfo(m_pDeviceInfo, m_maximum, m_supportBlock)) WaitForPrinterReturn();
    BeforeLoad();
    LoadSettings();
    return r;
}

int CNetworkPrinterView::LoadSettings()
{
    m_entries.clear();
    bool local = false;
    for (int n = 1; n <= m_maximum; ++n) {
        std::string id, model, address;
        if (!ReadHeld(SlotKey(n, "DeviceID"), id) || id.empty() ||
            !ReadHeld(SlotKey(n, "ModelName"), model) || !ReadHeld(SlotKey(n, "IPAddress"), address))
            break;
        NetworkPrinterEntry e{kStored, kStored, pagekit::Utf8ToWide(id), pagekit::Utf8ToWide(model),
                              pagekit::Utf8ToWide(address)};
        if (address == kLocalAddress) {
            m_entries.insert(m_entries.begin(), e);
            local = true;
        } else {
            m_entries.push_back(e);
        }
    }
    if (!local) {
        char16_t name[260] = {};
        if (m_pModelInfo) m_pModelInfo->GetStringW(modelkey::ModelName, name, 260, nullptr, 0);
        name[259] = 0;
        m_entries.insert(m_entries.begin(),
                         NetworkPrinterEntry{kStored, kStored, u"local_printer", name, u"127.0.0.1"});
    }
    return 1;
}

void CNetworkPrinterView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    RefreshList();
    m_saved = m_entries;
    EnableItems({IDC_NP_EDIT, IDC_NP_TEST_PRINT}, false);
    // Shown again once the printer's data holds more slots than the model database's count said.
    ShowItems({IDC_NP_ADD}, m_maximum > 1);
}

void CNetworkPrinterView::RefreshList()
{
    if (!m_list.m_hWnd) return;
    m_bFilling = true;
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const NetworkPrinterEntry& e = m_entries[i];
        const int row =
            m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE, static_cast<int>(i), u"", 0, 0, imageOf(e.state), 0);
        m_list.SetItemText(row, 1, e.deviceId.c_str());
        m_list.SetItemText(row, 2, e.modelName.c_str());
        m_list.SetItemText(row, 3, e.address.c_str());
        m_list.SetCheck(row, e.state == kStored || e.state == kAddedOrEdited);
    }
    m_bFilling = false;
    UpdateCountLabel();
}

void CNetworkPrinterView::UpdateCountLabel()
{
    const int count = static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) {
        return e.state == kStored || e.state == kAddedOrEdited;
    }));
    const std::string label = std::to_string(count) + "/" + std::to_string(m_maximum);
    SetDlgItemText(IDC_NP_COUNT, pagekit::Utf8ToWide(label).c_str());
    EnableItems({IDC_NP_ADD}, count < m_maximum);
}

bool CNetworkPrinterView::RowChecked(int row) const
{
    return (m_list.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

BOOL CNetworkPrinterView::OnItemChanging(const NMLISTVIEW* change)
{
    if (m_bFilling || !(change->uChanged & LVIF_STATE)) return FALSE;
    const bool wasChecked = (change->uOldState & LVIS_STATEIMAGEMASK) >> 12 == 2;
    const bool checks = (change->uNewState & LVIS_STATEIMAGEMASK) >> 12 == 2;
    if ((change->uNewState & LVIS_STATEIMAGEMASK) == (change->uOldState & LVIS_STATEIMAGEMASK)) return FALSE;
    if (change->iItem == 0) return wasChecked && !checks;
    if (checks && !wasChecked) {
        int sum = 0;
        for (int row = 0; row < m_list.GetItemCount(); ++row) sum += RowChecked(row) ? 1 : 0;
        if (sum >= m_maximum) return TRUE;
    }
    return FALSE;
}

void CNetworkPrinterView::OnItemChanged(const NMLISTVIEW* change)
{
    if (m_bFilling || !(change->uChanged & LVIF_STATE)) return;
    if ((change->uNewState & LVIS_STATEIMAGEMASK) == (change->uOldState & LVIS_STATEIMAGEMASK)) return;
    const int row = change->iItem;
    if (row < 0 || static_cast<size_t>(row) >= m_entries.size()) return;
    NetworkPrinterEntry& e = m_entries[static_cast<size_t>(row)];
    e.state = (change->uNewState & LVIS_STATEIMAGEMASK) >> 12 == 2 ? e.baseState : kMarkedForRemoval;
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = imageOf(e.state);
    m_list.SetItem(&item);
    UpdateCountLabel();
}

int CNetworkPrinterView::SelectedRow() const
{
    return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

INT_PTR CNetworkPrinterView::RunPrinterInfoDialog(const std::u16string& title, int mode,
                                                  NetworkPrinterEntry& entry)
{
    CPrinterInfoDlg dlg(this);
    dlg.Setup(title, mode, m_supportBlock, m_pDeviceInfo, this);
    dlg.m_pPort = m_pPort;
    dlg.SetEntry(&entry, &m_entries);
    ILocalResource::BeginDialog();
    const INT_PTR r = runInfoDialog(dlg);
    if (r == IDOK) dlg.GetEntry(entry);
    ILocalResource::EndDialog();
    return r;
}

void CNetworkPrinterView::OnAddPrinter()
{
    NetworkPrinterEntry entry;
    CString title;
    GetDlgItemText(IDC_NP_ADD, title);
    const HWND host = HostWindow();
    if (host) ::SendMessageW(host, WM_STATUS_MONITOR_OFF, 0, 0);
    if (RunPrinterInfoDialog(std::u16string(title), kAddMode, entry) == IDOK) {
        entry.baseState = entry.state = kAddedOrEdited;
        m_entries.push_back(entry);
        RefreshList();
    }
    if (host) ::SendMessageW(host, WM_STATUS_MONITOR_ON, 0, 0);
}

void CNetworkPrinterView::OnEditPrinter()
{
    const int row = SelectedRow();
    if (row < 0 || static_cast<size_t>(row) >= m_entries.size()) return;
    NetworkPrinterEntry copy = m_entries[static_cast<size_t>(row)];
    m_entries.erase(m_entries.begin() + row);
    CString title;
    GetDlgItemText(IDC_NP_EDIT, title);
    const INT_PTR r = RunPrinterInfoDialog(std::u16string(title), kEditMode, copy);
    m_entries.insert(m_entries.begin() + row, copy);
    if (r == IDOK) {
        m_entries[static_cast<size_t>(row)].baseState = m_entries[static_cast<size_t>(row)].state =
            kAddedOrEdited;
        RefreshList();
    }
}

int CNetworkPrinterView::WriteSlot(int kind, int n, const std::string& id, const std::string& model,
                                   const std::string& address)
{
    const std::pair<const char*, const std::string*> keys[] = {
        {"DeviceID", &id}, {"ModelName", &model}, {"IPAddress", &address}};
    int first = 1;
    for (const auto& [leaf, value] : keys) {
        const int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, SlotKey(n, leaf), *value);
        if (r != 1 && first == 1) first = r;
    }
    return first;
}

int CNetworkPrinterView::BuildRequest(int kind)
{
    // The first failing write is the answer; the other slots are still written.
    int result = 1;
    int i = 1;
    for (const NetworkPrinterEntry& e : m_entries) {
        if (e.state == kMarkedForRemoval) continue;
        if (e.deviceId.empty()) break;
        const int r = WriteSlot(kind, i, pagekit::WideToUtf8(e.deviceId), pagekit::WideToUtf8(e.modelName),
                                pagekit::WideToUtf8(e.address));
        if (r != 1 && result == 1) result = r;
        ++i;
    }
    for (; i <= m_maximum; ++i) {
        const int r = WriteSlot(kind, i, "", "", "");
        if (r != 1 && result == 1) result = r;
    }
    return result;
}

int CNetworkPrinterView::CommitSettings()
{
    m_saved = m_entries;
    RefreshList();
    return 1;
}

int CNetworkPrinterView::IsModified()
{
    if (m_entries.size() != m_saved.size()) return 1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].baseState != m_entries[i].state || !(m_entries[i] == m_saved[i])) return 1;
    return 0;
}

DWORD CNetworkPrinterView::PrintTestPage(IPortLibrary* port, const NetworkPrinterEntry& entry)
{
    if (!port) return QVC_NOT_BOUND;
    for (const std::vector<BYTE>& piece : TestPagePieces(entry)) {
        DWORD written = 0;
        const DWORD r = port->Write(piece.data(), DWORD(piece.size()), &written, DWORD(-1));
        if (r != 0) return r;
    }
    return 0;
}

DWORD CNetworkPrinterView::PrintOnListedPrinter(IPortLibrary* port, const NetworkPrinterEntry& entry, bool& reconnected)
{
    reconnected = true;
    std::vector<PortEntry> records;
    const DWORD listed = EnumNetworkPorts(port, records);
    if (listed != 0) return listed;
    if (records.empty()) return QVC_NOT_BOUND;
    const auto found = std::find_if(records.begin(), records.end(), [&](const PortEntry& r) {
        const auto* p = reinterpret_cast<const char16_t*>(r.szPortName);
        return std::u16string(p, std::find(p, p + QVC_TEXT, u'\0')) == entry.address;
    });
    if (found == records.end()) return QVC_NOT_BOUND;
    // The host's connection goes to the listed printer for the print and comes back, under the host's
    // printer-communication lock, whatever the open or the print gave.
    pagekit::CommLockScope hold(m_pSharedInfo ? m_pSharedInfo->pCommLock : nullptr);
    PortClose();
    PortEntry saved{};
    const bool loaded = PortLoaded();
    if (loaded) port->GetPort(&saved);
    if (loaded) port->SetPort(&*found);
    DWORD result = PortOpen(1);
    if (result == 0) {
        result = PrintTestPage(port, entry);
        PortClose();
    }
    if (loaded) {
        PortCommunicationTest(saved);
        port->SetPort(&saved);
    }
    reconnected = PortOpen(0) == 0;
    return result;
}

void CNetworkPrinterView::OnTestPrint()
{
    IPortLibrary* port = m_pPort;
    const int row = SelectedRow();
    if (row < 0 || static_cast<size_t>(row) >= m_entries.size()) return;
    const NetworkPrinterEntry entry = m_entries[static_cast<size_t>(row)];
    DWORD result = 0;
    bool reconnected = true;
    if (row == 0) {
        pagekit::CommLockScope hold(m_pSharedInfo ? m_pSharedInfo->pCommLock : nullptr);
        result = PrintTestPage(port, entry);
    } else {
        result = PrintOnListedPrinter(port, entry, reconnected);
    }
    for (const auto& [failed, id] : {std::pair{result != 0, kTestPrintFailedText},
                                     std::pair{!reconnected, kReconnectFailedText}}) {
        if (!failed) continue;
        std::u16string text;
        LookupLangText(m_pageTexts.m_mapMsg, id, &text);
        ShowBox(m_hWnd, msgbox::kWarning, text);
    }
}

#include "pages/KeyInputPage/KeyInputDeviceView.h"

#include "pages/common/EntryStateIcon.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/SharedAppInfo.h"

#include <algorithm>
#include <utility>

using namespace keyinput;

namespace keyinput {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(kPage.dialogId, 236);
    t.cx = 398;
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.items = {
        DialogItem{IDC_KI_HEADING, ControlKind::Static, u"Devices", 9, 6, 180, 8},
        DialogItem{IDC_KI_COUNT, ControlKind::Static, u"0/5", 342, 6, 42, 8, SS_RIGHT},
        DialogItem{IDC_KI_LIST, ControlKind::ListView, u"", 9, 18, 378, 159,
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_KI_EDIT, ControlKind::PushButton, u"Edit", 318, 183, 69, 21, WS_TABSTOP | WS_DISABLED},
        DialogItem{IDC_KI_LAYOUT_LABEL, ControlKind::Static, u"Keyboard layout", 9, 214, 100, 8},
        DialogItem{IDC_KI_LAYOUT, ControlKind::ComboBox, u"", 120, 211, 130, 100,
                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    };
    return t;
}

std::string DeviceKey(int n, const char* leaf)
{
    return "Setting/KeyInputDeviceList/KeyInputDevice" + std::to_string(std::clamp(n, 0, kMaximumDevices)) +
        "/" + leaf;
}

namespace {
constexpr std::pair<int, const char*> kLayouts[] = {{0, "US"}, {1, "JP"}, {2, "DE"}, {3, "FR"},
                                                    {4, "IT"}, {5, "ES"}, {6, "GB"}, {255, "USERDEFINED"}};
}   // namespace

int LayoutNumber(const std::string& text)
{
    for (const auto& [number, name] : kLayouts)
        if (text == name) return number;
    return 0;
}

std::string LayoutText(int number)
{
    for (const auto& [n, name] : kLayouts)
        if (n == number) return name;
    return {};
}

}   // namespace keyinput

namespace {

int imageOf(int state) { return state >= kStored && state <= kMarkedForRemoval ? state : -1; }
bool kept(const KeyInputDeviceEntry& e) { return e.state == kStored || e.state == kAddedOrEdited; }
bool checkedState(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12 == 2; }

std::u16string* fieldOf(KeyInputDeviceEntry& e, size_t leaf)
{
    std::u16string* fields[] = {&e.deviceId,      &e.vendorName,      &e.productName,  &e.vendorNumber,
                                &e.productNumber, &e.interfaceNumber, &e.controlScript};
    return fields[leaf];
}

}   // namespace

CKeyInputDeviceView::CKeyInputDeviceView() : CNetworkPageView(Template(), std::u16string(kPage.section))
{
    onCommand(IDC_KI_EDIT, [this] { OnEditDevice(); });
    onNotify(IDC_KI_LIST, LVN_ITEMCHANGING, [this](NMHDR* h, LRESULT* result) {
        *result = OnItemChanging(reinterpret_cast<const NMLISTVIEW*>(h));
    });
    onNotify(IDC_KI_LIST, LVN_ITEMCHANGED,
             [this](NMHDR* h, LRESULT*) { OnItemChanged(reinterpret_cast<const NMLISTVIEW*>(h)); });
    onNotify(IDC_KI_LIST, NM_CLICK, [this](NMHDR*, LRESULT*) { OnListClick(); });
    onNotify(IDC_KI_LIST, NM_DBLCLK, [this](NMHDR* h, LRESULT*) {
        OnListDoubleClick(reinterpret_cast<const NMITEMACTIVATE*>(h)->iItem);
    });
}

CKeyInputDeviceView::~CKeyInputDeviceView() = default;

void CKeyInputDeviceView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    m_list.SubclassDlgItem(IDC_KI_LIST, this);
    m_layoutBox.SubclassDlgItem(IDC_KI_LAYOUT, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    SetListColumns(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);
    if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1)) {
        for (UINT id : {IDB_KI_STORED, IDB_KI_EDITED, IDB_KI_REMOVED}) {
            HBITMAP icon = netpages::EntryStateIcon(static_cast<int>(id - IDB_KI_STORED));
            m_images.Add(icon, RGB(255, 0, 255));
            if (icon) DeleteObject(icon);
        }
        m_list.SetImageList(m_images.GetSafeHandle(), LVSIL_SMALL);
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES |
                            LVS_EX_GRIDLINES);
}

int CKeyInputDeviceView::CheckPageData()
{
    std::string id;
    return ReadHeld(DeviceKey(1, "DeviceID"), id) ? pageresult::Done : pageresult::NotListed;
}

int CKeyInputDeviceView::LoadSettings()
{
    std::string multiple;
    m_maximum = ReadHeld(kMultipleKey, multiple) && multiple == kSingleDevice ? 1 : kMaximumDevices;
    m_entries.clear();
    for (int n = 1; n <= m_maximum; ++n) {
        KeyInputDeviceEntry e;
        bool ended = false;
        for (size_t leaf = 0; leaf < std::size(kDeviceLeaves); ++leaf) {
            std::string text;
            if (ReadHeld(DeviceKey(n, kDeviceLeaves[leaf]), text))
                *fieldOf(e, leaf) = pagekit::Utf8ToWide(text);
            if (leaf == 0 && e.deviceId.empty()) {
                ended = true;
                break;
            }
        }
        if (ended) break;
        e.baseState = e.state = kStored;
        m_entries.push_back(e);
    }
    std::string layout = "US";
    ReadHeld(kLayoutKey, layout);
    m_layout = m_savedLayout = LayoutNumber(layout);
    return 1;
}

int CKeyInputDeviceView::BuildRequest(int kind)
{
    // The first failing write is the answer; the other keys are still written.
    int result = 1;
    const auto note = [&result](int r) {
        if (r != pagekit::util::Ok && result == 1) result = r;
    };
    int k = 0;
    for (const KeyInputDeviceEntry& e : m_entries) {
        if (e.state == kMarkedForRemoval) continue;
        ++k;
        KeyInputDeviceEntry copy = e;
        for (size_t leaf = 0; leaf < std::size(kDeviceLeaves); ++leaf)
            note(pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, DeviceKey(k, kDeviceLeaves[leaf]),
                                            pagekit::WideToUtf8(*fieldOf(copy, leaf))));
    }
    for (int n = k + 1; n <= m_maximum; ++n)
        for (const char* leaf : kDeviceLeaves)
            note(pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, DeviceKey(n, leaf),
                                            std::string(leaf) == "InterfaceNumber" ? "0" : ""));
    note(pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, kLayoutKey, LayoutText(m_layout)));
    return result;
}

void CKeyInputDeviceView::ShowSettings()
{
    if (m_layoutBox.m_hWnd) m_layoutBox.SelectByItemData(static_cast<DWORD>(m_layout));
}

void CKeyInputDeviceView::CollectSettings()
{
    if (m_layoutBox.m_hWnd) m_layout = static_cast<int>(m_layoutBox.GetComboSelectedItemData());
}

int CKeyInputDeviceView::CommitSettings()
{
    m_savedLayout = m_layout;
    m_saved = m_entries;
    RefreshList();
    return 1;
}

int CKeyInputDeviceView::IsModified()
{
    if (m_layout != m_savedLayout || m_entries.size() != m_saved.size()) return 1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].baseState != m_entries[i].state || !(m_entries[i] == m_saved[i])) return 1;
    return 0;
}

void CKeyInputDeviceView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    RefreshList();
    m_saved = m_entries;
    EnableItems({IDC_KI_EDIT}, false);
}

void CKeyInputDeviceView::RefreshList()
{
    if (!m_list.m_hWnd) return;
    m_bFilling = true;
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const KeyInputDeviceEntry& e = m_entries[i];
        const int row =
            m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE, static_cast<int>(i), u"", 0, 0, imageOf(e.state), 0);
        m_list.SetItemText(row, 1, e.deviceId.c_str());
        m_list.SetItemText(row, 2, e.vendorName.c_str());
        m_list.SetItemText(row, 3, e.productName.c_str());
        m_list.SetItemText(row, 4, (u"0x" + e.vendorNumber + u" & 0x" + e.productNumber).c_str());
        m_list.SetItemText(row, 5, e.interfaceNumber.c_str());
        m_list.SetItemText(row, 6, e.controlScript.c_str());
        m_list.SetCheck(row, kept(e));
    }
    m_bFilling = false;
    UpdateCountLabel();
}

void CKeyInputDeviceView::UpdateCountLabel()
{
    const auto count = std::count_if(m_entries.begin(), m_entries.end(), kept);
    const std::string label = std::to_string(count) + "/" + std::to_string(m_maximum);
    SetDlgItemText(IDC_KI_COUNT, pagekit::Utf8ToWide(label).c_str());
}

int CKeyInputDeviceView::CheckedRows() const
{
    int sum = 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        sum += (m_list.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2 ? 1 : 0;
    return sum;
}

BOOL CKeyInputDeviceView::OnItemChanging(const NMLISTVIEW* change)
{
    if (m_bFilling || !(change->uChanged & LVIF_STATE)) return FALSE;
    if (checkedState(change->uNewState) && !checkedState(change->uOldState) && CheckedRows() >= m_maximum)
        return TRUE;
    return FALSE;
}

void CKeyInputDeviceView::OnItemChanged(const NMLISTVIEW* change)
{
    if (m_bFilling || !(change->uChanged & LVIF_STATE)) return;
    const int row = change->iItem;
    if (row < 0 || static_cast<size_t>(row) >= m_entries.size()) return;
    KeyInputDeviceEntry& e = m_entries[static_cast<size_t>(row)];
    if ((change->uNewState & LVIS_STATEIMAGEMASK) != (change->uOldState & LVIS_STATEIMAGEMASK)) {
        e.state = checkedState(change->uNewState) ? e.baseState : kMarkedForRemoval;
        UpdateCountLabel();
    }
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = imageOf(e.state);
    m_list.SetItem(&item);
}

void CKeyInputDeviceView::OnListClick() { EnableItems({IDC_KI_EDIT}, SelectedRow() >= 0); }

void CKeyInputDeviceView::OnListDoubleClick(int item)
{
    if (item >= 0) OnEditDevice();
}

int CKeyInputDeviceView::SelectedRow() const
{
    return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

INT_PTR CKeyInputDeviceView::RunDeviceInfoDialog(const KeyInputDeviceEntry* entry,
                                                 std::vector<KeyInputDeviceEntry>& out)
{
    CKeyInputDeviceInfoDlg dlg(this);
    SharedAppInfo* shared = m_pSharedInfo ? m_pSharedInfo : SharedInfo();
    dlg.Setup(m_pDeviceInfo, shared ? std::u16string(shared->szLangFolder) : std::u16string(),
              shared ? shared->nLangId : 0x409, &m_entries);
    if (entry) dlg.SetEntry(*entry);
    ILocalResource::BeginDialog();
    const INT_PTR r = runInfoDialog(dlg);
    if (r == IDOK) dlg.GetEditedDevices(out);
    ILocalResource::EndDialog();
    return r;
}

void CKeyInputDeviceView::OnEditDevice()
{
    const int row = SelectedRow();
    if (row < 0 || static_cast<size_t>(row) >= m_entries.size()) return;
    const KeyInputDeviceEntry copy = m_entries[static_cast<size_t>(row)];
    m_entries.erase(m_entries.begin() + row);
    std::vector<KeyInputDeviceEntry> edited;
    if (RunDeviceInfoDialog(&copy, edited) == IDOK && !edited.empty()) {
        KeyInputDeviceEntry e = edited.front();
        // The dialog's entry is in state 1; the row keeps its removal mark.
        e.baseState = copy.baseState;
        e.state = copy.state;
        if (e.state != kMarkedForRemoval) e.baseState = e.state = kAddedOrEdited;
        m_entries.insert(m_entries.begin() + row, e);
        RefreshList();
    } else {
        m_entries.insert(m_entries.begin() + row, copy);
    }
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

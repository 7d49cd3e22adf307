#include "pagekit/SettingListCtrl.h"

#include <algorithm>
#include <string>

namespace {

std::u16string decimal(int value)
{
    const std::string t = std::to_string(value);
    return std::u16string(t.begin(), t.end());
}

// The title of a row: string id of the page's texts; false when the file has none.
bool lookupTitle(const CLangResMgr& texts, int id, std::u16string& title)
{
    return LookupLangText(texts.m_mapStr, id, &title) == 0;
}

constexpr int kMinMarkCellWidth = 30;

}   // namespace

// ---- CInPlaceListCtrl ----

CInPlaceListCtrl::CInPlaceListCtrl()
{
    onReflect(WM_NOTIFY, NM_CLICK, [this](WPARAM, LPARAM lp, LRESULT*) {
        OnClick(reinterpret_cast<NMHDR*>(lp));
        return false;
    });
    onReflect(WM_NOTIFY, NM_SETFOCUS, [this](WPARAM, LPARAM, LRESULT*) {
        OnListSetFocus();
        return false;
    });
    onReflect(WM_NOTIFY, LVN_BEGINSCROLL, [this](WPARAM, LPARAM, LRESULT*) {
        OnBeginScrollOrTrack();
        return false;
    });
    onReflect(WM_NOTIFY, NM_CUSTOMDRAW, [this](WPARAM, LPARAM lp, LRESULT* result) {
        *result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lp));
        return true;
    });
    on(WM_LBUTTONDOWN, [this](WPARAM, LPARAM lp) {
        m_ptPress = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        m_bPressed = true;
        return Default();
    });
    // The heading is the list's own child: its notifications come to the list.
    on(WM_NOTIFY, [this](WPARAM, LPARAM lp) {
        const auto* h = reinterpret_cast<const NMHDR*>(lp);
        if (h && h->code == HDN_BEGINTRACKW) {
            OnBeginScrollOrTrack();
            return LRESULT{FALSE};   // the resize goes ahead
        }
        return Default();
    });
}

CInPlaceListCtrl::~CInPlaceListCtrl() = default;

LONG CInPlaceListCtrl::ListWidth() const
{
    RECT window{};
    GetWindowRect(&window);
    return window.right - window.left;
}

bool CInPlaceListCtrl::CellEditorRect(int row, int column, RECT& out) const
{
    RECT cell{};
    if (!GetSubItemRect(row, column, LVIR_LABEL, cell)) return false;
    const LONG listWidth = ListWidth();
    const LONG left = std::max<LONG>(cell.left, 0);
    const LONG right = listWidth < cell.right ? listWidth - 5 : cell.right;
    out = RECT{left + 1, cell.top + 1, left + 1 + (right - left), cell.top + 1 + (cell.bottom - cell.top)};
    return true;
}

void CInPlaceListCtrl::OnClick(NMHDR* header)
{
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    LVHITTESTINFO hit{};
    hit.pt = click->ptAction;
    int row = SubItemHitTest(&hit);
    int column = hit.iSubItem;
    // A click that names its cell (as a person's click through the presentation does) needs no
    // point to find it.
    if (row < 0 && click->iItem >= 0) {
        row = click->iItem;
        column = click->iSubItem;
    }
    if (row >= 0 && IsEditColumn(column)) BeginEdit(row, column);
}

void CInPlaceListCtrl::OnListSetFocus()
{
    if (m_bSuppressEdit) {
        m_bSuppressEdit = false;
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The focus came with a press of the mouse button: the cell under it starts its edit. Focus
    // that came from the keyboard opens no editor.
    if (!m_bPressed) return;
    m_bPressed = false;
    LVHITTESTINFO hit{};
    hit.pt = m_ptPress;
    const int row = SubItemHitTest(&hit);
    if (row >= 0 && IsEditColumn(hit.iSubItem)) BeginEdit(row, hit.iSubItem);
}

void CInPlaceListCtrl::OnBeginScrollOrTrack()
{
    // An open editor loses the focus to the list and so ends its edit.
    m_bSuppressEdit = true;
    SetFocus();
}

void CInPlaceListCtrl::DrawMark(const POINT (&corners)[3])
{
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, corners, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    ::ReleaseDC(m_hWnd, dc);
}

// ---- CSettingListCtrl ----

CSettingListCtrl::CSettingListCtrl() = default;

CSettingListCtrl::~CSettingListCtrl() = default;

bool CSettingListCtrl::AddItem(IListItem* item)
{
    if (!item) return false;
    m_items.push_back(item);
    return true;
}

void CSettingListCtrl::Build()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        IListItem* item = m_items[i];
        std::u16string title, value;
        item->GetText(IListItem::kTitle, title);
        item->GetText(IListItem::kValueText, value);
        const int row = static_cast<int>(i);
        InsertItem(row, title.c_str());
        SetItemText(row, kValueColumn, value.c_str());
        SetItemText(row, kMarkColumn, u"");
        item->SetNotifyTarget(this);
    }
    // The row height comes from the presentation's fixed metrics; nothing to attach for it.
    m_bBuilt = true;
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES);
}

void CSettingListCtrl::RefreshAll()
{
    for (size_t i = 0; i < m_items.size(); ++i) RefreshRow(static_cast<int>(i));
}

void CSettingListCtrl::OnItemChanged() { RefreshRow(m_nEditRow); }

void CSettingListCtrl::RefreshRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_items.size())) return;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    std::u16string value;
    m_items[static_cast<size_t>(row)]->GetText(IListItem::kValueText, value);
    SetItemText(row, kValueColumn, value.c_str());
    m_nEditRow = -1;
}

bool CSettingListCtrl::EditorRect(int row, RECT& out) const { return CellEditorRect(row, kValueColumn, out); }

void CSettingListCtrl::StartEdit(int row)
{
    if (row < 0 || row >= static_cast<int>(m_items.size())) return;
    RECT r{};
    if (!EditorRect(row, r)) return;
    m_nEditRow = row;
    SetItemText(row, kValueColumn, u"");
    m_items[static_cast<size_t>(row)]->ShowEditor(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool CSettingListCtrl::DropDownMarkPoints(int row, POINT (&corners)[3]) const
{
    RECT cell{};
    if (!GetSubItemRect(row, kValueColumn, LVIR_LABEL, cell)) return false;
    if (cell.right - cell.left < kMinMarkCellWidth) return false;
    RECT window{};
    GetWindowRect(&window);
    const LONG width = window.right - window.left;
    LONG right = cell.right;
    if (right < width) right -= 2;
    if (right >= width - 5) return false;
    corners[0] = POINT{right - 7, cell.top + 7};
    corners[1] = POINT{right - 1, cell.top + 7};
    corners[2] = POINT{right - 4, cell.top + 10};
    return true;
}

void CSettingListCtrl::DrawDropDownMark(int row)
{
    std::unique_lock<std::recursive_mutex> hold(m_lock, std::try_to_lock);
    if (!hold.owns_lock()) return;
    POINT corners[3];
    if (!DropDownMarkPoints(row, corners)) return;
    DrawMark(corners);
}

LRESULT CSettingListCtrl::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    if (!draw) return CDRF_DODEFAULT;
    const DWORD stage = draw->nmcd.dwDrawStage;
    if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && draw->iSubItem == kMarkColumn) {
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        if (row != m_nEditRow) DrawDropDownMark(row);
    }
    return CDRF_DODEFAULT;
}

// ---- CComboBoxListItem ----

CComboBoxListItem::CComboBoxListItem()
{
    on(WM_KILLFOCUS, [this](WPARAM, LPARAM) {
        LRESULT r = Default();   // closes the drop-down
        OnEndEdit();
        return r;
    });
}

bool CComboBoxListItem::Create(int id, CWnd* list, const CLangResMgr& texts)
{
    if (m_hWnd) DestroyWindow();
    m_entries.clear();
    if (!list ||
        !CComboBox::Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_CHILD, RECT{0, 0, 0, 0}, list,
                           static_cast<UINT>(id)))
        return false;
    SetFont(list->GetFont());
    if (!lookupTitle(texts, id, m_strTitle)) return false;
    const int entriesId = id + 1;
    auto [first, last] = texts.m_mapCmb.equal_range(entriesId);
    for (int n = 1;; ++n) {
        std::u16string text = texts.GetComboTextAt(entriesId, n);
        if (text.empty()) break;
        const int value = first != last ? first->second.m_nItemData : -1;
        if (first != last) ++first;
        m_entries.emplace_back(std::move(text), value);
    }
    return true;
}

bool CComboBoxListItem::SetValue(int value)
{
    int found = -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].second == value) found = static_cast<int>(i);
    m_nCurrent = found < 0 ? 0 : found;
    return found >= 0;
}

int CComboBoxListItem::GetValue()
{
    if (m_entries.empty()) return 0;
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_entries.size())) m_nCurrent = 0;
    return m_entries[static_cast<size_t>(m_nCurrent)].second;
}

bool CComboBoxListItem::GetText(int kind, std::u16string& text)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    text.clear();
    if (kind == kTitle) {
        text = m_strTitle;
        return true;
    }
    if (kind != kValueText || m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_entries.size()))
        return false;
    text = m_entries[static_cast<size_t>(m_nCurrent)].first;
    return true;
}

bool CComboBoxListItem::ShowEditor(int x, int y, int width, int height)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    ShowWindow(SW_HIDE);
    ResetContent();
    for (const auto& entry : m_entries) AddString(entry.first.c_str());
    SetCurSel(m_nCurrent);
    MoveWindow(x, y, width, height);
    ShowWindow(SW_SHOW);
    SetFocus();
    ShowDropDown(TRUE);
    return true;
}

void CComboBoxListItem::OnEndEdit()
{
    ShowWindow(SW_HIDE);
    m_nCurrent = GetCurSel();
    if (m_pTarget) m_pTarget->OnItemChanged();
}

// ---- CEditListItem ----

CEditListItem::CEditListItem() = default;

bool CEditListItem::Create(int id, CWnd* list, const CLangResMgr& texts)
{
    if (m_hWnd) DestroyWindow();
    if (!list ||
        !CEdit::Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 0, 0}, list, static_cast<UINT>(id)))
        return false;
    SetFont(list->GetFont());
    return lookupTitle(texts, id, m_strTitle);
}

bool CEditListItem::SetValue(int value)
{
    m_nValue = value;
    m_strText = decimal(value);
    return true;
}

void CEditListItem::ReadEditorText(std::u16string& text)
{
    CString t;
    GetWindowText(t);
    text = std::u16string(t);
}

bool CEditListItem::GetText(int kind, std::u16string& text)
{
    text.clear();
    if (kind == kTitle)
        text = m_strTitle;
    else if (kind == kValueText)
        text = m_strText;
    else
        return false;
    return true;
}

bool CEditListItem::ShowEditor(int x, int y, int width, int height)
{
    MoveWindow(x, y, width, height);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    SetWindowText(m_strText.c_str());
    ShowWindow(SW_SHOW);
    SetFocus();
    return true;
}

void CEditListItem::OnKillFocus(CWnd* next)
{
    CExEdit::OnKillFocus(next);   // forces the number into the range first
    TakeEditorValue();
    if (m_pTarget) m_pTarget->OnItemChanged();
}

void CEditListItem::TakeEditorValue()
{
    ShowWindow(SW_HIDE);
    ReadEditorText(m_strText);
}

// ---- CSpinEditListItem ----

bool CSpinEditListItem::Create(int id, CWnd* list, const CLangResMgr& texts)
{
    if (m_spin.m_hWnd) m_spin.DestroyWindow();
    const bool titled = CEditListItem::Create(id, list, texts);
    if (!m_hWnd) return false;
    // Created right after the edit, the up-down control takes it as its buddy.
    m_spin.Create(WS_CHILD | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS |
                      UDS_NOTHOUSANDS,
                  RECT{0, 0, 0, 0}, list, static_cast<UINT>(id + 1));
    m_spin.SetRange32(m_nMinimum, m_nMaximum);
    SetRange(m_nMinimum, m_nMaximum);
    m_texts = texts;
    return titled;
}

bool CSpinEditListItem::GetText(int kind, std::u16string& text)
{
    if (kind != kValueText) return CEditListItem::GetText(kind, text);
    text = decimal(m_nValue);
    return true;
}

bool CSpinEditListItem::ShowEditor(int x, int y, int width, int height)
{
    CEditListItem::ShowEditor(x, y, width, height);
    m_spin.SetBuddy(this);
    m_spin.SetRange32(m_nMinimum, m_nMaximum);
    m_spin.SetPos32(m_nValue);
    m_spin.ShowWindow(SW_SHOW);
    return true;
}

void CSpinEditListItem::TakeEditorValue()
{
    m_spin.ShowWindow(SW_HIDE);
    const auto pos = static_cast<DWORD>(m_spin.SendMessage(UDM_GETPOS));
    m_nValue = static_cast<short>(LOWORD(pos));
    CEditListItem::TakeEditorValue();
}

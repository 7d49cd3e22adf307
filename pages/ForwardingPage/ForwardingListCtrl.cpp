/*
 * Shows rows owned by the caller, with drop-down boxes kept in the rows as editors for the
 * secondary and tertiary columns. SetRows has to come before Fill, which creates the list items
 * and makes the list the notify target of each box. BeginEdit lays a box over its cell, the box
 * records the choice when editing ends, and the refresh methods copy box texts back into the
 * cells. While a row is not being edited, custom drawing paints small marks where its boxes would
 * open.
 */
#include "pages/ForwardingPage/ForwardingListCtrl.h"

namespace {
constexpr LONG kNarrowCell = 29;   // a cell this wide or narrower gets no mark of its own
}   // namespace

// ---- CDeviceIdListItem ----

CDeviceIdListItem::~CDeviceIdListItem()
{
    if (m_hWnd) DestroyWindow();
}

// Can be called again: the old window and entries go first. The window starts with an empty
// rectangle, as BeginEdit supplies the real one.
bool CDeviceIdListItem::Create(int id, CWnd* parent, const std::vector<std::u16string>& choices)
{
    if (m_hWnd) DestroyWindow();
    m_entries.clear();
    m_nCurrent = 0;
    if (!parent ||
        !CComboBox::Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_CHILD, RECT{0, 0, 0, 0}, parent,
                           static_cast<UINT>(id)))
        return false;
    SetFont(parent->GetFont());
    for (const std::u16string& c : choices) {
        // The entry list and the combo are filled in step, so one index, m_nCurrent, serves both.
        AddEntry(c, 0);
        AddString(c.c_str());
    }
    SetCurSel(0);
    return true;
}

// Changes only the recorded index, not the combo's selection, which SetText does set. An unknown
// number falls back to entry 0 and returns false.
bool CDeviceIdListItem::SetValue(int value)
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].second == value) {
            m_nCurrent = static_cast<int>(i);
            return true;
        }
    m_nCurrent = 0;
    return false;
}

void CDeviceIdListItem::SetText(const std::u16string& text)
{
    // An unknown text leaves entry 0 chosen; of equal texts the first wins.
    m_nCurrent = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == text) {
            m_nCurrent = static_cast<int>(i);
            break;
        }
    if (m_hWnd) SetCurSel(m_nCurrent);
}

void CDeviceIdListItem::ReadEditorText(std::u16string& text) { GetText(kValueText, text); }

void CDeviceIdListItem::OnEndEdit()
{
    ShowWindow(SW_HIDE);
    const int chosen = GetCurSel();
    // The choice is recorded before the target is told, and a combo without a selection counts as
    // entry 0.
    m_nCurrent = chosen >= 0 ? chosen : 0;
    if (m_pTarget) m_pTarget->OnItemChanged();
}

// ---- CForwardingListCtrl ----

CForwardingListCtrl::CForwardingListCtrl()
{
    onReflect(WM_NOTIFY, LVN_ITEMCHANGED, [this](WPARAM, LPARAM lp, LRESULT*) {
        OnStateChanged(reinterpret_cast<const NMLISTVIEW*>(lp));
        return false;
    });
}

CForwardingListCtrl::~CForwardingListCtrl() = default;

// Keeps only the pointer, so the vector must outlive its use here. Null is accepted: the result is
// false and the list then has no rows to work on.
bool CForwardingListCtrl::SetRows(std::vector<ForwardingRow>* rows)
{
    m_pRows = rows;
    return rows != nullptr;
}

void CForwardingListCtrl::Initialize()
{
    // The image list is one pixel wide and kRowHeight tall; it serves to make the rows that tall.
    if (m_states.Create(1, kRowHeight, ILC_COLOR32, 2, 2))
        SetImageList(m_states.GetSafeHandle(), LVSIL_STATE);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES);
}

// Null for a bad row or for a column without a box, which the callers use as their test for an
// editable cell.
CDeviceIdListItem* CForwardingListCtrl::BoxOf(int row, int column) const
{
    if (!m_pRows || row < 0 || row >= static_cast<int>(m_pRows->size())) return nullptr;
    const ForwardingRow& r = (*m_pRows)[static_cast<size_t>(row)];
    if (column == kSecondaryColumn) return r.secondary.get();
    if (column == kTertiaryColumn) return r.tertiary.get();
    return nullptr;
}

void CForwardingListCtrl::RefreshAll()
{
    if (!m_pRows) return;
    for (size_t i = 0; i < m_pRows->size(); ++i) RefreshRow(static_cast<int>(i));
}

void CForwardingListCtrl::Fill()
{
    DeleteAllItems();
    m_nEditRow = -1;
    if (!m_pRows) return;
    for (size_t i = 0; i < m_pRows->size(); ++i) {
        const int row = static_cast<int>(i);
        InsertItem(row, (*m_pRows)[i].deviceId.c_str());
        for (int column : {kSecondaryColumn, kTertiaryColumn}) {
            CDeviceIdListItem* box = BoxOf(row, column);
            std::u16string text;
            if (box) {
                box->GetText(IListItem::kValueText, text);
                box->SetNotifyTarget(this);
            }
            SetItemText(row, column, text.c_str());
        }
        SetItemText(row, kMarkColumn, u"");
    }
}

void CForwardingListCtrl::RefreshRow(int row)
{
    if (row < 0) return;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    for (int column : {kSecondaryColumn, kTertiaryColumn})
        if (CDeviceIdListItem* box = BoxOf(row, column)) {
            std::u16string text;
            box->GetText(IListItem::kValueText, text);
            SetItemText(row, column, text.c_str());
        }
    // Refreshing any row ends the editing state, so the marks of the edited row are drawn again.
    m_nEditRow = -1;
}

void CForwardingListCtrl::BeginEdit(int row, int column)
{
    CDeviceIdListItem* box = BoxOf(row, column);
    RECT r{};
    if (!box || !CellEditorRect(row, column, r)) return;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Set before the box appears, so that custom drawing leaves out the marks under it.
    m_nEditRow = row;
    box->ShowEditor(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CForwardingListCtrl::OnStateChanged(const NMLISTVIEW* change)
{
    if (!change || !m_pRows || !(change->uChanged & LVIF_STATE)) return;
    if (change->iItem < 0 || change->iItem >= static_cast<int>(m_pRows->size())) return;
    // The state image number sits in bits 12 to 15: 0x2000 gives 2 and sets the flag, 0x1000 gives
    // 1 and clears it. Changes of selection or focus leave these bits alone and are dropped by the
    // next test.
    const UINT now = change->uNewState & LVIS_STATEIMAGEMASK;
    if (now == (change->uOldState & LVIS_STATEIMAGEMASK)) return;
    (*m_pRows)[static_cast<size_t>(change->iItem)].flag = (now >> 12) == 2 ? 1 : 0;
}

std::vector<CForwardingListCtrl::Mark> CForwardingListCtrl::DropMarks(int row) const
{
    std::vector<Mark> marks;
    const LONG width = ListWidth();
    // A triangle pointing down, six wide and three deep. With right 298 and top 0 its corners are
    // (278,10), (284,10) and (281,13).
    auto markAt = [](LONG right, LONG top) {
        return Mark{POINT{right - 20, top + 10}, POINT{right - 14, top + 10}, POINT{right - 17, top + 13}};
    };
    for (int column : {kSecondaryColumn, kTertiaryColumn}) {
        RECT cell{};
        const bool got = GetSubItemRect(row, column, LVIR_BOUNDS, cell) != FALSE;
        if (!got || cell.right - cell.left <= kNarrowCell) {
            // A narrow cell gets its mark only beside one already drawn, from its own edge.
            if (!got || marks.empty()) break;
            marks.push_back(markAt(cell.right, cell.top));
            continue;
        }
        LONG right = cell.right;
        if (right < width) right -= 2;
        // In a list 400 wide, a cell ending at 396 is moved to 394 and gets its mark, while one
        // ending at 397 gives 395 and ends the loop if no mark came before it.
        if (right >= width - 5 && marks.empty()) break;
        marks.push_back(markAt(right, cell.top));
    }
    return marks;
}

void CForwardingListCtrl::DrawDropMarks(int row)
{
    // Drawing doesn't wait: if another thread holds the lock, the marks are left out this time.
    // The lock is recursive, so a redraw within RefreshRow on the same thread still gets it.
    std::unique_lock<std::recursive_mutex> hold(m_lock, std::try_to_lock);
    if (!hold.owns_lock()) return;
    for (const Mark& m : DropMarks(row)) {
        const POINT corners[3] = {m[0], m[1], m[2]};
        DrawMark(corners);
    }
}

LRESULT CForwardingListCtrl::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    if (!draw) return CDRF_DODEFAULT;
    const DWORD stage = draw->nmcd.dwDrawStage;
    // The list sends the later stages only if asked: the first answer requests item notices, the
    // second subitem notices. Both requests have the same value in the Windows headers.
    if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
    // The marks of both columns are drawn together, once per row, when the mark column's turn
    // comes.
    if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && draw->iSubItem == kMarkColumn) {
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        if (row != m_nEditRow) DrawDropMarks(row);
    }
    return CDRF_DODEFAULT;
}

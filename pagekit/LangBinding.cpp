/*
 * Walks the caption, combo-box and list-column tables of a CLangResMgr and sends each matching
 * entry to the control that GetDlgItem finds under its id. The store is only read, so its sections
 * must be loaded before these calls. Combo-box and list-column entries must also pass IsTarget
 * before a class-specific message is sent.
 */
#include "pagekit/LangBinding.h"

#include "platform/ui/CommCtrl.h"
#include "platform/window/Window.h"

void ApplyCaptions(const CLangResMgr& store, HWND window)
{
    if (!window) return;
    for (const auto& [id, entry] : store.m_mapCap)
        if (HWND control = GetDlgItem(window, id)) SetWindowTextW(control, entry.m_strText.c_str());
}

void FillComboBoxesOf(const CLangResMgr& store, HWND window, int controlId, int groupMask)
{
    if (!window) return;
    // lower_bound: the first entry of the id (find may hand out any of them).
    auto it = controlId == -1 ? store.m_mapCmb.begin() : store.m_mapCmb.lower_bound(controlId);
    for (; it != store.m_mapCmb.end(); ++it) {
        const CComboBoxResInfo& entry = it->second;
        if (controlId != -1 && entry.m_nId != controlId) continue;
        // Every bit of the mask must be present: a stored 5 passes mask 4 or 5 but not 2. The
        // default -1 has all bits set and so passes any mask.
        if (groupMask != 0 && (entry.m_nValue & groupMask) != groupMask) continue;
        HWND control = GetDlgItem(window, entry.m_nId);
        if (!control || !entry.IsTarget(window)) continue;
        // A combo box that sorts may place the string elsewhere than last, so the item data goes
        // to the index the control returns.
        LRESULT index =
            SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.m_strText.c_str()));
        if (index != CB_ERR && index != CB_ERRSPACE)
            SendMessageW(control, CB_SETITEMDATA, static_cast<WPARAM>(index),
                         static_cast<LPARAM>(entry.m_nItemData));
    }
}

int ListColumnAlignment(int code)
{
    return code == 1 ? LVCFMT_CENTER : code == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
}

void SetListColumns(const CLangResMgr& store, HWND window)
{
    if (!window) return;
    for (const auto& [id, entry] : store.m_mapLstCtrl) {
        HWND control = GetDlgItem(window, id);
        if (!control || !entry.IsTarget(window)) continue;
        const int alignment = ListColumnAlignment(entry.m_nFormat);
        LVCOLUMNW column{};
        // The structure is read and later written back with the same mask, so image and order keep
        // the values the column already has.
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_IMAGE | LVCF_ORDER;
        // The text stays unread: the entry's text replaces it.
        if (SendMessageW(control, LVM_GETCOLUMNW, static_cast<WPARAM>(entry.m_nColumn),
                         reinterpret_cast<LPARAM>(&column))) {
            column.pszText = const_cast<LPWSTR>(entry.m_strText.c_str());
            if (entry.m_nWidth != -1) column.cx = entry.m_nWidth;
            // Clearing just the justification bits keeps the column's other format flags.
            column.fmt = (column.fmt & ~LVCFMT_JUSTIFYMASK) | alignment;
            SendMessageW(control, LVM_SETCOLUMNW, static_cast<WPARAM>(entry.m_nColumn),
                         reinterpret_cast<LPARAM>(&column));
        } else {
            LVCOLUMNW inserted{};
            inserted.mask = LVCF_FMT | LVCF_TEXT;
            inserted.fmt = alignment;
            inserted.pszText = const_cast<LPWSTR>(entry.m_strText.c_str());
            // Without LVCF_WIDTH in the mask the list view ignores cx, so a width of -1 is not
            // applied.
            if (entry.m_nWidth != -1) {
                inserted.mask |= LVCF_WIDTH;
                inserted.cx = entry.m_nWidth;
            }
            SendMessageW(control, LVM_INSERTCOLUMNW, static_cast<WPARAM>(entry.m_nColumn),
                         reinterpret_cast<LPARAM>(&inserted));
        }
    }
}

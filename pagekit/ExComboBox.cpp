#include "pagekit/ExComboBox.h"

CExComboBox::CExComboBox()
{
    on(WM_MOUSEMOVE, [this](WPARAM wp, LPARAM lp) {
        OnMouseMove(static_cast<UINT>(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return LRESULT{0};
    });
}

CExComboBox::~CExComboBox()
{
    if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
}

BOOL CExComboBox::SelectByItemData(DWORD value)
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (static_cast<DWORD>(GetItemData(i)) == value) {
            SetCurSel(i);
            return TRUE;
        }
    SetCurSel(0);
    return FALSE;
}

DWORD CExComboBox::GetComboSelectedItemData() const
{
    int selected = GetCurSel();
    return static_cast<DWORD>(GetItemData(selected < 0 ? 0 : selected));
}

CString CExComboBox::GetComboSelectedText() const
{
    int selected = GetCurSel();
    CString text;
    GetLBText(selected < 0 ? 0 : selected, text);
    return text;
}

void CExComboBox::ClearComboBox()
{
    while (GetCount() > 0)
        if (DeleteString(0) == CB_ERR) break;
}

void CExComboBox::SetToolTip(std::unique_ptr<CWnd> toolTip)
{
    if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
    m_pToolTip = std::move(toolTip);
}

void CExComboBox::OnMouseMove(UINT, POINT point)
{
    if (!m_pToolTip || !m_pToolTip->m_hWnd) return;
    MSG relayed{};
    relayed.hwnd = m_hWnd;
    relayed.message = WM_MOUSEMOVE;
    relayed.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    m_pToolTip->SendMessage(kToolTipRelayEvent, 0, reinterpret_cast<LPARAM>(&relayed));
}

int SelectComboItemByData(CComboBox* box, DWORD_PTR value)
{
    if (!box || !box->m_hWnd) return -1;
    box->SetCurSel(-1);
    const int n = box->GetCount();
    for (int i = 0; i < n; ++i)
        if (box->GetItemData(i) == value) {
            box->SetCurSel(i);
            return i;
        }
    return -1;
}

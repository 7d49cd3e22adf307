#include "pagekit/ExIPAddressCtrl.h"

#include "pagekit/ExEdit.h"

CExIPAddressCtrl::CExIPAddressCtrl()
{
    for (UINT msg : {WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC})
        on(msg, [this, msg](WPARAM wp, LPARAM lp) {
            CDC dc(reinterpret_cast<HDC>(wp));
            return reinterpret_cast<LRESULT>(
                OnCtlColor(&dc, CWnd::FromHandle(reinterpret_cast<HWND>(lp)), msg - WM_CTLCOLORMSGBOX));
        });
}

CExIPAddressCtrl::~CExIPAddressCtrl()
{
    if (m_hBackBrush) DeleteObject(m_hBackBrush);
}

HBRUSH CExIPAddressCtrl::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor)
{
    HBRUSH standard = reinterpret_cast<HBRUSH>(Default());
    if (!IsWindowEnabled() || ctlColor != kCtlColorEdit) return standard;
    if (!m_hBackBrush) m_hBackBrush = CreateSolidBrush(RGB(255, 255, 255));
    dc->SetTextColor(IsInputValid() ? RGB(0, 0, 0) : RGB(255, 0, 0));
    return m_hBackBrush;
}

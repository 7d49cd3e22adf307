#include "pagekit/ExButton.h"

namespace {

// The dotted focus frame, drawn by inverting every other pixel of rect's edge.
void drawFocusFrame(HDC dc, const RECT* rect)
{
    if (!dc || !rect) return;
    auto flip = [dc](int x, int y) {
        COLORREF c = GetPixel(dc, x, y);
        if (c != CLR_INVALID)
            SetPixelV(dc, x, y, RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)));
    };
    for (int x = rect->left; x < rect->right; x += 2) {
        flip(x, rect->top);
        flip(x, rect->bottom - 1);
    }
    for (int y = rect->top + 2; y < rect->bottom - 1; y += 2) {
        flip(rect->left, y);
        flip(rect->right - 1, y);
    }
}

}   // namespace

void CExButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->hDC) return;
    const HDC dc = item->hDC;
    const RECT rc = item->rcItem;
    const bool focus = (item->itemState & ODS_FOCUS) != 0;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;

    COLORREF caption = m_clrCaption, face = m_clrFace, border = m_clrBorder;
    if (focus && pressed) {
        face = m_clrFacePressed;
        border = m_clrBorderPressed;
    } else if (!focus && disabled) {
        caption = m_clrCaptionDisabled;
        face = m_clrFaceDisabled;
    }

    HBRUSH faceBrush = CreateSolidBrush(face);
    FillRect(dc, &rc, faceBrush);
    DeleteObject(faceBrush);

    HPEN pen = CreatePen(PS_SOLID, 1, border);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, rc.left, rc.top, nullptr);
    LineTo(dc, rc.right - 1, rc.top);
    LineTo(dc, rc.right - 1, rc.bottom - 1);
    LineTo(dc, rc.left, rc.bottom - 1);
    LineTo(dc, rc.left, rc.top);
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    const std::u16string text = item->hwndItem ? plat::win::windowText(item->hwndItem) : std::u16string();
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, caption);
    RECT textRect = rc;
    DrawTextW(dc, text.c_str(), -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);

    if (focus) {
        RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
        drawFocusFrame(dc, &inner);
    }
}

void CExButton::FitToText()
{
    if (!m_hWnd) return;
    CString caption;
    GetWindowText(caption);
    RECT rc{};
    GetWindowRect(&rc);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&rc);
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    RECT text = rc;
    DrawTextW(dc, caption.GetString(), caption.GetLength(), &text, DT_CALCRECT);
    RECT client{};
    GetClientRect(&client);
    if (client.bottom - client.top != 0)
        MoveWindow(rc.left, rc.top, text.right - text.left, text.bottom - text.top, TRUE);
    ::ReleaseDC(m_hWnd, dc);
}

void CExButton::SetTextColor(COLORREF colour)
{
    if (colour == m_clrCaption) return;
    m_clrCaption = colour;
    if (m_hWnd) Invalidate();
}

/*
 * Paints the pane plain white and relays its own WM_SIZE by sending it, so every child has handled
 * the message before OnSize returns.
 */
#include "utility/frame/UtilDummyView.h"

#include "platform/window/Window.h"

IMPLEMENT_DYNCREATE(CUtilDummyView, CView)

void CUtilDummyView::OnDraw(CDC* dc)
{
    RECT rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, RGB(255, 255, 255));
}

void CUtilDummyView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    const LPARAM size = MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy));
    for (HWND child : plat::win::children(m_hWnd)) ::SendMessageW(child, WM_SIZE, type, size);
}

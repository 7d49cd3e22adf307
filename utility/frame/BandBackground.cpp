#include "utility/frame/BandBackground.h"

#include "platform/gdi/Gdi.h"
#include "platform/window/Window.h"

#include <vector>

namespace {

class BackgroundWindow final : public CWnd {
public:
    explicit BackgroundWindow(std::function<void(CDC*)> paint) : m_paint(std::move(paint)) {}
    void OnPaint() override
    {
        CPaintDC dc(this);
        m_paint(&dc);
    }

private:
    std::function<void(CDC*)> m_paint;
};

}   // namespace

void CBandBackground::Place(CWnd& band, std::function<void(CDC*)> paint)
{
    RECT rc;
    band.GetClientRect(&rc);
    auto window = std::make_unique<BackgroundWindow>(std::move(paint));
    if (!window->CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, rc, &band, 0)) return;
    m_window = std::move(window);
    // The controls come again after it, so that they are shown above it.
    std::vector<HWND> controls;
    for (HWND c : plat::win::children(band.m_hWnd))
        if (c != m_window->m_hWnd) controls.push_back(c);
    for (HWND c : controls) {
        ::SetParent(c, m_window->m_hWnd);
        ::SetParent(c, band.m_hWnd);
    }
}

void CBandBackground::Resize(int cx, int cy)
{
    if (!m_window || !m_window->m_hWnd) return;
    m_window->MoveWindow(0, 0, cx, cy, FALSE);
    m_window->Invalidate();
}

void CBandBackground::Paint(CWnd& band, CDC* dc, const RECT& line, COLORREF lineColour)
{
    RECT rc;
    band.GetClientRect(&rc);
    dc->FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
    dc->FillSolidRect(&line, lineColour);
}

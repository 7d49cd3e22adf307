// Paint surfaces: each window that paints itself draws into a bitmap of its client size, kept with
// the window, which the presentation shows.
#include "platform/ui/ControlState.h"

#include "platform/window/Window.h"

namespace {

struct Surface {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
    // The context of the paint under way: a window context asked for meanwhile (a parent's custom
    // drawing) draws through it, since the bitmap is drawn by one context at a time.
    HDC painting = nullptr;
    int paintingSave = 0;   // SaveDC of the painting context while such a window context is out
};

void deleteSurface(void* p)
{
    auto* s = static_cast<Surface*>(p);
    if (s->bitmap) DeleteObject(s->bitmap);
    delete s;
}

// The window's surface at its current size (a new one, filled with the face colour, after a resize).
Surface* surfaceFor(HWND hwnd)
{
    RECT rc;
    if (!GetClientRect(hwnd, &rc)) return nullptr;
    int w = std::max<LONG>(rc.right, 1), h = std::max<LONG>(rc.bottom, 1);
    auto* s = static_cast<Surface*>(plat::win::paintSurface(hwnd));
    if (s && s->width == w && s->height == h) return s;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bm) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SelectObject(dc, old);
    DeleteDC(dc);
    auto* fresh = new Surface{bm, w, h};
    plat::win::setPaintSurface(hwnd, fresh, deleteSurface);
    return fresh;
}

HDC dcOn(HWND hwnd)
{
    Surface* s = surfaceFor(hwnd);
    if (!s) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc) SelectObject(dc, s->bitmap);
    return dc;
}

Surface* surfaceOf(HWND hwnd) { return static_cast<Surface*>(plat::win::paintSurface(hwnd)); }

}   // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (!ps) return nullptr;
    *ps = PAINTSTRUCT{};
    HDC dc = dcOn(hwnd);
    if (!dc) return nullptr;
    if (Surface* s = surfaceOf(hwnd)) s->painting = dc;
    ValidateRect(hwnd, nullptr);
    GetClientRect(hwnd, &ps->rcPaint);
    ps->hdc = dc;
    ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps || !ps->hdc) return FALSE;
    if (Surface* s = surfaceOf(hwnd); s && s->painting == ps->hdc) s->painting = nullptr;
    DeleteDC(ps->hdc);
    plat::win::notifyChange(hwnd, plat::win::Change::Painted);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    Surface* s = surfaceOf(hwnd);
    if (s && s->painting && s->paintingSave == 0) {
        s->paintingSave = SaveDC(s->painting);
        if (s->paintingSave) return s->painting;
    }
    return dcOn(hwnd);
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    if (!hdc) return 0;
    if (Surface* s = surfaceOf(hwnd); s && s->painting == hdc) {
        // The paint's own context: its state as it was, the paint goes on with it.
        if (s->paintingSave) RestoreDC(hdc, s->paintingSave);
        s->paintingSave = 0;
        return 1;
    }
    DeleteDC(hdc);
    plat::win::notifyChange(hwnd, plat::win::Change::Painted);
    return 1;
}

namespace plat::ui {

HBITMAP paintSurface(HWND hwnd)
{
    auto* s = static_cast<Surface*>(plat::win::paintSurface(hwnd));
    return s ? s->bitmap : nullptr;
}

HBITMAP paintNow(HWND hwnd)
{
    if (!IsWindow(hwnd)) return nullptr;
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    return paintSurface(hwnd);
}

}   // namespace plat::ui

// Test helper: a memory context drawing into a fresh DIB section.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"

#include <cstring>
#include <vector>

namespace gditest {

// Gives a drawing test its own memory context and DIB section, and reads pixels back from the
// bitmap's memory instead of through the context. The constructor creates, selects and fills the
// bitmap, and the destructor undoes that in reverse.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// 1 bit: index 0 black, 1 white; filled with `fill`.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    HGDIOBJ old = nullptr;
    BYTE* bits = nullptr;
    Canvas(int w, int h, int bitCount, COLORREF fill = RGB(255, 255, 255))
    {
        // Room for a full table of 256 colours, since BITMAPINFO itself declares a single entry
        // and the palette copy would run past it.
        std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* info = reinterpret_cast<BITMAPINFO*>(buf.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = w;
        // A positive height makes the section bottom-up, so bits starts at the lowest picture row.
        info->bmiHeader.biHeight = h;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = static_cast<WORD>(bitCount);
        if (bitCount <= 8) {
            auto pal = plat::gdi::defaultPalette(bitCount);
            std::memcpy(info->bmiColors, pal.data(), pal.size() * sizeof(RGBQUAD));
        }
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bm = CreateDIBSection(dc, info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<BYTE*>(p);
        old = SelectObject(dc, bm);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~Canvas()
    {
        // The bitmap has to leave the context first, because one that is still selected is not
        // deleted.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    // The pixel of the bitmap itself, whatever origin or clip the context has.
    COLORREF at(int x, int y) const
    {
        plat::gdi::BitmapView v;
        if (!plat::gdi::viewBitmap(bm, &v) || x < 0 || y < 0 || x >= v.width || y >= v.height)
            return CLR_INVALID;
        plat::gdi::Dib d;
        d.width = v.width;
        d.height = 1;
        d.bitCount = v.bitCount;
        d.topDown = true;
        d.palette.assign(v.palette, v.palette + v.paletteSize);
        // Rows of a bottom-up bitmap are counted from the end: with height 4, y 0 is memory row 3.
        const BYTE* row = v.bits + v.stride * static_cast<std::size_t>(v.topDown ? y : v.height - 1 - y);
        d.bits.assign(row, row + v.stride);
        return d.pixel(x, 0);
    }
};

}   // namespace gditest

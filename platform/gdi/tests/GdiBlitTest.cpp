// Blits, stretching, raster operations and the bitmap objects behind them.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/tests/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using gditest::Canvas;
using gditest::kBlack;
using gditest::kWhite;

TEST(GdiStretch, BlackOnWhiteKeepsOnePixelLinesWhenHalving)
{
    // An 8 x 8 white 1-bit picture with a one-pixel vertical line at an odd column and a
    // horizontal one at an odd row: a plain drop of every second pixel would lose both.
    Canvas src(8, 8, 1);
    for (int i = 0; i < 8; ++i) {
        SetPixel(src.dc, 3, i, kBlack);
        SetPixel(src.dc, i, 5, kBlack);
    }
    struct Case {
        int mode;
        bool lineKept;
    } cases[] = {
        /* 0 */ {BLACKONWHITE, true},
        /* 1 */ {COLORONCOLOR, false},
    };
    for (const Case& c : cases) {
        Canvas dst(4, 4, 1);
        ASSERT_NE(SetStretchBltMode(dst.dc, c.mode), 0);
        ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 8, 8, SRCCOPY));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                bool onLine = x == 1 || y == 2;
                COLORREF want = (onLine && c.lineKept) ? kBlack : kWhite;
                EXPECT_EQ(dst.at(x, y), want) << "mode " << c.mode << " at " << x << "," << y;
            }
    }
}

TEST(GdiStretch, ModesMergeAsDefined)
{
    // Two source pixels merge into one: black and white, or two greys.
    Canvas src(2, 1, 24);
    SetPixel(src.dc, 0, 0, RGB(0x30, 0x80, 0xF0));
    SetPixel(src.dc, 1, 0, RGB(0x50, 0x40, 0x0F));
    struct Case {
        int mode;
        COLORREF want;
    } cases[] = {
        /* 0 */ {BLACKONWHITE, RGB(0x30 & 0x50, 0x80 & 0x40, 0xF0 & 0x0F)},
        /* 1 */ {WHITEONBLACK, RGB(0x30 | 0x50, 0x80 | 0x40, 0xF0 | 0x0F)},
        /* 2 */ {COLORONCOLOR, RGB(0x30, 0x80, 0xF0)},
        /* 3 */ {HALFTONE, RGB(0x40, 0x60, 0x80)},   // (0xF0 + 0x0F) / 2 = 127.5 rounds to 0x80
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Canvas dst(1, 1, 24);
        SetStretchBltMode(dst.dc, cases[i].mode);
        ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
        EXPECT_EQ(dst.at(0, 0), cases[i].want) << "row " << i;
    }
}

TEST(GdiStretch, HalftoneUsesOverlapWeights)
{
    // Three source pixels onto two: the middle one is shared half and half.
    Canvas src(3, 1, 24);
    SetPixel(src.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(90, 90, 90));
    SetPixel(src.dc, 2, 0, RGB(240, 240, 240));
    Canvas dst(2, 1, 24);
    SetStretchBltMode(dst.dc, HALFTONE);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(dst.at(0, 0), RGB(30, 30, 30));      // (2 * 0 + 1 * 90) / 3
    EXPECT_EQ(dst.at(1, 0), RGB(190, 190, 190));   // (1 * 90 + 2 * 240) / 3
}

TEST(GdiStretch, EnlargingRepeatsAndNegativeWidthMirrors)
{
    Canvas src(2, 1, 24);
    SetPixel(src.dc, 0, 0, RGB(10, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(20, 0, 0));
    Canvas dst(4, 1, 24);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
    COLORREF want[] = {RGB(10, 0, 0), RGB(10, 0, 0), RGB(20, 0, 0), RGB(20, 0, 0)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 0), want[x]) << x;
    ASSERT_TRUE(StretchBlt(dst.dc, 4, 0, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 0), want[3 - x]) << "mirrored " << x;
    // A rectangle far larger than the bitmap costs only what is visible.
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 0x7FFFFFFF, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.at(3, 0), RGB(10, 0, 0));
    EXPECT_FALSE(StretchBlt(dst.dc, 0, 0, -0x7FFFFFFF - 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
}

TEST(GdiBlit, RasterOperationsOnPixelValues)
{
    const COLORREF s = RGB(0xF0, 0x0F, 0x55), d = RGB(0x3C, 0xFF, 0x0A), p = RGB(0x12, 0x34, 0x56);
    auto v = [](COLORREF c) { return c; };
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF want;
    } cases[] = {
        /* 0 */ {"SRCCOPY", SRCCOPY, s},
        /* 1 */ {"SRCAND", SRCAND, v(s) & v(d)},
        /* 2 */ {"SRCPAINT", SRCPAINT, v(s) | v(d)},
        /* 3 */ {"SRCINVERT", SRCINVERT, v(s) ^ v(d)},
        /* 4 */ {"NOTSRCCOPY", NOTSRCCOPY, ~v(s) & 0xFFFFFF},
        /* 5 */ {"PATCOPY", PATCOPY, p},
        /* 6 */ {"PATINVERT", PATINVERT, v(p) ^ v(d)},
        /* 7 */ {"DSTINVERT", DSTINVERT, ~v(d) & 0xFFFFFF},
        /* 8 */ {"BLACKNESS", BLACKNESS, kBlack},
        /* 9 */ {"WHITENESS", WHITENESS, kWhite},
        /* 10 */ {"MERGECOPY", MERGECOPY, v(p) & v(s)},
        /* 11 */ {"SRCERASE", SRCERASE, v(s) & ~v(d) & 0xFFFFFF},
    };
    Canvas src(1, 1, 32, s);
    for (const Case& c : cases) {
        Canvas dst(1, 1, 32, d);
        HBRUSH brush = CreateSolidBrush(p);
        HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(dst.at(0, 0), c.want) << c.name;
        SelectObject(dst.dc, oldBrush);
        DeleteObject(brush);
    }
}

TEST(GdiBlit, AndBlitKeepsDarkOfBothAndRespectsClipAndOffsets)
{
    // A mask with a black square ANDed onto a picture with a black bar: both stay dark, the rest white.
    Canvas mask(4, 4, 1);
    RECT sq{1, 1, 3, 3};
    FillRect(mask.dc, &sq, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Canvas pic(6, 6, 24);
    RECT bar{0, 0, 6, 1};
    FillRect(pic.dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    IntersectClipRect(pic.dc, 0, 0, 6, 4);   // the mask's last dark row falls outside the clip
    ASSERT_TRUE(BitBlt(pic.dc, 2, 2, 4, 4, mask.dc, 0, 0, SRCAND));
    EXPECT_EQ(GetPixel(pic.dc, 3, 4), CLR_INVALID);   // outside the clip
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool dark = y == 0 || (x >= 3 && x < 5 && y == 3);
            EXPECT_EQ(pic.at(x, y), dark ? kBlack : kWhite) << x << "," << y;
        }
}

TEST(GdiBlit, MonochromeBitmapsUseTextAndBackgroundColours)
{
    // A fresh memory context makes monochrome compatible bitmaps; blitting one onto colour maps
    // 0 to the text colour and 1 to the background colour of the destination.
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(mem, 2, 1);
    BITMAP info{};
    ASSERT_EQ(GetObject(mono, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(mem, mono);
    SetPixel(mem, 1, 0, kWhite);
    Canvas dst(2, 1, 24);
    SetTextColor(dst.dc, RGB(200, 0, 0));
    SetBkColor(dst.dc, RGB(0, 0, 200));
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 2, 1, mem, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.at(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(dst.at(1, 0), RGB(0, 0, 200));
    // Colour onto monochrome: the source background colour becomes white, all else black.
    SetBkColor(dst.dc, RGB(0, 0, 200));
    ASSERT_TRUE(BitBlt(mem, 0, 0, 2, 1, dst.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mem, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(mem, 1, 0), kWhite);
    SelectObject(mem, old);
    DeleteObject(mono);
    DeleteDC(mem);
}

TEST(GdiBits, StretchDibitsAndGetDibitsFollowScanLineOrder)
{
    // A 2 x 3 24-bit bottom-up DIB: the first row in memory is the bottom of the picture.
    struct {
        BITMAPINFOHEADER h;
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 2;
    info.h.biHeight = 3;
    info.h.biPlanes = 1;
    info.h.biBitCount = 24;
    std::vector<BYTE> rows(8 * 3, 0);   // stride 6 padded to 8
    for (int line = 0; line < 3; ++line)
        for (int x = 0; x < 2; ++x)
            rows[static_cast<std::size_t>(line * 8 + x * 3 + 2)] = static_cast<BYTE>(10 * line + x);   // red
    Canvas dst(2, 3, 24);
    auto* bi = reinterpret_cast<const BITMAPINFO*>(&info);
    ASSERT_EQ(StretchDIBits(dst.dc, 0, 0, 2, 3, 0, 0, 2, 3, rows.data(), bi, DIB_RGB_COLORS, SRCCOPY), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(dst.at(x, y), RGB(static_cast<BYTE>(10 * (2 - y) + x), 0, 0)) << x << "," << y;
    // ySrc counts from the bottom of a bottom-up image: one row from scan line 1 is picture row 1.
    Canvas one(2, 1, 24);
    ASSERT_EQ(StretchDIBits(one.dc, 0, 0, 2, 1, 0, 1, 2, 1, rows.data(), bi, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(one.at(1, 0), RGB(11, 0, 0));

    // Reading back in the same layout gives the same bytes; with no buffer the header is completed.
    BITMAPINFO query{};
    query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_NE(GetDIBits(dst.dc, dst.bm, 0, 3, nullptr, &query, DIB_RGB_COLORS), 0);
    EXPECT_EQ(query.bmiHeader.biWidth, 2);
    EXPECT_EQ(query.bmiHeader.biBitCount, 24);
    EXPECT_EQ(query.bmiHeader.biSizeImage, 24u);
    std::vector<BYTE> back(24, 0xEE);
    BITMAPINFO again{};
    again.bmiHeader = info.h;
    ASSERT_EQ(GetDIBits(dst.dc, dst.bm, 0, 3, back.data(), &again, DIB_RGB_COLORS), 3);
    EXPECT_EQ(back, rows);
}

TEST(GdiBits, GetDibitsToOneBitWritesTableAndNearestColours)
{
    Canvas src(9, 1, 32);
    SetPixel(src.dc, 0, 0, RGB(20, 20, 20));
    SetPixel(src.dc, 8, 0, RGB(100, 100, 100));
    std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(buf.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 9;
    info->bmiHeader.biHeight = 1;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 1;
    BYTE row[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    ASSERT_EQ(GetDIBits(src.dc, src.bm, 0, 1, row, info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(info->bmiColors[0].rgbRed, 0);
    EXPECT_EQ(info->bmiColors[1].rgbRed, 255);
    EXPECT_EQ(row[0], 0x7F);   // pixel 0 dark, the next seven white
    EXPECT_EQ(row[1], 0x00);   // pixel 8 nearer black; the padding is cleared
    EXPECT_EQ(row[2], 0x00);
}

TEST(GdiBlit, ParallelogramTurnsMatchTheTurnHelper)
{
    // The corners that receive the source's upper-left, upper-right and lower-left corners.
    const int w = 5, h = 3;
    struct Case {
        const char* name;
        plat::gdi::Turn how;
        POINT corners[3];
    } cases[] = {
        /* 0 */ {"right 90", plat::gdi::Turn::Right90, {{h, 0}, {h, w}, {0, 0}}},
        /* 1 */ {"left 90", plat::gdi::Turn::Left90, {{0, w}, {0, 0}, {h, w}}},
        /* 2 */ {"half", plat::gdi::Turn::Half, {{w, h}, {0, h}, {w, 0}}},
    };
    Canvas src(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(src.dc, x, y, RGB(static_cast<BYTE>(x * 50), static_cast<BYTE>(y * 50), 9));
    auto srcDib = plat::gdi::toDib(src.bm);
    ASSERT_TRUE(srcDib);
    for (const Case& c : cases) {
        plat::gdi::Dib want = plat::gdi::turn(*srcDib, c.how);
        Canvas dst(want.width, want.height, 24, RGB(1, 2, 3));
        ASSERT_TRUE(PlgBlt(dst.dc, c.corners, src.dc, 0, 0, w, h, nullptr, 0, 0)) << c.name;
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x)
                EXPECT_EQ(dst.at(x, y), want.pixel(x, y)) << c.name << " at " << x << "," << y;
    }
}

TEST(GdiObjects, HandlesAreCheckedAndSelectedBitmapsStay)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(4, 4, 1, 24, nullptr);
    ASSERT_NE(bm, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    EXPECT_NE(old, nullptr);
    EXPECT_FALSE(DeleteObject(bm));   // still selected
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bm), nullptr);   // one memory context at a time
    EXPECT_EQ(SelectObject(dc, old), bm);
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_FALSE(DeleteObject(bm));   // gone
    EXPECT_EQ(SelectObject(dc, bm), nullptr);
    EXPECT_FALSE(BitBlt(reinterpret_cast<HDC>(bm), 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));   // stock objects are ignored
    HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
    SelectObject(dc, pen);
    EXPECT_TRUE(DeleteObject(pen));   // freed once the context lets go
    EXPECT_EQ(SelectObject(other, pen), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_FALSE(DeleteDC(other));
}

TEST(GdiObjects, DibSectionRecordAndSavedState)
{
    Canvas cv(3, 2, 8);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(cv.bm, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, cv.bits);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 4);
    EXPECT_EQ(ds.dsBmih.biHeight, 2);
    EXPECT_EQ(ds.dsBmih.biBitCount, 8);
    // Writing through the pointer is what the bitmap holds.
    cv.bits[0] = 255;   // white in the default table; row 0 of memory is the bottom row
    EXPECT_EQ(cv.at(0, 1), kWhite);

    HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    const int saved = SaveDC(cv.dc);
    ASSERT_NE(saved, 0);
    SelectObject(cv.dc, pen);
    SetTextColor(cv.dc, RGB(9, 9, 9));
    SetStretchBltMode(cv.dc, HALFTONE);
    EXPECT_TRUE(DeleteObject(pen));   // held by the context: freed later
    ASSERT_TRUE(RestoreDC(cv.dc, -1));
    EXPECT_EQ(GetTextColor(cv.dc), kBlack);
    EXPECT_EQ(GetStretchBltMode(cv.dc), BLACKONWHITE);
    EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(RestoreDC(cv.dc, -1));   // nothing saved any more
}

TEST(GdiObjects, CreateDibSectionRefusesBadInfo)
{
    struct Case {
        LONG w, h;
        WORD planes, bits;
        DWORD compression;
    } cases[] = {
        /* 0 */ {0, 4, 1, 24, BI_RGB},
        /* 1 */ {4, 0, 1, 24, BI_RGB},
        /* 2 */ {4, 4, 2, 24, BI_RGB},
        /* 3 */ {4, 4, 1, 7, BI_RGB},
        /* 4 */ {4, 4, 1, 8, BI_RLE8},
        /* 5 */ {70000, 70000, 1, 32, BI_RGB},   // over the size limit
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                          cases[i].w,
                                          cases[i].h,
                                          cases[i].planes,
                                          cases[i].bits,
                                          cases[i].compression,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0};
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
            << "row " << i;
        EXPECT_EQ(bits, nullptr) << "row " << i;
    }
}

}   // namespace

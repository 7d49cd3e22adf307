// Block transfers: BitBlt, StretchBlt, StretchDIBits, PatBlt and single pixels.
#include "platform/gdi/GdiInternal.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace plat::gdi;
using namespace plat::gdi::detail;

namespace {

struct Source {
    const Dib* dib = nullptr;
    bool monoDdb = false;
    COLORREF bkColor = RGB(255, 255, 255);   // the source context's: colour to monochrome
};

bool needsSource(BYTE code) { return (((code >> 2) ^ code) & 0x33) != 0; }
bool needsPattern(BYTE code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

// Which source pixels make one destination pixel along one axis: [first, first + count), and for
// the area average their overlap weights (summing to the source extent).
struct Axis {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::size_t> weightAt;
    std::vector<std::int64_t> weights;
};

// Only the destination indexes [from, to) are worked out: the visible part, however large the
// rectangle asked for.
Axis makeAxis(int dstLen, int srcLen, bool mirror, int mode, int from, int to)
{
    Axis a;
    const std::size_t n = static_cast<std::size_t>(to - from);
    a.first.resize(n);
    a.count.resize(n);
    const bool average = mode == HALFTONE && dstLen != srcLen;
    if (average) a.weightAt.resize(n);
    for (int j = from; j < to; ++j) {
        const std::size_t slot = static_cast<std::size_t>(j - from);
        std::int64_t i = mirror ? static_cast<std::int64_t>(dstLen) - 1 - j : j;
        std::int64_t lo = i * srcLen;   // in 1/dstLen source pixels
        std::int64_t hi = (i + 1) * srcLen;
        int first = static_cast<int>(lo / dstLen);
        int last;   // exclusive
        if (average) {
            last = static_cast<int>((hi + dstLen - 1) / dstLen);
            a.weightAt[slot] = a.weights.size();
            for (int k = first; k < last; ++k) {
                std::int64_t w = std::min<std::int64_t>(hi, static_cast<std::int64_t>(k + 1) * dstLen) -
                    std::max<std::int64_t>(lo, static_cast<std::int64_t>(k) * dstLen);
                a.weights.push_back(w);
            }
        } else if (dstLen >= srcLen || mode == COLORONCOLOR) {
            last = first + 1;   // enlarging repeats; deleting scans keeps the first
        } else {
            last = static_cast<int>(hi / dstLen);   // every source pixel merges into exactly one
            if (last <= first) last = first + 1;
        }
        a.first[slot] = first;
        a.count[slot] = last - first;
    }
    return a;
}

LONG clampLong(std::int64_t v)
{
    return static_cast<LONG>(
        std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// The shared transfer: destination rectangle (logical, any signs), an optional source (device
// coordinates of the source picture, y from the top) and a ternary raster operation.
BOOL transfer(Dc& dst, int x, int y, int w, int h, const Source* src, int xs, int ys, int ws, int hs,
              DWORD rop)
{
    const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    const bool useSource = needsSource(code);
    if (useSource && (!src || !src->dib)) return FALSE;
    if (!useSource) {
        ws = w;
        hs = h;
    }
    // The most negative extent has no positive counterpart.
    if (w == std::numeric_limits<int>::min() || h == std::numeric_limits<int>::min() ||
        ws == std::numeric_limits<int>::min() || hs == std::numeric_limits<int>::min())
        return FALSE;
    bool mirrorX = (w < 0) != (ws < 0);
    bool mirrorY = (h < 0) != (hs < 0);
    if (w < 0) {
        x = clampLong(static_cast<std::int64_t>(x) + w);
        w = -w;
    }
    if (h < 0) {
        y = clampLong(static_cast<std::int64_t>(y) + h);
        h = -h;
    }
    if (ws < 0) {
        xs = clampLong(static_cast<std::int64_t>(xs) + ws);
        ws = -ws;
    }
    if (hs < 0) {
        ys = clampLong(static_cast<std::int64_t>(ys) + hs);
        hs = -hs;
    }
    if (w == 0 || h == 0 || ws == 0 || hs == 0) return TRUE;
    if (!useSource) mirrorX = mirrorY = false;
    Bitmap* target = dst.s.bitmap;
    RECT clip = drawableRect(dst);
    POINT d = toDevice(dst.s, x, y);
    RECT area = intersect(clip,
                          RECT{d.x, d.y, clampLong(static_cast<std::int64_t>(d.x) + w),
                               clampLong(static_cast<std::int64_t>(d.y) + h)});
    if (!target || rectEmpty(area)) return TRUE;
    Dib& out = target->dib;

    // Drawing a bitmap onto itself reads from a copy.
    Dib snapshot;
    const Dib* in = useSource ? src->dib : nullptr;
    if (in == &out) {
        snapshot = out;
        in = &snapshot;
    }

    const bool srcMono = useSource && src->monoDdb;
    const bool dstMono = target->monoDdb();
    auto sourceColor = [&](int sx, int sy) -> COLORREF {
        if (srcMono && !dstMono) return readValue(*in, sx, sy) ? dst.s.bkColor : dst.s.textColor;
        return in->pixel(sx, sy);
    };
    COLORREF lastColor = CLR_INVALID;
    std::uint32_t lastValue = 0;
    auto toValue = [&](COLORREF c) -> std::uint32_t {
        if (dstMono && !srcMono) return c == src->bkColor ? 1u : 0u;
        // Runs of one colour are common; the palette search is not cheap.
        if (c != lastColor) {
            lastColor = c;
            lastValue = colorToValue(out, c);
        }
        return lastValue;
    };

    std::uint32_t pattern = 0;
    if (needsPattern(code)) {
        COLORREF bc;
        if (brushColor(dst.s.brush, &bc)) pattern = colorToValue(out, bc);
    }
    const std::uint32_t mask = valueMask(out.bitCount);
    const int mode = dst.s.stretchMode;

    Axis ax, ay;
    if (useSource) {
        ax = makeAxis(w, ws, mirrorX, mode, area.left - d.x, area.right - d.x);
        ay = makeAxis(h, hs, mirrorY, mode, area.top - d.y, area.bottom - d.y);
    }
    const bool average = useSource && mode == HALFTONE && (w != ws || h != hs);
    for (int py = area.top; py < area.bottom; ++py) {
        const int j = py - d.y;
        for (int px = area.left; px < area.right; ++px) {
            const int i = px - d.x;
            std::uint32_t s = 0;
            if (useSource) {
                const std::size_t ii = static_cast<std::size_t>(i - (area.left - d.x));
                const std::size_t jj = static_cast<std::size_t>(j - (area.top - d.y));
                const int fx = ax.first[ii], nx = ax.count[ii];
                const int fy = ay.first[jj], ny = ay.count[jj];
                bool any = false;
                if (average) {
                    std::int64_t sr = 0, sg = 0, sb = 0, total = 0;
                    for (int ky = 0; ky < ny; ++ky) {
                        int sy = ys + fy + ky;
                        if (sy < 0 || sy >= in->height) continue;
                        std::int64_t wy = ay.weightAt.empty()
                            ? 1
                            : ay.weights[ay.weightAt[jj] + static_cast<std::size_t>(ky)];
                        for (int kx = 0; kx < nx; ++kx) {
                            int sx = xs + fx + kx;
                            if (sx < 0 || sx >= in->width) continue;
                            std::int64_t wx = ax.weightAt.empty()
                                ? 1
                                : ax.weights[ax.weightAt[ii] + static_cast<std::size_t>(kx)];
                            COLORREF c = sourceColor(sx, sy);
                            std::int64_t wgt = wx * wy;
                            sr += wgt * GetRValue(c);
                            sg += wgt * GetGValue(c);
                            sb += wgt * GetBValue(c);
                            total += wgt;
                        }
                    }
                    if (total > 0) {
                        any = true;
                        s = toValue(RGB(static_cast<BYTE>((sr + total / 2) / total),
                                        static_cast<BYTE>((sg + total / 2) / total),
                                        static_cast<BYTE>((sb + total / 2) / total)));
                    }
                } else {
                    COLORREF acc = mode == WHITEONBLACK ? 0 : 0xFFFFFF;
                    for (int ky = 0; ky < ny; ++ky) {
                        int sy = ys + fy + ky;
                        if (sy < 0 || sy >= in->height) continue;
                        for (int kx = 0; kx < nx; ++kx) {
                            int sx = xs + fx + kx;
                            if (sx < 0 || sx >= in->width) continue;
                            COLORREF c = sourceColor(sx, sy);
                            acc = mode == WHITEONBLACK ? (acc | c) : (acc & c);
                            any = true;
                        }
                    }
                    if (any) s = toValue(acc);
                }
                if (!any) continue;   // nothing of the source falls here
            }
            std::uint32_t dv = readValue(out, px, py);
            writeValue(out, px, py, applyRop3(code, pattern, s, dv) & mask);
        }
    }
    return TRUE;
}

Source sourceOf(const Dc& dc)
{
    Source s;
    if (dc.s.bitmap && dc.type != DcType::Display) {
        s.dib = &dc.s.bitmap->dib;
        s.monoDdb = dc.s.bitmap->monoDdb();
    }
    s.bkColor = dc.s.bkColor;
    return s;
}

}   // namespace

BOOL BitBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int xSrc, int ySrc, DWORD rop)
{
    Dc* dst = dcOf(hdst);
    if (!dst) return FALSE;
    Dc* src = hsrc ? dcOf(hsrc) : nullptr;
    if (hsrc && !src) return FALSE;
    Source s;
    int sx = 0, sy = 0;
    if (src) {
        s = sourceOf(*src);
        POINT p = toDevice(src->s, xSrc, ySrc);
        sx = p.x;
        sy = p.y;
    }
    return transfer(*dst, x, y, width, height, src ? &s : nullptr, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop)
{
    Dc* dst = dcOf(hdst);
    if (!dst) return FALSE;
    Dc* src = hsrc ? dcOf(hsrc) : nullptr;
    if (hsrc && !src) return FALSE;
    Source s;
    int sx = 0, sy = 0;
    if (src) {
        s = sourceOf(*src);
        POINT p = toDevice(src->s, xSrc, ySrc);
        sx = p.x;
        sy = p.y;
    }
    return transfer(*dst, x, y, width, height, src ? &s : nullptr, sx, sy, widthSrc, heightSrc, rop);
}

int StretchDIBits(HDC hdst, int x, int y, int width, int height, int xSrc, int ySrc, int widthSrc,
                  int heightSrc, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    Dc* dst = dcOf(hdst);
    if (!dst || !info || usage != DIB_RGB_COLORS) return 0;
    const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == std::numeric_limits<LONG>::min() || h.biPlanes != 1 ||
        (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
        return 0;
    // The info block is read by the same rules as for a DIB section.
    HBITMAP probe = CreateDIBSection(nullptr, info, usage, nullptr, nullptr, 0);
    auto dib = plat::gdi::toDib(probe);
    DeleteObject(probe);
    if (!dib) return 0;
    if (needsSource(code)) {
        if (!bits) return 0;
        std::memcpy(dib->bits.data(), bits, dib->bits.size());
    }
    Source s;
    s.dib = &*dib;
    // A bottom-up image counts ySrc from its bottom row.
    int sy = ySrc;
    if (!dib->topDown) sy = dib->height - ySrc - (heightSrc < 0 ? -heightSrc : heightSrc);
    int sh = heightSrc;
    if (!transfer(*dst, x, y, width, height, &s, xSrc, heightSrc < 0 ? sy + (-heightSrc) : sy, widthSrc, sh,
                  rop))
        return 0;
    return heightSrc < 0 ? -heightSrc : heightSrc;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    if (needsSource(code)) return FALSE;
    return transfer(*dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

BOOL PlgBlt(HDC hdst, const POINT* points, HDC hsrc, int xSrc, int ySrc, int width, int height, HBITMAP mask,
            int, int)
{
    Dc* dst = dcOf(hdst);
    Dc* src = dcOf(hsrc);
    if (!dst || !src || !points || mask || width <= 0 || height <= 0) return FALSE;
    Source s = sourceOf(*src);
    if (!s.dib || !dst->s.bitmap) return s.dib != nullptr;
    POINT p0 = toDevice(dst->s, points[0].x, points[0].y);
    POINT p1 = toDevice(dst->s, points[1].x, points[1].y);
    POINT p2 = toDevice(dst->s, points[2].x, points[2].y);
    const double ax = p1.x - p0.x, ay = p1.y - p0.y, bx = p2.x - p0.x, by = p2.y - p0.y;
    const double det = ax * by - bx * ay;
    if (det == 0) return FALSE;
    POINT so = toDevice(src->s, xSrc, ySrc);
    LONG xs[] = {p0.x, p1.x, p2.x, p1.x + p2.x - p0.x}, ys[] = {p0.y, p1.y, p2.y, p1.y + p2.y - p0.y};
    RECT box{*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
             *std::max_element(ys, ys + 4)};
    box = intersect(box, drawableRect(*dst));
    Dib& out = dst->s.bitmap->dib;
    Dib snapshot;
    const Dib* in = s.dib;
    if (in == &out) {
        snapshot = out;
        in = &snapshot;
    }
    const bool dstMono = dst->s.bitmap->monoDdb();
    for (int py = box.top; py < box.bottom; ++py)
        for (int px = box.left; px < box.right; ++px) {
            const double qx = px + 0.5 - p0.x, qy = py + 0.5 - p0.y;
            const double u = (qx * by - bx * qy) * width / det, v = (ax * qy - qx * ay) * height / det;
            if (u < 0 || v < 0 || u >= width || v >= height) continue;
            int sx = so.x + static_cast<int>(u), sy = so.y + static_cast<int>(v);
            if (sx < 0 || sy < 0 || sx >= in->width || sy >= in->height) continue;
            COLORREF c;
            std::uint32_t value;
            if (s.monoDdb && !dstMono) {
                c = readValue(*in, sx, sy) ? dst->s.bkColor : dst->s.textColor;
                value = colorToValue(out, c);
            } else if (dstMono && !s.monoDdb) {
                value = in->pixel(sx, sy) == s.bkColor ? 1u : 0u;
            } else {
                value = colorToValue(out, in->pixel(sx, sy));
            }
            writeValue(out, px, py, value);
        }
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    POINT p = toDevice(dc->s, x, y);
    RECT r = drawableRect(*dc);
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return CLR_INVALID;
    Dib& d = dc->s.bitmap->dib;
    std::uint32_t v = colorToValue(d, color);
    writeValue(d, p.x, p.y, v);
    return valueToColor(d, v);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    POINT p = toDevice(dc->s, x, y);
    RECT r = drawableRect(*dc);
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return CLR_INVALID;
    return dc->s.bitmap->dib.pixel(p.x, p.y);
}

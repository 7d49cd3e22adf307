// Block transfers: BitBlt, StretchBlt, StretchDIBits, PatBlt and single pixels.
#include "platform/gdi/GdiInternal.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

using namespace plat::gdi;
using namespace plat::gdi::detail;

namespace {

// dib is borrowed, so the bitmap behind it has to outlive the transfer. A null dib means there is
// nothing to read, and transfer() then fails if the operation needs a source. monoDdb stays false
// for StretchDIBits, so one-bit images keep their own colours there.
struct Source {
    const Dib* dib = nullptr;
    bool monoDdb = false;
    COLORREF bkColor = RGB(255, 255, 255);   // the source context's: colour to monochrome
};

// The code is a truth table of eight bits, indexed by pattern (4), source (2) and destination (1).
// Shifting by two lines up entries that differ only in the source; any difference means the source
// matters. SRCCOPY's 0xCC gives (0x33 ^ 0xCC) & 0x33 = 0x33, PATCOPY's 0xF0 gives (0x3C ^ 0xF0) &
// 0x33 = 0.
bool needsSource(BYTE code) { return (((code >> 2) ^ code) & 0x33) != 0; }
bool needsPattern(BYTE code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

// Which source pixels make one destination pixel along one axis: [first, first + count), and for
// the area average their overlap weights (summing to the source extent).
struct Axis {
    std::vector<int> first;
    std::vector<int> count;
    // Filled only for an averaged axis: each slot's offset into the shared weights. When it is
    // empty, weightOf() takes every weight as 1.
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
        // Mirroring reverses the index before scaling; 64 bits keep the products below from
        // overflowing.
        std::int64_t i = mirror ? static_cast<std::int64_t>(dstLen) - 1 - j : j;
        std::int64_t lo = i * srcLen;   // in 1/dstLen source pixels
        std::int64_t hi = (i + 1) * srcLen;
        int first = static_cast<int>(lo / dstLen);
        int last;   // exclusive
        if (average) {
            // Rounded up to include a partly covered last pixel. Shrinking 3 pixels to 2, slot 0
            // spans 0 to 3 in half pixels and takes pixels 0 and 1 with weights 2 and 1; slot 1
            // spans 3 to 6 and takes pixels 1 and 2 with weights 1 and 2.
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
            // Rounding both ends down makes neighbouring runs meet without overlap: 5 pixels to 2
            // gives pixels 0 to 1, then 2 to 4.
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

// An extent made positive: a negative one starts at its far edge.
void makePositive(int& at, int& len)
{
    // 10 with length -4 becomes 6 with length 4. transfer() turns away the most negative length
    // first, as -len would overflow.
    if (len < 0) {
        at = clampLong(static_cast<std::int64_t>(at) + len);
        len = -len;
    }
}

// The source pixels behind each destination pixel, read in the destination's terms: a monochrome
// source takes the destination's colours, a monochrome destination the source's background.
class SourceSampler {
public:
    // Bitmaps and axes are held by reference: they must outlive the sampler, and the axes must be
    // filled in before sample() is called.
    SourceSampler(const Dib& in, const Source& src, const Dc& dst, const Dib& out, bool dstMono,
                  const Axis& ax, const Axis& ay, int xs, int ys)
        : m_in(in), m_out(out), m_srcBk(src.bkColor), m_dstBk(dst.s.bkColor), m_dstText(dst.s.textColor),
          m_srcMono(src.monoDdb), m_dstMono(dstMono), m_mode(dst.s.stretchMode), m_ax(ax), m_ay(ay), m_xs(xs),
          m_ys(ys)
    {}

    // The value for the destination pixel at visible index (ii, jj); false when nothing of the
    // source falls there.
    bool sample(std::size_t ii, std::size_t jj, bool average, std::uint32_t* value)
    {
        return average ? averaged(ii, jj, value) : combined(ii, jj, value);
    }

private:
    COLORREF colorAt(int sx, int sy) const
    {
        // With both sides monochrome neither conversion applies, and the source's own colours go
        // through the ordinary lookup in valueOf().
        if (m_srcMono && !m_dstMono) return readValue(m_in, sx, sy) ? m_dstBk : m_dstText;
        return m_in.pixel(sx, sy);
    }
    std::uint32_t valueOf(COLORREF c)
    {
        if (m_dstMono && !m_srcMono) return c == m_srcBk ? 1u : 0u;
        // Runs of one colour are common; the palette search is not cheap.
        if (c != m_lastColor) {
            m_lastColor = c;
            m_lastValue = colorToValue(m_out, c);
        }
        return m_lastValue;
    }
    static std::int64_t weightOf(const Axis& a, std::size_t slot, int k)
    {
        return a.weightAt.empty() ? 1 : a.weights[a.weightAt[slot] + static_cast<std::size_t>(k)];
    }
    // Halftone: the source pixels' colours weighted by how much of each the pixel covers.
    bool averaged(std::size_t ii, std::size_t jj, std::uint32_t* value)
    {
        // The two axes' weights multiply into a covered area. Pixels outside the source are left
        // out of total as well, so an overhanging edge is averaged over what exists instead of
        // darkening. total / 2 rounds to nearest: red 0 with weight 2 and 255 with weight 1 give
        // (255 + 1) / 3 = 85.
        const int fx = m_ax.first[ii], nx = m_ax.count[ii];
        const int fy = m_ay.first[jj], ny = m_ay.count[jj];
        std::int64_t sr = 0, sg = 0, sb = 0, total = 0;
        for (int ky = 0; ky < ny; ++ky) {
            int sy = m_ys + fy + ky;
            if (sy < 0 || sy >= m_in.height) continue;
            const std::int64_t wy = weightOf(m_ay, jj, ky);
            for (int kx = 0; kx < nx; ++kx) {
                int sx = m_xs + fx + kx;
                if (sx < 0 || sx >= m_in.width) continue;
                const COLORREF c = colorAt(sx, sy);
                const std::int64_t wgt = weightOf(m_ax, ii, kx) * wy;
                sr += wgt * GetRValue(c);
                sg += wgt * GetGValue(c);
                sb += wgt * GetBValue(c);
                total += wgt;
            }
        }
        if (total <= 0) return false;
        *value = valueOf(RGB(static_cast<BYTE>((sr + total / 2) / total),
                             static_cast<BYTE>((sg + total / 2) / total),
                             static_cast<BYTE>((sb + total / 2) / total)));
        return true;
    }
    // The other modes: the pixels merged into one keep white (ORed) or black (ANDed).
    bool combined(std::size_t ii, std::size_t jj, std::uint32_t* value)
    {
        const int fx = m_ax.first[ii], nx = m_ax.count[ii];
        const int fy = m_ay.first[jj], ny = m_ay.count[jj];
        // The neutral start for each merge: 0 for OR, white for AND. A single source pixel
        // therefore comes through unchanged, which lets this path serve plain copies, enlargements
        // and COLORONCOLOR too.
        COLORREF acc = m_mode == WHITEONBLACK ? 0 : 0xFFFFFF;
        bool any = false;
        for (int ky = 0; ky < ny; ++ky) {
            int sy = m_ys + fy + ky;
            if (sy < 0 || sy >= m_in.height) continue;
            for (int kx = 0; kx < nx; ++kx) {
                int sx = m_xs + fx + kx;
                if (sx < 0 || sx >= m_in.width) continue;
                const COLORREF c = colorAt(sx, sy);
                acc = m_mode == WHITEONBLACK ? (acc | c) : (acc & c);
                any = true;
            }
        }
        if (any) *value = valueOf(acc);
        return any;
    }

    const Dib& m_in;
    const Dib& m_out;
    COLORREF m_srcBk, m_dstBk, m_dstText;
    bool m_srcMono, m_dstMono;
    int m_mode;
    const Axis& m_ax;
    const Axis& m_ay;
    int m_xs, m_ys;
    // No RGB() colour equals CLR_INVALID, so the first lookup is not mistaken for a repeat that
    // would return the initial 0.
    COLORREF m_lastColor = CLR_INVALID;
    std::uint32_t m_lastValue = 0;
};

// The brush's value for an operation that reads the pattern.
std::uint32_t patternValue(const Dc& dst, const Dib& out, BYTE code)
{
    // The value is 0 when the operation ignores the pattern or brushColor() finds no colour; the
    // transfer goes ahead either way.
    COLORREF bc;
    if (needsPattern(code) && brushColor(dst.s.brush, &bc)) return colorToValue(out, bc);
    return 0;
}

// The shared transfer: destination rectangle (logical, any signs), an optional source (device
// coordinates of the source picture, y from the top) and a ternary raster operation.
BOOL transfer(Dc& dst, int x, int y, int w, int h, const Source* src, int xs, int ys, int ws, int hs,
              DWORD rop)
{
    const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    const bool useSource = needsSource(code);
    if (useSource && (!src || !src->dib)) return FALSE;
    // Without a source its extents follow the destination's, so the checks on ws and hs below
    // cannot stop a fill by themselves.
    if (!useSource) {
        ws = w;
        hs = h;
    }
    // The most negative extent has no positive counterpart.
    if (w == std::numeric_limits<int>::min() || h == std::numeric_limits<int>::min() ||
        ws == std::numeric_limits<int>::min() || hs == std::numeric_limits<int>::min())
        return FALSE;
    // Worked out before makePositive() wipes out the signs. Two negative extents cancel, so only
    // opposite signs mirror.
    const bool mirrorX = useSource && (w < 0) != (ws < 0);
    const bool mirrorY = useSource && (h < 0) != (hs < 0);
    makePositive(x, w);
    makePositive(y, h);
    makePositive(xs, ws);
    makePositive(ys, hs);
    // Nothing to draw counts as success, and zero lengths must not reach the divisions in
    // makeAxis().
    if (w == 0 || h == 0 || ws == 0 || hs == 0) return TRUE;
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
    // Pixels are written as the loop runs, so with overlapping rectangles the live bitmap would
    // hand back results already written. The copy is declared outside this branch because the
    // sampler keeps a reference to it.
    if (in == &out) {
        snapshot = out;
        in = &snapshot;
    }

    const std::uint32_t pattern = patternValue(dst, out, code);
    const std::uint32_t mask = valueMask(out.bitCount);
    const int mode = dst.s.stretchMode;
    Axis ax, ay;
    if (useSource) {
        // Slots count from the visible edge: with d.x = -3 and area.left = 0, slot 0 stands for
        // destination index 3. The loop's px - area.left relies on the same base.
        ax = makeAxis(w, ws, mirrorX, mode, area.left - d.x, area.right - d.x);
        ay = makeAxis(h, hs, mirrorY, mode, area.top - d.y, area.bottom - d.y);
    }
    // One changed axis is enough to average; the other then weighs its single pixel as 1.
    const bool average = useSource && mode == HALFTONE && (w != ws || h != hs);
    std::optional<SourceSampler> sampler;
    if (useSource) sampler.emplace(*in, *src, dst, out, target->monoDdb(), ax, ay, xs, ys);
    for (int py = area.top; py < area.bottom; ++py) {
        const auto jj = static_cast<std::size_t>(py - area.top);
        for (int px = area.left; px < area.right; ++px) {
            std::uint32_t s = 0;
            if (sampler && !sampler->sample(static_cast<std::size_t>(px - area.left), jj, average, &s))
                continue;   // nothing of the source falls here
            std::uint32_t dv = readValue(out, px, py);
            // An inverting operation sets bits above the pixel's depth, which the mask removes
            // before the write.
            writeValue(out, px, py, applyRop3(code, pattern, s, dv) & mask);
        }
    }
    return TRUE;
}

// A display context, or one without a bitmap, yields a null dib: operations that read a source
// then fail in transfer(), while the others still run.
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

// A null source handle will do for operations that read no source, but a non-null one must be
// valid even if it goes unread. Equal extents on both sides keep the scale at 1:1 and rule out
// mirroring.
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

// Handles are treated as in BitBlt. The separate source extents bring in scaling, and their signs
// against the destination's decide mirroring.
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

// Returns the number of source rows asked for, not the rows that were visible, and 0 on failure.
// bits may be null when the operation reads no source.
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
        // The whole image is copied whatever part is drawn, so bits must hold as many bytes as the
        // full section.
        std::memcpy(dib->bits.data(), bits, dib->bits.size());
    }
    Source s;
    s.dib = &*dib;
    // A bottom-up image counts ySrc from its bottom row.
    int sy = ySrc;
    // With 10 rows, ySrc 0 and heightSrc 4, the strip starts at row 6 from the top. For heightSrc
    // -4 the start is passed on as 10, and makePositive() brings it back to 6 while the sign still
    // counts for mirroring.
    if (!dib->topDown) sy = dib->height - ySrc - (heightSrc < 0 ? -heightSrc : heightSrc);
    int sh = heightSrc;
    if (!transfer(*dst, x, y, width, height, &s, xSrc, heightSrc < 0 ? sy + (-heightSrc) : sy, widthSrc, sh,
                  rop))
        return 0;
    return heightSrc < 0 ? -heightSrc : heightSrc;
}

// Negative extents are accepted and turned round in transfer(). The colour comes from the brush
// selected in the context, which patternFill() relies on.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    if (needsSource(code)) return FALSE;
    return transfer(*dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

// The points place the source's upper left, upper right and lower left corners; the fourth follows
// from them. Any mask makes the call fail, as do source extents of zero or less. Pixels are
// plainly copied, without stretch mode or raster operation.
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
    // Zero when the three points lie on one line, where the inverse mapping below would divide by
    // zero.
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
            // Working back from each destination pixel's centre leaves no holes when the shape is
            // enlarged. With p0 (0,0), p1 (4,0), p2 (0,4) and a 2 by 2 source, det is 16; pixel
            // (3,1) has qx 3.5 and qy 1.5, so u = 1.75 and v = 0.75, which is source pixel (1,0).
            const double qx = px + 0.5 - p0.x, qy = py + 0.5 - p0.y;
            const double u = (qx * by - bx * qy) * width / det, v = (ax * qy - qx * ay) * height / det;
            // Tested before the casts, which would truncate -0.5 to 0 and let in a strip outside
            // the shape.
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

// Returns the colour converted back from the stored value, which may differ from the one asked
// for. Outside the drawable area nothing is written and the result is CLR_INVALID, which SetPixelV
// turns into FALSE.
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

// The bitmap is touched only once the position has passed the same drawable rectangle that
// SetPixel uses.
COLORREF GetPixel(HDC hdc, int x, int y)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    POINT p = toDevice(dc->s, x, y);
    RECT r = drawableRect(*dc);
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return CLR_INVALID;
    return dc->s.bitmap->dib.pixel(p.x, p.y);
}

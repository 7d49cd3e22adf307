// Lines and shapes.
#include "platform/gdi/GdiInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace plat::gdi;
using namespace plat::gdi::detail;

namespace plat::gdi::detail {

// Draws columns [x0, x1) of row y; a reversed or empty span draws nothing. Bounds come from clip
// alone, so clip must lie inside the bitmap, and callers pass drawableRect() or a part of it. The
// binary raster operation applies to brush fills made through here too; R2_COPYPEN skips reading
// the old pixel.
void fillSpan(Dc& dc, int y, int x0, int x1, COLORREF c, const RECT& clip)
{
    if (!dc.s.bitmap || y < clip.top || y >= clip.bottom) return;
    x0 = std::max(x0, static_cast<int>(clip.left));
    x1 = std::min(x1, static_cast<int>(clip.right));
    if (x0 >= x1) return;
    Dib& d = dc.s.bitmap->dib;
    const std::uint32_t v = colorToValue(d, c), mask = valueMask(d.bitCount);
    const int rop2 = dc.s.rop2;
    for (int x = x0; x < x1; ++x)
        writeValue(d, x, y, rop2 == R2_COPYPEN ? v : applyRop2(rop2, v, readValue(d, x, y)) & mask);
}

void plot(Dc& dc, int x, int y, COLORREF c, const RECT& clip) { fillSpan(dc, y, x, x + 1, c, clip); }

}   // namespace plat::gdi::detail

namespace {

bool penVisible(const Dc& dc) { return dc.s.pen && dc.s.pen->style != PS_NULL; }

// On/off runs of the dashed styles, in pixels.
const std::vector<int>& dashes(int style)
{
    // Entries alternate on and off, starting with on: a dash is 18 drawn, 6 skipped. An empty list
    // means an unbroken line, which penLine() tests for.
    static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
    }
}

// Cuts a line that runs far outside the drawable area down to a margin around it, so that walking
// it costs what is visible. Lines within the margin stay exact to the pixel.
bool trimLine(POINT& a, POINT& b, const RECT& clip)
{
    constexpr double kMargin = 4096;
    const double l = clip.left - kMargin, t = clip.top - kMargin, r = clip.right + kMargin,
                 btm = clip.bottom + kMargin;
    auto within = [&](const POINT& p) { return p.x >= l && p.x <= r && p.y >= t && p.y <= btm; };
    if (within(a) && within(b)) return true;
    double t0 = 0, t1 = 1;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    // Narrows [t0, t1], the part of the line still inside, by one border at a time. The line
    // enters across the border when p < 0 and leaves when p > 0; when p == 0 it runs parallel and
    // q alone decides. With l = -4096, r = 4196 and a level line from x -10000 to 10000, t0
    // becomes 0.2952 and t1 0.7098, cutting it to -4096 and 4196.
    auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        double u = q / p;
        if (p < 0) {
            if (u > t1) return false;
            t0 = std::max(t0, u);
        } else {
            if (u < t0) return false;
            t1 = std::min(t1, u);
        }
        return true;
    };
    if (!edge(-dx, a.x - l) || !edge(dx, r - a.x) || !edge(-dy, a.y - t) || !edge(dy, btm - a.y))
        return false;
    // Both ends come from the original a, so neither may be replaced before both are known.
    // Rounding can tilt the line slightly, hence the early return for lines within the margin.
    POINT na{static_cast<LONG>(std::lround(a.x + t0 * dx)), static_cast<LONG>(std::lround(a.y + t0 * dy))};
    POINT nb{static_cast<LONG>(std::lround(a.x + t1 * dx)), static_cast<LONG>(std::lround(a.y + t1 * dy))};
    a = na;
    b = nb;
    return true;
}

// A pen line in device coordinates from a to b, b itself left out.
void penLine(Dc& dc, POINT a, POINT b)
{
    if (!penVisible(dc)) return;
    const Pen& pen = *dc.s.pen;
    const RECT clip = drawableRect(dc);
    if (rectEmpty(clip) || !trimLine(a, b, clip)) return;
    const int w = pen.width;
    // Offsets of the w by w square stamped at each step: -1 to 1 for width 3, -1 to 2 for width 4.
    // Dashes apply to one-pixel pens only.
    const int lo = -(w - 1) / 2, hi = w / 2;
    const std::vector<int>& pattern = w == 1 ? dashes(pen.style) : dashes(PS_SOLID);
    std::size_t run = 0;
    int left = pattern.empty() ? 0 : pattern[0];
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // Integer error stepping with dy kept negative. From (0,0) to (3,1), err starts at 2 and the
    // walk paints (0,0), (1,0) and (2,1), then stops on (3,1). Both tests below use the e2 taken
    // before either step, so one pass can move diagonally. A line whose ends coincide paints
    // nothing.
    int err = dx + dy;
    while (x != b.x || y != b.y) {
        bool on = pattern.empty() || (run % 2) == 0;
        if (on) {
            if (w == 1)
                plot(dc, x, y, pen.color, clip);
            else
                for (int oy = lo; oy <= hi; ++oy) fillSpan(dc, y + oy, x + lo, x + hi + 1, pen.color, clip);
        }
        if (!pattern.empty() && --left == 0) {
            run = (run + 1) % pattern.size();
            left = pattern[run];
        }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

RECT normalized(int l, int t, int r, int b)
{
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Goes through fillSpan(), so the binary raster operation applies, unlike in patternFill().
void fillDeviceRect(Dc& dc, const RECT& r, COLORREF c)
{
    const RECT clip = intersect(drawableRect(dc), r);
    for (int y = clip.top; y < clip.bottom; ++y) fillSpan(dc, y, clip.left, clip.right, c, clip);
}

// Fills with a brush handle by pattern copy (no binary raster operation), as FillRect does.
bool patternFill(HDC hdc, const RECT* rect, const void* brush, DWORD rop = PATCOPY)
{
    Dc* dc = dcOf(hdc);
    COLORREF c;
    if (!dc || !rect || !brushColor(brush, &c)) return false;
    // The context's brush stands in for the given one for the length of the fill.
    Brush tmp;
    tmp.color = c;
    Brush* saved = dc->s.brush;
    // PatBlt() takes its brush from the context. tmp lives in this stack frame, so the saved brush
    // must be back in place before any return.
    dc->s.brush = &tmp;
    PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, rop);
    dc->s.brush = saved;
    return true;
}

}   // namespace

// Empty and reversed rectangles succeed without drawing; passed on, negative extents would be
// turned round and painted.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    if (rect && (rect->right <= rect->left || rect->bottom <= rect->top)) return dcOf(hdc) ? 1 : 0;
    return patternFill(hdc, rect, brush) ? 1 : 0;
}

// The four one-pixel strips overlap at the corners, which is harmless because a pattern copy just
// writes the same value again.
int FrameRect(HDC hdc, const RECT* r, HBRUSH brush)
{
    if (!r) return 0;
    if (r->right <= r->left || r->bottom <= r->top) return dcOf(hdc) ? 1 : 0;
    RECT top{r->left, r->top, r->right, r->top + 1}, bottom{r->left, r->bottom - 1, r->right, r->bottom};
    RECT left{r->left, r->top, r->left + 1, r->bottom}, right{r->right - 1, r->top, r->right, r->bottom};
    bool ok = patternFill(hdc, &top, brush) && patternFill(hdc, &bottom, brush) &&
        patternFill(hdc, &left, brush) && patternFill(hdc, &right, brush);
    return ok ? 1 : 0;
}

// Reversed rectangles are not filtered out as in FillRect, so they are turned round and inverted.
// DSTINVERT reads no pattern, so the brush plays no part.
BOOL InvertRect(HDC hdc, const RECT* r)
{
    if (!r) return FALSE;
    return PatBlt(hdc, r->left, r->top, r->right - r->left, r->bottom - r->top, DSTINVERT);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    POINT a = toDevice(dc->s, left, top), b = toDevice(dc->s, right, bottom);
    RECT r = normalized(a.x, a.y, b.x, b.y);
    if (rectEmpty(r)) return TRUE;
    COLORREF fill;
    const bool hasFill = brushColor(dc->s.brush, &fill);
    if (!penVisible(*dc)) {
        // Without a pen the interior stops one pixel short on the right and bottom.
        if (hasFill) fillDeviceRect(*dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, fill);
        return TRUE;
    }
    const std::int64_t side =
        std::min(static_cast<std::int64_t>(r.right) - r.left, static_cast<std::int64_t>(r.bottom) - r.top);
    // Holds the border to just over half the shorter side. With a side of 10 and a pen of 50, w is
    // 6: strips 0 to 6 and 4 to 10 already cover everything, whereas 50 would paint beyond the
    // rectangle.
    const int w = static_cast<int>(std::min<std::int64_t>(dc->s.pen->width, side / 2 + 1));
    if (hasFill) fillDeviceRect(*dc, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, fill);
    const COLORREF pc = dc->s.pen->color;
    if (dc->s.pen->style == PS_SOLID || dc->s.pen->style == PS_INSIDEFRAME || dc->s.pen->width > 1) {
        fillDeviceRect(*dc, RECT{r.left, r.top, r.right, r.top + w}, pc);
        fillDeviceRect(*dc, RECT{r.left, r.bottom - w, r.right, r.bottom}, pc);
        fillDeviceRect(*dc, RECT{r.left, r.top + w, r.left + w, r.bottom - w}, pc);
        fillDeviceRect(*dc, RECT{r.right - w, r.top + w, r.right, r.bottom - w}, pc);
    } else {
        // One-pixel broken styles are walked as lines, since strips cannot carry dashes. Each
        // penLine() leaves out its end point, so a corner is left to the line that begins there.
        POINT p0{r.left, r.top}, p1{r.right - 1, r.top}, p2{r.right - 1, r.bottom - 1},
            p3{r.left, r.bottom - 1};
        penLine(*dc, p0, p1);
        penLine(*dc, p1, p2);
        penLine(*dc, p2, p3);
        penLine(*dc, p3, p0);
    }
    return TRUE;
}

namespace {

// The columns [first, last] whose centres lie inside the ellipse of half-axes rx, ry about (cx, cy)
// on the row with centre yc; false when the row misses it.
// Columns are held to the clip (one beyond each side), so huge shapes convert safely.
bool ellipseRow(double cx, double cy, double rx, double ry, double yc, const RECT& clip, int* first,
                int* last)
{
    // Ellipse() passes half-axes less the pen width, so this is also how it learns that the pen
    // has used up the interior.
    if (rx <= 0 || ry <= 0) return false;
    double t = (yc - cy) / ry;
    if (t * t > 1.0) return false;
    // A column counts when its centre, x + 0.5, lies within half of cx. For a box from 0 to 4, row
    // 0 has t = -0.75 and half about 1.32, giving columns 1 to 2; row 1 has half about 1.94,
    // giving 0 to 3.
    double half = rx * std::sqrt(1.0 - t * t);
    const double lo = clip.left - 1.0, hi = clip.right + 1.0;
    *first = static_cast<int>(std::clamp(std::ceil(cx - half - 0.5), lo, hi));
    *last = static_cast<int>(std::clamp(std::floor(cx + half - 0.5), lo, hi));
    return *first <= *last;
}

}   // namespace

// On each row the outer ellipse less an inner one, shrunk by the pen width, is the outline, and
// the inner one belongs to the brush. Apart from PS_NULL the pen's style is not looked at, so
// dashed pens draw unbroken.
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    POINT a = toDevice(dc->s, left, top), b = toDevice(dc->s, right, bottom);
    RECT r = normalized(a.x, a.y, b.x, b.y);
    if (rectEmpty(r)) return TRUE;
    const RECT clip = drawableRect(*dc);
    const double cx = (static_cast<double>(r.left) + r.right) / 2.0,
                 cy = (static_cast<double>(r.top) + r.bottom) / 2.0;
    const double rx = (static_cast<double>(r.right) - r.left) / 2.0,
                 ry = (static_cast<double>(r.bottom) - r.top) / 2.0;
    const int pw = penVisible(*dc) ? dc->s.pen->width : 0;
    COLORREF fill;
    const bool hasFill = brushColor(dc->s.brush, &fill);
    for (int y = std::max(r.top, clip.top); y < std::min(r.bottom, clip.bottom); ++y) {
        int o0, o1;
        if (!ellipseRow(cx, cy, rx, ry, y + 0.5, clip, &o0, &o1)) continue;
        int i0, i1;
        bool inner = ellipseRow(cx, cy, rx - pw, ry - pw, y + 0.5, clip, &i0, &i1);
        if (pw == 0) {
            if (hasFill) fillSpan(*dc, y, o0, o1 + 1, fill, clip);
            continue;
        }
        if (!inner) {
            fillSpan(*dc, y, o0, o1 + 1, dc->s.pen->color, clip);
            continue;
        }
        // i1 and o1 are the last columns inside, while fillSpan() wants one past the end, hence
        // the + 1.
        fillSpan(*dc, y, o0, i0, dc->s.pen->color, clip);
        fillSpan(*dc, y, i1 + 1, o1 + 1, dc->s.pen->color, clip);
        if (hasFill) fillSpan(*dc, y, i0, i1 + 1, fill, clip);
    }
    return TRUE;
}

// The fill comes first so that the outline lies over it. The modulo on the point index closes the
// shape, for both fill and outline, from the last point back to the first.
BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    Dc* dc = dcOf(hdc);
    if (!dc || !points || count < 2) return FALSE;
    std::vector<POINT> p(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        p[static_cast<std::size_t>(i)] = toDevice(dc->s, points[i].x, points[i].y);
    COLORREF fill;
    if (brushColor(dc->s.brush, &fill)) {
        const RECT clip = drawableRect(*dc);
        LONG minY = p[0].y, maxY = p[0].y;
        for (const POINT& q : p) {
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        minY = std::max(minY, clip.top);
        maxY = std::min(maxY, clip.bottom);
        struct Crossing {
            double x;
            int dir;
        };
        std::vector<Crossing> xs;
        for (int y = minY; y < maxY; ++y) {
            // Device points are whole numbers and yc ends in .5, so a row never runs through a
            // corner and each edge it crosses counts once.
            const double yc = y + 0.5;
            xs.clear();
            for (std::size_t i = 0; i < p.size(); ++i) {
                const POINT& u = p[i];
                const POINT& v = p[(i + 1) % p.size()];
                if (u.y == v.y) continue;
                bool down = u.y < v.y;
                double y0 = down ? u.y : v.y, y1 = down ? v.y : u.y;
                if (yc < y0 || yc >= y1) continue;
                double t = (yc - u.y) / (static_cast<double>(v.y) - u.y);
                xs.push_back({u.x + t * (static_cast<double>(v.x) - u.x), down ? 1 : -1});
            }
            std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int winding = 0;
            // The sum after crossing i describes the gap up to the next one. Two nested squares
            // drawn in the same direction give sums of 1, 2, 1 or their negatives, so WINDING
            // fills all three gaps; the other rule fills gaps 0 and 2 and leaves the inner square
            // open.
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                winding += xs[i].dir;
                bool inside = dc->s.polyFillMode == WINDING ? winding != 0 : (i % 2) == 0;
                if (!inside) continue;
                const double lo = clip.left - 1.0, hi = clip.right + 1.0;
                // Both ends round alike, so shapes sharing an edge neither overlap nor leave a
                // gap: crossings at 1.2 and 3.5 fill columns 1 and 2, and column 3, centred on
                // 3.5, goes to the neighbour. The clamp precedes the cast because converting an
                // out-of-range double to int is undefined.
                int x0 = static_cast<int>(std::clamp(std::ceil(xs[i].x - 0.5), lo, hi));
                int x1 = static_cast<int>(std::clamp(std::ceil(xs[i + 1].x - 0.5), lo, hi));
                fillSpan(*dc, y, x0, x1, fill, clip);
            }
        }
    }
    for (std::size_t i = 0; i < p.size(); ++i) penLine(*dc, p[i], p[(i + 1) % p.size()]);
    return TRUE;
}

// Stays open, unlike Polygon, and its last point is not painted. The current position is neither
// used nor moved, and dashes start afresh on each segment.
BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    Dc* dc = dcOf(hdc);
    if (!dc || !points || count < 2) return FALSE;
    for (int i = 0; i + 1 < count; ++i)
        penLine(*dc, toDevice(dc->s, points[i].x, points[i].y),
                toDevice(dc->s, points[i + 1].x, points[i + 1].y));
    return TRUE;
}

// The position is kept in logical coordinates and converted only when LineTo() draws.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.position;
    dc->s.position = POINT{x, y};
    return TRUE;
}

// The end pixel is left out and becomes the start of the next line, so a joint is painted by the
// line that leaves it. The position moves even when the pen is not visible.
BOOL LineTo(HDC hdc, int x, int y)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    penLine(*dc, toDevice(dc->s, dc->s.position.x, dc->s.position.y), toDevice(dc->s, x, y));
    dc->s.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out)
{
    Dc* dc = dcOf(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->s.position;
    return TRUE;
}

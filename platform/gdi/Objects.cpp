// The object table, device contexts and their state, bitmaps, pens, brushes and fonts.
#include "platform/gdi/GdiInternal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <limits>
#include <utility>

using namespace plat::gdi;
using namespace plat::gdi::detail;

namespace {

// Guards the handle table alone; use counts have their own lock. Neither lock is taken while the
// other is held: release and DeleteObject decide under usesMutex, leave that scope, and only then
// call eraseObject. Keep it that way, so that no lock order has to be respected.
std::mutex& tableMutex()
{
    static std::mutex m;
    return m;
}
// Maps each handle, which is simply the address of its object, to the owner of that object. The
// map is allocated once and not destroyed at exit, so handles used by the destructors of other
// statics still resolve.
std::unordered_map<const void*, std::unique_ptr<Object>>& table()
{
    static auto* t = new std::unordered_map<const void*, std::unique_ptr<Object>>();
    return *t;
}

// Destroys the object, since the table holds the owning pointer. The destructor runs with the
// table lock held, and std::mutex is not recursive, so a destructor must not call lookup or
// registerObject.
void eraseObject(Object* o)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    table().erase(o);
}

// Guards the use counts and the choice made from them: whether an object goes at once, stays until
// its last release, or may not be deleted.
std::mutex& usesMutex()
{
    static std::mutex m;
    return m;
}

// Adds one use for a state slot that holds o. Current and saved states count separately, so a pen
// that is selected and also in one saved state has two uses. Null is accepted because a display
// context has no bitmap.
void retain(Object* o)
{
    if (!o) return;
    std::lock_guard<std::mutex> lock(usesMutex());
    ++o->uses;
}

// Drops one use. At zero a bitmap forgets its memory context, and an object that DeleteObject had
// marked is destroyed. After this call o may be gone, so use it afterwards as a handle value at
// most.
void release(Object* o)
{
    if (!o) return;
    // Decided under the lock but acted on after it, because eraseObject takes the table lock and
    // destroys the very object whose fields are read here.
    bool erase = false;
    {
        std::lock_guard<std::mutex> lock(usesMutex());
        if (--o->uses <= 0) {
            o->uses = 0;
            if (o->kind == Kind::Bitmap) static_cast<Bitmap*>(o)->memoryDc = nullptr;
            erase = o->deletePending && !o->stock;
        }
    }
    if (erase) eraseObject(o);
}

// Counts the four objects a state points to. Each stored copy of a DcState must be paired with one
// retainState and one releaseState, or with a hand-over of the counts as in RestoreDC.
void retainState(const DcState& s)
{
    retain(s.bitmap);
    retain(s.pen);
    retain(s.brush);
    retain(s.font);
}

void releaseState(const DcState& s)
{
    release(s.bitmap);
    release(s.pen);
    release(s.brush);
    release(s.font);
}

// Indexed by the system colour number, so the order is fixed. GetSysColor, GetSysColorBrush and
// the small-number brush handles in brushColor all rely on the same positions, and
// Stock::sysBrushes must have the same length.
constexpr std::array<COLORREF, 31> kSysColors = {
    RGB(200, 200, 200),   // scroll bar
    RGB(0, 0, 0),         // desktop
    RGB(153, 180, 209),   // active caption
    RGB(191, 205, 219),   // inactive caption
    RGB(240, 240, 240),   // menu
    RGB(255, 255, 255),   // window
    RGB(100, 100, 100),   // window frame
    RGB(0, 0, 0),         // menu text
    RGB(0, 0, 0),         // window text
    RGB(0, 0, 0),         // caption text
    RGB(180, 180, 180),   // active border
    RGB(244, 247, 252),   // inactive border
    RGB(171, 171, 171),   // application work space
    RGB(0, 120, 215),     // highlight
    RGB(255, 255, 255),   // highlight text
    RGB(240, 240, 240),   // button face
    RGB(160, 160, 160),   // button shadow
    RGB(109, 109, 109),   // grey text
    RGB(0, 0, 0),         // button text
    RGB(67, 78, 84),      // inactive caption text
    RGB(255, 255, 255),   // button highlight
    RGB(105, 105, 105),   // dark shadow
    RGB(227, 227, 227),   // light
    RGB(0, 0, 0),         // tooltip text
    RGB(255, 255, 225),   // tooltip background
    RGB(0, 0, 0),         // (unused)
    RGB(0, 102, 204),     // hot light
    RGB(185, 209, 234),   // gradient active caption
    RGB(215, 228, 242),   // gradient inactive caption
    RGB(0, 120, 215),     // menu highlight
    RGB(240, 240, 240),   // menu bar
};

struct Stock {
    // Indexed by the stock object number. Numbers that stock() does not fill stay null, and
    // GetStockObject hands that null on.
    std::array<Object*, 18> objects{};
    std::array<Brush*, 31> sysBrushes{};
    // The 1 x 1 monochrome bitmap that a new memory context holds. It is also what the bitmap
    // creators return for a zero width or height, so many contexts can have it selected at once.
    Bitmap* defaultBitmap = nullptr;
};

// Registers an object with the stock flag set, which makes DeleteObject report success without
// deleting and keeps release from erasing it. The object is still counted like others when
// selected.
template <class T> T* makeStock()
{
    auto o = std::make_unique<T>();
    o->stock = true;
    return static_cast<T*>(registerObject(std::move(o)));
}

Brush* stockBrush(COLORREF c, UINT style = BS_SOLID)
{
    Brush* b = makeStock<Brush>();
    b->color = c;
    b->style = style;
    return b;
}

Pen* stockPen(int style, COLORREF c)
{
    Pen* p = makeStock<Pen>();
    p->style = style;
    p->color = c;
    return p;
}

// A negative height asks for the character height rather than the cell height. At the 96 dots per
// inch that GetDeviceCaps reports, -12 is 12 * 72 / 96 = 9 points.
Font* stockFont(LONG height, bool fixed)
{
    Font* f = makeStock<Font>();
    f->lf.lfHeight = height;
    f->lf.lfWeight = FW_NORMAL;
    f->lf.lfCharSet = DEFAULT_CHARSET;
    f->lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    return f;
}

// Builds the shared objects on first use; the language runs a static initializer once even when
// several threads arrive together. The set is not freed, so pointers taken from it last until the
// process ends.
const Stock& stock()
{
    static Stock* s = [] {
        auto* st = new Stock();
        st->objects[WHITE_BRUSH] = stockBrush(RGB(255, 255, 255));
        st->objects[LTGRAY_BRUSH] = stockBrush(RGB(192, 192, 192));
        st->objects[GRAY_BRUSH] = stockBrush(RGB(128, 128, 128));
        st->objects[DKGRAY_BRUSH] = stockBrush(RGB(64, 64, 64));
        st->objects[BLACK_BRUSH] = stockBrush(RGB(0, 0, 0));
        st->objects[NULL_BRUSH] = stockBrush(0, BS_NULL);
        st->objects[WHITE_PEN] = stockPen(PS_SOLID, RGB(255, 255, 255));
        st->objects[BLACK_PEN] = stockPen(PS_SOLID, RGB(0, 0, 0));
        st->objects[NULL_PEN] = stockPen(PS_NULL, 0);
        st->objects[OEM_FIXED_FONT] = stockFont(-12, true);
        st->objects[ANSI_FIXED_FONT] = stockFont(-12, true);
        st->objects[ANSI_VAR_FONT] = stockFont(-12, false);
        st->objects[SYSTEM_FONT] = stockFont(-12, false);
        st->objects[DEVICE_DEFAULT_FONT] = stockFont(-12, false);
        st->objects[SYSTEM_FIXED_FONT] = stockFont(-12, true);
        st->objects[DEFAULT_GUI_FONT] = stockFont(-11, false);
        for (std::size_t i = 0; i < kSysColors.size(); ++i) st->sysBrushes[i] = stockBrush(kSysColors[i]);
        Bitmap* b = makeStock<Bitmap>();
        // makeDib cannot fail for this fixed size and bit count, hence the unchecked dereference.
        b->dib = *makeDib(1, 1, 1, true);
        st->defaultBitmap = b;
        return st;
    }();
    return *s;
}

// The state of a new context: black pen, white brush, system font, no bitmap. The result carries
// no use counts yet; newDc adds them once the state is in its final place.
DcState defaultState()
{
    const Stock& st = stock();
    DcState s;
    s.pen = static_cast<Pen*>(st.objects[BLACK_PEN]);
    s.brush = static_cast<Brush*>(st.objects[WHITE_BRUSH]);
    s.font = static_cast<Font*>(st.objects[SYSTEM_FONT]);
    return s;
}

// Creates a context that holds bitmap, which is null for a display context. Because the bitmap is
// counted, DeleteObject refuses a window surface until its context is deleted. memoryDc is left
// unset here; only SelectObject and RestoreDC set it.
Dc* newDc(DcType type, Bitmap* bitmap)
{
    auto dc = std::make_unique<Dc>();
    dc->type = type;
    dc->s = defaultState();
    dc->s.bitmap = bitmap;
    Dc* raw = static_cast<Dc*>(registerObject(std::move(dc)));
    retainState(raw->s);
    return raw;
}

// Takes over dib and registers it. dibSection matters later: it decides whether GetObjectW shows
// the pixel address and row size of the stored rows, and what CreateCompatibleBitmap copies.
Bitmap* newBitmap(Dib dib, bool dibSection)
{
    auto b = std::make_unique<Bitmap>();
    b->dib = std::move(dib);
    b->dibSection = dibSection;
    return static_cast<Bitmap*>(registerObject(std::move(b)));
}

HBITMAP handleOf(Bitmap* b) { return reinterpret_cast<HBITMAP>(b); }

// Reads a BITMAPINFO for a DIB section or packed DIB: size, bit count, order and colour table.
bool readInfo(const BITMAPINFO* info, UINT usage, Dib* out)
{
    if (!info || usage != DIB_RGB_COLORS) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The smallest LONG is refused because its sign cannot be flipped, and a negative height is
    // negated below to get the number of rows.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == std::numeric_limits<LONG>::min() || h.biPlanes != 1 || !validBitCount(h.biBitCount))
        return false;
    const auto* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
    // Masks are accepted only when they describe the layout that BI_RGB already has for 16 (5-5-5)
    // or 32 bits, so nothing about them needs storing. A 5-6-5 image, for example, is refused.
    if (h.biCompression == BI_BITFIELDS) {
        DWORD m[3];
        // Headers of 52 bytes or more contain the masks at offset 40; a 40-byte header has them
        // directly behind it.
        std::memcpy(m, h.biSize >= 52 ? reinterpret_cast<const BYTE*>(info) + 40 : table, sizeof m);
        bool ok = (h.biBitCount == 16 && m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F) ||
            (h.biBitCount == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF);
        if (!ok) return false;
        if (h.biSize == sizeof(BITMAPINFOHEADER)) table += sizeof m;
    } else if (h.biCompression != BI_RGB) {
        return false;
    }
    out->width = h.biWidth;
    out->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    out->bitCount = h.biBitCount;
    out->topDown = h.biHeight < 0;
    out->palette.clear();
    if (h.biBitCount <= 8) {
        // An 8-bit image with biClrUsed 20 gets 20 entries; with 0, or with 256 and above, it gets
        // the full 256. The cap keeps the copy from reading more entries than the bit count can
        // address.
        std::size_t n = std::size_t{1} << h.biBitCount;
        if (h.biClrUsed != 0 && h.biClrUsed < n) n = h.biClrUsed;
        out->palette.resize(n);
        std::memcpy(out->palette.data(), table, n * sizeof(RGBQUAD));
    }
    // A zero stride means that the row size would overflow, so such a width is refused here.
    return dibStride(out->width, out->bitCount) != 0;
}

// Plain bitmaps report rows rounded to 2 bytes, the layout CreateBitmap reads and GetBitmapBits
// writes, although storage rounds to 4. For 3 pixels of 24 bits that is (72 + 15) / 16 * 2 = 10
// bytes against 12 stored. DIB sections expose their storage, so they report the real stride and
// address.
void fillBitmapRecord(const Bitmap& b, BITMAP* bm)
{
    bm->bmType = 0;
    bm->bmWidth = b.dib.width;
    bm->bmHeight = b.dib.height;
    bm->bmWidthBytes = b.dibSection
        ? static_cast<LONG>(b.dib.stride())
        : static_cast<LONG>(((std::int64_t{b.dib.width} * b.dib.bitCount + 15) / 16) * 2);
    bm->bmPlanes = 1;
    bm->bmBitsPixel = static_cast<WORD>(b.dib.bitCount);
    bm->bmBits = b.dibSection ? const_cast<BYTE*>(b.dib.bits.data()) : nullptr;
}

}   // namespace

namespace plat::gdi::detail {

// The raw pointer is taken before the move, since it becomes both the key and the handle. The
// table owns the object from here on.
Object* registerObject(std::unique_ptr<Object> obj)
{
    Object* raw = obj.get();
    std::lock_guard<std::mutex> lock(tableMutex());
    table().emplace(raw, std::move(obj));
    return raw;
}

// Searches for the address without dereferencing it, so a number that is no live object gives
// null. The lock covers only the search: callers must see to it that nobody deletes the object
// while they use the pointer.
Object* lookup(const void* handle)
{
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> lock(tableMutex());
    auto it = table().find(handle);
    return it == table().end() ? nullptr : it->second.get();
}

// False also for a null brush and for BS_NULL, which tells the caller that there is nothing to
// fill with; out is then left alone.
bool brushColor(const Brush* b, COLORREF* out)
{
    if (!b || b->style != BS_SOLID) return false;
    *out = b->color;
    return true;
}

// Accepts a system colour number plus one in place of a real handle, as window classes do. Value 6
// means index 5, the window colour, which is white; 0 is left out because it is the null handle.
bool brushColor(const void* handle, COLORREF* out)
{
    auto v = reinterpret_cast<std::uintptr_t>(handle);
    if (v >= 1 && v <= kSysColors.size()) {
        *out = kSysColors[v - 1];
        return true;
    }
    return brushColor(lookupAs<Brush>(handle, Kind::Brush), out);
}

bool rectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Results without area become {0, 0, 0, 0}. For {0, 0, 10, 10} and {20, 5, 30, 8} the raw result
// would be left 20, right 10; zeroing it keeps such inverted edges out of stored clips.
RECT intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rectEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

// The device pixels that drawing may touch: the bitmap's area, cut by the clip if there is one.
// The clip itself may reach outside the bitmap, so this cut is what bounds it. Empty for a display
// context, which has no pixels.
RECT drawableRect(const Dc& dc)
{
    if (!dc.s.bitmap || dc.type == DcType::Display) return RECT{0, 0, 0, 0};
    RECT r{0, 0, dc.s.bitmap->dib.width, dc.s.bitmap->dib.height};
    return dc.s.hasClip ? intersect(r, dc.s.clip) : r;
}

}   // namespace plat::gdi::detail

// ---- System colours ----

COLORREF GetSysColor(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < kSysColors.size() ? kSysColors[index] : 0;
}

// The brushes are stock objects shared by all callers, so passing one to DeleteObject does no harm
// and selecting it needs no cleanup.
HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= kSysColors.size()) return nullptr;
    return reinterpret_cast<HBRUSH>(stock().sysBrushes[index]);
}

// ---- Device contexts ----

HDC CreateCompatibleDC(HDC hdc)
{
    // Null is allowed and gives the same result as a valid context; a non-null handle must name a
    // live one.
    if (hdc && !dcOf(hdc)) return nullptr;
    return reinterpret_cast<HDC>(newDc(DcType::Memory, stock().defaultBitmap));
}

// Only the exact name DISPLAY is taken. The context has no bitmap and serves for queries and for
// making compatible bitmaps, not for drawing.
HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const void*)
{
    if (!driver || std::u16string_view(driver) != u"DISPLAY") return nullptr;
    return reinterpret_cast<HDC>(newDc(DcType::Display, nullptr));
}

HDC plat::gdi::createSurfaceDC(HBITMAP surface)
{
    Bitmap* b = bitmapOf(surface);
    if (!b) return nullptr;
    return reinterpret_cast<HDC>(newDc(DcType::Surface, b));
}

BOOL DeleteDC(HDC hdc)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    // Every saved state owns its own counts, so states that were never restored must be released
    // too, or their bitmaps could not be deleted afterwards.
    for (const DcState& s : dc->saved) releaseState(s);
    releaseState(dc->s);
    eraseObject(dc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return 0;
    // Size reported for display and memory contexts; only a window surface reports the size of its
    // own bitmap.
    int w = 1920, h = 1080;
    if (dc->type == DcType::Surface && dc->s.bitmap) {
        w = dc->s.bitmap->dib.width;
        h = dc->s.bitmap->dib.height;
    }
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return w;
    case VERTRES: return h;
    // Millimetres at 96 dots per inch: w / 96 * 25.4, kept in integers as w * 254 / 960. A width
    // of 1920 gives 508, and a height of 1080 gives 285 after truncation.
    case HORZSIZE: return w * 254 / 960;
    case VERTSIZE: return h * 254 / 960;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}

// Returns the new depth, which is also the 1-based number RestoreDC takes. The copy gets its own
// counts, so an object deleted or deselected later survives while a saved state refers to it.
int SaveDC(HDC hdc)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return 0;
    retainState(dc->s);
    dc->saved.push_back(dc->s);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDc)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // Positive numbers name a level, negative ones count back from the newest. With three saved
    // states, -1 gives 3 + 1 - 1 = 3, the last; 1 gives the first; 0 gives 4 and is refused.
    int index = savedDc > 0 ? savedDc : n + 1 + savedDc;
    if (index < 1 || index > n) return FALSE;
    releaseState(dc->s);
    // The counts of the saved entry pass to the current state, so it is neither retained nor
    // released. Only the entries above it are released below: restoring level 1 of 3 drops entries
    // 1 and 2 of the vector.
    dc->s = dc->saved[index - 1];
    for (int i = index; i < n; ++i) releaseState(dc->saved[i]);
    dc->saved.resize(index - 1);
    // Selecting another bitmap after SaveDC cleared this link, so the bitmap that has come back
    // must be tied to the context again.
    if (dc->type == DcType::Memory && dc->s.bitmap && !dc->s.bitmap->stock) dc->s.bitmap->memoryDc = dc;
    return TRUE;
}

// Returns the object that was selected before, or null on failure. Objects waiting for deletion
// are still in the table but are refused, so that they cannot gain new uses.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    Dc* dc = dcOf(hdc);
    Object* o = lookup(obj);
    if (!dc || !o || o->deletePending) return nullptr;
    DcState& s = dc->s;
    // Retains before it releases, so selecting the current pen again moves its count 1, 2, 1 and
    // does not touch zero on the way. The returned pointer is only a handle value: if old was
    // waiting for deletion, release may have destroyed it.
    auto swap = [](auto*& slot, auto* next) -> HGDIOBJ {
        auto* old = slot;
        retain(next);
        slot = next;
        release(old);
        return old;
    };
    switch (o->kind) {
    case Kind::Bitmap: {
        auto* b = static_cast<Bitmap*>(o);
        // Surface contexts keep the bitmap they were created with, and display contexts have none.
        if (dc->type != DcType::Memory) return nullptr;
        if (b == s.bitmap) return b;
        // A bitmap is drawn by one memory context at a time.
        if (!b->stock && b->memoryDc && b->memoryDc != dc && b->uses > 0) return nullptr;
        // Cleared by hand because release does so only at zero uses, and a saved state may still
        // hold the old bitmap.
        if (s.bitmap && s.bitmap->memoryDc == dc) s.bitmap->memoryDc = nullptr;
        // The stock bitmap is left unmarked, since every new memory context shares it.
        if (!b->stock) b->memoryDc = dc;
        return swap(s.bitmap, b);
    }
    case Kind::Pen: return swap(s.pen, static_cast<Pen*>(o));
    case Kind::Brush: return swap(s.brush, static_cast<Brush*>(o));
    case Kind::Font: return swap(s.font, static_cast<Font*>(o));
    // The rectangle is copied into the state, so the region is not counted and may be deleted
    // right away. The return value is the clip status in the shape of a handle, not a previous
    // object.
    case Kind::Region: {
        int r = SelectClipRgn(hdc, reinterpret_cast<HRGN>(o));
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(r));
    }
    case Kind::Dc: return nullptr;
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_BITMAP: return dc->s.bitmap;
    case OBJ_PEN: return dc->s.pen;
    case OBJ_BRUSH: return dc->s.brush;
    case OBJ_FONT: return dc->s.font;
    default: return nullptr;
    }
}

HGDIOBJ GetStockObject(int which)
{
    if (which < 0 || static_cast<std::size_t>(which) >= stock().objects.size()) return nullptr;
    return stock().objects[which];
}

// Contexts are refused here, as DeleteDC must release their states first. Stock objects report
// success and stay. A pen selected in two contexts also reports success, but lives until both have
// let go of it.
BOOL DeleteObject(HGDIOBJ obj)
{
    Object* o = lookup(obj);
    if (!o || o->kind == Kind::Dc) return FALSE;
    if (o->stock) return TRUE;
    {
        std::lock_guard<std::mutex> lock(usesMutex());
        if (o->uses > 0) {
            // A selected bitmap must stay: drawing would lose its target. Pens, brushes and fonts
            // are freed when the context lets go of them.
            if (o->kind == Kind::Bitmap) return FALSE;
            o->deletePending = true;
            return TRUE;
        }
    }
    // Reached only with no uses left. The block above has already given up usesMutex, as
    // eraseObject needs the table lock.
    eraseObject(o);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ obj)
{
    Object* o = lookup(obj);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Region: return OBJ_REGION;
    case Kind::Dc: return static_cast<Dc*>(o)->type == DcType::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

// Returns the bytes written, or the size needed when out is null. A buffer that is too small gets
// nothing and yields 0, with no partial copy.
int GetObjectW(HGDIOBJ obj, int size, LPVOID out)
{
    Object* o = lookup(obj);
    if (!o || size < 0) return 0;
    auto give = [&](const void* rec, int recSize) {
        if (!out) return recSize;
        if (size < recSize) return 0;
        std::memcpy(out, rec, static_cast<std::size_t>(recSize));
        return recSize;
    };
    switch (o->kind) {
    case Kind::Bitmap: {
        auto* b = static_cast<Bitmap*>(o);
        // A DIB section answers with the long record if the buffer has room or only the size is
        // asked for; with a smaller buffer it falls through to the plain BITMAP below.
        if (b->dibSection && (size >= static_cast<int>(sizeof(DIBSECTION)) || !out)) {
            DIBSECTION ds{};
            fillBitmapRecord(*b, &ds.dsBm);
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            ds.dsBmih.biWidth = b->dib.width;
            // A negative height is how the header says that the first row is the top one.
            ds.dsBmih.biHeight = b->dib.topDown ? -b->dib.height : b->dib.height;
            ds.dsBmih.biPlanes = 1;
            ds.dsBmih.biBitCount = static_cast<WORD>(b->dib.bitCount);
            ds.dsBmih.biCompression = BI_RGB;
            ds.dsBmih.biSizeImage = static_cast<DWORD>(b->dib.bits.size());
            ds.dsBmih.biClrUsed = static_cast<DWORD>(b->dib.palette.size());
            return give(&ds, sizeof ds);
        }
        BITMAP bm{};
        fillBitmapRecord(*b, &bm);
        return give(&bm, sizeof bm);
    }
    case Kind::Pen: {
        auto* p = static_cast<Pen*>(o);
        // The pen width travels in the x member of the point; y is not used.
        LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
        return give(&lp, sizeof lp);
    }
    case Kind::Brush: {
        auto* b = static_cast<Brush*>(o);
        LOGBRUSH lb{b->style, b->color, 0};
        return give(&lb, sizeof lb);
    }
    case Kind::Font: return give(&static_cast<Font*>(o)->lf, sizeof(LOGFONTW));
    default: return 0;
    }
}

// ---- State ----

namespace {
// Shared path of the state accessors: runs f on the state of a live context, else returns fail. T
// comes from fail, so its type fixes the return type, which is why GDI_ERROR is cast to UINT by
// the callers. Setters use std::exchange to return the previous value.
template <class T, class F> T setState(HDC hdc, T fail, F f)
{
    Dc* dc = dcOf(hdc);
    return dc ? f(dc->s) : fail;
}
}   // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    return setState(hdc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.textColor, c); });
}
COLORREF GetTextColor(HDC hdc)
{
    return setState(hdc, CLR_INVALID, [](DcState& s) { return s.textColor; });
}
COLORREF SetBkColor(HDC hdc, COLORREF c)
{
    return setState(hdc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.bkColor, c); });
}
COLORREF GetBkColor(HDC hdc)
{
    return setState(hdc, CLR_INVALID, [](DcState& s) { return s.bkColor; });
}
int SetBkMode(HDC hdc, int mode)
{
    // Checked before the context, and nothing is stored for an unknown mode, so code that reads
    // bkMode meets only values that passed here or the initial one.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return setState(hdc, 0, [&](DcState& s) { return std::exchange(s.bkMode, mode); });
}
int GetBkMode(HDC hdc)
{
    return setState(hdc, 0, [](DcState& s) { return s.bkMode; });
}
int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return setState(hdc, 0, [&](DcState& s) { return std::exchange(s.stretchMode, mode); });
}
int GetStretchBltMode(HDC hdc)
{
    return setState(hdc, 0, [](DcState& s) { return s.stretchMode; });
}
int SetROP2(HDC hdc, int rop2)
{
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return setState(hdc, 0, [&](DcState& s) { return std::exchange(s.rop2, rop2); });
}
int GetROP2(HDC hdc)
{
    return setState(hdc, 0, [](DcState& s) { return s.rop2; });
}
int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return setState(hdc, 0, [&](DcState& s) { return std::exchange(s.polyFillMode, mode); });
}
UINT SetTextAlign(HDC hdc, UINT align)
{
    return setState(hdc, static_cast<UINT>(GDI_ERROR),
                    [&](DcState& s) { return std::exchange(s.textAlign, align); });
}
UINT GetTextAlign(HDC hdc)
{
    return setState(hdc, static_cast<UINT>(GDI_ERROR), [](DcState& s) { return s.textAlign; });
}

// Moves the origin without touching the clip, which is kept in device coordinates. The order of
// calls therefore matters: a clip set before this call stays where it was on the surface.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return setState(hdc, FALSE, [&](DcState& s) {
        if (old) *old = s.viewportOrg;
        s.viewportOrg = POINT{x, y};
        return TRUE;
    });
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out)
{
    return setState(hdc, FALSE, [&](DcState& s) {
        if (out) *out = s.viewportOrg;
        return TRUE;
    });
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return setState(hdc, FALSE, [&](DcState& s) {
        if (old) *old = s.viewportOrg;
        s.viewportOrg.x += dx;
        s.viewportOrg.y += dy;
        return TRUE;
    });
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return setState(hdc, FALSE, [&](DcState& s) {
        if (old) *old = s.windowOrg;
        s.windowOrg = POINT{x, y};
        return TRUE;
    });
}

BOOL SetBrushOrgEx(HDC hdc, int, int, LPPOINT old)
{
    // Brushes are solid, so their origin never shows.
    return setState(hdc, FALSE, [&](DcState&) {
        if (old) *old = POINT{0, 0};
        return TRUE;
    });
}

// Pixels are the only unit supported, so nothing is stored; success returns MM_TEXT as the
// previous mode too.
int SetMapMode(HDC hdc, int mode)
{
    if (mode != MM_TEXT) return 0;
    return setState(hdc, 0, [](DcState&) { return MM_TEXT; });
}

int GetMapMode(HDC hdc)
{
    return setState(hdc, 0, [](DcState&) { return MM_TEXT; });
}

// ---- Clipping ----

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto r = std::make_unique<Region>();
    r->rect =
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return reinterpret_cast<HRGN>(registerObject(std::move(r)));
}

// Replaces the clip with a copy of the rectangle, taken as device coordinates without applying the
// origins. A null region removes the clip, while an empty region clips everything away and returns
// NULLREGION.
int SelectClipRgn(HDC hdc, HRGN rgn)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return ERROR;
    if (!rgn) {
        dc->s.hasClip = false;
        return SIMPLEREGION;
    }
    auto* r = lookupAs<Region>(rgn, Kind::Region);
    if (!r) return ERROR;
    dc->s.hasClip = true;
    dc->s.clip = r->rect;
    return rectEmpty(r->rect) ? NULLREGION : SIMPLEREGION;
}

void plat::gdi::resetClip(HDC hdc) { SelectClipRgn(hdc, nullptr); }

// Can only shrink an existing clip. The corners are logical and are converted first. Unlike
// CreateRectRgn it does not sort them, so reversed corners give an empty clip.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = dcOf(hdc);
    if (!dc) return ERROR;
    POINT a = toDevice(dc->s, left, top), b = toDevice(dc->s, right, bottom);
    RECT r{a.x, a.y, b.x, b.y};
    // With no clip yet, the rectangle itself becomes the clip, even where it reaches past the
    // bitmap; drawableRect cuts it when it is used.
    dc->s.clip = dc->s.hasClip ? intersect(dc->s.clip, r) : (rectEmpty(r) ? RECT{0, 0, 0, 0} : r);
    dc->s.hasClip = true;
    return rectEmpty(dc->s.clip) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC hdc, LPRECT out)
{
    Dc* dc = dcOf(hdc);
    if (!dc || !out) return ERROR;
    RECT r = drawableRect(*dc);
    // Device position of the logical origin, subtracted to turn the box back into logical
    // coordinates. If the origin maps to (10, 20), the device box {10, 20, 110, 70} is reported as
    // {0, 0, 100, 50}.
    POINT o = toDevice(dc->s, 0, 0);
    *out = RECT{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
    return rectEmpty(r) ? NULLREGION : SIMPLEREGION;
}

// ---- Bitmaps ----

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    if (width == 0 || height == 0) return handleOf(stock().defaultBitmap);
    if (width < 0 || height < 0 || planes != 1 || !validBitCount(static_cast<int>(bitCount))) return nullptr;
    auto dib = makeDib(width, height, static_cast<int>(bitCount), true);
    if (!dib) return nullptr;
    if (bits) {
        // Source rows are rounded to 2 bytes and stored rows to 4, so they are copied one by one.
        // A 1-bit row of 10 pixels takes 2 bytes in the source and 4 here; the other 2 stay 0.
        std::size_t srcStride = ((static_cast<std::size_t>(width) * bitCount + 15) / 16) * 2;
        std::size_t copy = std::min(srcStride, dib->stride());
        for (int y = 0; y < height; ++y)
            std::memcpy(dib->row(y), static_cast<const BYTE*>(bits) + srcStride * static_cast<std::size_t>(y),
                        copy);
    }
    return handleOf(newBitmap(std::move(*dib), false));
}

// Gives 32 bits without a table unless the context calls for something else. A memory context
// passes on the format of its bitmap, a window surface only if it is a DIB section.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    Dc* dc = dcOf(hdc);
    if (!dc || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return handleOf(stock().defaultBitmap);
    int bitCount = 32;
    bool dibSection = false;
    std::vector<RGBQUAD> palette;
    if (dc->type != DcType::Display && dc->s.bitmap) {
        const Bitmap& cur = *dc->s.bitmap;
        // A memory context makes bitmaps of what it holds; the original platform's well-known
        // monochrome result for a fresh memory context follows from that.
        if (dc->type == DcType::Memory || cur.dibSection) {
            bitCount = cur.dib.bitCount;
            dibSection = cur.dibSection;
            palette = cur.dib.palette;
        }
    }
    // Sections are made bottom-up and plain bitmaps top-down, whatever the order of the bitmap
    // they are modelled on.
    auto dib = makeDib(width, height, bitCount, !dibSection);
    if (!dib) return nullptr;
    // Replaces the default table, so that equal pixel values mean equal colours in both bitmaps.
    if (dibSection && bitCount <= 8) dib->palette = palette;
    return handleOf(newBitmap(std::move(*dib), dibSection));
}

// The section argument must be null, because pixels live in the bitmap's own memory. *bits is
// cleared first, so a caller sees null after a failure.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    if (bits) *bits = nullptr;
    if ((hdc && !dcOf(hdc)) || section) return nullptr;
    Dib shape;
    if (!readInfo(info, usage, &shape)) return nullptr;
    auto dib = makeDib(shape.width, shape.height, shape.bitCount, shape.topDown);
    if (!dib) return nullptr;
    dib->palette = std::move(shape.palette);
    Bitmap* b = newBitmap(std::move(*dib), true);
    // Taken only after the image has reached its final object. The address belongs to the bitmap
    // and ends with it; code that resized dib.bits would leave the caller with a dead pointer.
    if (bits) *bits = b->dib.bits.data();
    return handleOf(b);
}

int GetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    Bitmap* b = bitmapOf(bm);
    if (!dcOf(hdc) || !b || !info || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const Dib& src = b->dib;
    // Query form: no buffer and a bit count of 0 ask only for the description. The height is
    // negative just for top-down sections; plain bitmaps are described as bottom-up although they
    // are stored top-down.
    if (!bits && h.biBitCount == 0) {
        h.biWidth = src.width;
        h.biHeight = src.topDown && b->dibSection ? -src.height : src.height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(src.bitCount);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(src.stride() * static_cast<std::size_t>(src.height));
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return src.height;
    }
    if (!validBitCount(h.biBitCount) || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
        return 0;
    int outW = h.biWidth > 0 ? h.biWidth : src.width;
    int outH = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min() || outW <= 0) return 0;
    bool topDown = h.biHeight < 0;
    std::size_t stride = dibStride(outW, h.biBitCount);
    if (stride == 0) return 0;
    // Size of the whole requested image, not of the lines asked for, so a first call without a
    // buffer tells the caller how much to allocate.
    h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(outH));
    std::vector<RGBQUAD> palette;
    if (h.biBitCount <= 8) {
        palette =
            (h.biBitCount == src.bitCount && src.bitCount <= 8) ? src.palette : defaultPalette(h.biBitCount);
        // Padded with black to the full 2^bits entries, so the caller's info must have room for 2,
        // 16 or 256 of them whatever biClrUsed said.
        palette.resize(std::size_t{1} << h.biBitCount, RGBQUAD{0, 0, 0, 0});
        std::memcpy(info->bmiColors, palette.data(), palette.size() * sizeof(RGBQUAD));
        h.biClrUsed = 0;
    } else if (h.biCompression == BI_BITFIELDS) {
        DWORD m16[3] = {0x7C00, 0x03E0, 0x001F}, m32[3] = {0xFF0000, 0xFF00, 0xFF};
        std::memcpy(info->bmiColors, h.biBitCount == 16 ? m16 : m32, sizeof m16);
    }
    if (!bits) return outH;
    // Scan lines count from the bottom of the picture. Buffer row i holds scan line start + i for
    // a bottom-up request, and picture row start + i from the top for a top-down one.
    UINT height = static_cast<UINT>(std::min(outH, src.height));
    if (start >= height) return 0;
    UINT count = std::min(lines, height - start);
    // One-row scratch image in the requested format, so that writeValue and colorToValue can do
    // the packing. Each finished row is then copied to the buffer.
    Dib out;
    out.width = outW;
    out.height = 1;
    out.bitCount = h.biBitCount;
    out.topDown = true;
    out.palette = std::move(palette);
    out.bits.assign(stride, 0);
    BYTE* dst = static_cast<BYTE*>(bits);
    // If the request is wider than the bitmap, the columns on the right keep the value 0; if it is
    // narrower, the row is cut.
    int w = std::min(outW, src.width);
    for (UINT i = 0; i < count; ++i) {
        int srcY = topDown ? static_cast<int>(start + i) : src.height - 1 - static_cast<int>(start + i);
        std::fill(out.bits.begin(), out.bits.end(), BYTE{0});
        // The same bit count keeps the pixel values (and the table written above is the bitmap's).
        if (out.bitCount == src.bitCount)
            for (int x = 0; x < w; ++x) writeValue(out, x, 0, readValue(src, x, srcY));
        else
            for (int x = 0; x < w; ++x) writeValue(out, x, 0, colorToValue(out, src.pixel(x, srcY)));
        std::memcpy(dst + stride * i, out.bits.data(), stride);
    }
    return static_cast<int>(count);
}

// Writes through colours: each source pixel is looked up in the caller's table and stored with
// setPixel, which picks the nearest entry for 1, 4 and 8 bits. The target's own table and format
// do not change. Returns the rows written.
int SetDIBits(HDC, HBITMAP bm, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    Bitmap* b = bitmapOf(bm);
    Dib shape;
    if (!b || !bits || !readInfo(info, usage, &shape)) return 0;
    std::size_t stride = shape.stride();
    const BYTE* src = static_cast<const BYTE*>(bits);
    Dib& dst = b->dib;
    int w = std::min(shape.width, dst.width);
    UINT height = static_cast<UINT>(std::min(shape.height, dst.height));
    // Rows are limited by the smaller of the two heights, so start counts within that overlap.
    if (start >= height) return 0;
    UINT count = std::min(lines, height - start);
    // The same row order as GetDIBits.
    Dib one;
    one.width = shape.width;
    one.height = 1;
    one.bitCount = shape.bitCount;
    one.topDown = true;
    one.palette = shape.palette;
    int done = 0;
    for (UINT i = 0; i < count; ++i) {
        one.bits.assign(src + stride * i, src + stride * (i + 1));
        int dstY = shape.topDown ? static_cast<int>(start + i) : dst.height - 1 - static_cast<int>(start + i);
        for (int x = 0; x < w; ++x) dst.setPixel(x, dstY, one.pixel(x, 0));
        ++done;
    }
    return done;
}

// Copies rows from the top, padded to 2 bytes, whichever way the bitmap stores them. With a null
// buffer it returns the total size.
LONG GetBitmapBits(HBITMAP bm, LONG size, LPVOID bits)
{
    Bitmap* b = bitmapOf(bm);
    if (!b || size < 0) return 0;
    std::size_t stride = ((static_cast<std::size_t>(b->dib.width) * b->dib.bitCount + 15) / 16) * 2;
    std::size_t total = stride * static_cast<std::size_t>(b->dib.height);
    if (!bits) return static_cast<LONG>(total);
    std::size_t n = std::min<std::size_t>(total, static_cast<std::size_t>(size));
    auto* out = static_cast<BYTE*>(bits);
    for (std::size_t off = 0; off < n; off += stride) {
        int y = static_cast<int>(off / stride);
        // The last row may be cut short. With 4-byte rows, 3 rows and size 10, the copies are 4, 4
        // and 2 bytes, and 10 is returned.
        std::memcpy(out + off, b->dib.row(y), std::min(stride, n - off));
    }
    return static_cast<LONG>(n);
}

BOOL GetBitmapDimensionEx(HBITMAP bm, LPSIZE out)
{
    if (!bitmapOf(bm) || !out) return FALSE;
    *out = SIZE{0, 0};   // no physical size is ever set
    return TRUE;
}

// ---- Pens, brushes, fonts ----

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    auto p = std::make_unique<Pen>();
    p->style = style;
    // Widths of 0 and below become 1, so a pen has at least one pixel of width.
    p->width = width < 1 ? 1 : width;
    p->color = color;
    return reinterpret_cast<HPEN>(registerObject(std::move(p)));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto b = std::make_unique<Brush>();
    b->color = color;
    return reinterpret_cast<HBRUSH>(registerObject(std::move(b)));
}

// Takes solid and null brushes only; patterns and hatches are refused, which is what lets
// SetBrushOrgEx ignore the origin.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb || (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL)) return nullptr;
    auto b = std::make_unique<Brush>();
    b->style = lb->lbStyle;
    b->color = lb->lbColor;
    return reinterpret_cast<HBRUSH>(registerObject(std::move(b)));
}

HFONT CreateFontIndirectW(const LOGFONTW* lf)
{
    if (!lf) return nullptr;
    auto f = std::make_unique<Font>();
    f->lf = *lf;
    // The caller's name may fill the whole array; the forced terminator lets later code read it as
    // a string.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(registerObject(std::move(f)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        for (int i = 0; i < LF_FACESIZE - 1 && faceName[i]; ++i) lf.lfFaceName[i] = faceName[i];
    return CreateFontIndirectW(&lf);
}

// ---- Bridges ----

HBITMAP plat::gdi::createBitmap(const Dib& dib)
{
    auto copy = makeDib(dib.width, dib.height, dib.bitCount, dib.topDown);
    // dib is a plain struct whose fields a caller can set freely, so the buffer is measured
    // against the size makeDib computed before copying. Surplus bytes are ignored.
    if (!copy || dib.bits.size() < copy->bits.size()) return nullptr;
    std::memcpy(copy->bits.data(), dib.bits.data(), copy->bits.size());
    if (dib.bitCount <= 8) copy->palette = dib.palette;
    return handleOf(newBitmap(std::move(*copy), true));
}

std::optional<Dib> plat::gdi::toDib(HBITMAP bitmap)
{
    Bitmap* b = bitmapOf(bitmap);
    if (!b) return std::nullopt;
    return b->dib;
}

// Hands out pointers into the bitmap's own storage, so writes through bits change the bitmap at
// once. Above 8 bits paletteSize is 0, and palette must not be read.
bool plat::gdi::viewBitmap(HBITMAP bitmap, BitmapView* out)
{
    Bitmap* b = bitmapOf(bitmap);
    if (!b || !out) return false;
    out->width = b->dib.width;
    out->height = b->dib.height;
    out->bitCount = b->dib.bitCount;
    out->topDown = b->dib.topDown;
    out->stride = b->dib.stride();
    out->bits = b->dib.bits.data();
    out->palette = b->dib.palette.data();
    out->paletteSize = static_cast<int>(b->dib.palette.size());
    return true;
}

// The reference points into the selected font, so it must not be kept beyond the next font change
// in the context. The static fallback covers a state without a font.
const LOGFONTW& plat::gdi::detail::fontOf(const Dc& dc)
{
    static const LOGFONTW fallback = [] {
        LOGFONTW lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        return lf;
    }();
    return dc.s.font ? dc.s.font->lf : fallback;
}

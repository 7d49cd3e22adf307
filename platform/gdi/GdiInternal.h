// Inside the drawing library: the object table, device-context state and pixel helpers.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat::gdi::detail {

enum class Kind { Bitmap, Pen, Brush, Font, Region, Dc };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    bool deletePending = false;   // DeleteObject while selected: freed on the last release
    int uses = 0;                 // device-context states that hold it
};

struct Bitmap final : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    Dib dib;
    bool dibSection = false;
    // A device-dependent monochrome bitmap: blits to and from colour use the text and background
    // colours, as the original platform does; DIB sections always go by their colour table.
    bool monoDdb() const { return !dibSection && dib.bitCount == 1; }
    const Object* memoryDc = nullptr;   // the memory context it is selected into
};

struct Pen final : Object {
    Pen() : Object(Kind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct Brush final : Object {
    Brush() : Object(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
};

struct Font final : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTW lf{};
};

struct Region final : Object {
    Region() : Object(Kind::Region) {}
    RECT rect{};
};

struct DcState {
    Bitmap* bitmap = nullptr;
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    bool hasClip = false;
    RECT clip{};   // device coordinates
};

enum class DcType { Memory, Display, Surface };

struct Dc final : Object {
    Dc() : Object(Kind::Dc) {}
    DcType type = DcType::Memory;
    DcState s;
    std::vector<DcState> saved;
};

// The table. Handles are object addresses; lookups check that a handle is live and of its kind.
Object* registerObject(std::unique_ptr<Object> obj);
Object* lookup(const void* handle);
template <class T> T* lookupAs(const void* handle, Kind k)
{
    Object* o = lookup(handle);
    return o && o->kind == k && !o->deletePending ? static_cast<T*>(o) : nullptr;
}
inline Dc* dcOf(HDC h) { return lookupAs<Dc>(h, Kind::Dc); }
inline Bitmap* bitmapOf(const void* h) { return lookupAs<Bitmap>(h, Kind::Bitmap); }
// Solid colour of a brush handle (including system-colour handles COLOR_x + 1); false for a null
// or hollow brush.
bool brushColor(const void* handle, COLORREF* out);
bool brushColor(const Brush* b, COLORREF* out);

// Pixel values: indexes for 1/4/8 bits, 0x7FFF-masked 5-5-5 for 16, 0xRRGGBB for 24 and 32.
std::uint32_t readValue(const Dib& d, int x, int y);
void writeValue(Dib& d, int x, int y, std::uint32_t v);
COLORREF valueToColor(const Dib& d, std::uint32_t v);
std::uint32_t colorToValue(const Dib& d, COLORREF c);
std::uint32_t valueMask(int bitCount);
int nearestIndex(const std::vector<RGBQUAD>& palette, COLORREF c);
bool validBitCount(int bitCount);

// Ternary and binary raster operations on pixel values.
std::uint32_t applyRop3(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d);
std::uint32_t applyRop2(int rop2, std::uint32_t p, std::uint32_t d);

// Coordinates and clip.
inline LONG clampToLong(std::int64_t v)
{
    return static_cast<LONG>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}
inline POINT toDevice(const DcState& s, int x, int y)
{
    return POINT{clampToLong(std::int64_t{x} - s.windowOrg.x + s.viewportOrg.x),
                 clampToLong(std::int64_t{y} - s.windowOrg.y + s.viewportOrg.y)};
}
// The drawable device rectangle: bitmap bounds within the clip. Empty when nothing can be drawn.
RECT drawableRect(const Dc& dc);
bool rectEmpty(const RECT& r);
RECT intersect(const RECT& a, const RECT& b);

// Shape drawing in device coordinates (clipped): a span of a row [x0, x1) and single pixels, with
// the context's binary raster operation.
void fillSpan(Dc& dc, int y, int x0, int x1, COLORREF c, const RECT& clip);
void plot(Dc& dc, int x, int y, COLORREF c, const RECT& clip);

// Text (Text.cpp).
struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool fixedPitch = false;
    int underlinePos = 1;   // rows below the baseline
    int lineThickness = 1;
};
const LOGFONTW& fontOf(const Dc& dc);
bool textMetrics(const LOGFONTW& lf, TextMetrics* out);
// Width of text in pixels (sum of the rounded advances).
int textWidth(const LOGFONTW& lf, std::u16string_view text);
// Draws glyphs with their baseline at device row baselineY from device column x (no background).
void drawGlyphs(Dc& dc, int x, int baselineY, std::u16string_view text, const LOGFONTW& lf, COLORREF color,
                const RECT& clip);

}   // namespace plat::gdi::detail

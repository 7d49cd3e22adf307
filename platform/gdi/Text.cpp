// Text with FreeType: font files, glyph cache, TextOut, ExtTextOut, DrawText and measurement.
#include "platform/gdi/GdiInternal.h"
#include "platform/base/Path.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

using namespace plat::gdi;
using namespace plat::gdi::detail;

namespace {

// Turns UTF-16 text into measurements and blended pixels for the GDI text calls. keyOf reduces a
// LOGFONTW to a font file and a size, and that key leads to FreeType metrics and glyph coverage
// cached in one process-wide FontSystem. TextOutW and ExtTextOutW measure a run, place it by the
// context's alignment and pass it through drawRun to drawGlyphs, which blends coverage into the
// selected bitmap. DrawTextW splits, wraps and shortens lines itself before using drawRun. Code
// that uses FontSystem holds its mutex, and calls keyOf beforehand because fontFile takes a lock
// of its own.
struct Glyph {
    // Pen movement in whole pixels, independent of the bitmap's width: a space moves the pen but
    // has nothing to blend.
    int advance = 0;
    int left = 0;
    // Counted upward from the baseline to the first bitmap row, so drawing subtracts it from the
    // baseline.
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<BYTE> coverage;   // rows x width, 0..255
};

// Whole pixels for one face at one size. descent is a positive distance, and underlinePos counts
// downward from the baseline.
struct FaceMetrics {
    int ascent = 0, descent = 0, em = 0, maxAdvance = 0, underlinePos = 1, thickness = 1;
};

// Identifies a face at a size in both caches. The ordering serves std::map, and equality lets
// sized() see that the face is already set up.
struct FontKey {
    std::string path;
    LONG request = 0;   // < 0 em height, > 0 cell height
    bool operator<(const FontKey& o) const { return std::tie(path, request) < std::tie(o.path, o.request); }
    bool operator==(const FontKey& o) const { return path == o.path && request == o.request; }
};

// Holds the library, the open faces and both caches. Its methods do not lock, so the caller takes
// the mutex first, and must not take it again on the same thread, since std::mutex is not
// recursive.
class FontSystem {
public:
    static FontSystem& instance()
    {
        // Never deleted, so text can still be measured or drawn while other static objects are
        // being destroyed.
        static FontSystem* s = new FontSystem();
        return *s;
    }

    // Everything under one lock: FreeType faces are not shared between threads.
    std::mutex mutex;

    // The face is sized even when the numbers are cached, so a font that cannot be opened or sized
    // gives false and leaves out untouched.
    bool metrics(const FontKey& key, FaceMetrics* out)
    {
        FT_Face face = sized(key);
        if (!face) return false;
        auto it = m_metrics.find(key);
        if (it == m_metrics.end()) {
            const FT_Size_Metrics& m = face->size->metrics;
            FaceMetrics fm;
            // FreeType gives 26.6 fixed point, 64 units to a pixel. Adding 63 rounds up so that no
            // partly covered row is lost: 769 becomes 832 >> 6 = 13.
            fm.ascent = static_cast<int>((m.ascender + 63) >> 6);
            // FreeType's descender is negative below the baseline, hence the sign change before
            // rounding up: -200 gives 263 >> 6 = 4.
            fm.descent = static_cast<int>((-m.descender + 63) >> 6);
            fm.em = m.y_ppem;
            fm.maxAdvance = static_cast<int>((m.max_advance + 63) >> 6);
            // Underline values are in font units and need the outline scale, so a face without one
            // keeps the defaults of 1.
            if (FT_IS_SCALABLE(face) && face->units_per_EM) {
                // The font stores the position as negative below the baseline. It is negated and
                // rounded to nearest, so a scaled -130 gives 162 >> 6 = 2, and the lower bound of
                // 1 keeps the line off the baseline row.
                long pos = -FT_MulFix(face->underline_position, m.y_scale);
                long thick = FT_MulFix(face->underline_thickness, m.y_scale);
                fm.underlinePos = std::max(1, static_cast<int>((pos + 32) >> 6));
                fm.thickness = std::max(1, static_cast<int>((thick + 32) >> 6));
            }
            it = m_metrics.emplace(key, fm).first;
        }
        *out = it->second;
        return true;
    }

    // Returns null when the face cannot be opened or sized, and that outcome is not cached.
    // Otherwise the glyph is rendered once and shared from the cache.
    std::shared_ptr<const Glyph> glyph(const FontKey& key, char32_t ch)
    {
        auto gk = std::make_pair(key, ch);
        auto it = m_glyphs.find(gk);
        if (it != m_glyphs.end()) return it->second;
        FT_Face face = sized(key);
        if (!face) return nullptr;
        auto g = std::make_shared<Glyph>();
        FT_UInt index = FT_Get_Char_Index(face, ch);
        // If loading or rendering fails, the glyph stays empty with advance 0 and is cached like
        // that, so the failure is not repeated for each use.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            FT_GlyphSlot slot = face->glyph;
            g->advance = static_cast<int>((slot->advance.x + 32) >> 6);
            g->left = slot->bitmap_left;
            g->top = slot->bitmap_top;
            g->width = static_cast<int>(slot->bitmap.width);
            g->rows = static_cast<int>(slot->bitmap.rows);
            g->coverage.resize(static_cast<std::size_t>(g->width) * static_cast<std::size_t>(g->rows));
            // Copied row by row because pitch, the distance between FreeType's rows, can be larger
            // than the width, while coverage is packed without padding.
            for (int y = 0; y < g->rows; ++y)
                std::copy_n(slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch,
                            g->width, g->coverage.begin() + static_cast<std::ptrdiff_t>(y) * g->width);
        }
        // A long-running program draws a bounded set of texts; start again rather than grow.
        if (m_glyphs.size() > 20000) m_glyphs.clear();
        // Inserted after the possible clear, so the newest glyph stays cached. Glyphs already
        // handed out survive a clear through their shared_ptr.
        m_glyphs.emplace(gk, g);
        return g;
    }

private:
    FontSystem()
    {
        // A null library makes sized() refuse every key, so measuring and drawing find no font
        // instead of failing at start-up.
        if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
    }

    // Returns the face for the key's file, opened on first use and set to the key's size, or null.
    // Size is state of the face itself, so one face serves many sizes and has to be reset when the
    // key changes.
    FT_Face sized(const FontKey& key)
    {
        if (!m_library || key.path.empty()) return nullptr;
        // A reference into the map, so a successful open is stored directly. After a failed open
        // the entry stays null, and the next call tries again.
        FT_Face& face = m_faces[key.path];
        if (!face && FT_New_Face(m_library, key.path.c_str(), 0, &face) != 0) {
            face = nullptr;
            return nullptr;
        }
        // Skips the resize for runs of glyphs in the same font, which is the usual case while a
        // text is measured or drawn.
        if (m_current == key && face == m_currentFace) return face;
        FT_Error err;
        if (key.request < 0) {
            // A negative request is the em height in pixels, and width 0 tells FreeType to use the
            // same value as the height.
            err = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(-key.request));
        } else {
            FT_Size_RequestRec req{};
            // A cell request scales the face so that ascender to descender fits the height, where
            // the em request above leaves those to the font. The height is 26.6, so 16 pixels is
            // passed as 1024.
            req.type = FT_SIZE_REQUEST_TYPE_CELL;
            req.height = static_cast<FT_Long>(key.request) << 6;
            err = FT_Request_Size(face, &req);
        }
        if (err != 0) return nullptr;
        m_current = key;
        m_currentFace = face;
        return face;
    }

    FT_Library m_library = nullptr;
    std::map<std::string, FT_Face> m_faces;
    FontKey m_current;
    FT_Face m_currentFace = nullptr;
    std::map<FontKey, FaceMetrics> m_metrics;
    std::map<std::pair<FontKey, char32_t>, std::shared_ptr<const Glyph>> m_glyphs;
};

// Fixed pitch follows from the pitch bits, the family bits or a face name containing "Mono". The
// name test is case-sensitive.
bool wantsFixedPitch(const LOGFONTW& lf)
{
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN) return true;
    std::u16string face(lf.lfFaceName);
    return face.find(u"Mono") != std::u16string::npos;
}

// Of the LOGFONTW, weight, slant, pitch and height decide the key. Weights from FW_SEMIBOLD up
// select the bold file and lighter ones the regular file. The face name matters only through
// wantsFixedPitch.
FontKey keyOf(const LOGFONTW& lf)
{
    FontKey k;
    k.path = fontFile(lf.lfWeight >= FW_SEMIBOLD ? FontWeight::Bold : FontWeight::Regular,
                      lf.lfItalic != 0 ? FontSlant::Italic : FontSlant::Upright,
                      wantsFixedPitch(lf) ? FontPitch::Fixed : FontPitch::Proportional);
    // Height 0 asks for a default, here a 12-pixel em. The key's request is therefore never 0, and
    // its sign always tells em height from cell height.
    LONG h = lf.lfHeight == 0 ? -12 : lf.lfHeight;
    // Sizes beyond any screen or printer use are held to a bound FreeType copes with.
    k.request = std::clamp<LONG>(h, -2048, 2048);
    return k;
}

// UTF-16 to code points (lone surrogates become U+FFFD).
std::u32string codePoints(std::u16string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The second half is skipped afterwards.
            out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Null text gives an empty view, and a negative count means the text ends at its terminating zero.
std::u16string_view viewOf(LPCWSTR text, int count)
{
    if (!text) return {};
    if (count < 0) return std::u16string_view(text);
    return std::u16string_view(text, static_cast<std::size_t>(count));
}

// Glyph advances of a text, one per code point.
std::vector<int> advances(const LOGFONTW& lf, std::u16string_view text)
{
    FontSystem& fs = FontSystem::instance();
    FontKey key = keyOf(lf);
    // The lock covers the whole text, so its glyphs are looked up without another thread resizing
    // the face in between.
    std::lock_guard<std::mutex> lock(fs.mutex);
    std::vector<int> out;
    for (char32_t c : codePoints(text)) {
        auto g = fs.glyph(key, c);
        out.push_back(g ? g->advance : 0);
    }
    return out;
}

// a is coverage from 0 to 255. Bitmaps with a colour table cannot hold mixed shades, so at 8 bits
// or fewer a pixel is either set, from 128 up, or left alone.
void blendPixel(Dib& d, int x, int y, COLORREF color, int a)
{
    if (a <= 0) return;
    if (d.bitCount <= 8 || a >= 255) {
        if (a >= 128) d.setPixel(x, y, color);
        return;
    }
    COLORREF under = d.pixel(x, y);
    // Adding 127 rounds to nearest. Black over white at coverage 128 gives (0 + 255 * 127 + 127) /
    // 255 = 127.
    auto mix = [a](int fg, int bg) { return static_cast<BYTE>((fg * a + bg * (255 - a) + 127) / 255); };
    d.setPixel(x, y,
               RGB(mix(GetRValue(color), GetRValue(under)), mix(GetGValue(color), GetGValue(under)),
                   mix(GetBValue(color), GetBValue(under))));
}

// One run of text at device origin (x, top), with optional per-character advances.
void drawRun(Dc& dc, int x, int top, std::u16string_view text, const INT* dx, const RECT& clip, bool opaque)
{
    const LOGFONTW& lf = fontOf(dc);
    TextMetrics tm;
    // Without a usable font nothing is painted, not even the background.
    if (!textMetrics(lf, &tm)) return;
    std::vector<int> adv = advances(lf, text);
    if (dx)
        for (std::size_t i = 0; i < adv.size(); ++i) adv[i] = dx[i];
    int width = 0;
    for (int a : adv) width += a;
    // The background goes down before the glyphs, which blend with what is already there. It spans
    // the full line height and the summed advances.
    if (opaque)
        for (int y = top; y < top + tm.height; ++y) fillSpan(dc, y, x, x + width, dc.s.bkColor, clip);
    const int baseline = top + tm.ascent;
    // Runs drawn with explicit advances place each glyph on its own.
    if (dx) {
        // drawGlyphs moves its pen by the font's own advances, so to honour dx it is handed one
        // character at a time at a pen kept here.
        int pen = x;
        std::u32string cps = codePoints(text);
        std::size_t i = 0;
        for (char32_t c : cps) {
            std::u16string one;
            if (c >= 0x10000) {
                // Splits a code point back into a surrogate pair, the reverse of codePoints:
                // 0x1F600 gives D83D and DE00.
                one.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                one.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                one.push_back(static_cast<char16_t>(c));
            }
            drawGlyphs(dc, pen, baseline, one, lf, dc.s.textColor, clip);
            pen += adv[i++];
        }
    } else {
        drawGlyphs(dc, x, baseline, text, lf, dc.s.textColor, clip);
    }
    if (lf.lfUnderline)
        for (int t = 0; t < tm.lineThickness; ++t)
            fillSpan(dc, baseline + tm.underlinePos + t, x, x + width, dc.s.textColor, clip);
    // The strike line starts a third of the ascent above the baseline, so with an ascent of 15 it
    // is 5 rows up.
    if (lf.lfStrikeOut)
        for (int t = 0; t < tm.lineThickness; ++t)
            fillSpan(dc, baseline - tm.ascent / 3 + t, x, x + width, dc.s.textColor, clip);
}

// Places a run by the context's alignment; returns its device top-left.
POINT alignRun(const Dc& dc, POINT origin, int width, const TextMetrics& tm)
{
    UINT a = dc.s.textAlign;
    int x = origin.x, y = origin.y;
    // TA_CENTER contains the TA_RIGHT bit, so the full pattern is compared first. A plain bit test
    // for right alignment would also catch centred text.
    if ((a & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (a & TA_RIGHT)
        x -= width;
    // TA_BASELINE likewise contains the TA_BOTTOM bit and has to be tested before it.
    if ((a & TA_BASELINE) == TA_BASELINE)
        y -= tm.ascent;
    else if (a & TA_BOTTOM)
        y -= tm.height;
    return POINT{x, y};
}

}   // namespace

// Finds a font file for the style and remembers the answer for the life of the process. Returns an
// empty string when no candidate exists, which sized() later treats as having no face.
std::string plat::gdi::fontFile(FontWeight weight, FontSlant slant, FontPitch pitch)
{
    const bool bold = weight == FontWeight::Bold, italic = slant == FontSlant::Italic,
               fixedPitch = pitch == FontPitch::Fixed;
    static std::mutex m;
    static std::map<int, std::string> found;
    // One bit for each property, so the eight styles have separate entries: bold italic is 3, bold
    // fixed pitch is 5.
    int key = (bold ? 1 : 0) | (italic ? 2 : 0) | (fixedPitch ? 4 : 0);
    std::lock_guard<std::mutex> lock(m);
    auto it = found.find(key);
    if (it != found.end()) return it->second;
    std::string family = fixedPitch ? "DejaVuSansMono" : "DejaVuSans";
    std::string style = bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "";
    // From best to poorest match: the exact style, the upright regular face of the family, then
    // the proportional face.
    std::vector<std::string> wanted{family + style + ".ttf", family + ".ttf", "DejaVuSans.ttf"};
    std::vector<std::string> folders;
    std::string own = plat::getEnv("POSSUITE_FONT_DIR");
    if (!own.empty()) folders.push_back(own);
    folders.push_back("/usr/share/fonts/truetype/dejavu");
    std::string result;
    for (const std::string& name : wanted) {
        // The folder from the environment comes first, so it wins over the system one for the same
        // file name.
        for (const std::string& folder : folders) {
            std::string p = plat::joinPath(folder, name);
            if (plat::fileExists(p)) {
                result = p;
                break;
            }
        }
        if (result.empty()) {
            // Elsewhere under the system font folder (other layouts put the faces in other places).
            std::error_code ec;
            std::filesystem::recursive_directory_iterator it2("/usr/share/fonts", ec), end;
            // Bounded to 20000 entries so that a huge folder tree cannot stall the first text
            // call. A missing or unreadable folder sets ec and ends the search for this name.
            for (int seen = 0; !ec && it2 != end && seen < 20000; it2.increment(ec), ++seen)
                if (it2->path().filename() == name && it2->is_regular_file(ec)) {
                    result = it2->path().string();
                    break;
                }
        }
        if (!result.empty()) break;
    }
    // An empty result is stored too, so a failed search is not repeated, and a font installed
    // later is not noticed until restart.
    found[key] = result;
    return result;
}

namespace plat::gdi::detail {

// Turns face metrics into line metrics. Returns false, with out unchanged, when the font has no
// usable face.
bool textMetrics(const LOGFONTW& lf, TextMetrics* out)
{
    FontSystem& fs = FontSystem::instance();
    FontKey key = keyOf(lf);
    std::lock_guard<std::mutex> lock(fs.mutex);
    FaceMetrics fm;
    if (!fs.metrics(key, &fm)) return false;
    out->ascent = fm.ascent;
    // A cell height asks for exactly that many rows, as callers lay out lines by it.
    out->descent = key.request > 0 ? std::max(0, static_cast<int>(key.request) - fm.ascent) : fm.descent;
    out->height = out->ascent + out->descent;
    out->internalLeading = std::max(0, out->height - fm.em);
    // The average is the advance of "x". It is read from the cache directly, because advances()
    // would lock the mutex that is already held here.
    auto x = fs.glyph(key, U'x');
    out->aveCharWidth = x ? x->advance : fm.em / 2;
    out->maxCharWidth = fm.maxAdvance;
    out->weight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    out->italic = lf.lfItalic != 0;
    out->fixedPitch = wantsFixedPitch(lf);
    out->underlinePos = fm.underlinePos;
    out->lineThickness = fm.thickness;
    return true;
}

// Adds whole-pixel advances without kerning, the same steps drawGlyphs takes, so measured and
// drawn widths agree.
int textWidth(const LOGFONTW& lf, std::u16string_view text)
{
    int w = 0;
    for (int a : advances(lf, text)) w += a;
    return w;
}

// Blends the glyphs of one run from pen position x. It draws nothing when no bitmap is selected or
// the clip is empty, and handles neither background nor underline.
void drawGlyphs(Dc& dc, int x, int baselineY, std::u16string_view text, const LOGFONTW& lf, COLORREF color,
                const RECT& clip)
{
    if (!dc.s.bitmap || rectEmpty(clip)) return;
    FontSystem& fs = FontSystem::instance();
    FontKey key = keyOf(lf);
    std::vector<std::shared_ptr<const Glyph>> glyphs;
    {
        // The lock is held while glyphs are collected and released before blending. The
        // shared_ptrs keep them alive even if the cache is cleared meanwhile.
        std::lock_guard<std::mutex> lock(fs.mutex);
        for (char32_t c : codePoints(text)) glyphs.push_back(fs.glyph(key, c));
    }
    Dib& d = dc.s.bitmap->dib;
    const bool crisp = lf.lfQuality == NONANTIALIASED_QUALITY;
    int pen = x;
    for (const auto& g : glyphs) {
        if (!g) continue;
        const int gx = pen + g->left, gy = baselineY - g->top;
        for (int row = 0; row < g->rows; ++row) {
            int py = gy + row;
            // Rows and columns are tested against the clip one by one. Its right and bottom edges
            // are exclusive.
            if (py < clip.top || py >= clip.bottom) continue;
            for (int col = 0; col < g->width; ++col) {
                int px = gx + col;
                if (px < clip.left || px >= clip.right) continue;
                int a = g->coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(g->width) +
                                    static_cast<std::size_t>(col)];
                // Fonts that ask for no antialiasing get the same 128 threshold on colour bitmaps,
                // so edges are fully set or untouched.
                if (crisp) a = a >= 128 ? 255 : 0;
                blendPixel(d, px, py, color, a);
            }
        }
        pen += g->advance;
    }
}

}   // namespace plat::gdi::detail

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE out)
{
    Dc* dc = dcOf(hdc);
    if (!dc || !out || count < 0 || (!text && count > 0)) return FALSE;
    TextMetrics tm;
    // A missing font is not an error for the caller: the call succeeds with an empty size.
    if (!textMetrics(fontOf(*dc), &tm)) {
        *out = SIZE{0, 0};
        return TRUE;
    }
    *out = SIZE{textWidth(fontOf(*dc), viewOf(text, count)), tm.height};
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* out)
{
    Dc* dc = dcOf(hdc);
    if (!dc || !out) return FALSE;
    TextMetrics tm;
    *out = TEXTMETRICW{};
    // Also succeeds without a font, leaving the zeroed record in place.
    if (!textMetrics(fontOf(*dc), &tm)) return TRUE;
    out->tmHeight = tm.height;
    out->tmAscent = tm.ascent;
    out->tmDescent = tm.descent;
    out->tmInternalLeading = tm.internalLeading;
    out->tmExternalLeading = 0;
    out->tmAveCharWidth = tm.aveCharWidth;
    out->tmMaxCharWidth = tm.maxCharWidth;
    out->tmWeight = tm.weight;
    out->tmDigitizedAspectX = 96;
    out->tmDigitizedAspectY = 96;
    out->tmFirstChar = 0x20;
    out->tmLastChar = 0xFFFC;
    out->tmDefaultChar = 0x1F;
    out->tmBreakChar = 0x20;
    out->tmItalic = tm.italic ? 1 : 0;
    out->tmUnderlined = fontOf(*dc).lfUnderline;
    out->tmStruckOut = fontOf(*dc).lfStrikeOut;
    // The low bit set means variable pitch, as the original platform defines it.
    out->tmPitchAndFamily =
        static_cast<BYTE>((tm.fixedPitch ? 0 : 1) | 0x06 | (tm.fixedPitch ? FF_MODERN : FF_SWISS));
    out->tmCharSet = fontOf(*dc).lfCharSet;
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    Dc* dc = dcOf(hdc);
    if (!dc || count < 0 || (!text && count > 0)) return FALSE;
    std::u16string_view s = viewOf(text, count);
    TextMetrics tm;
    if (!textMetrics(fontOf(*dc), &tm)) return TRUE;
    const bool updateCp = (dc->s.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the run starts at the context's current position and the x and y arguments
    // are ignored.
    POINT logical = updateCp ? dc->s.position : POINT{x, y};
    int width = textWidth(fontOf(*dc), s);
    POINT at = alignRun(*dc, toDevice(dc->s, logical.x, logical.y), width, tm);
    drawRun(*dc, at.x, at.y, s, nullptr, drawableRect(*dc), dc->s.bkMode == OPAQUE);
    // Moves the current position past the run, so that successive calls continue the same line.
    if (updateCp) dc->s.position.x += width;
    return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx)
{
    Dc* dc = dcOf(hdc);
    if (!dc || (!text && count > 0)) return FALSE;
    RECT clip = drawableRect(*dc);
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        POINT a = toDevice(dc->s, rect->left, rect->top), b = toDevice(dc->s, rect->right, rect->bottom);
        RECT r{a.x, a.y, b.x, b.y};
        // The rectangle is filled before any text check, so a call with no characters still paints
        // it. That makes ETO_OPAQUE with count 0 a plain rectangle fill.
        if (options & ETO_OPAQUE) {
            RECT f = intersect(clip, r);
            for (int yy = f.top; yy < f.bottom; ++yy) fillSpan(*dc, yy, f.left, f.right, dc->s.bkColor, f);
        }
        // Narrowed after the fill, and it then limits glyphs, run background and underline alike
        // in drawRun.
        if (options & ETO_CLIPPED) clip = intersect(clip, r);
    }
    if (count == 0) return TRUE;
    std::u16string_view s(text, count);
    TextMetrics tm;
    if (!textMetrics(fontOf(*dc), &tm)) return TRUE;
    int width = 0;
    if (dx)
        for (std::size_t i = 0; i < codePoints(s).size(); ++i) width += dx[i];
    else
        width = textWidth(fontOf(*dc), s);
    POINT at = alignRun(*dc, toDevice(dc->s, x, y), width, tm);
    drawRun(*dc, at.x, at.y, s, dx, clip, dc->s.bkMode == OPAQUE);
    return TRUE;
}

namespace {

struct Line {
    std::u16string text;
    int underline = -1;   // index in text of the prefixed character, or -1
};

// Width of a line with tabs expanded to stops of eight average characters.
int lineWidth(const LOGFONTW& lf, std::u16string_view s, bool tabs, int tabStop)
{
    if (!tabs) return textWidth(lf, s);
    int x = 0;
    std::size_t start = 0;
    // Runs one step past the end so that the last segment, which no tab closes, is measured as
    // well.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == u'\t') {
            x += textWidth(lf, s.substr(start, i - start));
            // Moves to the next stop, never staying put: with stops of 56, both 56 and 60 go to
            // 112.
            if (i < s.size() && tabStop > 0) x = (x / tabStop + 1) * tabStop;
            start = i + 1;
        }
    }
    return x;
}

// Works in two passes: prefixes are removed first, with their positions noted in the stripped
// text, then that text is cut at line breaks. "A&B" becomes "AB" with underline 1. There is always
// at least one line, even for empty text.
std::vector<Line> splitLines(std::u16string_view text, UINT format)
{
    // Prefix characters first: "&x" underlines x, "&&" is one "&".
    std::u16string plain;
    std::vector<int> marks;   // positions in plain
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'&' && !(format & DT_NOPREFIX)) {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                plain.push_back(u'&');
                ++i;
            } else if (i + 1 < text.size()) {
                // The mark is the index the next character will get in plain. A single "&" at the
                // very end has no such character and is just dropped.
                marks.push_back(static_cast<int>(plain.size()));
            }
            continue;
        }
        plain.push_back(c);
    }
    std::vector<Line> lines;
    Line cur;
    std::size_t mark = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        char16_t c = plain[i];
        while (mark < marks.size() && marks[mark] < static_cast<int>(i)) ++mark;
        if (c == u'\r' || c == u'\n') {
            // Single-line text loses its break characters and runs on, so "a\r\nb" becomes "ab".
            if (format & DT_SINGLELINE) continue;
            // CR followed by LF counts as one break, while either of them alone also ends a line.
            if (c == u'\r' && i + 1 < plain.size() && plain[i + 1] == u'\n') ++i;
            lines.push_back(std::move(cur));
            cur = Line{};
            continue;
        }
        // The index is stored relative to the current line. The first mark in a line wins and
        // later ones there are ignored.
        if (mark < marks.size() && marks[mark] == static_cast<int>(i) && cur.underline < 0)
            cur.underline = static_cast<int>(cur.text.size());
        cur.text.push_back(c);
    }
    lines.push_back(std::move(cur));
    return lines;
}

// Breaks at spaces, taking as many words as fit. For "aa bb cc" with room for "aa bb", the breaks
// tried are 2, 5 and 8. The last is too wide, so the line ends at 5 and the next starts at 6.
std::vector<Line> wrap(const std::vector<Line>& in, const LOGFONTW& lf, int width, bool tabs, int tabStop)
{
    std::vector<Line> out;
    for (const Line& l : in) {
        std::size_t pos = 0;
        const std::u16string& t = l.text;
        // Empty lines are passed on as they are, since the loop below would produce nothing for
        // them and blank lines would vanish.
        if (t.empty()) {
            out.push_back(l);
            continue;
        }
        while (pos < t.size()) {
            std::size_t end = pos, lastFit = std::u16string::npos;
            while (end <= t.size()) {
                std::size_t next = t.find(u' ', end);
                if (next == std::u16string::npos) next = t.size();
                // The first word is accepted whatever its width, so an overlong word gets a line
                // of its own and the loop always moves forward.
                if (lineWidth(lf, std::u16string_view(t).substr(pos, next - pos), tabs, tabStop) > width &&
                    lastFit != std::u16string::npos)
                    break;
                lastFit = next;
                end = next + 1;
                if (next == t.size()) break;
            }
            Line part;
            part.text = t.substr(pos, lastFit - pos);
            // The underline follows the part that holds its character, with the index shifted to
            // that part's start.
            if (l.underline >= static_cast<int>(pos) && l.underline < static_cast<int>(lastFit))
                part.underline = l.underline - static_cast<int>(pos);
            out.push_back(std::move(part));
            pos = lastFit;
            while (pos < t.size() && t[pos] == u' ') ++pos;
        }
    }
    return out;
}

}   // namespace

// Lays out the lines, then either reports their size or draws them. Returns the height of all
// lines, or 0 for bad arguments or a missing font.
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    Dc* dc = dcOf(hdc);
    if (!dc || !rect || (!text && count != 0)) return 0;
    const LOGFONTW lf = fontOf(*dc);
    TextMetrics tm;
    if (!textMetrics(lf, &tm)) return 0;
    const bool tabs = (format & DT_EXPANDTABS) != 0;
    // The lower bound keeps the stop above zero, as the drawing loop divides by it.
    const int tabStop = 8 * std::max(1, tm.aveCharWidth);
    const int boxWidth = rect->right - rect->left;
    std::vector<Line> lines = splitLines(viewOf(text, count), format);
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
        lines = wrap(lines, lf, boxWidth, tabs, tabStop);
    if (format & DT_END_ELLIPSIS) {
        for (Line& l : lines) {
            if (lineWidth(lf, l.text, tabs, tabStop) <= boxWidth) continue;
            // Characters are dropped until the rest and the dots fit together. In a box too narrow
            // for the dots alone, the line is still just "...".
            while (!l.text.empty() && lineWidth(lf, l.text + u"...", tabs, tabStop) > boxWidth)
                l.text.pop_back();
            // If the underlined character was cut away, the mark is removed so that it does not
            // land under a dot.
            if (l.underline >= static_cast<int>(l.text.size())) l.underline = -1;
            l.text += u"...";
        }
    }
    const int lineHeight = tm.height;
    const int total = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, lineWidth(lf, l.text, tabs, tabStop));
    if (format & DT_CALCRECT) {
        // Wrapped text keeps the caller's width and grows only when a single word is wider.
        // Otherwise the width is set to the widest line.
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            rect->right = std::max<LONG>(rect->right, rect->left + widest);
        else
            rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int top = rect->top;
    // Vertical placement applies to single-line text alone. In a box 40 high with a line of 16,
    // centring starts at (40 - 16) / 2 = 12.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    RECT clip = drawableRect(*dc);
    // Text is cut at the rectangle unless DT_NOCLIP is given. The context's own drawable area
    // applies in both cases.
    if (!(format & DT_NOCLIP)) {
        POINT a = toDevice(dc->s, rect->left, rect->top), b = toDevice(dc->s, rect->right, rect->bottom);
        clip = intersect(clip, RECT{a.x, a.y, b.x, b.y});
    }
    const bool opaque = dc->s.bkMode == OPAQUE;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        int w = lineWidth(lf, l.text, tabs, tabStop);
        int left = rect->left;
        if (format & DT_CENTER)
            left = rect->left + (boxWidth - w) / 2;
        else if (format & DT_RIGHT)
            left = rect->right - w;
        POINT at = toDevice(dc->s, left, top + lineHeight * static_cast<int>(n));
        // Segments between tabs are drawn where the tab stops put them.
        int x = 0;
        std::size_t start = 0;
        std::u16string_view sv(l.text);
        // Follows the same tab arithmetic as lineWidth, which placed the line and the underline.
        // The two have to stay in step, or centred text and prefix marks would shift.
        for (std::size_t i = 0; i <= sv.size(); ++i) {
            if (i == sv.size() || (tabs && sv[i] == u'\t')) {
                std::u16string_view seg = sv.substr(start, i - start);
                drawRun(*dc, at.x + x, at.y, seg, nullptr, clip, opaque);
                x += textWidth(lf, seg);
                if (i < sv.size()) x = (x / tabStop + 1) * tabStop;
                start = i + 1;
            }
        }
        if (l.underline >= 0 && !(format & DT_HIDEPREFIX)) {
            // Measured from the line start with tabs expanded, so the mark sits under its
            // character even after a tab.
            int ux = lineWidth(lf, sv.substr(0, static_cast<std::size_t>(l.underline)), tabs, tabStop);
            int uw = textWidth(lf, sv.substr(static_cast<std::size_t>(l.underline), 1));
            fillSpan(*dc, at.y + tm.ascent + tm.underlinePos, at.x + ux, at.x + ux + uw, dc->s.textColor,
                     clip);
        }
    }
    return total;
}

// Glyphs from DejaVu Sans Mono through FreeType, page composition and PNG files.
#include "outside/devsim/Render.h"

#include "outside/devsim/Utf8Text.h"

#include "platform/base/Path.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

namespace devsim::detail {

namespace {

// Index 0 is the normal font and index 1 font B, the order cellWidth(), cellHeight() and the font
// argument of FontCache::cell() rely on. The four tables here must be changed together.
constexpr int kCellW[2] = {12, 9};
constexpr int kCellH[2] = {24, 17};
// Pixel sizes and baselines that fit the font's advance and extent into the cells.
constexpr int kPixelSize[2] = {20, 15};
// Rows from the top of the cell down to the baseline. A glyph that rises 14 dots above its
// baseline starts at row 19 - 14 = 5 of the normal cell.
constexpr int kBaseline[2] = {19, 14};

// Tries the usual path first and walks the font tree only when that fails. Returns an empty string
// when neither finds the font.
std::string findFont()
{
    const char* known = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (plat::fileExists(known)) return known;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it("/usr/share/fonts", ec), end;
    // The error_code forms keep a missing or unreadable directory from throwing; an error just
    // ends the search. The count stops the walk after 20000 entries on a huge tree.
    for (int seen = 0; !ec && it != end && seen < 20000; it.increment(ec), ++seen)
        if (it->path().filename() == "DejaVuSansMono.ttf") return it->path().string();
    return {};
}

// The faces shared by all printers: face 0 the simulator's own font, the others added by file (the
// CJK font of the UTF-8 text). FreeType objects are not thread-safe, so the lock guards them.
struct FontCache {
    std::mutex mutex;
    // Set at the first open(), whatever its result, so that a machine without the font walks the
    // directory tree only once.
    bool tried = false;
    std::string path;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    // Entry i is face i + 1. Entries are only appended: the numbers are handed to callers and are
    // part of the keys of `cells`, so removing or reordering one would make old numbers draw from
    // another face.
    std::vector<std::pair<std::string, FT_Face>> added;   // faces 1, 2, ...
    // Keyed by face, font, width, height and character; width and height are 0 for the font's own
    // cell.
    std::map<std::tuple<int, int, int, int, char32_t>, Bitmap> cells;

    // Starts FreeType at the first need. Unlike the font search, a failed start is tried again at
    // the next call.
    bool library()
    {
        if (!lib && FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib != nullptr;
    }
    bool open()
    {
        if (tried) return face != nullptr;
        tried = true;
        path = findFont();
        if (path.empty() || !library()) return false;
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
            face = nullptr;
            return false;
        }
        return true;
    }
    // Returns the face number for cell(): 1 for the first file added, 2 for the next. A file
    // already added gets its old number back. A failure gives -1 and is not remembered, so a later
    // call tries the file again.
    int add(const std::string& file)
    {
        for (size_t i = 0; i < added.size(); ++i)
            if (added[i].first == file) return static_cast<int>(i) + 1;
        FT_Face f = nullptr;
        if (file.empty() || !plat::fileExists(file) || !library() || FT_New_Face(lib, file.c_str(), 0, &f) != 0)
            return -1;
        added.emplace_back(file, f);
        return static_cast<int>(added.size());
    }
    // Face 0 is opened here on demand; the others were opened by add(). A number outside the list,
    // -1 included, gives nullptr.
    FT_Face faceAt(int index)
    {
        if (index == 0) return open() ? face : nullptr;
        return index > 0 && static_cast<size_t>(index) <= added.size() ? added[static_cast<size_t>(index) - 1].second
                                                                        : nullptr;
    }
    // The faces belong to the library, so they are released before it.
    ~FontCache()
    {
        for (auto& a : added) FT_Done_Face(a.second);
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }

    // A glyph of a face in the font's cell, or (width and height not 0) in a cell of that size,
    // drawn with the pixel size whose advance and extent fit it. A face that could not be opened
    // (-1) draws every glyph as an empty box.
    const Bitmap& cell(int faceIndex, int font, char32_t cp, int width = 0, int height = 0)
    {
        auto key = std::make_tuple(faceIndex, font, width, height, cp);
        auto it = cells.find(key);
        if (it != cells.end()) return it->second;
        Bitmap b;
        b.width = width ? width : kCellW[font];
        b.height = height ? height : kCellH[font];
        // The face's advance is 0.6 em, its capitals and descenders about one em.
        const int pixelSize = width ? std::max(4, std::min(width * 5 / 3, height)) : kPixelSize[font];
        // In a cell of a given size about a fifth of the height is left below the baseline for
        // descenders. A 12 x 24 cell gets pixel size min(12 * 5 / 3, 24) = 20 and baseline 24 - 4
        // = 20.
        const int baseline = width ? height - std::max(1, height / 5) : kBaseline[font];
        b.dots.assign(static_cast<size_t>(b.width) * b.height, 0);
        FT_Face f = faceAt(faceIndex);
        // Only a negative face number draws the box. When face 0 has no font file the cell stays
        // blank, and that blank is cached like any other cell.
        if (faceIndex < 0) drawBox(b);
        // A space needs no drawing. If the size or the glyph cannot be loaded the cell stays
        // blank, but it keeps its width, so the layout of the line does not change.
        if (f && cp != U' ' && FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
            FT_Load_Char(f, cp, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) == 0) {
            const FT_GlyphSlot g = f->glyph;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned row = 0; row < bm.rows; ++row) {
                // bitmap_top counts upwards from the baseline while rows count downwards. Ink that
                // falls outside the cell is dropped, here by row and below by column, so it cannot
                // reach a neighbouring cell or run past the buffer.
                int y = baseline - g->bitmap_top + static_cast<int>(row);
                if (y < 0 || y >= b.height) continue;
                // Rows are `pitch` bytes apart, which may be more than the width needs, so the
                // offset must not be worked out from the width.
                const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    int x = g->bitmap_left + static_cast<int>(col);
                    if (x < 0 || x >= b.width) continue;
                    // FreeType packs eight dots a byte, leftmost in the high bit: column 10 is
                    // byte 1, mask 0x20. The cell holds one byte a dot.
                    if (src[col >> 3] & (0x80 >> (col & 7))) b.dots[static_cast<size_t>(y) * b.width + x] = 1;
                }
            }
        }
        // Bounded: the cache holds at most a few thousand cells (code pages map to few characters).
        if (cells.size() > 4096) cells.clear();
        // The reference points into the cache, and a later call may clear it. The caller must copy
        // the bitmap before it releases the lock. Clearing comes before the insertion, so the cell
        // just returned survives it.
        return cells.emplace(key, std::move(b)).first->second;
    }

    // The outline of a cell, a dot in from its edges.
    static void drawBox(Bitmap& b)
    {
        // A cell under 4 dots either way has no room for an inset outline. In a 12 x 24 cell the
        // box covers columns 1 to 10 and rows 1 to 22.
        if (b.width < 4 || b.height < 4) return;
        for (int x = 1; x < b.width - 1; ++x)
            b.dots[static_cast<size_t>(1) * b.width + x] = b.dots[static_cast<size_t>(b.height - 2) * b.width + x] = 1;
        for (int y = 1; y < b.height - 1; ++y)
            b.dots[static_cast<size_t>(y) * b.width + 1] = b.dots[static_cast<size_t>(y) * b.width + b.width - 2] = 1;
    }
};

FontCache& fontCache()
{
    // Built at the first call, which C++ makes thread-safe, and shared by every caller in the
    // process.
    static FontCache cache;
    return cache;
}

}   // namespace

int cellWidth(bool fontB) { return kCellW[fontB ? 1 : 0]; }
int cellHeight(bool fontB) { return kCellH[fontB ? 1 : 0]; }

// Opens the font if that was not tried yet, so the first call may search the disk.
bool fontAvailable()
{
    FontCache& c = fontCache();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.open();
}

int addFontFace(const std::string& file)
{
    FontCache& c = fontCache();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.add(file);
}

std::string fontPath()
{
    FontCache& c = fontCache();
    std::lock_guard<std::mutex> lock(c.mutex);
    // open() is what fills `path`, so it runs first. The path may be set even when FreeType could
    // not open the file; fontAvailable() tells that.
    c.open();
    return c.path;
}

namespace {

Bitmap styledChar(const Bitmap& base, const TextStyle& style);

// Styled characters as drawn, so that a run of text draws each one once. Bounded by bytes.
struct StyledCache {
    std::mutex mutex;
    std::map<std::uint64_t, Bitmap> glyphs;
    // The sum of the dot counts added since the cache was last emptied, one byte a dot; map
    // overhead is not counted.
    size_t bytes = 0;
    static constexpr size_t kMaxBytes = size_t{4} << 20;
};

// Packs what decides a glyph's look into separate bit fields: character from bit 32, face + 1 from
// 28, cell rows from 20, width and height factors less one from 16 and 12, cell columns from 6,
// underline from 4, then three flags. An emphasized 'A' of face 0 at 1 x 1 with no cell size gives
// 0x4110000004. A new style field that changes the drawing must enter the key, or the cache
// returns the wrong glyph.
std::uint64_t styleKey(char32_t cp, const TextStyle& s, int wm, int hm)
{
    return std::uint64_t{cp} << 32 | std::uint64_t(std::clamp(s.cellRows, 0, 255)) << 20 |
        std::uint64_t(wm - 1) << 16 | std::uint64_t(hm - 1) << 12 |
        std::uint64_t(std::clamp(s.cellCols, 0, 63)) << 6 | std::uint64_t(std::clamp(s.face + 1, 0, 15)) << 28 |
        std::uint64_t(std::clamp(s.underline, 0, 2)) << 4 | std::uint64_t{s.emphasized} << 2 |
        std::uint64_t{s.fontB} << 1 | std::uint64_t{s.reverse};
}

}   // namespace

// Looks in the styled cache, else takes the plain cell from the font cache, styles it and stores a
// copy. The two locks are held one after the other and not together, so no lock order has to be
// kept, and the styling itself runs under neither.
Bitmap renderChar(char32_t cp, const TextStyle& style)
{
    int wm = std::clamp(style.widthMul, 1, 8), hm = std::clamp(style.heightMul, 1, 8);
    static StyledCache styled;
    std::uint64_t key = styleKey(cp, style, wm, hm);
    {
        std::lock_guard<std::mutex> lock(styled.mutex);
        if (auto it = styled.glyphs.find(key); it != styled.glyphs.end()) return it->second;
    }
    Bitmap base;
    {
        FontCache& c = fontCache();
        std::lock_guard<std::mutex> lock(c.mutex);
        const int font = style.fontB ? 1 : 0;
        // With cellCols set, the glyph is drawn at that cell size. Without it the font's own cell
        // is taken and styledChar() applies cellRows by squeezing. The assignment copies the cell
        // while the lock is held.
        base = style.cellCols > 0 ? c.cell(style.face, font, cp, style.cellCols, std::max(style.cellRows, 1))
                                  : c.cell(style.face, font, cp);
    }
    Bitmap out = styledChar(base, style);
    std::lock_guard<std::mutex> lock(styled.mutex);
    // The whole cache is dropped rather than single entries. A plain 12 x 24 character takes 288
    // bytes and one at 8 x 8 takes 18432, so about 227 of the largest fit.
    if (styled.bytes + out.dots.size() > StyledCache::kMaxBytes) {
        styled.glyphs.clear();
        styled.bytes = 0;
    }
    styled.bytes += out.dots.size();
    styled.glyphs.emplace(key, out);
    return out;
}

namespace {

// The glyph drawn into fewer rows: each row holds the ink of the rows it stands for.
Bitmap squeezed(const Bitmap& base, int rows)
{
    // A row count of 0 or less, or one not below the cell's height, means no squeezing.
    if (rows <= 0 || rows >= base.height) return base;
    Bitmap out;
    out.width = base.width;
    out.height = rows;
    out.dots.assign(static_cast<size_t>(out.width) * rows, 0);
    // Rows are merged by OR, so a thin stroke is not lost as it could be by skipping rows. From 24
    // rows to 16, source rows 0 and 1 both land in row 0 and row 2 lands in row 1.
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x)
            out.dots[static_cast<size_t>(y * rows / base.height) * out.width + x] |= base.at(x, y);
    return out;
}

Bitmap styledChar(const Bitmap& cell, const TextStyle& style)
{
    // A cell drawn with cellCols already has the wanted height, so squeezing it again must not
    // happen.
    const Bitmap base = style.cellCols > 0 ? cell : squeezed(cell, style.cellRows);
    int wm = std::clamp(style.widthMul, 1, 8), hm = std::clamp(style.heightMul, 1, 8);
    Bitmap out;
    out.width = base.width * wm;
    out.height = base.height * hm;
    out.dots.assign(static_cast<size_t>(out.width) * out.height, 0);
    // Each dot of the cell becomes a block of wm x hm dots.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.dots[static_cast<size_t>(y) * out.width + x] = base.at(x / wm, y / hm);
    // Done after scaling, so the shift is one printed dot at any width. The inner loop runs from
    // the right so that each dot reads its left neighbour before that one changes; from the left,
    // a single dot would smear to the end of the row.
    if (style.emphasized) {
        // Double strike: the printer prints each dot again one dot to the right.
        for (int y = 0; y < out.height; ++y)
            for (int x = out.width - 1; x > 0; --x)
                out.dots[static_cast<size_t>(y) * out.width + x] |=
                    out.dots[static_cast<size_t>(y) * out.width + x - 1];
    }
    // The line grows with the height factor: underline 2 at height 3 fills the bottom 6 rows. It
    // spans the full cell width, so underlined neighbours join.
    for (int u = 0; u < std::min(style.underline, 2) * hm; ++u) {
        int y = out.height - 1 - u;
        std::fill_n(out.dots.begin() + static_cast<long>(y) * out.width, out.width, 1);
    }
    // Reversing comes last, so the underline turns white together with the strokes.
    if (style.reverse)
        for (auto& d : out.dots) d ^= 1;
    return out;
}

}   // namespace

std::u32string decodeUtf8(std::string_view s)
{
    std::u32string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const int n = decodeUtf8Char(p + i, s.size() - i, &cp);
        // Where no character can be decoded, one U+FFFD is put out and one byte skipped, so the
        // loop moves on with bad input and picks up at the next valid character.
        out += n > 0 ? cp : U'\uFFFD';
        i += n > 0 ? static_cast<size_t>(n) : 1;
    }
    return out;
}

// The width is at least 8 because setLeftMargin() clamps to 0 .. width - 8, and a smaller width
// would make that range invalid.
PageComposer::PageComposer(int width, int maxRows)
    : m_width(std::max(width, 8)), m_maxRows(std::max(maxRows, 1))
{
    m_page.width = m_width;
}

void PageComposer::setLeftMargin(int dots) { m_leftMargin = std::clamp(dots, 0, m_width - 8); }

void PageComposer::addChar(char32_t cp, const TextStyle& style, int lineFeed, const PrintedChar& source)
{
    if (m_y >= m_maxRows) {   // the page is full: nothing more reaches it
        m_cutShort = true;
        return;
    }
    Glyph g{renderChar(cp, style), source, true};
    // Character spacing widens with the character, as its cell does.
    const int spacing = m_charSpacing * std::clamp(style.widthMul, 1, 8);
    // Tested before the line break below: a character wider than an empty line would otherwise
    // force a line out and still not fit.
    if (g.bits.width + spacing > areaWidth()) return;   // cannot print at all at this size
    // With glyph drawing off the dots are cleared but the size and the source character stay, so
    // lines break at the same places and the observer still gets the text.
    if (!m_drawGlyphs) std::fill(g.bits.dots.begin(), g.bits.dots.end(), 0);
    // The spacing goes to the right of the glyph. In reverse style it is filled black so that the
    // bar runs on between characters.
    if (spacing > 0) {
        Bitmap wide;
        wide.width = g.bits.width + spacing;
        wide.height = g.bits.height;
        wide.dots.assign(static_cast<size_t>(wide.width) * wide.height, style.reverse ? 1 : 0);
        for (int y = 0; y < g.bits.height; ++y)
            std::copy_n(g.bits.dots.begin() + static_cast<long>(y) * g.bits.width, g.bits.width,
                        wide.dots.begin() + static_cast<long>(y) * wide.width);
        g.bits = std::move(wide);
    }
    // The line breaks when the next character does not fit. With 576 dots of room and 12-dot
    // characters, 48 fit and the 49th prints the line first.
    if (m_lineWidth + g.bits.width > areaWidth()) printLine(lineFeed);
    m_lineWidth += g.bits.width;
    m_line.push_back(std::move(g));
}

// The image joins the line being collected and shares its bottom with the text. One too wide for
// the rest of the line is cut at the right, not moved to the next line.
void PageComposer::addImage(Bitmap bits)
{
    if (m_y >= m_maxRows) {
        m_cutShort = true;
        return;
    }
    const int room = areaWidth() - m_lineWidth;
    if (room <= 0 || bits.width <= 0 || bits.height <= 0) return;
    if (bits.width > room) {
        Bitmap cut;
        cut.width = room;
        cut.height = bits.height;
        cut.dots.resize(static_cast<size_t>(room) * bits.height);
        for (int y = 0; y < bits.height; ++y)
            std::copy_n(bits.dots.begin() + static_cast<long>(y) * bits.width, room,
                        cut.dots.begin() + static_cast<long>(y) * room);
        bits = std::move(cut);
    }
    m_lineWidth += bits.width;
    Glyph g;
    g.bits = std::move(bits);
    m_line.push_back(std::move(g));
}

// Tab stops lie every 8 cells of the current font, 96 dots for the normal one. From 100 the tab
// adds 96 - 4 = 92 and ends at 192; from exactly 96 it adds a full 96. A stop beyond the area is
// ignored.
void PageComposer::addTab(const TextStyle& style)
{
    int stop = 8 * cellWidth(style.fontB);
    int w = stop - (m_lineWidth % stop);
    if (m_lineWidth + w > areaWidth()) return;
    Glyph g;
    g.bits.width = w;
    g.bits.height = 1;
    g.bits.dots.assign(static_cast<size_t>(w), 0);
    m_lineWidth += w;
    m_line.push_back(std::move(g));
}

// Moves only to the right, by adding a blank strip one row high, which hardly affects the line's
// height. A target at or left of the current position, or beyond the area, is ignored.
void PageComposer::moveTo(int dots)
{
    if (dots <= m_lineWidth || dots > areaWidth()) return;
    Glyph g;
    g.bits.width = dots - m_lineWidth;
    g.bits.height = 1;
    g.bits.dots.assign(static_cast<size_t>(g.bits.width), 0);
    m_lineWidth = dots;
    m_line.push_back(std::move(g));
}

void PageComposer::ensureRows(int rows)
{
    // Growth stops at the page limit, so a caller may get fewer rows than it asked for and must
    // check m_page.height before drawing.
    rows = std::min(rows, m_maxRows);
    if (rows > m_page.height) {
        m_page.height = rows;
        // Room for the longest page at once: the system maps it and only the rows drawn become
        // resident, and the page is never copied while it grows (a copy held the old buffer and
        // the new one together, 17 MB for a long page).
        const size_t need = static_cast<size_t>(m_page.width) * rows;
        if (need > m_page.dots.capacity()) m_page.dots.reserve(static_cast<size_t>(m_page.width) * m_maxRows);
        m_page.dots.resize(need, 0);
    }
}

// Merges by OR, so ink already on the page stays. Parts left or right of the paper are clipped:
// with x0 = -3 copying starts at source column 3.
void PageComposer::blit(const Bitmap& src, int x0, int y0)
{
    ensureRows(y0 + src.height);
    int from = std::max(0, -x0), to = std::min(src.width, m_width - x0);
    for (int y = std::max(0, -y0); y < src.height && y0 + y < m_page.height; ++y) {
        const std::uint8_t* in = src.dots.data() + static_cast<size_t>(y) * src.width;
        std::uint8_t* out = m_page.dots.data() + static_cast<size_t>(y0 + y) * m_width;
        // Dots are 0 or 1: eight at a time by word.
        int x = from;
        // OR works on each byte separately, so byte order does not matter. memcpy allows any
        // alignment, which x0 needs.
        for (; x + 8 <= to; x += 8) {
            std::uint64_t a, b;
            std::memcpy(&a, out + x0 + x, 8);
            std::memcpy(&b, in + x, 8);
            a |= b;
            std::memcpy(out + x0 + x, &a, 8);
        }
        for (; x < to; ++x) out[x0 + x] |= in[x];
    }
}

void PageComposer::observe(bool textLine, std::vector<PrintedChar> chars, int top)
{
    if (!m_observer) return;
    // The band points at the live page instead of copying it, so its rows are those drawn so far
    // and change as the page goes on.
    PrintedBand band{textLine, std::move(chars), &m_page, top, std::min(m_y, m_page.height) - top};
    if (band.rows < 0) band.rows = 0;
    m_observer(band);
}

void PageComposer::printLine(int feedDots, bool lineFeed)
{
    int advance = std::max(feedDots, 0);
    // The band's first row and the text flag are taken now, because clearLine() and advance()
    // below change what they are read from.
    const int top = m_y;
    const bool textLine = lineFeed || !m_line.empty();
    std::vector<PrintedChar> chars;
    if (m_observer)
        for (const Glyph& g : m_line)
            if (g.isChar) chars.push_back(g.source);
    if (!m_line.empty()) {
        int h = 0;
        for (const Glyph& g : m_line) h = std::max(h, g.bits.height);
        int x = m_leftMargin;
        // 1 centres, 2 aligns right, anything else left. A 240-dot line in a 576-dot area moves by
        // 168 or by 336.
        if (m_align == 1)
            x += (areaWidth() - m_lineWidth) / 2;
        else if (m_align == 2)
            x += areaWidth() - m_lineWidth;
        // Characters of different heights share the bottom of the line.
        for (const Glyph& g : m_line) {
            blit(g.bits, x, m_y + h - g.bits.height);
            x += g.bits.width;
        }
        // The paper moves at least the height of the line: with a feed of 30, a 24-dot line moves
        // 30 and a 48-dot line moves 48, so large text is not overprinted by the next line.
        advance = std::max(advance, h);
        clearLine();
    }
    // The local variable hides the method of the same name, hence `this->`.
    this->advance(advance);
    if (m_observer) {
        // The feed below the characters may not have rows yet. They are added here so that the
        // band covers the whole movement.
        ensureRows(m_y);
        observe(textLine, std::move(chars), top);
    }
}

void PageComposer::raster(const std::uint8_t* data, int bytesPerRow, int rows, int xMul, int yMul)
{
    // A raster image starts on a line of its own, so collected text is printed first, moving only
    // its own height.
    if (!m_line.empty()) printLine(0);
    int w = bytesPerRow * 8 * xMul;
    int x0 = m_leftMargin;
    if (m_align == 1)
        x0 += std::max(0, (areaWidth() - w) / 2);
    else if (m_align == 2)
        x0 += std::max(0, areaWidth() - w);
    // May give fewer rows than asked near the page limit; the row count below is therefore taken
    // from the real page height.
    ensureRows(m_y + rows * yMul);
    // Only what lands on the paper is drawn.
    int visibleRows = std::min(rows, (m_page.height - m_y) / yMul);
    // Rounded up so that a bit partly on the paper is still drawn. At width 576, x0 = 0 and xMul =
    // 5, 116 bits are walked; the last starts at dot 575, and the check on x below drops its other
    // four dots.
    int visibleBits = std::min(bytesPerRow * 8, std::max(0, (m_width - x0 + xMul - 1) / xMul));
    for (int r = 0; r < visibleRows; ++r)
        for (int bx = 0; bx < visibleBits; ++bx) {
            if (!(data[static_cast<size_t>(r) * bytesPerRow + bx / 8] & (0x80 >> (bx % 8)))) continue;
            for (int dy = 0; dy < yMul; ++dy)
                for (int dx = 0; dx < xMul; ++dx) {
                    int x = x0 + bx * xMul + dx;
                    if (x < m_width) m_page.dots[static_cast<size_t>(m_y + r * yMul + dy) * m_width + x] = 1;
                }
        }
    const int top = m_y;
    // Moves by the full height of the image, not just the visible part, so that advance() notices
    // when it was cut.
    advance(rows * yMul);
    observe(false, {}, top);
}

// Leaves a line still being collected alone; that line then prints lower. A negative distance
// counts as 0, and the observer hears of a feed only if the paper moved.
void PageComposer::feed(int dots)
{
    const int top = m_y;
    advance(std::max(dots, 0));
    if (m_observer && m_y > top) {
        ensureRows(m_y);
        observe(false, {}, top);
    }
}

void PageComposer::advance(int rows)
{
    // Filling the page exactly does not count as cut. With 1000 rows and m_y at 990, a feed of 10
    // is fine, while 24 stops at 1000 and sets the flag. After either, addChar() and addImage()
    // drop what follows and set it too.
    if (rows > m_maxRows - m_y) m_cutShort = true;
    m_y = std::min(m_y + rows, m_maxRows);
}

void PageComposer::drawCutMark()
{
    // The mark overwrites the last rows of the page: a black band with the text cut out in white.
    // It is measured from the bottom, so the page must already have its final height.
    const int top = std::max(m_page.height - kCutMarkRows, 0);
    std::fill(m_page.dots.begin() + static_cast<long>(top) * m_width, m_page.dots.end(), 1);
    TextStyle style;
    const std::u32string text = decodeUtf8("CUT SHORT AT " + std::to_string(m_maxRows) + " ROWS");
    const int width = static_cast<int>(text.size()) * cellWidth(false);
    int x = std::max((m_width - width) / 2, 0);
    const int y0 = top + std::max((m_page.height - top - cellHeight(false)) / 2, 0);
    for (char32_t cp : text) {
        const Bitmap glyph = renderChar(cp, style);
        for (int y = 0; y < glyph.height && y0 + y < m_page.height; ++y)
            for (int gx = 0; gx < glyph.width && x + gx < m_width; ++gx)
                if (glyph.at(gx, y)) m_page.dots[static_cast<size_t>(y0 + y) * m_width + x + gx] = 0;
        x += glyph.width;
    }
}

// Throws the page away without printing the open line. clear() keeps the buffer's capacity, so the
// next page reuses it.
void PageComposer::discard()
{
    m_cutShort = false;
    clearLine();
    m_page.height = 0;
    m_page.dots.clear();
    m_y = 0;
}

Bitmap PageComposer::take()
{
    if (!m_line.empty()) printLine(0);
    // An empty page still gets one white row, since writePng() refuses a bitmap without rows.
    ensureRows(std::max(m_y, 1));
    m_page.height = std::max(m_y, 1);
    m_page.dots.resize(static_cast<size_t>(m_page.width) * m_page.height);
    if (m_cutShort) drawCutMark();
    m_cutShort = false;
    // The buffer goes to the caller without a copy. The width has to be set again on the fresh
    // bitmap, because ensureRows() sizes the page by it.
    Bitmap out = std::move(m_page);
    m_page = Bitmap{};
    m_page.width = m_width;
    m_y = 0;
    return out;
}

}   // namespace devsim::detail

namespace devsim {

Bitmap renderTextLine(const std::string& text, int widthMul, int heightMul, Emphasis emphasis, TextFont font,
                      int cellRows)
{
    const bool emphasized = emphasis == Emphasis::On, fontB = font == TextFont::B;
    detail::TextStyle st;
    st.cellRows = cellRows;
    st.widthMul = widthMul;
    st.heightMul = heightMul;
    st.emphasized = emphasized;
    st.fontB = fontB;
    std::u32string cps = detail::decodeUtf8(text);
    Bitmap out;
    out.width = static_cast<int>(cps.size()) * detail::cellWidth(fontB) * std::clamp(widthMul, 1, 8);
    // Follows the same rule as squeezed(), so each character is exactly as high as the output; a
    // difference would write past its rows. 16 cell rows at height 2 give 32 rows. Empty text
    // gives a bitmap of width 0.
    const int rows = cellRows > 0 && cellRows < detail::cellHeight(fontB) ? cellRows : detail::cellHeight(fontB);
    out.height = rows * std::clamp(heightMul, 1, 8);
    out.dots.assign(static_cast<size_t>(out.width) * out.height, 0);
    int x0 = 0;
    for (char32_t cp : cps) {
        Bitmap c = detail::renderChar(cp, st);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                out.dots[static_cast<size_t>(y) * out.width + x0 + x] = c.at(x, y);
        x0 += c.width;
    }
    return out;
}

namespace {

void pngWrite(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
// The data goes to a string in memory, so there is nothing to flush.
void pngFlush(png_structp) {}

struct PngRead {
    const std::string* bytes;
    size_t pos = 0;
};
void pngRead(png_structp png, png_bytep out, png_size_t n)
{
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    // png_error() does not return: it jumps back to the setjmp in readPng(), so the copy below
    // runs only with enough bytes left.
    if (r->pos + n > r->bytes->size()) png_error(png, "truncated");
    std::memcpy(out, r->bytes->data() + r->pos, n);
    r->pos += n;
}

}   // namespace

bool writePng(const Bitmap& bitmap, const std::string& path)
{
    if (bitmap.width <= 0 || bitmap.height <= 0) return false;
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // One bit a dot, rounded up to whole bytes: 12 dots take 2. It is created before setjmp, as
    // `bytes` is, so that an error jump does not pass over its construction.
    std::vector<png_byte> row(static_cast<size_t>((bitmap.width + 7) / 8));
    // libpng errors in the calls below come back here, so the structures are freed in one place
    // and no file is written.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height),
                 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < bitmap.height; ++y) {
        // Grey level 1 is white; a printed dot is 0.
        std::fill(row.begin(), row.end(), 0xFF);
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.at(x, y)) row[static_cast<size_t>(x / 8)] &= static_cast<png_byte>(~(0x80 >> (x % 8)));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The image is complete in memory before the file is touched, so a failed encoding leaves an
    // existing file as it was.
    return plat::writeFileAtomic(path, bytes, 0644);
}

bool detail::writeRgbPng(int width, int height, const std::vector<std::uint32_t>& rgb, const std::string& path)
{
    // The size must match exactly, because the loop below reads width x height entries.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height) return false;
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7; the top byte is ignored.
            // 0x00FF8000 writes FF, 80, 00.
            const std::uint32_t c = rgb[static_cast<size_t>(y) * width + x];
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return plat::writeFileAtomic(path, bytes, 0644);
}

std::optional<Bitmap> readPng(const std::string& path)
{
    auto bytes = plat::readFile(path);
    // The length is tested first, since the signature check reads 8 bytes.
    if (!bytes || bytes->size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes->data()), 0, 8) != 0)
        return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    // Points into `bytes`, which must outlive the reading. Like `out` and `row`, it is set up
    // before setjmp.
    PngRead src{&*bytes};
    Bitmap out;
    std::vector<png_byte> row;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &src, pngRead);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Checked before anything is allocated by size. At one byte a dot the limits keep the bitmap
    // to 1 GiB.
    if (w == 0 || h == 0 || w > 16384 || h > 65536) png_error(png, "size");
    // These conversions bring palette, 16-bit, alpha and colour images to 8-bit grey, so that one
    // threshold serves below. Alpha is dropped, not blended: a transparent pixel counts by its
    // stored colour.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_rgb_to_gray_fixed(png, 1, -1, -1);
    // Must follow the conversions: the row size and channel count read next describe the converted
    // rows only after this call.
    png_read_update_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    int channels = png_get_channels(png, info);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.dots.assign(static_cast<size_t>(w) * h, 0);
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        // The first channel decides: grey 127 becomes a printed dot, 128 stays white.
        for (png_uint_32 x = 0; x < w; ++x)
            if (row[static_cast<size_t>(x) * channels] < 128) out.dots[static_cast<size_t>(y) * w + x] = 1;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

}   // namespace devsim

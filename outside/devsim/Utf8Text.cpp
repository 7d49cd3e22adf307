/*
 * Decodes UTF-8 print data, decides which characters take a double-width cell, and handles the
 * commands that switch this mode. characterEncodingCommand sets the printer's utf8 flag and looks
 * up the CJK font at once, so that a missing font is logged when the mode starts. utf8Text then
 * walks a run of bytes: decodeUtf8Char takes one character at a time, isWideCharacter picks the
 * narrow or the wide style, and putChar receives the result. The count utf8Text returns tells its
 * caller how many bytes were used.
 */
#include "outside/devsim/Utf8Text.h"

#include "outside/devsim/PrinterImpl.h"

#include <algorithm>
#include <iterator>

namespace devsim {

namespace detail {

namespace {

struct Range {
    char32_t first, last;
};

// East Asian width W and F, in code point order (with the C library's reading of 0x3248-0x324F
// and 0x4DC0-0x4DFF as wide).
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x2E99},   {0x2E9B, 0x2EF3},   {0x2F00, 0x2FD5},   {0x2FF0, 0x2FFB},   {0x3000, 0x303E},
    {0x3041, 0x3096},   {0x3099, 0x30FF},   {0x3105, 0x312F},   {0x3131, 0x318E},   {0x3190, 0x31E3},
    {0x31F0, 0x321E},   {0x3220, 0xA48C},   {0xA490, 0xA4C6},
    {0xA960, 0xA97C},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE52},
    {0xFE54, 0xFE66},   {0xFE68, 0xFE6B},   {0xFF01, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x16FF0, 0x16FF1}, {0x17000, 0x187F7}, {0x18800, 0x18CD5}, {0x18D00, 0x18D08}, {0x1AFF0, 0x1B2FB},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F202},
    {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251}, {0x1F260, 0x1F265}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6DD, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

constexpr bool ordered()
{
    for (size_t i = 0; i < std::size(kWide); ++i) {
        if (kWide[i].first > kWide[i].last) return false;
        // Ranges may touch but not share a code point: 0xA48C followed by 0xA490 passes, a
        // repeated 0xA48C would not.
        if (i > 0 && kWide[i - 1].last >= kWide[i].first) return false;
    }
    return true;
}
static_assert(ordered(), "the wide ranges are sorted and apart, so that the lookup can halve them");

constexpr std::uint8_t kEncodingFunction = 0x30, kPriorityFunction = 0x3C;
constexpr std::uint8_t kCodeTables = 1, kUtf8 = 2;

}   // namespace

int decodeUtf8Char(const std::uint8_t* p, std::size_t run, char32_t* cp)
{
    // Read without a look at run, so the caller must pass at least one byte.
    const std::uint8_t b = p[0];
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    int n = 0;
    char32_t v = 0, least = 0;
    // The lead byte gives the length, its top payload bits and the least value that needs this
    // length. E4 B8 AD: v starts at 4, becomes 0x138, then 0x4E2D.
    if ((b & 0xE0) == 0xC0) n = 2, v = b & 0x1F, least = 0x80;
    else if ((b & 0xF0) == 0xE0) n = 3, v = b & 0x0F, least = 0x800;
    else if ((b & 0xF8) == 0xF0) n = 4, v = b & 0x07, least = 0x10000;
    else return -1;
    for (int k = 1; k < n; ++k) {
        // Tested before p[k] is read, so nothing beyond the run is touched. A wrong byte inside
        // the run still wins over a short run: E4 41 gives -1, not 0.
        if (static_cast<std::size_t>(k) >= run) return 0;
        if ((p[k] & 0xC0) != 0x80) return -1;
        v = v << 6 | (p[k] & 0x3F);
    }
    // C0 80 decodes to 0, below 0x80, and is refused as overlong. *cp is written only on success.
    if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return -1;
    *cp = v;
    return n;
}

bool isWideCharacter(char32_t cp)
{
    // Finds the first range that begins after cp, so only the one before it can hold cp. For
    // 0x303F that one ends at 0x303E: not wide. Below 0x1100 there is none before.
    const auto* it = std::upper_bound(std::begin(kWide), std::end(kWide), cp,
                                      [](char32_t c, const Range& r) { return c < r.first; });
    return it != std::begin(kWide) && cp <= std::prev(it)->last;
}

void characterEncodingCommand(Printer::Impl& s, const std::uint8_t* c, std::size_t len)
{
    // len counts the whole command from FS on, and testing it first guards the reads of c[5] and
    // c[6].
    if (len == 7 && c[5] == kEncodingFunction && (c[6] == kCodeTables || c[6] == kUtf8)) {
        s.utf8 = c[6] == kUtf8;
        if (s.utf8 && s.cjkFontFace() < 0)
            s.addLog("-- UTF-8: no CJK font in " + s.cjkFontFile() +
                     " (Debian fonts-wqy-microhei): wide characters print as empty boxes");
        s.addLog(s.utf8 ? "-- UTF-8 text" : "-- UTF-8 off: the code tables");
        return;
    }
    // The limit on c[6] also keeps the index into fontPriority at 0 or 1.
    if (len == 8 && c[5] == kPriorityFunction && c[6] <= 1) {
        s.fontPriority[c[6]] = c[7];
        s.addLog("-- font priority " + std::to_string(c[6]) + ": " + std::to_string(c[7]));
        return;
    }
    ++s.unknown;
    s.addLog("-- FS ( C: function not simulated");
}

void fontKindCommand(Printer::Impl& s, const std::uint8_t* c, std::size_t len)
{
    // Taken for any kind without effect, and not counted as unknown.
    if (len == 7 && c[5] == 0x30) return;
    ++s.unknown;
    s.addLog("-- FS ( A: function not simulated");
}

}   // namespace detail

std::string Printer::Impl::cjkFontFile() const
{
    return options.cjkFontFile.empty() ? detail::kDefaultCjkFont : options.cjkFontFile;
}

int Printer::Impl::cjkFontFace()
{
    // Once cjkFace holds another value, later calls return it without asking for the font file
    // again.
    if (cjkFace == kFaceNotLooked) cjkFace = detail::addFontFace(cjkFontFile());
    return cjkFace;
}

// Wide characters take two of the font's cells, drawn from the CJK font; a sequence that the run
// ends inside waits for its rest, unless a control byte follows.
size_t Printer::Impl::utf8Text(const std::uint8_t* p, size_t run, bool mayContinue)
{
    const detail::TextStyle narrow = textStyle();
    detail::TextStyle wide = narrow;
    // A cellCols of 0 stands for the font's own width, so it is resolved before doubling; the
    // height is resolved but not doubled.
    wide.cellCols = 2 * (narrow.cellCols ? narrow.cellCols : detail::cellWidth(narrow.fontB));
    wide.cellRows = narrow.cellRows ? narrow.cellRows : detail::cellHeight(narrow.fontB);
    wide.face = cjkFontFace();
    constexpr int kUtf8Kind = 2;
    size_t i = 0;
    while (i < run) {
        char32_t cp = 0;
        const int length = detail::decodeUtf8Char(p + i, run - i, &cp);
        // The unfinished tail stays out of the returned count, so the caller must offer those
        // bytes again with what follows.
        if (length == 0 && mayContinue) break;
        if (length <= 0) {
            putChar(U'\uFFFD', narrow, PrintedChar{codeTable, charSet, p[i]});
            // Only one byte is skipped, so a good character after a broken lead survives: E4 41
            // prints U+FFFD, then A.
            ++i;
            continue;
        }
        putChar(cp, detail::isWideCharacter(cp) ? wide : narrow, PrintedChar{codeTable, charSet, cp, kUtf8Kind});
        i += static_cast<size_t>(length);
    }
    if (i == 0) return 0;
    addLog(quotedText(p, i));
    return i;
}

}   // namespace devsim

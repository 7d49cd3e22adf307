// Writes the width tables of the display's five font kinds (DispWidthTables.inc) from the system's
// iconv. Usage: MakeWidthTables OUTPUT_FILE ("-" for the standard output).
//
// Kinds 11, 21, 31 and 41 have what code pages 932, 936 (GBK), 950 and 949 encode, as many cells
// wide as the character takes bytes there; kind 0 what the single-byte pages of the code table
// encode, and the half-width katakana, one cell each. Each table is the runs of code points of one
// width, from U+0000 to the last character the font has, with the runs the font lacks as width 0;
// it begins with the control characters (width 0) and ASCII (one cell). A few characters differ
// from what iconv says, because the display's own fonts draw them otherwise: they are listed in
// kOverrides. Fails when a code page is missing or a table comes out without its double-byte
// characters, so a build never checks in a partial table.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Kind {
    int kind;
    const char* page;   // iconv name; nullptr: the single-byte pages
    const char* name;   // the array's name
};
constexpr Kind kKinds[] = {
    {11, "CP932", "kWidths11"},
    {21, "GBK", "kWidths21"},
    {31, "CP950", "kWidths31"},
    {41, "CP949", "kWidths41"},
    {0, nullptr, "kWidths0"},
};

// The single-byte pages of the code table that this system's iconv has (720, 853 and 1098 it has
// not; the other character sets of the table are no code pages).
constexpr const char* kSingleBytePages[] = {
    "CP437",  "CP737",  "CP775",  "CP850",  "CP851",  "CP852",  "CP855",  "CP857",  "CP858",  "CP860",
    "CP861",  "CP862",  "CP863",  "CP864",  "CP865",  "CP866",  "CP869",  "CP1125", "CP1250", "CP1251",
    "CP1252", "CP1253", "CP1254", "CP1255", "CP1256", "CP1257", "CP1258",
};

// Where the display's fonts differ from the code page: (kind, code point, width).
struct Override {
    int kind;
    std::uint32_t cp;
    int width;
};
constexpr Override kOverrides[] = {
    {11, 0x00E9, 2},   // the Japanese font draws the accented Latin letters in two cells
    {11, 0x20AC, 2},   // and the euro sign
    {21, 0x20AC, 2},
    {31, 0x00E9, 1},   // the traditional Chinese font has the Latin letters in one cell
    {31, 0x3042, 2},   // and the hiragana letter A, which page 950 lacks
    {41, 0x20AC, 0},   // the Korean font has no euro sign
};

constexpr std::uint32_t kLast = 0xFFFF;   // none of the pages encodes beyond the BMP

std::uint32_t packed(std::uint32_t cp)
{
    if (cp < 0x80) return cp;
    if (cp < 0x800) return (0xC0u | (cp >> 6)) << 8 | (0x80u | (cp & 0x3F));
    return (0xE0u | (cp >> 12)) << 16 | (0x80u | ((cp >> 6) & 0x3F)) << 8 | (0x80u | (cp & 0x3F));
}

// The bytes the page takes for the code point: 0 when it has no such character.
int encodedLength(iconv_t cd, std::uint32_t cp)
{
    char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                  static_cast<char>((cp >> 16) & 0xFF), 0};
    char out[16];
    char* ip = in;
    char* op = out;
    size_t il = 4, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return 0;
    // Flush a stateful page's shift back, which is no part of the character.
    iconv(cd, nullptr, nullptr, &op, &ol);
    return static_cast<int>(op - out);
}

bool widthsOfPage(const char* page, std::vector<int>& widths)
{
    iconv_t cd = iconv_open(page, "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "MakeWidthTables: iconv has no %s\n", page);
        return false;
    }
    for (std::uint32_t cp = 0x80; cp <= kLast; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF) widths[cp] = std::min(encodedLength(cd, cp), 2);
    iconv_close(cd);
    return true;
}

bool widthsOfSingleBytePages(std::vector<int>& widths)
{
    for (const char* page : kSingleBytePages) {
        iconv_t cd = iconv_open("UTF-32LE", page);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            std::fprintf(stderr, "MakeWidthTables: iconv has no %s\n", page);
            return false;
        }
        for (int b = 0x80; b <= 0xFF; ++b) {
            char in = static_cast<char>(b);
            std::uint32_t cp = 0;
            char* ip = &in;
            char* op = reinterpret_cast<char*>(&cp);
            size_t il = 1, ol = sizeof cp;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == 0 && cp >= 0x80 && cp <= kLast)
                widths[cp] = 1;
        }
        iconv_close(cd);
    }
    for (std::uint32_t cp = 0xFF61; cp <= 0xFF9F; ++cp) widths[cp] = 1;   // half-width katakana
    return true;
}

struct Entry {
    std::uint32_t low, high;
    int width;
};

std::vector<Entry> runs(const std::vector<int>& widths)
{
    std::uint32_t last = 0x7F;
    for (std::uint32_t cp = 0x80; cp <= kLast; ++cp)
        if (widths[cp] != 0) last = cp;
    std::vector<Entry> out{{0x00, 0x1F, 0}, {0x20, 0x7F, 1}};
    for (std::uint32_t cp = 0x80; cp <= last; ++cp) {
        // The surrogates are no characters: they join the run before them.
        const int w = cp >= 0xD800 && cp <= 0xDFFF ? out.back().width : widths[cp];
        if (out.back().width == w && out.back().high + 1 == cp)
            out.back().high = cp;
        else
            out.push_back({cp, cp, w});
    }
    return out;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeWidthTables OUTPUT_FILE (- for the standard output)\n");
        return 2;
    }
    std::string text =
        "// The width tables of the display's five font kinds: packed UTF-8 from, to, width (0 the font\n"
        "// has no such character). Written by graphicdisplay/tools/MakeWidthTables.cpp from the\n"
        "// system's iconv; do not edit (graphicdisplay_WidthTablesTest compares it with a fresh run).\n";
    for (const Kind& k : kKinds) {
        std::vector<int> widths(kLast + 1, 0);
        if (!(k.page ? widthsOfPage(k.page, widths) : widthsOfSingleBytePages(widths))) return 1;
        for (const Override& o : kOverrides)
            if (o.kind == k.kind) widths[o.cp] = o.width;
        const std::vector<Entry> table = runs(widths);
        int counts[3] = {0, 0, 0};
        for (const Entry& e : table) ++counts[e.width];
        if (k.page && counts[2] == 0) {
            std::fprintf(stderr, "MakeWidthTables: %s gave no double-byte characters\n", k.page);
            return 1;
        }
        char line[256];
        std::snprintf(line, sizeof line,
                      "\n// Kind %d (%s): %zu entries, of width 0 / 1 / 2: %d / %d / %d.\n"
                      "constexpr WidthRow %s[] = {\n",
                      k.kind, k.page ? k.page : "the single-byte pages and the half-width katakana", table.size(),
                      counts[0], counts[1], counts[2], k.name);
        text += line;
        for (const Entry& e : table) {
            std::snprintf(line, sizeof line, "    {0x%X, 0x%X, %d},\n", packed(e.low), packed(e.high), e.width);
            text += line;
        }
        text += "};\n";
    }
    const std::string path = argv[1];
    std::FILE* f = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "MakeWidthTables: cannot write %s\n", path.c_str());
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f != stdout) std::fclose(f);
    return written ? 0 : 1;
}

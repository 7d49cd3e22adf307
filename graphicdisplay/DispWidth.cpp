#include "graphicdisplay/DispWidth.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <string>

namespace graphicdisplay {

namespace {

// The packed UTF-8 form of a code point, so that the tables can be written in code points. Within
// one length the packed form keeps the order of the code points, and every longer form is larger,
// so the packed tables stay sorted.
constexpr std::uint32_t packed(std::uint32_t cp)
{
    if (cp < 0x80) return cp;
    if (cp < 0x800) return (0xC0u | (cp >> 6)) << 8 | (0x80u | (cp & 0x3F));
    if (cp < 0x10000)
        return (0xE0u | (cp >> 12)) << 16 | (0x80u | ((cp >> 6) & 0x3F)) << 8 | (0x80u | (cp & 0x3F));
    return (0xF0u | (cp >> 18)) << 24 | (0x80u | ((cp >> 12) & 0x3F)) << 16 |
        (0x80u | ((cp >> 6) & 0x3F)) << 8 | (0x80u | (cp & 0x3F));
}

struct WidthRow {
    std::uint32_t low, high;   // packed UTF-8
    LONG width;
};

constexpr WidthRow row(std::uint32_t firstCodePoint, std::uint32_t lastCodePoint, LONG width)
{
    return {packed(firstCodePoint), packed(lastCodePoint), width};
}

// What each font of the display draws. Every table begins with the control characters (none) and
// ASCII (one cell); a range the font does not have is written with width 0 where a neighbouring
// font has it, so the lookup moves on to the next font of the priority list.
constexpr WidthRow kJapanese[] = {
    row(0x00, 0x1F, 0),     row(0x20, 0x7F, 1),     row(0xA0, 0xFF, 2),     row(0x100, 0x17F, 0),
    row(0x391, 0x3C9, 2),   row(0x401, 0x451, 2),   row(0x2010, 0x2044, 2), row(0x20AC, 0x20AC, 2),
    row(0x2190, 0x21FF, 2), row(0x2500, 0x257F, 2), row(0x3000, 0x303F, 2), row(0x3040, 0x30FF, 2),
    row(0x4E00, 0x9FFF, 2), row(0xAC00, 0xD7A3, 0), row(0xFF01, 0xFF60, 2), row(0xFF61, 0xFF9F, 1),
    row(0xFFE0, 0xFFE6, 2),
};
constexpr WidthRow kSimplifiedChinese[] = {
    row(0x00, 0x1F, 0),     row(0x20, 0x7F, 1),     row(0xA0, 0xFF, 2),     row(0x100, 0x17F, 0),
    row(0x391, 0x3C9, 2),   row(0x401, 0x451, 2),   row(0x2010, 0x2044, 2), row(0x20AC, 0x20AC, 2),
    row(0x2190, 0x21FF, 2), row(0x2500, 0x257F, 2), row(0x3000, 0x303F, 2), row(0x3040, 0x30FF, 2),
    row(0x4E00, 0x9FFF, 2), row(0xAC00, 0xD7A3, 0), row(0xFF01, 0xFF60, 2), row(0xFF61, 0xFF9F, 0),
    row(0xFFE0, 0xFFE6, 2),
};
constexpr WidthRow kTraditionalChinese[] = {
    row(0x00, 0x1F, 0),     row(0x20, 0x7F, 1),     row(0xA0, 0xFF, 1),     row(0x100, 0x17F, 0),
    row(0x391, 0x3C9, 2),   row(0x2010, 0x2044, 2), row(0x20AC, 0x20AC, 2), row(0x2500, 0x257F, 2),
    row(0x3000, 0x303F, 2), row(0x3040, 0x30FF, 2), row(0x4E00, 0x9FFF, 2), row(0xAC00, 0xD7A3, 0),
    row(0xFF01, 0xFF60, 2), row(0xFF61, 0xFF9F, 0), row(0xFFE0, 0xFFE6, 2),
};
constexpr WidthRow kKorean[] = {
    row(0x00, 0x1F, 0),     row(0x20, 0x7F, 1),     row(0xA0, 0xFF, 0),     row(0x391, 0x3C9, 2),
    row(0x401, 0x451, 2),   row(0x20AC, 0x20AC, 0), row(0x2500, 0x257F, 2), row(0x3000, 0x303F, 2),
    row(0x3040, 0x30FF, 2), row(0x3131, 0x318E, 2), row(0x4E00, 0x9FFF, 2), row(0xAC00, 0xD7A3, 2),
    row(0xFF01, 0xFF60, 2), row(0xFF61, 0xFF9F, 0), row(0xFFE0, 0xFFE6, 2),
};
constexpr WidthRow kSingleByte[] = {
    row(0x00, 0x1F, 0),     row(0x20, 0x7F, 1),     row(0xA0, 0x24F, 1),    row(0x370, 0x3FF, 1),
    row(0x400, 0x4FF, 1),   row(0x590, 0x5FF, 1),   row(0x600, 0x6FF, 1),   row(0xE00, 0xE7F, 1),
    row(0x2000, 0x206F, 1), row(0x20A0, 0x20CF, 1), row(0x2190, 0x21FF, 1), row(0x2500, 0x259F, 1),
    row(0x3000, 0x30FF, 0), row(0x4E00, 0x9FFF, 0), row(0xAC00, 0xD7A3, 0), row(0xFF01, 0xFF60, 0),
    row(0xFF61, 0xFF9F, 1),
};

constexpr bool sortedAndApart(std::span<const WidthRow> t)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].low > t[i].high) return false;
        if (i > 0 && t[i - 1].high >= t[i].low) return false;
    }
    return true;
}
static_assert(sortedAndApart(kJapanese) && sortedAndApart(kSimplifiedChinese) &&
              sortedAndApart(kTraditionalChinese) && sortedAndApart(kKorean) && sortedAndApart(kSingleByte));

std::span<const WidthRow> tableOf(LONG fontKind)
{
    switch (fontKind) {
    case FontJapanese: return kJapanese;
    case FontSimplifiedChinese: return kSimplifiedChinese;
    case FontTraditionalChinese: return kTraditionalChinese;
    case FontKorean: return kKorean;
    default: return kSingleByte;
    }
}

}   // namespace

LONG Utf8Length(BYTE first)
{
    if (first < 0x80) return 1;
    if (first >= 0xC2 && first <= 0xDF) return 2;
    if (first >= 0xE0 && first <= 0xEF) return 3;
    if (first >= 0xF0 && first <= 0xF4) return 4;
    return 1;
}

std::uint32_t PackUtf8(const BYTE* bytes)
{
    std::uint32_t v = 0;
    const LONG n = Utf8Length(bytes[0]);
    for (LONG i = 0; i < n; ++i) v = v << 8 | bytes[i];
    return v;
}

LONG WidthInFont(std::uint32_t value, LONG fontKind)
{
    const auto table = tableOf(fontKind);
    size_t low = 0, high = table.size();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (value >= table[mid].low && value <= table[mid].high) return table[mid].width;
        if (value < table[mid].low)
            high = mid;
        else
            low = mid + 1;
    }
    return 0;
}

LONG CharacterWidth(const BYTE* bytes, const CDispFont& fonts)
{
    const std::uint32_t value = PackUtf8(bytes);
    for (LONG position = 1; position <= CDispFont::kKinds; ++position)
        if (LONG w = WidthInFont(value, fonts.GetAt(position)); w != 0) return w;
    return 1;
}

LONG ParseNumberList(const char* text, LONG* numbers, LONG capacity)
{
    const LONG needed = static_cast<LONG>(std::count(text, text + std::strlen(text), ',')) + 2;
    if (capacity < needed) return needed;
    LONG count = 0;
    for (const char* part = text;; ++part) {
        const char* comma = std::strchr(part, ',');
        const std::string item(part, comma ? comma : part + std::strlen(part));
        numbers[count++] = static_cast<LONG>(std::strtol(item.c_str(), nullptr, 10));
        if (!comma) break;
        part = comma;
    }
    numbers[count] = 0;
    return needed;
}

LONG AllocNumberList(const char* text, LONG*& numbers)
{
    if (!text || !*text) return 1;
    const LONG needed = ParseNumberList(text, nullptr, 0);
    delete[] numbers;
    numbers = new LONG[static_cast<size_t>(needed)];
    return ParseNumberList(text, numbers, needed);
}

}   // namespace graphicdisplay

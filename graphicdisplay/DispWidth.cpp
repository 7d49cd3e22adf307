/*
 * Finds how many cells a UTF-8 character takes by packing its bytes into one number and looking
 * that up in the sorted range table of a font, trying the fonts in priority order until one has
 * it. Packed values sort in the same order as the code points, which is what lets a table be
 * searched by halving. Number lists are handled in two passes through the same parser, the first
 * to measure and the second to fill.
 */
#include "graphicdisplay/DispWidth.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <string>

namespace graphicdisplay {

namespace {

struct WidthRow {
    std::uint32_t low, high;   // packed UTF-8
    LONG width;
};

// Generated: kWidths11, kWidths21, kWidths31, kWidths41 and kWidths0.
#include "graphicdisplay/DispWidthTables.inc"

// Each table sorted, its ranges apart (one assertion a table: each has its own evaluation budget).
template <size_t N> constexpr bool sortedAndApart(const WidthRow (&t)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (t[i].low > t[i].high) return false;
        // Equal ends are refused too: a value in two ranges could get either width, depending on
        // where the search lands.
        if (i > 0 && t[i - 1].high >= t[i].low) return false;
    }
    return true;
}
static_assert(sortedAndApart(kWidths11));
static_assert(sortedAndApart(kWidths21));
static_assert(sortedAndApart(kWidths31));
static_assert(sortedAndApart(kWidths41));
static_assert(sortedAndApart(kWidths0));

std::span<const WidthRow> tableOf(LONG fontKind)
{
    switch (fontKind) {
    case FontJapanese: return kWidths11;
    case FontSimplifiedChinese: return kWidths21;
    case FontTraditionalChinese: return kWidths31;
    case FontKorean: return kWidths41;
    default: return kWidths0;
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
    // The rows still in question are low up to, but not including, high; when none is left the
    // font lacks the character.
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
    // Positions count from 1, and a width of 0 passes the question on to the next font.
    for (LONG position = 1; position <= CDispFont::kKinds; ++position)
        if (LONG w = WidthInFont(value, fonts.GetAt(position)); w != 0) return w;
    return 1;
}

LONG ParseNumberList(const char* text, LONG* numbers, LONG capacity)
{
    // "437,932" has one comma and needs 3 slots: two numbers and the closing 0. Nothing is written
    // before the capacity test, so numbers may be null when measuring.
    const LONG needed = static_cast<LONG>(std::count(text, text + std::strlen(text), ',')) + 2;
    if (capacity < needed) return needed;
    LONG count = 0;
    for (const char* part = text;; ++part) {
        const char* comma = std::strchr(part, ',');
        const std::string item(part, comma ? comma : part + std::strlen(part));
        numbers[count++] = static_cast<LONG>(std::strtol(item.c_str(), nullptr, 10));
        if (!comma) break;
        // The loop's ++part then steps over the comma.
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

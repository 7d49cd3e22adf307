/*
 * Translates the font page's two settings between their numbers and their JSON texts. The code
 * table follows a rule, a prefix and a decimal number checked against a list of ranges, while the
 * character sets are a word table handed to the base class. IsNamed guards both directions of the
 * code table, so whatever ToText writes, FromText reads back.
 */
#include "pages/FontPage/FontKeys.h"

#include <charconv>

namespace JSONKey::Setting::Font {

namespace {

struct PageRange {
    int first;
    int last;
};
// Both ends belong to a range, and a single table such as 82 is a range of one.
constexpr PageRange kNamedPages[] = {{0, 8}, {11, 26}, {30, 53}, {66, 77}, {82, 82}, {254, 255}};

constexpr Word kCharacterSets[] = {
    {0, "America"},
    {1, "France"},
    {2, "Germany"},
    {3, "Unitedkingdom"},
    {4, "DenmarkI"},
    {5, "Sweden"},
    {6, "Italy"},
    {7, "SpainI"},
    {8, "Japan"},
    {9, "Norway"},
    {10, "DenmarkII"},
    {11, "SpainII"},
    {12, "Latinamerica"},
    {13, "SouthKorea"},
    {14, "Slovenia/Croatia"},
    {15, "China"},
    {16, "Vietnam"},
    {17, "Arabia"},
    {66, "India(Devanagari)"},
    {67, "India(Bengali)"},
    {68, "India(Tamil)"},
    {69, "India(Telugu)"},
    {70, "India(Assamese)"},
    {71, "India(Oriya)"},
    {72, "India(Kannada)"},
    {73, "India(Malayalam)"},
    {74, "India(Gujarati)"},
    {75, "India(Punjabi)"},
    {82, "India(Marathi)"},
};

constexpr std::string_view kPagePrefix = "Page";

}   // namespace

bool DefaultCodetable::IsNamed(int page)
{
    for (const PageRange& r : kNamedPages)
        if (page >= r.first && page <= r.last) return true;
    return false;
}

void DefaultCodetable::ToText(int value, std::string& text) const
{
    text = IsNamed(value) ? std::string(kPagePrefix) + std::to_string(value) : std::string();
}

int DefaultCodetable::FromText(std::string_view text) const
{
    // A refused text gives the same 0 as "Page0", so a caller can't tell the two apart.
    if (!text.starts_with(kPagePrefix)) return 0;
    const std::string_view digits = text.substr(kPagePrefix.size());
    // Only the plain decimal form the printer writes: no sign, no leading zero, nothing after.
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return 0;
    int page = 0;
    // A minus sign gets through here: "-1" parses to -1 and is refused by IsNamed. For "16 " the
    // parse stops at the blank, so end falls short and the text is refused.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), page);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return IsNamed(page) ? page : 0;
}

DefaultInternationalCharacter::DefaultInternationalCharacter()
    : CWordSetting({"Setting", "Font", "DefaultInternationalCharacter"}, kCharacterSets, 0, "America")
{}

}   // namespace JSONKey::Setting::Font

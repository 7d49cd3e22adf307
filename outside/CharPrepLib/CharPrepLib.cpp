// CharPrepLib stand-in: composition of a Latin letter and a combining mark, and plain forms of
// typographic marks.
#include "outside/CharPrepLib/CharPrepLib.h"

#include <cstring>
#include <string>
#include <type_traits>

// C linkage keeps the exported names undecorated, and default visibility keeps them in the
// library's symbol table, so a host can look them up by name.
#define CHARPREP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One row of the table: a base letter, the combining mark that follows it, and the single
// character that replaces both.
struct Composition {
    char16_t letter;
    char16_t mark;
    char16_t composed;
};

// The Latin letters the printers' pages hold, with the marks U+0300 to U+0308.
constexpr Composition kCompositions[] = {
    {u'A', 0x300, 0xC0}, {u'E', 0x300, 0xC8}, {u'I', 0x300, 0xCC}, {u'O', 0x300, 0xD2}, {u'U', 0x300, 0xD9},
    {u'a', 0x300, 0xE0}, {u'e', 0x300, 0xE8}, {u'i', 0x300, 0xEC}, {u'o', 0x300, 0xF2}, {u'u', 0x300, 0xF9},
    {u'A', 0x301, 0xC1}, {u'E', 0x301, 0xC9}, {u'I', 0x301, 0xCD}, {u'O', 0x301, 0xD3}, {u'U', 0x301, 0xDA},
    {u'Y', 0x301, 0xDD}, {u'a', 0x301, 0xE1}, {u'e', 0x301, 0xE9}, {u'i', 0x301, 0xED}, {u'o', 0x301, 0xF3},
    {u'u', 0x301, 0xFA}, {u'y', 0x301, 0xFD}, {u'A', 0x302, 0xC2}, {u'E', 0x302, 0xCA}, {u'I', 0x302, 0xCE},
    {u'O', 0x302, 0xD4}, {u'U', 0x302, 0xDB}, {u'a', 0x302, 0xE2}, {u'e', 0x302, 0xEA}, {u'i', 0x302, 0xEE},
    {u'o', 0x302, 0xF4}, {u'u', 0x302, 0xFB}, {u'A', 0x303, 0xC3}, {u'N', 0x303, 0xD1}, {u'O', 0x303, 0xD5},
    {u'a', 0x303, 0xE3}, {u'n', 0x303, 0xF1}, {u'o', 0x303, 0xF5}, {u'A', 0x304, 0x100}, {u'a', 0x304, 0x101},
    {u'E', 0x304, 0x112}, {u'e', 0x304, 0x113}, {u'I', 0x304, 0x12A}, {u'i', 0x304, 0x12B}, {u'O', 0x304, 0x14C},
    {u'o', 0x304, 0x14D}, {u'U', 0x304, 0x16A}, {u'u', 0x304, 0x16B}, {u'A', 0x306, 0x102}, {u'a', 0x306, 0x103},
    {u'G', 0x306, 0x11E}, {u'g', 0x306, 0x11F}, {u'U', 0x306, 0x16C}, {u'u', 0x306, 0x16D}, {u'C', 0x307, 0x10A},
    {u'c', 0x307, 0x10B}, {u'E', 0x307, 0x116}, {u'e', 0x307, 0x117}, {u'G', 0x307, 0x120}, {u'g', 0x307, 0x121},
    {u'I', 0x307, 0x130}, {u'Z', 0x307, 0x17B}, {u'z', 0x307, 0x17C}, {u'A', 0x308, 0xC4}, {u'E', 0x308, 0xCB},
    {u'I', 0x308, 0xCF}, {u'O', 0x308, 0xD6}, {u'U', 0x308, 0xDC}, {u'Y', 0x308, 0x178}, {u'a', 0x308, 0xE4},
    {u'e', 0x308, 0xEB}, {u'i', 0x308, 0xEF}, {u'o', 0x308, 0xF6}, {u'u', 0x308, 0xFC}, {u'y', 0x308, 0xFF},
};

// Returns 0 when the table has no such pair. No entry composes to 0, so the caller can use the
// result as a yes or no.
char16_t composed(char16_t letter, char16_t mark)
{
    for (const Composition& c : kCompositions)
        if (c.letter == letter && c.mark == mark) return c.composed;
    return 0;
}

// Null means the character stays as it is. The ellipsis becomes three characters, so the prepared
// text can be longer than the input.
const char16_t* plainMark(char16_t c)
{
    switch (c) {
    case 0x2018:
    case 0x2019: return u"'";
    case 0x201C:
    case 0x201D: return u"\"";
    case 0x2013:
    case 0x2014: return u"-";
    case 0x00A0: return u" ";
    case 0x2026: return u"...";
    default: return nullptr;
    }
}

// Goes through the text once, trying composition before the plain forms: e followed by U+0301
// becomes U+00E9. A composed letter is not looked at again, so a second mark after it stays a
// separate character.
template <typename Char> std::basic_string<Char> prepare(const Char* text, std::uint32_t length, bool marks)
{
    std::basic_string<Char> out;
    for (std::uint32_t i = 0; i < length; ++i) {
        // Going through the unsigned type matters for bytes: with a signed char, 0xE9 would
        // otherwise widen to 0xFFE9.
        const auto c = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        // The last character has no follower, and this test keeps the read of the next one inside
        // the text.
        if (i + 1 < length) {
            const auto next = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i + 1]));
            const char16_t made = composed(c, next);
            if (made && (sizeof(Char) > 1 || made < 0x100)) {
                out += static_cast<Char>(made);
                // Steps over the mark, which the composed letter already contains.
                ++i;
                continue;
            }
        }
        if (marks)
            if (const char16_t* plain = plainMark(c)) {
                for (; *plain; ++plain) out += static_cast<Char>(*plain);
                continue;
            }
        out += text[i];
    }
    return out;
}

// Returns 0 when done, 1 for unusable arguments and 2 when the buffer is too small. A caller can
// pass a null out to learn the length, then call again with a buffer. Lengths count characters,
// not bytes, and no closing zero is written.
template <typename Char>
std::int32_t process(const Char* text, std::uint32_t length, Char* out, std::uint32_t* outLength, bool marks)
{
    // A null text is accepted when its length is 0 and gives an empty result.
    if (!outLength || (!text && length)) return 1;
    // The whole result is built apart from the caller's memory, so the length query and the real
    // call agree, and out may be the same buffer as text.
    const std::basic_string<Char> made = prepare(text, length, marks);
    if (!out) {
        *outLength = static_cast<std::uint32_t>(made.size());
        return 0;
    }
    // Nothing is copied here and *outLength keeps the caller's value, so the needed size has to be
    // asked for with a null out.
    if (*outLength < made.size()) return 2;
    std::memcpy(out, made.data(), made.size() * sizeof(Char));
    *outLength = static_cast<std::uint32_t>(made.size());
    return 0;
}

}   // namespace

// The library keeps no state, so this and TerminateCharPrepLib only report success, and the
// processing calls do not depend on either.
CHARPREP_EXPORT std::int32_t InitializeCharPrepLib() { return 0; }

CHARPREP_EXPORT std::int32_t ProcessCharsCharPrepLibW(const char16_t* text, std::uint32_t length, char16_t* out,
                                                      std::uint32_t* outLength)
{
    return process(text, length, out, outLength, true);
}

// A byte cannot hold a mark from U+0300 upwards and the plain forms are switched off, so byte text
// comes out unchanged. The length and buffer rules are those of the wide form.
CHARPREP_EXPORT std::int32_t ProcessCharsCharPrepLibA(const char* text, std::uint32_t length, char* out,
                                                      std::uint32_t* outLength)
{
    return process(text, length, out, outLength, false);
}

CHARPREP_EXPORT std::int32_t TerminateCharPrepLib() { return 0; }

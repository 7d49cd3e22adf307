// The order in which the display looks for a glyph among its five font kinds when it shows UTF-8
// text. Position 1 is tried first; the Unicode mode selection sends the kinds last-to-first, so the
// display ends with the first kind on top.
#pragma once

#include "posshared/CStringEx.h"

#include <array>

namespace graphicdisplay {

using posshared::CStringEx;

// The font kinds: the single-byte font and the four double-byte ones.
enum : LONG {
    FontSingleByte = 0,
    FontJapanese = 11,
    FontSimplifiedChinese = 21,
    FontTraditionalChinese = 31,
    FontKorean = 41
};

class CDispFont {
public:
    static constexpr int kKinds = 5;

    // The order for an OPOS character set: its own font first, then the single-byte font (or the
    // Japanese one after the single-byte font), then the rest in a fixed order.
    explicit CDispFont(LONG characterSet);
    virtual ~CDispFont() = default;

    // Moves kind to position 1, the others keep their order: 1, or 0 when kind is no font kind.
    LONG SetFirst(LONG kind);
    // position 1..5: the kind there; -1 for any other position.
    LONG GetAt(LONG position) const;
    void CopyTo(LONG (&kinds)[kKinds]) const;

    LONG MakeCodePageMode(CStringEx& out) const;
    LONG MakeUnicodeMode(CStringEx& out) const;
    LONG MakeFontSelect(CStringEx& out, LONG kind) const;

    static bool IsFontKind(LONG kind);

private:
    std::array<LONG, kKinds> m_order{};
};

}   // namespace graphicdisplay

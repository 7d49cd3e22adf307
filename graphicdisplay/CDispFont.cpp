#include "graphicdisplay/CDispFont.h"

#include <algorithm>

namespace graphicdisplay {

namespace {

constexpr BYTE kCodePageMode[] = {0x1F, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x01};
constexpr BYTE kUnicodeMode[] = {0x1F, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x02};
constexpr BYTE kFontSelect[] = {0x1F, 0x28, 0x4E, 0x03, 0x00, 0x3C, 0x00};

// The kinds that fill the positions left after the first two, in this order.
constexpr LONG kFillOrder[] = {FontSingleByte, FontJapanese, FontKorean, FontTraditionalChinese,
                               FontSimplifiedChinese};

struct CodePageFont {
    LONG characterSet;
    LONG kind;
};
constexpr CodePageFont kOwnFont[] = {
    {932, FontJapanese}, {936, FontSimplifiedChinese}, {949, FontKorean}, {950, FontTraditionalChinese}};

}   // namespace

CDispFont::CDispFont(LONG characterSet)
{
    LONG first = FontSingleByte;
    for (const auto& row : kOwnFont)
        if (row.characterSet == characterSet) first = row.kind;
    const LONG second = first == FontSingleByte ? FontJapanese : FontSingleByte;
    m_order[0] = first;
    m_order[1] = second;
    int next = 2;
    for (LONG kind : kFillOrder)
        if (kind != first && kind != second) m_order[next++] = kind;
}

bool CDispFont::IsFontKind(LONG kind)
{
    return std::find(std::begin(kFillOrder), std::end(kFillOrder), kind) != std::end(kFillOrder);
}

LONG CDispFont::SetFirst(LONG kind)
{
    if (!IsFontKind(kind)) return 0;
    auto at = std::find(m_order.begin(), m_order.end(), kind);
    std::rotate(m_order.begin(), at, at + 1);
    return 1;
}

LONG CDispFont::GetAt(LONG position) const
{
    if (position < 1 || position > kKinds) return -1;
    return m_order[static_cast<size_t>(position - 1)];
}

void CDispFont::CopyTo(LONG (&kinds)[kKinds]) const { std::copy(m_order.begin(), m_order.end(), kinds); }

LONG CDispFont::MakeCodePageMode(CStringEx& out) const
{
    out.assign(std::begin(kCodePageMode), std::end(kCodePageMode));
    return static_cast<LONG>(out.size());
}

LONG CDispFont::MakeUnicodeMode(CStringEx& out) const
{
    out.assign(std::begin(kUnicodeMode), std::end(kUnicodeMode));
    CStringEx one;
    for (int position = kKinds; position >= 1; --position) {
        MakeFontSelect(one, GetAt(position));
        out.Append(one);
    }
    return static_cast<LONG>(out.size());
}

LONG CDispFont::MakeFontSelect(CStringEx& out, LONG kind) const
{
    out.assign(std::begin(kFontSelect), std::end(kFontSelect));
    out.push_back(static_cast<BYTE>(IsFontKind(kind) ? kind : FontSingleByte));
    return static_cast<LONG>(out.size());
}

}   // namespace graphicdisplay

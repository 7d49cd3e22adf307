#include "graphicdisplay/CDispCmd.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace graphicdisplay {

namespace {

constexpr BYTE ESC = 0x1B, US = 0x1F, GS = 0x1D;
constexpr LONG kUnicode = 997;
constexpr LONG kCharsetMask = 0xFFF;

// OPOS character set → code table n and international character set m of ESC t n ESC R m.
struct CodeTableRow {
    LONG characterSet;
    BYTE table;
    BYTE international;
};
constexpr CodeTableRow kCodeTables[] = {
    {130, 30, 16}, {131, 31, 16},  {150, 15, 0},  {151, 39, 0},  {152, 40, 0},  {153, 42, 0},   {154, 43, 0},
    {155, 53, 0},  {254, 254, 0},  {255, 255, 0}, {437, 0, 0},   {720, 32, 0},  {737, 14, 0},   {775, 33, 0},
    {850, 2, 0},   {851, 11, 0},   {852, 18, 0},  {853, 12, 0},  {855, 34, 0},  {857, 13, 0},   {858, 19, 0},
    {860, 3, 0},   {861, 35, 0},   {862, 36, 0},  {863, 4, 0},   {864, 37, 17}, {865, 5, 0},    {866, 17, 0},
    {869, 38, 0},  {932, 1, 8},    {936, 0, 0},   {998, 0, 0},   {999, 16, 0},  {1098, 41, 17}, {1125, 44, 0},
    {1250, 45, 0}, {1251, 46, 0},  {1252, 16, 0}, {1253, 47, 0}, {1254, 48, 0}, {1255, 49, 0},  {1256, 50, 0},
    {1257, 51, 0}, {1258, 52, 16},
};
static_assert(std::is_sorted(std::begin(kCodeTables), std::end(kCodeTables),
                             [](const CodeTableRow& a, const CodeTableRow& b) {
                                 return a.characterSet < b.characterSet;
                             }));

const CodeTableRow* findCodeTable(LONG characterSet)
{
    auto it = std::lower_bound(std::begin(kCodeTables), std::end(kCodeTables), characterSet,
                               [](const CodeTableRow& row, LONG value) { return row.characterSet < value; });
    return it != std::end(kCodeTables) && it->characterSet == characterSet ? it : nullptr;
}

LONG set(CStringEx& out, std::initializer_list<BYTE> bytes)
{
    out.assign(bytes.begin(), bytes.end());
    return static_cast<LONG>(out.size());
}

void append(CStringEx& out, std::initializer_list<BYTE> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

BYTE byte(LONG v) { return static_cast<BYTE>(v & 0xFF); }
BYTE red(DWORD c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
BYTE green(DWORD c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
BYTE blue(DWORD c) { return static_cast<BYTE>(c & 0xFF); }

// The double-byte switches that follow a code table: the Japanese and the Chinese double-byte
// modes, the one of the character set on.
void appendDoubleByteSwitches(CStringEx& out, LONG characterSet)
{
    constexpr BYTE kJapanese = 0x60, kChinese = 0x61;
    const auto one = [&](BYTE fn, BYTE k) { append(out, {US, 0x28, 0x47, 0x02, 0x00, fn, k}); };
    if (characterSet == 932) {
        one(kJapanese, 0);
        one(kChinese, 1);
    } else if (characterSet == 936) {
        one(kChinese, 0);
        one(kJapanese, 1);
    } else {
        one(kChinese, 0);
        one(kJapanese, 0);
    }
}

}   // namespace

LONG CDispCmd::MakeCursorPosition(CStringEx& out, LONG row, LONG column) const
{
    return set(out, {US, 0x24, byte(column + 1), byte(row + 1)});
}

LONG CDispCmd::MakeCodeTable(CStringEx& out, LONG characterSet, bool doubleByte) const
{
    out.clear();
    const CodeTableRow* row = findCodeTable(characterSet);
    if (!row) return 0;
    append(out, {ESC, 0x74, row->table, ESC, 0x52, row->international});
    if (doubleByte) appendDoubleByteSwitches(out, characterSet);
    return static_cast<LONG>(out.size());
}

LONG CDispCmd::MakeProcessIdRequest(CStringEx& out, LONG number) const
{
    set(out, {ESC, 0x3D, 0x01, GS, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30, 'K', 'D'});
    char digits[16];
    std::snprintf(digits, sizeof digits, "%2.2X", static_cast<unsigned>(number) & 0xFFu);
    out.push_back(static_cast<BYTE>(digits[0]));
    out.push_back(static_cast<BYTE>(digits[1]));
    return static_cast<LONG>(out.size());
}

LONG CDispCmd::MakeCharacterGrid(CStringEx& out, LONG rows, LONG columns) const
{
    return set(out, {US, 0x28, 0x4B, 0x05, 0x00, 0x02, byte(columns), 0x00, byte(rows), 0x00});
}

LONG CDispCmd::MakeOnOffCommand(CStringEx& out, bool on) const
{
    return set(out, {US, 0x28, 0x4B, 0x02, 0x00, 0x03, BYTE(on ? 1 : 0)});
}

LONG CDispCmd::MakeRowPatternColor(CStringEx& out, DWORD colour, LONG pattern) const
{
    return set(
        out,
        {US, 0x28, 0x48, 0x06, 0x00, 0x23, 0x00, red(colour), green(colour), blue(colour), byte(pattern)});
}

LONG CDispCmd::MakeRowColor(CStringEx& out, DWORD colour, LONG row) const
{
    return set(out,
               {US, 0x28, 0x48, 0x07, 0x00, 0x22, 0x00, red(colour), green(colour), blue(colour), byte(row),
                byte(row >> 8)});
}

LONG CDispCmd::MakeCharacterColor(CStringEx& out, DWORD colour) const
{
    return set(out, {US, 0x28, 0x47, 0x05, 0x00, 0x23, 0x00, red(colour), green(colour), blue(colour)});
}

LONG CDispCmd::MakeDefineWindow(CStringEx& out, LONG window, LONG left, LONG top, LONG right, LONG bottom,
                                WindowForm form) const
{
    if (form == WindowForm::Standard)
        return set(out,
                   {US, 0x28, 0x44, 0x0D, 0x00, 0x01, byte(window), 0x66, 0x01, 0x02, byte(left + 1), 0x00,
                    byte(top + 1), 0x00, byte(right - left), 0x00, byte(bottom - top), 0x00});
    return set(out,
               {ESC, 0x57, byte(window), 0x01, byte(left + 1), byte(top + 1), byte(right), byte(bottom)});
}

LONG CDispCmd::MakeDeleteWindow(CStringEx& out, LONG window, WindowForm form) const
{
    if (form == WindowForm::Standard) return set(out, {US, 0x28, 0x44, 0x02, 0x00, 0x02, byte(window)});
    return set(out, {ESC, 0x57, byte(window), 0x00});
}

LONG CDispCmd::MakeSelectWindow(CStringEx& out, LONG window) const
{
    return set(out, {US, 0x28, 0x44, 0x03, 0x00, 0x04, byte(window), 0x00});
}

LONG CDispCmd::MakeCharset(CStringEx& out, LONG characterSet, bool doubleByte, const CDispFont& fonts) const
{
    out.clear();
    if (characterSet == 0) return 0;
    if (characterSet == kUnicode) return fonts.MakeUnicodeMode(out);
    fonts.MakeCodePageMode(out);
    CStringEx table;
    MakeCodeTable(table, characterSet, doubleByte);
    out.Append(table);
    return static_cast<LONG>(out.size());
}

LONG CDispCmd::MakeCharsetChange(CStringEx& out, LONG word, LONG previous, bool doubleByte,
                                 const CDispFont& fonts) const
{
    out.clear();
    if (word == previous || (word & kCharsetMask) == (previous & kCharsetMask)) return 0;
    return MakeCharset(out, word & kCharsetMask, doubleByte, fonts);
}

}   // namespace graphicdisplay

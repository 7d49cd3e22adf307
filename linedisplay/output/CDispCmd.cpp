/*
 * Turns display settings into command bytes for a customer display. A character set is looked up
 * in a sorted table, and the small add helpers append single commands that the class methods
 * combine. Build methods start from an empty buffer, while Append methods leave earlier bytes in
 * place and count just their own, so several commands can share one buffer. The window and line
 * graphic flag decides whether positions are cells or dots and whether size, font and spacing
 * commands are written at all.
 */
#include "linedisplay/output/CDispCmd.h"

#include <algorithm>
#include <initializer_list>

namespace linedisplay {

namespace {

constexpr BYTE ESC = 0x1B, US = 0x1F;
constexpr BYTE kOn = 0x31, kOff = 0x30;
constexpr BYTE kJapaneseMode = 0x60, kChineseMode = 0x61;

// OPOS character set → code table t and international set i of ESC t t ESC R i, and the double-byte
// switches: the one sent first and the value of each.
struct CharacterSetRow {
    LONG characterSet;
    BYTE table;
    BYTE international;
    BYTE firstSwitch;
    BYTE firstValue;
    BYTE secondSwitch;
    BYTE secondValue;
};
// Rows 932 and 936 switch one double-byte mode on, and that switch goes out second, after the
// other has been sent 0. The remaining rows send 0 to both, so a change from 932 to 437 also ends
// double-byte mode.
constexpr CharacterSetRow kCharacterSets[] = {
    {254, 0xFE, 0, kChineseMode, 0, kJapaneseMode, 0},  {255, 0xFF, 0, kChineseMode, 0, kJapaneseMode, 0},
    {437, 0x00, 0, kChineseMode, 0, kJapaneseMode, 0},  {850, 0x02, 0, kChineseMode, 0, kJapaneseMode, 0},
    {852, 0x12, 0, kChineseMode, 0, kJapaneseMode, 0},  {858, 0x13, 0, kChineseMode, 0, kJapaneseMode, 0},
    {860, 0x03, 0, kChineseMode, 0, kJapaneseMode, 0},  {863, 0x04, 0, kChineseMode, 0, kJapaneseMode, 0},
    {865, 0x05, 0, kChineseMode, 0, kJapaneseMode, 0},  {866, 0x11, 0, kChineseMode, 0, kJapaneseMode, 0},
    {932, 0x01, 8, kJapaneseMode, 0, kChineseMode, 1},  {936, 0x00, 0, kChineseMode, 0, kJapaneseMode, 1},
    {998, 0x00, 0, kChineseMode, 0, kJapaneseMode, 0},  {999, 0x10, 0, kChineseMode, 0, kJapaneseMode, 0},
    {1252, 0x10, 0, kChineseMode, 0, kJapaneseMode, 0},
};
// findCharacterSet does a binary search, so a row added out of order could make sets impossible to
// find; this stops the build instead.
static_assert(std::is_sorted(std::begin(kCharacterSets), std::end(kCharacterSets),
                             [](const CharacterSetRow& a, const CharacterSetRow& b) {
                                 return a.characterSet < b.characterSet;
                             }));

const CharacterSetRow* findCharacterSet(LONG characterSet)
{
    auto it = std::lower_bound(std::begin(kCharacterSets), std::end(kCharacterSets), characterSet,
                               [](const CharacterSetRow& row, LONG value) { return row.characterSet < value; });
    return it != std::end(kCharacterSets) && it->characterSet == characterSet ? it : nullptr;
}

LONG set(CStringEx& out, std::initializer_list<BYTE> bytes)
{
    out.assign(bytes.begin(), bytes.end());
    return static_cast<LONG>(out.size());
}

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Any nonzero value counts as on, so callers can pass a masked bit such as newWord & attr::kBlink
// directly. On gives 1F 28 47 02 00 21 31, off ends in 30.
void addBlink(CStringEx& out, LONG on) { add(out, {US, 0x28, 0x47, 2, 0, 0x21, on ? kOn : kOff}); }
void addReverse(CStringEx& out, LONG on) { add(out, {US, 0x28, 0x47, 2, 0, 0x22, on ? kOn : kOff}); }
void addCharacterSet(CStringEx& out, const CharacterSetRow& row)
{
    add(out, {ESC, 0x74, row.table, ESC, 0x52, row.international,
              US, 0x28, 0x47, 2, 0, row.firstSwitch, row.firstValue,
              US, 0x28, 0x47, 2, 0, row.secondSwitch, row.secondValue});
}

BYTE low(LONG v) { return static_cast<BYTE>(v & 0xFF); }
BYTE high(LONG v) { return static_cast<BYTE>((v >> 8) & 0xFF); }

}   // namespace

LONG CDispCmd::BuildCursorPosition(CStringEx& out, LONG row, LONG column) const
{
    // Rows and columns come in counted from 0 and go out from 1, so the top-left cell is 1F 24 01
    // 01. Each must fit in one byte after the addition.
    if (!isGraphic())
        return set(out, {US, 0x24, low(column + 1), low(row + 1)});
    // Column and row are two separate commands, low byte first: column 300 (0x12C) goes out as 2C
    // 01.
    return set(out, {US, 0x28, 0x44, 4, 0, 6, 0x30, low(column), high(column),
                     US, 0x28, 0x44, 4, 0, 6, 0x31, low(row), high(row)});
}

LONG CDispCmd::BuildBlink(CStringEx& out, LONG on) const
{
    out.clear();
    addBlink(out, on);
    return static_cast<LONG>(out.size());
}

LONG CDispCmd::BuildReverse(CStringEx& out, LONG on) const
{
    out.clear();
    addReverse(out, on);
    return static_cast<LONG>(out.size());
}

LONG CDispCmd::BuildCharacterSet(CStringEx& out, LONG characterSet) const
{
    out.clear();
    if (const CharacterSetRow* row = findCharacterSet(characterSet))
        addCharacterSet(out, *row);
    return static_cast<LONG>(out.size());
}

LONG CDispCmd::BuildSizeCommand(CStringEx& out, LONG vertical, LONG horizontal) const
{
    if (!isGraphic()) {
        out.clear();
        return 0;
    }
    // The horizontal scale is sent before the vertical one, the reverse of the parameter order.
    return set(out, {US, 0x28, 0x47, 3, 0, 0x20, low(horizontal), low(vertical)});
}

LONG CDispCmd::BuildFontCommand(CStringEx& out, LONG font) const
{
    out.clear();
    // The mode is tested before the font, so an unknown font answers 0 in character mode and -1 in
    // graphic mode.
    if (!isGraphic())
        return 0;
    if (font != 10 && font != 11)
        return -1;
    return set(out, {US, 0x28, 0x47, 2, 0, 0x40, font == 10 ? kOff : kOn});
}

LONG CDispCmd::BuildLineSpacingCommand(CStringEx& out, LONG dots) const
{
    if (!isGraphic()) {
        out.clear();
        return 0;
    }
    return set(out, {US, 0x28, 0x48, 2, 0, 0x20, low(dots)});
}

LONG CDispCmd::BuildAttributeReset(CStringEx& out) const
{
    out.clear();
    return AppendAttributeReset(out);
}

LONG CDispCmd::AppendAttributeReset(CStringEx& out) const
{
    const size_t before = out.size();
    addBlink(out, 0);
    addReverse(out, 0);
    return static_cast<LONG>(out.size() - before);
}

LONG CDispCmd::BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const
{
    out.clear();
    return AppendAttributeChange(out, newWord, oldWord);
}

LONG CDispCmd::AppendAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const
{
    const size_t before = out.size();
    // Each set bit marks a difference. Passing ~newWord as oldWord makes all bits differ, which
    // forces blink, reverse and the character set out whatever the display had before.
    const LONG differ = newWord ^ oldWord;
    if (differ & attr::kBlink)
        addBlink(out, newWord & attr::kBlink);
    if (differ & attr::kReverse)
        addReverse(out, newWord & attr::kReverse);
    if (differ & attr::kCharacterSetMask) {
        // A set without a table row appends nothing, so the returned count may be 0 although the
        // words differ.
        if (const CharacterSetRow* row = findCharacterSet(attr::characterSet(newWord)))
            addCharacterSet(out, *row);
    }
    return static_cast<LONG>(out.size() - before);
}

}   // namespace linedisplay

// Text of a graphic window into dot cells and display bytes: the escape sequences (ESC | ... B, C
// and N), carriage return and line feed, double-byte characters of 932 and 936 (always in the
// 8 x 16 font), the wrap at the window's right edge and the scroll of cells and display. The
// display scrolls one step behind the cells: a scroll shows the line typed before it by a band
// redraw from the cells, and the text's last scroll is shown by a closing unit.
#include "linedisplay/output/CGraphicWindow.h"

#include "linedisplay/output/CDispBmpInfo.h"

#include <algorithm>
#include <string>

namespace linedisplay {

namespace {

constexpr BYTE LF = 0x0A, CR = 0x0D, ESC = 0x1B, BAR = 0x7C;
// Vertical scroll mode, line feed, overwrite mode: the display's window scrolls up one line.
constexpr BYTE kScrollStep[] = {0x1F, 0x02, 0x0A, 0x1F, 0x01};
// The same with a carriage return first: the cursor goes to the next line's start.
constexpr BYTE kLineFeed[] = {0x1F, 0x02, 0x0D, 0x0A, 0x1F, 0x01};
constexpr LONG kSizeBits = 0x7FF000;
constexpr LONG kLargestBitmapNumber = 255;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }
template <size_t N> void append(CStringEx& out, const BYTE (&more)[N]) { out.insert(out.end(), more, more + N); }

bool allDigits(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}   // namespace

struct CGraphicWindow::Parse {
    enum class Step { Scroll, LineFeed };

    CGraphicWindow& w;
    LONG& row;
    LONG& column;
    LONG& word;
    LONG all;
    std::vector<CStringEx> units;
    CStringEx segment;
    // The head of the current unit that a shown scroll keeps (the text's first attribute commands).
    size_t keep = 0;
    bool positionNeeded = true;
    bool pending = false;
    bool scrolled = false;
    bool failed = false;
    LONG sent = 0;
    LONG spacing = 0;

    LONG vh() const { return w.viewportHeight(); }
    LONG vw() const { return w.viewportWidth(); }

    void closeUnit()
    {
        if (segment.empty()) return;
        units.push_back(std::move(segment));
        segment.clear();
        keep = 0;
    }

    void change(CStringEx& out, LONG newWord, LONG oldWord)
    {
        CStringEx part;
        w.BuildAttributeChange(part, newWord, oldWord);
        append(out, part);
        if ((newWord ^ oldWord) & kSizeBits) spacing = newWord;
        sent = newWord;
    }

    void position(CStringEx& out, LONG r, LONG c)
    {
        CStringEx part;
        w.BuildPosition(part, r, c);
        append(out, part);
    }

    void lineSpacing(CStringEx& out, LONG dots)
    {
        CStringEx part;
        CDispCmd(1).BuildLineSpacingCommand(part, dots);
        append(out, part);
    }

    // The display scrolls by amount dot rows and the band it freed is drawn from the cells.
    void scrollUnit(LONG amount, Step step)
    {
        CStringEx unit;
        position(unit, vh() - amount, 0);
        lineSpacing(unit, amount);
        step == Step::Scroll ? append(unit, kScrollStep) : append(unit, kLineFeed);
        lineSpacing(unit, lineHeight(spacing));
        const LONG before = sent;
        const LONG left = w.RedrawBand(unit, amount, sent, all);
        if ((left ^ before) & kSizeBits) spacing = left;
        sent = left;
        change(unit, word, sent);
        units.push_back(std::move(unit));
    }

    // A line that does not fit: the cells move up one line; the display follows one step behind.
    void lineScroll(LONG amount, Step step)
    {
        if (!scrolled) {
            if (word != sent) change(segment, word, sent);
            closeUnit();
        } else {
            // The band redraw draws what was typed on that line.
            segment.resize(keep);
            closeUnit();
            scrollUnit(amount, step);
        }
        w.ScrollUpRows(amount);
        pending = false;
        scrolled = true;
    }

    void lineFeed()
    {
        const LONG lh = lineHeight(word);
        if (lh > vh()) {
            failed = true;
            return;
        }
        if (pending) lineScroll(lh, Step::Scroll);
        const LONG oldColumn = column;
        column = 0;
        positionNeeded = true;
        if (w.m_rows < row + 2 * lh) {
            pending = true;
            return;
        }
        const bool visible = row >= w.m_vOffset && row + 2 * lh <= w.m_vOffset + vh();
        if (visible && oldColumn < w.m_hOffset + vw()) {
            position(segment, row - w.m_vOffset, 0);
            if (word != sent) change(segment, word, sent);
            lineSpacing(segment, lh);
            append(segment, kLineFeed);
        }
        row += lh;
        closeUnit();
    }

    // A character of one or two bytes at the cursor.
    void place(BYTE first, BYTE second)
    {
        // A double-byte character is drawn in the 8 x 16 font whatever the current one is.
        const LONG cellWord = second ? word & ~attr::kSmallFont : word;
        const LONG cw = horizontalOf(cellWord) * cellWidthOf(cellWord) * (second ? 2 : 1);
        const LONG ch = lineHeight(cellWord);
        if (cw > vw() || ch > vh()) {
            failed = true;
            return;
        }
        const LONG lh = lineHeight(word);
        if (pending) lineScroll(lh, Step::Scroll);
        if (column + cw > w.m_columns) {
            column = 0;
            positionNeeded = true;
            if (row + 2 * lh > w.m_rows) pending = true;
            else row += lh;
        }
        if (pending) lineScroll(lh, Step::Scroll);
        if (const LONG overflow = row + ch - w.m_rows; overflow > 0) {
            row -= overflow;
            if (row < 0) {
                failed = true;
                return;
            }
            if (overflow == ch) {
                lineScroll(overflow, Step::Scroll);
            } else {
                w.ScrollUpRows(overflow);
                if (word != sent) change(segment, word, sent);
                closeUnit();
                scrollUnit(overflow, Step::Scroll);
            }
        }
        store(first, second, cellWord, cw, ch);
        const bool visible = row >= w.m_vOffset && row + ch <= w.m_vOffset + vh() && column >= w.m_hOffset &&
                             column + cw <= w.m_hOffset + vw();
        if (visible) {
            if (positionNeeded || all) position(segment, row - w.m_vOffset, column - w.m_hOffset);
            positionNeeded = false;
            if (all) change(segment, cellWord, ~cellWord);
            else if (cellWord != sent) change(segment, cellWord, sent);
            segment.push_back(first);
            if (second) segment.push_back(second);
        } else {
            positionNeeded = true;
        }
        column += cw;
    }

    // The character replaces whatever started inside its block.
    void store(BYTE first, BYTE second, LONG cellWord, LONG cw, LONG ch)
    {
        const LONG bottom = std::min(row + ch, w.m_rows), right = std::min(column + cw, w.m_columns);
        for (LONG r = row; r < bottom; ++r) {
            Cell* cells = w.rowCells(r);
            for (LONG c = column; c < right; ++c)
                if (cells[c].first) cells[c] = Cell{cellWord, 0, 0, {}};
        }
        w.rowCells(row)[column] = Cell{cellWord, first, second, {}};
    }

    // Bitmap n at the cursor, shown as far as it lies in the viewport.
    void showBitmap(LONG n)
    {
        LONG bw = 0, bh = 0;
        if (!w.m_bitmaps || w.m_bitmaps->GetBitmapSize(n, bw, bh) != 0) return;
        w.AddBitmapRect(n, row, column);
        const LONG left = std::max(column, w.m_hOffset), top = std::max(row, w.m_vOffset);
        const LONG right = std::min(column + bw, w.m_hOffset + vw()), bottom = std::min(row + bh, w.m_vOffset + vh());
        if (left < right && top < bottom) {
            LONG ext = 0;
            w.m_bitmaps->BuildShowPart(segment, n, left - w.m_hOffset, top - w.m_vOffset, left - column, top - row,
                                       right - left, bottom - top, ext);
        }
        column = std::min(column + bw, w.m_columns);
        positionNeeded = true;
        w.m_bitmapShown = true;
    }

    void showAsText(const std::string& bytes)
    {
        for (char c : bytes) {
            if (failed) return;
            place(static_cast<BYTE>(c), 0);
        }
    }

    // An escape sequence ended by letter; one that means nothing is shown as text.
    void escape(const std::string& collected, BYTE letter)
    {
        if (letter == 'B') {
            if (allDigits(collected) && collected.size() <= 3) {
                const LONG n = std::stol(collected);
                // A bitmap number that is not defined is skipped silently.
                if (n >= 1 && n <= kLargestBitmapNumber) {
                    showBitmap(n);
                    return;
                }
            }
        } else if (letter == 'C') {
            if (collected == "b") {
                word = w.ChangeAttribute(2, word, 1);
                return;
            }
            if (collected == "rv") {
                word = w.ChangeAttribute(3, word, 1);
                return;
            }
            static constexpr LONG kPairs[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
            if (collected.size() == 1 && collected[0] >= '1' && collected[0] <= '4') {
                const auto* pair = kPairs[collected[0] - '1'];
                word = w.ChangeAttribute(5, word, pair[0] - 1);
                word = w.ChangeAttribute(6, word, pair[1] - 1);
                return;
            }
            if (collected.size() == 2 && collected[0] >= '1' && collected[0] <= '8' &&
                (collected[1] == 'h' || collected[1] == 'v')) {
                word = w.ChangeAttribute(collected[1] == 'h' ? 5 : 6, word, collected[0] - '1');
                return;
            }
        } else if (collected.empty()) {
            word = w.ChangeAttribute(0, word, 0);
            if (w.m_reverse) word = w.ChangeAttribute(3, word, 1);
            return;
        }
        showAsText(std::string("\x1B|") + collected + static_cast<char>(letter));
    }

    LONG run(const BYTE* data, LONG length, CStringEx& out, bool* scrolledFlag, std::vector<CStringEx>* unitList)
    {
        scrolled = scrolledFlag ? *scrolledFlag : false;
        if (!unitList) {
            word = w.ChangeAttribute(1, word, w.m_sink->CharacterSet());
            word = w.ChangeAttribute(0, word, 0);
            if (w.m_reverse) word = w.ChangeAttribute(3, word, 1);
            change(segment, word, ~word);
            keep = segment.size();
        }
        sent = spacing = word;
        w.m_bitmapShown = false;
        bool inEscape = false, lastBreak = false;
        std::string collected;
        for (LONG i = 0; i < length && !failed; ++i) {
            const BYTE b = data[i];
            const bool escapeStart = b == ESC && i + 1 < length && data[i + 1] == BAR;
            if (inEscape) {
                if (escapeStart) {
                    showAsText(std::string("\x1B|") + collected);
                    collected.clear();
                    ++i;
                } else if (b == 'B' || b == 'C' || b == 'N') {
                    inEscape = false;
                    escape(collected, b);
                } else {
                    collected.push_back(static_cast<char>(b));
                }
                continue;
            }
            lastBreak = false;
            if (escapeStart) {
                inEscape = true;
                collected.clear();
                ++i;
            } else if (b == CR && i + 1 < length && data[i + 1] == LF) {
                lineFeed();
                lastBreak = true;
                ++i;
            } else if (b == CR) {
                column = 0;
                positionNeeded = true;
                segment.push_back(CR);
                lastBreak = true;
            } else if (b == LF) {
                lineFeed();
                lastBreak = true;
            } else if (w.IsDoubleByteCharacterSet(word) && w.IsLeadByte(b) && i + 1 < length) {
                // A lead byte without its trail byte goes together with the byte after it.
                if (w.IsTrailByte(data[i + 1])) place(b, data[i + 1]);
                ++i;
            } else {
                place(b, 0);
            }
        }
        if (inEscape && !failed) showAsText(collected);
        if (failed) return -1;
        if (lastBreak && pending) lineScroll(lineHeight(word), Step::LineFeed);
        if (!unitList && scrolled) {
            segment.resize(keep);
            closeUnit();
            scrollUnit(lineHeight(word), Step::LineFeed);
        }
        closeUnit();
        if (scrolledFlag) *scrolledFlag = scrolled;
        const LONG count = static_cast<LONG>(units.size());
        if (unitList) {
            *unitList = std::move(units);
        } else {
            for (const CStringEx& unit : units) append(out, unit);
        }
        return count;
    }
};

LONG CGraphicWindow::ParseText(LONG& row, LONG& column, LONG& attribute, const BYTE* data, LONG length,
                               CStringEx& out, LONG allAttributes, bool* scrolled, std::vector<CStringEx>* units)
{
    Parse parse{*this, row, column, attribute, allAttributes, {}, {}};
    return parse.run(data, length, out, scrolled, units);
}

}   // namespace linedisplay

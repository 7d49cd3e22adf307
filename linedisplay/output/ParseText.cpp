// Window text into cells and device bytes: carriage return and line feed, the blink, reverse and
// normal escape sequences, double-byte characters, the wrap at the end of a row and the scroll of
// the window. The display scrolls one step behind the cells: each shown scroll also rewrites the
// row filled since the previous one, and the last scroll is shown at the end of the call.
#include "linedisplay/output/CDispWindow.h"

#include <string>

namespace linedisplay {

namespace {

constexpr BYTE LF = 0x0A, CR = 0x0D, ESC = 0x1B, BAR = 0x7C;
// Vertical scroll mode, carriage return, line feed, overwrite mode: the next line in the viewport.
constexpr BYTE kNextLine[] = {0x1F, 0x02, 0x0D, 0x0A, 0x1F, 0x01};
// Vertical scroll mode, line feed, overwrite mode: the display window scrolls up one line.
constexpr BYTE kScrollLine[] = {0x1F, 0x02, 0x0A, 0x1F, 0x01};

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }
template <size_t N>
void append(CStringEx& out, const BYTE (&more)[N]) { out.insert(out.end(), more, more + N); }

}   // namespace

struct CDispWindow::Parse {
    CDispWindow& w;
    LONG& row;
    LONG& column;
    LONG& attribute;
    LONG positionEach;
    // What is done goes straight to out; the row being written waits in segment, since a scroll
    // of the display replaces it.
    CStringEx& out;
    CStringEx& segment;
    bool scrolled = false;
    bool scrollPending = false;
    LONG scrolls = 0;

    LONG top() const { return w.m_rowOffset; }
    LONG bottom() const { return w.m_rowOffset + w.viewportHeight(); }
    LONG left() const { return w.m_columnOffset; }
    LONG right() const { return w.m_columnOffset + w.viewportWidth(); }
    bool rowVisible(LONG r) const { return r >= top() && r < bottom(); }

    void closeSegment()
    {
        append(out, segment);
        segment.clear();
    }

    void position(CStringEx& to, LONG viewportRow, LONG viewportColumn)
    {
        w.BuildPosition(w.m_position, viewportRow, viewportColumn);
        append(to, w.m_position);
    }

    // The scroll not yet shown: the whole viewport once per text output, else a line feed in the
    // window and the bottom row again.
    void showScroll()
    {
        LONG ended = 0;
        if (w.m_redrawOnScroll) {
            ended = w.appendContents(out);
            w.m_redrawOnScroll = false;
        } else {
            position(out, w.viewportHeight() - 1, 0);
            append(out, kScrollLine);
            ended = w.appendRow(out, bottom() - 1, w.m_rowStartAttribute, w.viewportHeight() - 1, positionEach);
        }
        w.m_sentAttribute = w.m_rowStartAttribute = ended;
        w.m_positionLost = true;
    }

    void scroll()
    {
        if (!scrolled) {
            closeSegment();
            w.m_rowStartAttribute = w.m_sentAttribute;
        } else {
            segment.clear();
            showScroll();
        }
        w.ScrollCells(ScrollDirection::Up, CDispData::kEmpty, 1);
        ++scrolls;
        scrolled = true;
    }

    void makePendingScroll()
    {
        if (scrollPending) {
            scrollPending = false;
            scroll();
        }
    }

    void nextRow()
    {
        if (row == w.m_rows - 1) {
            scroll();
        } else {
            ++row;
            closeSegment();
        }
    }

    void lineFeed()
    {
        makePendingScroll();
        const LONG oldColumn = column;
        column = 0;
        if (row == w.m_rows - 1) {
            scrollPending = true;
            return;
        }
        // After a full row the display window has wrapped its cursor to the next line already.
        if (rowVisible(row) && rowVisible(row + 1) && oldColumn < right()) {
            position(segment, row - top(), 0);
            append(segment, kNextLine);
        }
        ++row;
        closeSegment();
    }

    // One character of width 1 or 2; false when the window cannot show it.
    bool character(const BYTE* data, LONG length, LONG& i)
    {
        if (column >= w.m_columns) {
            column = 0;
            nextRow();
        }
        makePendingScroll();
        BYTE bytes[2] = {data[i], 0};
        LONG width = 1;
        if (w.IsDoubleByteCharacterSet(attribute) && w.IsLeadByte(data[i]) && i + 1 < length) {
            if (!w.IsTrailByte(data[i + 1])) {
                ++i;   // a lead byte without its trail byte: both are dropped
                return true;
            }
            if (!w.m_doubleByteAllowed)
                return false;
            bytes[1] = data[++i];
            width = 2;
        }
        CDispWindow::Row* cells = &w.m_cells[static_cast<size_t>(row)];
        if (column > 0 && (*cells)[static_cast<size_t>(column - 1)].isDoubleByte())
            (*cells)[static_cast<size_t>(column - 1)] =
                CDispData::Empty((*cells)[static_cast<size_t>(column - 1)].attribute());
        if (column + width > w.m_columns) {
            for (LONG c = column; c < w.m_columns; ++c)
                (*cells)[static_cast<size_t>(c)] = CDispData::Empty(attribute);
            column = 0;
            w.m_positionLost = true;
            nextRow();
            cells = &w.m_cells[static_cast<size_t>(row)];
        }
        (*cells)[static_cast<size_t>(column)].Set(bytes, static_cast<size_t>(width), attribute);
        if (width == 2)
            (*cells)[static_cast<size_t>(column + 1)] = CDispData::Empty(attribute);
        if (scrolled) {
            // After a scroll the row stays the last one and the scroll shown at the end rewrites
            // it from the cells: bytes written for it now would be dropped.
        } else if (rowVisible(row) && column >= left() && column + width <= right()) {
            if (w.m_positionLost || positionEach) {
                position(segment, row - top(), column - left());
                w.m_positionLost = false;
            }
            if (positionEach) {
                w.AppendAttributeChange(segment, attribute, ~attribute);
                w.m_sentAttribute = attribute;
            } else if (attribute != w.m_sentAttribute) {
                w.AppendAttributeChange(segment, attribute, w.m_sentAttribute);
                w.m_sentAttribute = attribute;
            }
            segment.insert(segment.end(), bytes, bytes + width);
        } else {
            w.m_positionLost = true;
        }
        column += width;
        return true;
    }

    bool literal(const CStringEx& bytes)
    {
        for (LONG i = 0; i < static_cast<LONG>(bytes.size()); ++i)
            if (!character(bytes.data(), static_cast<LONG>(bytes.size()), i))
                return false;
        return true;
    }

    static CStringEx escapeBytes(const std::string& text, char closing)
    {
        std::string all = "\x1b|" + text;
        if (closing)
            all.push_back(closing);
        return CStringEx(all.data(), static_cast<int>(all.size()));
    }

    LONG run(const BYTE* data, LONG length)
    {
        w.m_positionLost = true;
        attribute = (attribute & ~attr::kCharacterSetMask) | attr::characterSet(w.m_sink->CharacterSet());
        if (w.m_reverse)
            attribute |= attr::kReverse;
        w.AppendAttributeChange(segment, attribute, ~attribute);
        w.m_sentAttribute = w.m_rowStartAttribute = attribute;

        bool escape = false;
        bool endedWithLineEnd = false;
        std::string text;
        for (LONG i = 0; i < length; ++i) {
            const BYTE b = data[i];
            endedWithLineEnd = !escape && (b == LF || b == CR);
            if (escape && (b == LF || b == CR)) {
                text.push_back(static_cast<char>(b));
                continue;
            }
            if (b == LF) {
                lineFeed();
            } else if (b == CR) {
                makePendingScroll();
                if (i + 1 < length && data[i + 1] == LF) {
                    ++i;
                    lineFeed();
                } else {
                    segment.push_back(CR);
                    column = 0;
                }
            } else if (b == ESC && i + 1 < length && data[i + 1] == BAR) {
                if (escape && !literal(escapeBytes(text, 0)))
                    return -1;
                escape = true;
                text.clear();
                ++i;
            } else if (escape && b == 'C') {
                escape = false;
                if (text == "b")
                    attribute |= attr::kBlink;
                else if (text.find("rv") != std::string::npos)
                    attribute |= attr::kReverse;
                else if (!literal(escapeBytes(text, 'C')))
                    return -1;
            } else if (escape && b == 'N') {
                escape = false;
                if (text.empty()) {
                    attribute &= ~(attr::kBlink | attr::kReverse);
                    if (w.m_reverse)
                        attribute |= attr::kReverse;
                } else if (!literal(escapeBytes(text, 'N'))) {
                    return -1;
                }
            } else if (escape) {
                text.push_back(static_cast<char>(b));
            } else if (!character(data, length, i)) {
                return -1;
            }
        }
        if (escape && !literal(CStringEx(text.data(), static_cast<int>(text.size()))))
            return -1;
        if (scrollPending && endedWithLineEnd) {
            // The data ended with a line feed at the last row: the scroll happens now, uncounted.
            // One followed only by an escape sequence waits for no character and is not made.
            scrollPending = false;
            scroll();
            --scrolls;
        }
        if (scrolled) {
            segment.clear();
            showScroll();
        } else if (!segment.empty()) {
            closeSegment();
        }
        return scrolls;
    }
};

LONG CDispWindow::ParseText(LONG& row, LONG& column, LONG& attribute, const BYTE* data, LONG length,
                            CStringEx& out, LONG positionEach)
{
    // A text that cannot be placed leaves out as it was.
    const size_t before = out.size();
    m_segment.clear();
    Parse parse{*this, row, column, attribute, positionEach, out, m_segment};
    const LONG result = parse.run(data, length);
    if (result < 0)
        out.resize(before);
    return result;
}

}   // namespace linedisplay

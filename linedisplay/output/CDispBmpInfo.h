// The service's bitmaps: the table of loaded records (numbered from 1) with the command that
// downloads them all, the commands that show one, and the rectangles where windows showed bitmaps
// (window dots) so that redraws and scrolls show them again. One object per service; every window
// holds the same one. Copyable, for the service's backup while a download is under way.
#pragma once

#include "linedisplay/output/CDispBmpDownload.h"

#include <vector>

namespace linedisplay {

class CDispBmpInfo {
public:
    // Left, top, right, bottom (exclusive), window dots.
    struct Rect {
        LONG left = 0, top = 0, right = 0, bottom = 0;
    };
    static constexpr size_t kMemoryBytes = 4096;
    // The download command counts its bitmaps in one byte.
    static constexpr size_t kMostBitmaps = 255;

    // The file as bitmap number (1 to the table size + 1: one past the end appends).
    LONG LoadBitmap(const std::string& fileName, LONG number, LONG& extended);
    LONG LoadBitmapData(const std::vector<BYTE>& file, LONG number, LONG& extended);
    LONG RemoveBitmap(LONG number);
    LONG GetBitmapSize(LONG number, LONG& width, LONG& height) const;
    LONG AddRect(LONG number, LONG row, LONG column);
    // Direction 1 up, 2 down, 3 left, 4 right by count; limit the window's height or width.
    void ShiftRects(LONG direction, LONG count, LONG limit);
    void ClearRects();
    // The shown rectangles as they are, and put back (a refused text leaves them as they were).
    struct Shown {
        std::vector<Rect> rects;
        std::vector<LONG> numbers;
    };
    Shown SaveShown() const { return {m_rects, m_numbers}; }
    void RestoreShown(Shown shown)
    {
        m_rects = std::move(shown.rects);
        m_numbers = std::move(shown.numbers);
    }
    LONG BuildDownloadCommand(CStringEx& out) const;
    LONG BuildShowPart(CStringEx& out, LONG number, LONG x, LONG y, LONG sourceX, LONG sourceY, LONG width, LONG height,
                       LONG& extended) const;
    LONG BuildShow(CStringEx& out, LONG number, LONG x, LONG y, LONG& extended) const;
    // Every shown rectangle meeting clip, positioned from origin's top-left corner.
    LONG BuildRegion(CStringEx& out, const Rect& origin, const Rect& clip) const;

    size_t count() const { return m_records.size(); }
    size_t memoryUsed() const { return m_memory; }
    const CStringEx& record(size_t index) const { return m_records[index]; }
    const std::vector<Rect>& rects() const { return m_rects; }

private:
    LONG store(CDispBmpDownload& converter, LONG number, LONG& extended);

    std::vector<CStringEx> m_records;
    std::vector<Rect> m_rects;
    std::vector<LONG> m_numbers;
    size_t m_memory = 0;
};

}   // namespace linedisplay

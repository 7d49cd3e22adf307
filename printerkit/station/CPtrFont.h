// One printer font of a station: the character cell of its single-byte characters (record A) and
// of its double-byte characters (record B), nine 32-bit words each. Readers and writers on other
// threads see whole records: both accessors hold the font's own lock for the copy.
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <mutex>

namespace printerkit {

// The words of a cell record, in order.
enum FontWord : size_t {
    kCellWidth = 0,
    kCellHeight = 1,
    kCharType = 2,         // 2: a cell counted double for line and sideways widths
    kFontKind = 3,         // the printer font the cell selects (0 first, 1 second, ...)
    kWidthMax = 4,         // largest horizontal magnification
    kHeightMax = 5,        // largest vertical magnification
    kFontCodePage = 6,     // fixed code page, -1 when the cell follows the character set
    kRegisteredKind = 7,   // kind of the registered font laid over the cell, 0 for built-in cells
    kFontBaseLine = 8,     // base line of the registered font, 0 otherwise
    kFontWords = 9,
};

using FontCell = std::array<LONG, kFontWords>;

class CPtrFont {
public:
    // Both records {1, 1, 1, 0, 1, 1, -1, 0, 0}.
    CPtrFont();
    CPtrFont(const FontCell& single, const FontCell& dual);
    virtual ~CPtrFont() = default;
    CPtrFont(const CPtrFont&) = delete;
    CPtrFont& operator=(const CPtrFont&) = delete;

    virtual void SetMetrics(const FontCell& single, const FontCell& dual);
    virtual void GetMetrics(FontCell* single, FontCell* dual) const;

    // The cell a station table builds from (width, height, kind): record B 24 x 24 unless given.
    static FontCell Cell(LONG width, LONG height, LONG kind);
    // An empty cell: every metric 0, CharType 1, code page -1.
    static FontCell EmptyCell();

private:
    FontCell m_single;
    FontCell m_dual;
    mutable std::mutex m_lock;
};

}   // namespace printerkit

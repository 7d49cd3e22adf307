// The receipt tables of the 80 mm, 203 dpi compact thermal models: the normal table, which the
// other compact tables are told against, and the 42-column table (13-dot cells on a 546-dot line),
// with its variant whose double-byte records are 26 x 24.
#pragma once

#include "printerkit/station/CPtrStCommonProperty.h"

namespace printerkit::compact203 {

using Table = CPtrStCommonProperty::Table;
using CellRow = CPtrStCommonProperty::CellRow;

enum class Layout {
    Normal,            // 12 x 24 and 9 x 17 cells, 576 dots, "48,64"
    Mode42C,           // 13 x 24 and 9 x 17 cells, 546 dots, "42,60"
    Mode42CWideDual,   // the 42-column table with 26 x 24 double-byte records
};

const Table& ReceiptTable(Layout layout);

// The font cells of the 42-column paper switch: record 0 (80 mm) and every other paper.
struct PaperFonts {
    std::vector<CellRow> cells;
    CellRow defaults;
};
PaperFonts WidePaperFonts(LONG dualWidth);
PaperFonts NarrowPaperFonts();

// Values the model tables change against the normal ones.
constexpr LONG kBarcodeWithExtraSymbols = 8183;   // 0x1FF7 where the normal table has 0x7F7
constexpr LONG kBitmapWithExtraKinds = 1658;      // 0x67A where the normal table has 0x27A
constexpr LONG kPaperWithoutWidthRead = 16;       // 0x10: the paper width is not read at claim

}   // namespace printerkit::compact203

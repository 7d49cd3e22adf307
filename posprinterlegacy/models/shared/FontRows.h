// A font row as the impact and slip families' tables write it: twelve numbers, the single-byte
// cell (width, height, character type, printer font, largest width and height multipliers) and
// then the double-byte cell in the same order.
#pragma once

#include "printerkit/station/TableEdits.h"

#include <array>

namespace posprinterlegacy {

inline printerkit::tables::CellRow FontRow(const std::array<LONG, 12>& v)
{
    const auto cell = [&](size_t at) {
        printerkit::FontCell c = printerkit::CPtrFont::Cell(v[at], v[at + 1], v[at + 3]);
        c[printerkit::kCharType] = v[at + 2];
        c[printerkit::kWidthMax] = v[at + 4];
        c[printerkit::kHeightMax] = v[at + 5];
        return c;
    };
    return {cell(0), cell(6)};
}

}   // namespace posprinterlegacy

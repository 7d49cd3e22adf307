// Helpers that write a model's station table as another table with some values changed.
#pragma once

#include "printerkit/station/CPtrStCommonProperty.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace printerkit::tables {

using Table = CPtrStCommonProperty::Table;
using CellRow = CPtrStCommonProperty::CellRow;
using NumberRow = CPtrStCommonProperty::NumberRow;
using PaperRow = CPtrStCommonProperty::PaperRow;

// A cell W x H of a kind with its double-byte record w x h; both magnifications up to 8 unless
// record B's are given.
inline CellRow Cell(LONG width, LONG height, LONG kind, LONG dualWidth = 24, LONG dualHeight = 24,
                    LONG dualMax = 8)
{
    FontCell dual = CPtrFont::Cell(dualWidth, dualHeight, kind);
    dual[kWidthMax] = dual[kHeightMax] = dualMax;
    return {CPtrFont::Cell(width, height, kind), dual};
}

// Replaces the values of the ids given; an id the table lacks is added.
inline void Set(Table& t, std::initializer_list<NumberRow> rows)
{
    for (const NumberRow& r : rows) {
        auto it = std::find_if(t.numbers.begin(), t.numbers.end(),
                               [&](const NumberRow& n) { return n.id == r.id; });
        if (it != t.numbers.end())
            it->value = r.value;
        else
            t.numbers.push_back(r);
    }
}

// Several ids to one value.
inline void SetAll(Table& t, std::initializer_list<LONG> ids, LONG value)
{
    for (LONG id : ids) Set(t, {{id, value}});
}

inline void SetText(Table& t, LONG id, const std::u16string& text)
{
    for (auto& row : t.texts) {
        if (row.id == id) {
            row.text = text;
            return;
        }
    }
    t.texts.push_back({id, text});
}

// Values the table leaves as the constructor made them.
inline void Drop(Table& t, std::initializer_list<LONG> ids)
{
    std::erase_if(t.numbers,
                  [&](const NumberRow& n) { return std::find(ids.begin(), ids.end(), n.id) != ids.end(); });
    std::erase_if(t.texts, [&](const CPtrStCommonProperty::TextRow& r) {
        return std::find(ids.begin(), ids.end(), r.id) != ids.end();
    });
}

}   // namespace printerkit::tables

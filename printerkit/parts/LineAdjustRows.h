// The line metrics a multilingual store keeps per receipt font for rotated printing, page mode and
// the Thai print adjustment: a row of four values per font (the line height, then the three pass
// heights), read by the ids 0x4041E to 0x40422.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/station/StationIds.h"

#include <span>

namespace printerkit {

using LineAdjustRow = LONG[4];

// 0x4041E the row's first value, 0x40420-0x40422 its others, 0x4041F their sum; 0 for any other id
// and for a font outside the rows.
constexpr LONG LineAdjustValue(std::span<const LineAdjustRow> rows, LONG font, LONG id)
{
    if (font < 0 || static_cast<size_t>(font) >= rows.size()) return 0;
    const LineAdjustRow& r = rows[static_cast<size_t>(font)];
    switch (id) {
    case stid::ThaiAscent: return r[0];
    case stid::ThaiBase: return r[1] + r[2] + r[3];
    case stid::ThaiFeed: return r[1];
    case stid::ThaiGapA: return r[2];
    case stid::ThaiGapB: return r[3];
    default: return 0;
    }
}

}   // namespace printerkit

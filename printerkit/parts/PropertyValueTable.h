// A model's table of numeric property values and the one loop that stores it. Each family keeps
// its own table (ids and values in the order its store sets them); this only sets them, one
// internal write per row through the store's own SetPropertyNumber, so that a family's override
// sees every row as if it had been set by hand.
#pragma once

#include "printerkit/parts/CPtrCommonProperty.h"

#include <span>

namespace printerkit {

struct PropertyValue {
    LONG id;
    LONG value;
};

// station: -1 for the printer-wide values, else the station index.
inline void SetPropertyValues(CPtrCommonProperty& store, std::span<const PropertyValue> values,
                              LONG station = -1)
{
    for (const PropertyValue& v : values) store.SetPropertyNumber(v.id, v.value, station, 1);
}

}   // namespace printerkit

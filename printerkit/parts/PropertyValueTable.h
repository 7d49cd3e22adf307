// A model's table of numeric property values and the one loop that stores it. Each family keeps
// its own table (ids and values in the order its store sets them); this only sets them, one
// internal write per row through the store's own SetPropertyNumber, so that a family's override
// sees every row as if it had been set by hand.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonProperty.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace printerkit {

struct PropertyValue {
    LONG id;
    LONG value;
};

// The printer-wide starting values that most stores set one after the other, each store setting
// its own rows before, between and after them (see JoinPropertyValues).
inline constexpr PropertyValue kPrinterModeValues[] = {{plat::opos::PIDXPtr_AsyncMode, 0},
                                                       {plat::opos::PIDXPtr_ErrorStation, 0},
                                                       {plat::opos::PIDXPtr_FlagWhenIdle, 0}};
inline constexpr PropertyValue kPrinterWideValues[] = {
    {plat::opos::PIDXPtr_MapMode, 1},
    {plat::opos::PIDXPtr_ErrorLevel, 1},
    {plat::opos::PIDXPtr_RotateSpecial, 1},
    {plat::opos::PIDXPtr_CapConcurrentJrnRec, 0},
    {plat::opos::PIDXPtr_CapConcurrentJrnSlp, 0},
    {plat::opos::PIDXPtr_CapConcurrentRecSlp, 0},
    {plat::opos::PIDXPtr_CapCoverSensor, 1},
};

// One table from its parts, in the order given, so that a store keeps its order of setting while
// taking the shared rows from above.
template <std::size_t... N>
constexpr std::array<PropertyValue, (N + ...)> JoinPropertyValues(const PropertyValue (&... parts)[N])
{
    std::array<PropertyValue, (N + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(parts, parts + N, joined.begin() + at), at += N), ...);
    return joined;
}

// station: -1 for the printer-wide values, else the station index.
inline void SetPropertyValues(CPtrCommonProperty& store, std::span<const PropertyValue> values,
                              LONG station = -1)
{
    for (const PropertyValue& v : values) store.SetPropertyNumber(v.id, v.value, station, 1);
}

}   // namespace printerkit

// Station indexes, map modes, and the conversions the station store and every part above it make
// with them: map-mode units and dots, the number lists of the stores' texts (CPtrMisc hands its
// callers to these).
#pragma once

#include "platform/base/Types.h"

namespace printerkit {

// Station indexes.
constexpr LONG kIndexReceipt = 0;
constexpr LONG kIndexSlip = 1;
constexpr LONG kIndexJournal = 2;
// Map modes.
constexpr LONG kMapDots = 1;
constexpr LONG kMapTwips = 2;
constexpr LONG kMapEnglish = 3;
constexpr LONG kMapMetric = 4;

namespace units {

// Dots in units of the map mode, rounded up (0 for an unknown mode or a dpi of 0).
LONG DotsToUnits(LONG dots, LONG mapMode, LONG dpi);
// Units of the map mode in dots, rounded down; a value that is not 0 is at least one dot.
LONG UnitsToDots(LONG value, LONG mapMode, LONG dpi);
// Returns the capacity the list needs (items plus a terminating 0); fills out only when capacity
// is enough.
LONG ParseNumberList(const char* text, LONG capacity, LONG* out);

}   // namespace units

}   // namespace printerkit

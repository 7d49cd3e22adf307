// The ids the inkjet printers' stations give meanings of their own.
#pragma once

#include "platform/base/Types.h"

namespace posprinter::g9444id {

constexpr LONG SlipSideJustSet = 0x80008;      // the slip: the side just set, held until the next output
constexpr LONG TypefaceState = 0x80015;        // the typeface in the data sent
constexpr LONG TypefaceStateSaved = 0x80016;   // the typeface the printer received

}   // namespace posprinter::g9444id

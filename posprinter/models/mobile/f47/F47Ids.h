// The ids the F47 family's receipt station gives meanings of its own (the F17 family's paper values
// one id further up).
#pragma once

#include "platform/base/Types.h"

namespace posprinter::f47id {

constexpr LONG PaperType = 0x80018;          // '0' to '3' (48 to 51)
constexpr LONG PaperWidth = 0x80019;         // accepted, changes nothing
constexpr LONG PaperWidthTenths = 0x8001A;   // tenths of a millimetre

}   // namespace posprinter::f47id

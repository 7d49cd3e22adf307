// The id the F47 family's receipt station gives a meaning of its own (its paper width values are the
// F17 family's, f17id::PaperWidth and f17id::PaperWidthTenths).
#pragma once

#include "platform/base/Types.h"

namespace posprinter::f47id {

constexpr LONG PaperType = 0x80018;   // '0' to '3' (48 to 51)

}   // namespace posprinter::f47id

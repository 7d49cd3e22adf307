// The ids the impact printers' receipt stations give meanings of their own.
#pragma once

#include "platform/base/Types.h"

namespace posprinter::impactid {

// The receipt's paper kind and multi-byte print direction (memory switch 8's byte 8), written
// internally with 0 or 1.
constexpr LONG PaperKind = 0x80011;

}   // namespace posprinter::impactid

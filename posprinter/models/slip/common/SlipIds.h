// The ids the slip printers' stations give meanings of their own.
#pragma once

#include "platform/base/Types.h"

namespace posprinter::slipid {

// The slip's emphasis, kept by the later generations' slip faces (raw reads and writes only) and
// restored before the print page.
constexpr LONG SlipEmphasis = 0x80010;

}   // namespace posprinter::slipid

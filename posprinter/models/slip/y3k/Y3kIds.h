// The ids the Y3k family's store gives meanings of its own.
#pragma once

#include "platform/base/Types.h"

namespace posprinter::y3kid {

constexpr LONG StationsReady = 0x1000B;   // 1 once the property store has made its stations

}   // namespace posprinter::y3kid

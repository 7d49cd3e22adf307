// The store ids the mobile families give a meaning of their own.
#pragma once

#include "platform/base/Types.h"

namespace posprinter2::mobile {

constexpr LONG PaperLayoutCode = 0x80015;   // '0' or '3' (48 or 51): the last paper layout set

}   // namespace posprinter2::mobile

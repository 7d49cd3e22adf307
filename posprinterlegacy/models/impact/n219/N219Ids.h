// The device value the QV-N219 impact printers give a meaning of its own.
#pragma once

#include "platform/base/Types.h"

namespace posprinterlegacy::n219id {

constexpr LONG PaperLayoutOption = 0x1000F;   // 1: the paper layout option is applied at open

}   // namespace posprinterlegacy::n219id

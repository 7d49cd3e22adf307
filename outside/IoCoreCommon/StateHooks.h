// Inside the cores: the doubles' way to set state items directly.
#pragma once

#include "platform/base/Types.h"

namespace iocore {
// When set, asked first by every state object's IsState; a result other than -2 is the answer.
extern LONG (*g_stateOverride)(LONG item, LONG station);
}   // namespace iocore

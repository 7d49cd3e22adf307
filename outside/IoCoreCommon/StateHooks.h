// Inside the cores: the doubles' way to set state items directly and to watch the calls of the
// parts over them.
#pragma once

#include "platform/base/Types.h"

namespace iocore {
// When set, asked first by every state object's IsState; a result other than -2 is the answer.
extern LONG (*g_stateOverride)(LONG item, LONG station);

// The calls a double watches: a state object's CheckError and CheckCondition, a port's Output and
// Remove.
enum class CoreCall { CheckError, CheckCondition, Output, Remove };
// When set, told of each such call in the caller's thread (for Output its id, its mode and whether
// the port is held exclusively; for Remove its id and its kind in the mode; for CheckCondition
// the kind asked for in the mode; else -1, -1, false).
extern void (*g_callProbe)(CoreCall call, LONG outputId, LONG mode, bool exclusive);
}   // namespace iocore

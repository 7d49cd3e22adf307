/*
 * Defines both hooks as null, so none is set at start.
 */
#include "outside/IoCoreCommon/StateHooks.h"

namespace iocore {
LONG (*g_stateOverride)(LONG item, LONG station) = nullptr;
void (*g_callProbe)(CoreCall call, LONG outputId, LONG mode, bool exclusive) = nullptr;
}

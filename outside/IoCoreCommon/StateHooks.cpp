#include "outside/IoCoreCommon/StateHooks.h"

namespace iocore {
LONG (*g_stateOverride)(LONG item, LONG station) = nullptr;
}

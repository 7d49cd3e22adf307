// PeripheralEngine.so: the four common entry points.
#include "engines/PeripheralEngine/PeripheralEngine.h"
#include "engines/common/EngineExports.h"

using engines::CPeripheralEngine;
ENGINES_COMMON_EXPORTS(CPeripheralEngine, IPeripheralEngine)

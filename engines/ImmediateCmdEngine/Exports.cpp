// ImmediateCmdEngine.so: the four common entry points.
#include "engines/ImmediateCmdEngine/ImmediateCmdEngine.h"
#include "engines/common/EngineExports.h"

using engines::CImmediateCmdEngine;
ENGINES_COMMON_EXPORTS(CImmediateCmdEngine, IImmediateCmdEngine)

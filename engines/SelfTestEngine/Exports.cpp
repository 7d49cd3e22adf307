// SelfTestEngine.so: the four common entry points.
#include "engines/SelfTestEngine/SelfTestEngine.h"
#include "engines/common/EngineExports.h"

using engines::CSelfTestEngine;
ENGINES_COMMON_EXPORTS(CSelfTestEngine, ISelfTestEngine)

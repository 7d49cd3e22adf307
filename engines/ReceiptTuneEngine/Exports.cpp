// ReceiptTuneEngine.so: the four common entry points.
#include "engines/ReceiptTuneEngine/ReceiptTuneEngine.h"
#include "engines/common/EngineExports.h"

using engines::CReceiptTuneEngine;
ENGINES_COMMON_EXPORTS(CReceiptTuneEngine, IReceiptTuneEngine)

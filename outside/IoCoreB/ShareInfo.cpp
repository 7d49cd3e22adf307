#include "outside/IoCoreB/include/ShareInfo.h"

namespace iocoreb {

#include "outside/IoCoreCommon/faces/ShareInfoBodies.h"

}   // namespace iocoreb

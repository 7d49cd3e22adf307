#include "outside/IoCoreA/include/ShareInfo.h"

#include "outside/IoCoreCommon/faces/ShareInfoBodies.h"

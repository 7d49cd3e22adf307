#include "outside/IoCoreA/include/PtrInputData.h"

#include "outside/IoCoreCommon/faces/InputDataBodies.h"

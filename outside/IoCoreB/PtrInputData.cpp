#include "outside/IoCoreB/include/PtrInputData.h"

namespace iocoreb {

#include "outside/IoCoreCommon/faces/InputDataBodies.h"

}   // namespace iocoreb

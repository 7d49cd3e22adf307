// The legacy printer service's way to its service base: the service object, the common control
// and the family selection include the base through here only.
#pragma once

#include "outside/ServiceBaseL/include/SoBase.h"

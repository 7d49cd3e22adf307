/*
 * Defaults the destructor outside the class body, so it is compiled in one place.
 */
#include "posprinter/parts/CPtrBaseIO.h"

namespace posprinter {

CPtrBaseIO::~CPtrBaseIO() = default;

}   // namespace posprinter

/*
 * Holds only the out-of-line destructor; the port behaviour is all inherited.
 */
#include "posprinter2/models/compact/common/CPtrPocketIO.h"

namespace posprinter2 {

CPtrPocketIO::~CPtrPocketIO() = default;

}   // namespace posprinter2

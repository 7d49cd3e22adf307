/*
 * Holds the out-of-line destructor of the rotated-print interface.
 */
#include "printerkit/parts/CPtrBaseRotate.h"

namespace printerkit {

CPtrBaseRotate::~CPtrBaseRotate() = default;

}   // namespace printerkit

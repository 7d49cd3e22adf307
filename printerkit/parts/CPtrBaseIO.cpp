/*
 * Holds the out-of-line destructor of the port input/output interface.
 */
#include "printerkit/parts/CPtrBaseIO.h"

namespace printerkit {

CPtrBaseIO::~CPtrBaseIO() = default;

}   // namespace printerkit

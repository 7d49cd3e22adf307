/*
 * Holds the out-of-line destructor of the page-mode interface.
 */
#include "printerkit/parts/CPtrBasePageMode.h"

namespace printerkit {

CPtrBasePageMode::~CPtrBasePageMode() = default;

}   // namespace printerkit

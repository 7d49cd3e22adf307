/*
 * The constructor takes no argument, so each object gets the same category and a caller cannot
 * choose another.
 */
#include "posprinter/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

// Category 0: the printers.
CPtrDevicePreparationParts::CPtrDevicePreparationParts() : CDevicePreparationParts(0) {}
CPtrDevicePreparationParts::~CPtrDevicePreparationParts() = default;

}   // namespace posprinter

// The mobile families' layout, battery and ruled-line helpers are the printer kit's, shared with the
// second printer service (printerkit/mobile/); this names them in the families' namespace.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/mobile/MobileLayout.h"

namespace posprinter::mobile {
using namespace printerkit::mobile;
}   // namespace posprinter::mobile

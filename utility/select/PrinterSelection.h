// The selection dialog as the start-up drives it (IPrinterSelection of the application).
#pragma once

#include "utility/include/IHostParts.h"

#include <memory>

std::unique_ptr<IPrinterSelection> makePrinterSelection();

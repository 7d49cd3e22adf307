// Shared bits of the legacy service base's public headers. Its classes live in namespace servicebasel;
// each header brings them to global scope with using-declarations, so service code writes CSoBase
// while the exported symbols never meet those of the device cores in one process.
#pragma once

#include "platform/base/Types.h"

#include <string>

#define SOBASEL_EXPORT __attribute__((visibility("default")))

// Byte strings that travel between the base and the service object: std::string used as bytes.
using CoreBytes = std::string;

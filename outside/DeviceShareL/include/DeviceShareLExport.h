// Shared bits of the device-sharing library's public headers. Its classes live in namespace
// devicesharel; each header brings them to global scope with using-declarations, so service code
// writes CDevicePreparationFactory while the exported symbols never meet the device cores' in one
// process.
#pragma once

#include "platform/base/Types.h"

#define DEVICESHAREL_EXPORT __attribute__((visibility("default")))

// Shared bits of device core B's public headers. B's classes live in namespace iocoreb; each header
// brings them to global scope with using-declarations, so service code writes CSoBase while the
// exported symbols never meet those of device core A in one process.
#pragma once

#include "platform/base/Types.h"

#include <string>

#define IOCOREB_EXPORT __attribute__((visibility("default")))

// Byte strings that travel between the core and the service object: std::string used as bytes.
using CoreBytes = std::string;

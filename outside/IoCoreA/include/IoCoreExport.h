// Shared bits of the device core's public headers.
#pragma once

#include "platform/base/Types.h"

#include <string>

#define IOCORE_EXPORT __attribute__((visibility("default")))

// Byte strings that travel between the core and the service object (replies, status records,
// command bytes): std::string used as a plain byte container.
using CoreBytes = std::string;

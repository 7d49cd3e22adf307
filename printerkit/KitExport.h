// The kit's interface classes are exported from the service module that links the kit (their
// tables of virtual operations and special members), so that another module built with these
// declarations can derive from them.
#pragma once

#define PRINTERKIT_EXPORT __attribute__((visibility("default")))

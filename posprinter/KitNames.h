// The printer kit's classes are the service's own: the service's code names them as it names its
// families' classes, which derive from them.
#pragma once

namespace printerkit {}

namespace posprinter {
using namespace printerkit;
}   // namespace posprinter

// The printer state as the device-sharing library reads it (its CPtrBaseState): each operation goes
// to the service's state (not owned), the library's event-special kind and plain check dropped
// where the service's state takes none. Used by the printer service's preparation and by the line
// display, whose printer state the library follows too.
#pragma once

#include <memory>

namespace devicesharel {
class CPtrBaseState;
}
namespace printerkit {
class CPtrBaseState;
}

namespace posprinterlegacy {

// nullptr for no state.
std::unique_ptr<devicesharel::CPtrBaseState> StateView(printerkit::CPtrBaseState* state);

}   // namespace posprinterlegacy

// The printer state as the device-sharing library reads it (its CPtrBaseState): the kit's view
// (printerkit/legacystate/ShareStateView.h) on this service's library, for the printer's
// preparation (devcore/ShareL).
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

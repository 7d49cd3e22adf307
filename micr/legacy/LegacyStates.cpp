// The printer states the legacy service's models follow their printer with: the legacy printer
// service's model state classes in their one-value form (CapASB as the station flags, no store, no
// event queue), so that the MICR steps ask the slip items as each family defines them.
#include "micr/legacy/LegacyBinding.h"

#include "printerkit/legacystate/CPtrY4k2State.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/legacystate/CPtrN219State.h"

namespace micr::legacy {

using printerkit::legacystate::CPtrG9kState;
using printerkit::legacystate::CPtrN219State;
using printerkit::legacystate::CPtrY4k2State;

namespace {

template <class State> std::unique_ptr<base::IPrinterState> stateOf(LONG capAsb)
{
    return LegacyBinding::WrapState(std::make_unique<State>(capAsb));
}

}   // namespace

std::unique_ptr<base::IPrinterState> LegacyBinding::MakeModelState(base::StateModel family, LONG capAsb)
{
    switch (family) {
    case base::StateModel::Y4k2: return stateOf<CPtrY4k2State>(capAsb);
    case base::StateModel::G9k: return stateOf<CPtrG9kState>(capAsb);
    case base::StateModel::N219: return stateOf<CPtrN219State>(capAsb);
    default: return MakeState(capAsb);
    }
}

}   // namespace micr::legacy

// The printer states the legacy service's models follow their printer with: the legacy printer
// service's model state classes in their one-value form (CapASB as the station flags, no store, no
// event queue), so that the MICR steps ask the slip items as each family defines them.
#include "micr/legacy/LegacyBinding.h"

#include "posprinterlegacy/models/hybrid/CPtrY4k2State.h"
#include "posprinterlegacy/models/inkjet/CPtrG9kState.h"
#include "posprinterlegacy/models/n219/CPtrN219State.h"

namespace micr::legacy {

namespace {

template <class State> std::unique_ptr<base::IPrinterState> stateOf(LONG capAsb)
{
    return LegacyBinding::WrapState(std::make_unique<State>(capAsb));
}

}   // namespace

std::unique_ptr<base::IPrinterState> LegacyBinding::MakeModelState(base::StateModel family, LONG capAsb)
{
    switch (family) {
    case base::StateModel::Y4k2: return stateOf<posprinterlegacy::CPtrY4k2State>(capAsb);
    case base::StateModel::G9k: return stateOf<posprinterlegacy::CPtrG9kState>(capAsb);
    case base::StateModel::N219: return stateOf<posprinterlegacy::CPtrN219State>(capAsb);
    default: return MakeState(capAsb);
    }
}

}   // namespace micr::legacy

// A service base as the MICR core meets it: the objects the core makes of the base (port,
// printer state, classifier, sharing, statistics) and the shared record of a device. The legacy
// base's binding is micr/legacy/LegacyBinding.h.
#pragma once

#include "micr/base/Port.h"
#include "micr/base/PrinterState.h"
#include "micr/base/Sharing.h"

#include <memory>
#include <string>

namespace micr::base {

// The printer-state classes of the model classes: each base makes its own class of the family.
enum class StateModel { Common, Y4k2, G9k, N219, Y3k, Y8k, Y8k4, Y8k5 };

class IBinding {
public:
    virtual ~IBinding() = default;
    virtual std::unique_ptr<IPort> MakePort() = 0;
    // The printer state's one-argument form: capAsb stands for the printer's CapASB.
    virtual std::unique_ptr<IPrinterState> MakeState(LONG capAsb) = 0;
    // A model's printer state in the same form; a base without the family's class makes its common
    // state.
    virtual std::unique_ptr<IPrinterState> MakeModelState(StateModel, LONG capAsb) { return MakeState(capAsb); }
    virtual std::unique_ptr<IInputData> MakeInputData() = 0;
    virtual std::unique_ptr<IPreparationFactory> MakePreparationFactory() = 0;
    virtual std::unique_ptr<IPreparationParts> MakePreparationParts() = 0;
    // The MICR statistics of the device; null when they cannot be made.
    virtual std::unique_ptr<posshared::CBaseStatistics> MakeStatistics(const std::string& deviceKey) = 0;
    // This user's hold of the shared record of a device key; null when the key cannot be read.
    virtual std::unique_ptr<ISharedRecord> InstanceRecord(const std::string& deviceKey) = 0;
};

}   // namespace micr::base

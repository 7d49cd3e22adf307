// The legacy service base as the MICR core meets it: the port of ServiceBaseL (its MICR mode, the
// callbacks through a CPortEvents receiver), the legacy printer service's state unit in its
// one-argument form and its reply classifier, DeviceShareL's preparation with the MICR category's
// parts, the MICR statistics over the legacy statistics engine and the module's own shared records.
#pragma once

#include "micr/base/Binding.h"

#include <memory>

namespace printerkit::legacystate {
class CPtrCommonState;
}

namespace micr::legacy {

// The legacy printer's state unit (printerkit/legacystate/).
using printerkit::legacystate::CPtrCommonState;

// The binding's printer state: the legacy state unit, and its view for the device sharing.
class LegacyState;

class LegacyBinding : public base::IBinding {
public:
    LegacyBinding();
    ~LegacyBinding() override;

    std::unique_ptr<base::IPort> MakePort() override;
    std::unique_ptr<base::IPrinterState> MakeState(LONG capAsb) override;
    // The legacy unit's model state of a family (LegacyStates.cpp): Y4k2, G9k and N219 their own
    // classes; the common state for the rest (N184 and the families of the other service).
    std::unique_ptr<base::IPrinterState> MakeModelState(base::StateModel family, LONG capAsb) override;
    std::unique_ptr<base::IInputData> MakeInputData() override;
    std::unique_ptr<base::IPreparationFactory> MakePreparationFactory() override;
    std::unique_ptr<base::IPreparationParts> MakePreparationParts() override;
    std::unique_ptr<posshared::CBaseStatistics> MakeStatistics(const std::string& deviceKey) override;
    std::unique_ptr<base::ISharedRecord> InstanceRecord(const std::string& deviceKey) override;

    // A state of a model's own class (one of the legacy unit's station-flag forms).
    static std::unique_ptr<base::IPrinterState> WrapState(std::unique_ptr<CPtrCommonState> state);
    // The legacy state behind a state this binding made (null for another).
    static CPtrCommonState* LegacyStateOf(base::IPrinterState* state);
};

}   // namespace micr::legacy

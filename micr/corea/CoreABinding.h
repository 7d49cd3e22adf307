// Device core A as the MICR core meets it: the core's port (MICR kind, the callbacks through a
// CPortEvents receiver), its printer state in the one-argument form and its reply classifier, its
// device preparation with the MICR category's parts, its MICR statistics and its shared device
// record (CQVInfo).
#pragma once

#include "micr/base/Binding.h"

#include <memory>

class CPtrCommonState;

namespace micr::corea {

class CoreAState;

class CoreABinding : public base::IBinding {
public:
    CoreABinding();
    ~CoreABinding() override;

    std::unique_ptr<base::IPort> MakePort() override;
    std::unique_ptr<base::IPrinterState> MakeState(LONG capAsb) override;
    // The core's state class of a model's family: CPtrY3kState, CPtrY8kState (Y8k, Y8k2, Y8k3),
    // CPtrY8k4State, CPtrY8k5State, CPtrG9kState; the common state for another.
    std::unique_ptr<base::IPrinterState> MakeModelState(base::StateModel model, LONG capAsb) override;
    std::unique_ptr<base::IInputData> MakeInputData() override;
    std::unique_ptr<base::IPreparationFactory> MakePreparationFactory() override;
    std::unique_ptr<base::IPreparationParts> MakePreparationParts() override;
    std::unique_ptr<posshared::CBaseStatistics> MakeStatistics(const std::string& deviceKey) override;
    std::unique_ptr<base::ISharedRecord> InstanceRecord(const std::string& deviceKey) override;

    // A state of a model's own class (one of the core's family states: CPtrY8kState, CPtrG9kState, ...).
    static std::unique_ptr<base::IPrinterState> WrapState(std::unique_ptr<::CPtrCommonState> state);
    // The core's state behind a state this binding made (null for another).
    static ::CPtrCommonState* CoreStateOf(base::IPrinterState* state);
};

}   // namespace micr::corea

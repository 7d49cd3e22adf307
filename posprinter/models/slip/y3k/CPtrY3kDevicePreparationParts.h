// The device-preparation parts of the Y3k hybrid slip family: what the device core's thread does
// with the printer while the device is shared. The QV-Y8111V's parts (the user-setting read alone,
// the identity with the both-sides capability and the slip's values 96 / 90 by information 6001)
// with the control's set-up string: the slip families' with GS ( H (command 112) and the slip
// setting (command 129), without the extended status enable.
#pragma once

#include "posprinter/models/slip/common/SlipPreparation.h"
#include "posprinter/models/slip/common/CPtrY8k5DevicePreparationParts.h"

namespace posprinter {

// The family's form of the slip set-up string, for the control's claim-time set-up and these parts.
inline SlipSetupForm Y3kSetupForm()
{
    SlipSetupForm form;
    form.extendedStatusByBackHead = false;
    return form;
}

class CPtrY3kDevicePreparationParts : public CPtrY8k5DevicePreparationParts {
public:
    CPtrY3kDevicePreparationParts() = default;
    ~CPtrY3kDevicePreparationParts() override;

    // SendSlipSetupSequence with Y3kSetupForm (the statistics opened after it, as the kit's).
    LONG InitializeDevice(LONG* ext) override;
};

}   // namespace posprinter

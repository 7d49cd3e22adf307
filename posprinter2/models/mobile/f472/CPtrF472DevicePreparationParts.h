// The F472 family's device preparation: the mobile preparation with the battery before the
// images and the paper index 0 without asking the printer; the paper index, the identity check and
// the initial settings are the service's. The multilingual leaf's class checks the printer's font
// as well (no cutter step).
#pragma once

#include "posprinter2/models/shared/CPtrMobilePreparationParts.h"

namespace posprinter2 {

class CPtrF472DevicePreparationParts : public CPtrMobilePreparationParts {
public:
    static constexpr MobilePreparationForm kForm{mobile::PaperWidthSwitchForm::Fixed, false, false, false, false};
    CPtrF472DevicePreparationParts() : CPtrMobilePreparationParts(kForm) {}

protected:
    explicit CPtrF472DevicePreparationParts(const MobilePreparationForm& form) : CPtrMobilePreparationParts(form) {}
};

class CPtrF472MltDevicePreparationParts : public CPtrF472DevicePreparationParts {
public:
    static constexpr MobilePreparationForm kMltForm{mobile::PaperWidthSwitchForm::Fixed, false, false, false, true};
    CPtrF472MltDevicePreparationParts() : CPtrF472DevicePreparationParts(kMltForm) {}
};

}   // namespace posprinter2

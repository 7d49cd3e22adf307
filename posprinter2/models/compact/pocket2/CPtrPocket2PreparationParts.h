// The Pocket2 family's device preparation (form A) and its multilingual leaf's.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketPreparationParts.h"

namespace posprinter2 {

class CPtrPocket2DevicePreparationParts : public CPtrMobilePreparationParts {
public:
    CPtrPocket2DevicePreparationParts()
        : CPtrMobilePreparationParts(compact::PocketPreparationForm(mobile::PaperWidthSwitchForm::A, false))
    {}

protected:
    explicit CPtrPocket2DevicePreparationParts(const MobilePreparationForm& form) : CPtrMobilePreparationParts(form) {}
};

class CPtrPocket2MltDevicePreparationParts : public CPtrPocket2DevicePreparationParts {
public:
    CPtrPocket2MltDevicePreparationParts()
        : CPtrPocket2DevicePreparationParts(compact::PocketPreparationForm(mobile::PaperWidthSwitchForm::A, true))
    {}
};

}   // namespace posprinter2

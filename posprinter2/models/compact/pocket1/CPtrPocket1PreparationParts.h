// The Pocket1 family's device preparation (form B) and its multilingual leaf's.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketPreparationParts.h"

namespace posprinter2 {

class CPtrPocket1DevicePreparationParts : public CPtrMobilePreparationParts {
public:
    CPtrPocket1DevicePreparationParts()
        : CPtrMobilePreparationParts(compact::PocketPreparationForm(mobile::PaperWidthSwitchForm::B, false))
    {}

protected:
    explicit CPtrPocket1DevicePreparationParts(const MobilePreparationForm& form) : CPtrMobilePreparationParts(form) {}
};

class CPtrPocket1MltDevicePreparationParts : public CPtrPocket1DevicePreparationParts {
public:
    CPtrPocket1MltDevicePreparationParts()
        : CPtrPocket1DevicePreparationParts(compact::PocketPreparationForm(mobile::PaperWidthSwitchForm::B, true))
    {}
};

}   // namespace posprinter2

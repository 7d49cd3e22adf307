// The Pocket3 family's device preparation, its multilingual leaf's and Pocket98's.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketPreparationParts.h"

namespace posprinter2 {

class CPtrPocket3DevicePreparationParts : public CPtrMobilePreparationParts {
public:
    CPtrPocket3DevicePreparationParts()
        : CPtrMobilePreparationParts(compact::PocketPreparationForm(mobile::PaperWidthSwitchForm::A, false))
    {}

protected:
    explicit CPtrPocket3DevicePreparationParts(const MobilePreparationForm& form) : CPtrMobilePreparationParts(form) {}
};

class CPtrPocket3MltDevicePreparationParts : public CPtrPocket3DevicePreparationParts {
public:
    CPtrPocket3MltDevicePreparationParts()
        : CPtrPocket3DevicePreparationParts(compact::PocketPreparationForm(mobile::PaperWidthSwitchForm::A, true))
    {}
};

class CPtrPocket98MltDevicePreparationParts
    : public compact::NoPaperWidthPreparation<CPtrPocket3DevicePreparationParts> {};

}   // namespace posprinter2

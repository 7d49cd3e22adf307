// The C466 family's device preparation and its multilingual leaf's.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardPreparationParts.h"

namespace posprinter2 {

class CPtrC466DevicePreparationParts : public CPtrMobilePreparationParts {
public:
    CPtrC466DevicePreparationParts()
        : CPtrMobilePreparationParts(standard::StandardPreparationForm(standard::MultilingualCheck::No))
    {}

protected:
    explicit CPtrC466DevicePreparationParts(const MobilePreparationForm& form) : CPtrMobilePreparationParts(form) {}
};

class CPtrC466MltDevicePreparationParts : public CPtrC466DevicePreparationParts {
public:
    CPtrC466MltDevicePreparationParts()
        : CPtrC466DevicePreparationParts(standard::StandardPreparationForm(standard::MultilingualCheck::Yes))
    {}
};

}   // namespace posprinter2

// The F172 family's device preparation: the mobile preparation with the printer-ID paper width
// (form A), the paper index stored whatever the options say, the cutter from the printer
// information and the panel setting and kept layout with the initial settings; the multilingual
// leaf's class checks the printer's font as well.
#pragma once

#include "posprinter2/models/shared/CPtrMobilePreparationParts.h"

namespace posprinter2 {

class CPtrF172DevicePreparationParts : public CPtrMobilePreparationParts {
public:
    static constexpr MobilePreparationForm kForm{mobile::PaperWidthSwitchForm::A, true, true, true, false};
    CPtrF172DevicePreparationParts() : CPtrMobilePreparationParts(kForm) {}

protected:
    explicit CPtrF172DevicePreparationParts(const MobilePreparationForm& form) : CPtrMobilePreparationParts(form) {}
};

class CPtrF172MltDevicePreparationParts : public CPtrF172DevicePreparationParts {
public:
    static constexpr MobilePreparationForm kMltForm{mobile::PaperWidthSwitchForm::A, true, true, true, true};
    CPtrF172MltDevicePreparationParts() : CPtrF172DevicePreparationParts(kMltForm) {}
};

}   // namespace posprinter2

// The multi-font compact family's device preparation and Pocket98's multi-font edition's.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketPreparationParts.h"

namespace posprinter2 {

class CPtrPocketMultiFontDevicePreparationParts : public CPtrMobilePreparationParts {
public:
    CPtrPocketMultiFontDevicePreparationParts()
        : CPtrMobilePreparationParts(compact::PocketPreparationForm(mobile::PaperWidthSwitchForm::A, false))
    {}
};

class CPtrPocket98MultiFontDevicePreparationParts
    : public compact::NoPaperWidthPreparation<CPtrPocketMultiFontDevicePreparationParts> {};

}   // namespace posprinter2

// The C467MultiFont family's device preparation.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardPreparationParts.h"

namespace posprinter2 {

class CPtrC467MultiFontDevicePreparationParts : public CPtrMobilePreparationParts {
public:
    CPtrC467MultiFontDevicePreparationParts()
        : CPtrMobilePreparationParts(standard::StandardPreparationForm(standard::MultilingualCheck::No))
    {}
};

}   // namespace posprinter2

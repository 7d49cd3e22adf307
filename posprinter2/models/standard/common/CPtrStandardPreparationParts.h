// The device preparation of the standard families C466 and C467MultiFont on the enabling road:
// the mobile preparation's body (models/shared/CPtrMobilePreparationParts.h) without the
// battery, the panel, the layout and the cutter: the paper width from the printer's value 112 in
// form C (1 for a '1', else 0; nothing handed to the device core), stored by the service's step
// (by "OptionPaperInvariable"); C466's Mlt leaf checks the printer's multilingual font as the
// mobile and compact leaves do.
#pragma once

#include "posprinter2/models/shared/CPtrMobilePreparationParts.h"

namespace posprinter2 {

namespace standard {

enum class MultilingualCheck { No, Yes };

constexpr MobilePreparationForm StandardPreparationForm(MultilingualCheck check)
{
    return {.paperWidth = mobile::PaperWidthSwitchForm::C,
            .storeAlways = false,
            .panelAndLayout = false,
            .cutterFromInfo = false,
            .multilingual = check == MultilingualCheck::Yes,
            .batteryFirst = false};
}

}   // namespace standard

}   // namespace posprinter2

// The device preparation of the compact families on the enabling road: the mobile preparation's
// body (models/shared/CPtrMobilePreparationParts.h) without the battery, the panel and the
// layout: the paper width from the printer's value 112 (Pocket2 and Pocket3 in form A, the
// narrow font set plus 2 for a '1'; Pocket1 in form B, 1 for a '1'; both hand the digit to the
// device core), stored in the receipt whatever "OptionPaperInvariable" says, with
// "OptionDefaultRecLineChars"; the Mlt leaves check the printer's multilingual font as the
// mobile leaves do. The compact multi-font family reads in form A as Pocket2 and Pocket3 with the
// service's check. Pocket98 (the Mlt leaf and the multi-font edition) asks no paper width and
// keeps the receipt's paper index; its check is the service's.
#pragma once

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/CPtrMobilePreparationParts.h"

namespace posprinter2 {

namespace compact {

constexpr MobilePreparationForm PocketPreparationForm(mobile::PaperWidthSwitchForm paperWidth, bool multilingual)
{
    return {.paperWidth = paperWidth,
            .storeAlways = true,
            .panelAndLayout = false,
            .cutterFromInfo = false,
            .multilingual = multilingual,
            .batteryFirst = false};
}

// The Pocket98 models ask and store no paper width (index -1): the language values alone, and
// the receipt keeps the paper index it was made with.
template <class Base> class NoPaperWidthPreparation : public Base {
public:
    using Base::Base;

    LONG ReadPaperWidth(LONG* index, LONG* ext) override
    {
        *index = -1;
        *ext = 0;
        return plat::opos::OPOS_SUCCESS;
    }
    void StorePaperWidth(LONG) override {}
};

}   // namespace compact

}   // namespace posprinter2

// The device preparation of the compact families on the enabling road: the mobile preparation's
// body (models/mobile/common/CPtrMobilePreparationParts.h) without the battery, the panel and the
// layout: the paper width from the printer's value 112 (Pocket2 and Pocket3 in form A, the
// narrow font set plus 2 for a '1'; Pocket1 in form B, 1 for a '1'; both hand the digit to the
// device core), stored in the receipt whatever "OptionPaperInvariable" says, with
// "OptionDefaultRecLineChars"; the Mlt leaves check the printer's multilingual font as the
// mobile leaves do. The compact multi-font family reads in form A as Pocket2 and Pocket3 with the
// service's check. Pocket98 (the Mlt leaf and the multi-font edition) asks no paper width and
// keeps the receipt's paper index; its check is the service's.
#pragma once

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/common/CPtrMobilePreparationParts.h"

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

class CPtrPocketMultiFontDevicePreparationParts : public CPtrMobilePreparationParts {
public:
    CPtrPocketMultiFontDevicePreparationParts()
        : CPtrMobilePreparationParts(compact::PocketPreparationForm(mobile::PaperWidthSwitchForm::A, false))
    {}
};

class CPtrPocket98MultiFontDevicePreparationParts
    : public compact::NoPaperWidthPreparation<CPtrPocketMultiFontDevicePreparationParts> {};

}   // namespace posprinter2

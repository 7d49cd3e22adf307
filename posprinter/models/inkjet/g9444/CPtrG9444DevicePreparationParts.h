// The inkjet family's device-preparation parts: what the device core's thread does with a G9444 or
// G9555 printer while the device is shared, on the kit's CPtrDevicePreparationParts (slot names:
// SetupDevice the settings reads, ReadUserSetting the paper-width read, InitializeDevice the set-up
// bytes). They run the control's steps (CPtrG9444Ctl.h) on the preparation road: memory switch 8
// for the font-size types, customized value 3 for the paper width (never written), the family's
// set-up bytes without touching the state object.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

class CPtrG9444DevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrG9444DevicePreparationParts() = default;
    ~CPtrG9444DevicePreparationParts() override;

    // The font-size types, then the paper width; ext 1 when the width read reports one.
    LONG SetupDevice(LONG* ext) override;
    LONG ReadUserSetting(LONG* value, LONG* ext) override;
    // The family writes no paper width.
    LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    // The common recovery with the asynchronous part's recovering flag set throughout.
    LONG Recover(LONG* ext) override;
    // G9444: a station whose byte is "1" goes to type 1, any other byte leaves it.
    virtual LONG ReadFontSizeSetting(LONG* ext);
};

// G9555: both stations follow their bytes both ways, as the control does.
class CPtrG9555DevicePreparationParts : public CPtrG9444DevicePreparationParts {
public:
    CPtrG9555DevicePreparationParts() = default;
    ~CPtrG9555DevicePreparationParts() override;
    LONG ReadFontSizeSetting(LONG* ext) override;
};

}   // namespace posprinter

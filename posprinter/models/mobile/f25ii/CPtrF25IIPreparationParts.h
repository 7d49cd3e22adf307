// The F25II printers' share of the device preparation: the F17 parts with the family's own
// user-setting read and paper-index step (F25IIUserSetting.h) and the common verification; the
// multilingual parts verify as the F17 ones without the autocutter; the label parts are the F17
// label ones with the same two steps.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17PreparationParts.h"

namespace posprinter {

class CPtrF25IIDevicePreparationParts : public CPtrF17DevicePreparationParts {
public:
    CPtrF25IIDevicePreparationParts() = default;
    ~CPtrF25IIDevicePreparationParts() override;

    LONG ReadUserSetting(LONG* value, LONG* ext) override;
    LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext) override;
    using CPtrF17DevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* ext) override;
};

class CPtrF25IIMltDevicePreparationParts : public CPtrF25IIDevicePreparationParts {
public:
    CPtrF25IIMltDevicePreparationParts() = default;
    ~CPtrF25IIMltDevicePreparationParts() override;
    using CPtrF25IIDevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* ext) override;
};

class CPtrF25IILabelDevicePreparationParts : public CPtrF17LabelDevicePreparationParts {
public:
    CPtrF25IILabelDevicePreparationParts() = default;
    ~CPtrF25IILabelDevicePreparationParts() override;

    LONG ReadUserSetting(LONG* value, LONG* ext) override;
    LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext) override;
};

}   // namespace posprinter

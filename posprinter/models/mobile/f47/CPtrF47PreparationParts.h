// The F47 printers' share of the device preparation: the F17 parts (the battery first, the
// remembered layout after the common set-up) with the F47 settings check (the user setting, the
// output kept on an error while the printer executes offline, customize value 7; no paper index)
// and the common verification; the multilingual parts verify as the F17 ones without the
// autocutter.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17PreparationParts.h"

namespace posprinter {

class CPtrF47DevicePreparationParts : public CPtrF17DevicePreparationParts {
public:
    CPtrF47DevicePreparationParts() = default;
    ~CPtrF47DevicePreparationParts() override;

    LONG SetupDevice(LONG* ext) override;
    using CPtrF17DevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* ext) override;
};

class CPtrF47MltDevicePreparationParts : public CPtrF47DevicePreparationParts {
public:
    CPtrF47MltDevicePreparationParts() = default;
    ~CPtrF47MltDevicePreparationParts() override;
    using CPtrF47DevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* ext) override;
};

}   // namespace posprinter

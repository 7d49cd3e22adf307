// The N576 family's device-preparation parts: the N613 parts (../n613/CPtrN613DevicePreparationParts.h)
// on the device core's thread, with the paper width read into the receipt's 0x40004 and never
// written (the family has no paper-width option).
#pragma once

#include "posprinter/models/impact/n613/CPtrN613DevicePreparationParts.h"

namespace posprinter {

class CPtrN576BDevicePreparationParts : public CPtrN613BDevicePreparationParts {
public:
    CPtrN576BDevicePreparationParts() = default;
    ~CPtrN576BDevicePreparationParts() override;

    // The N613 read; the index (also -1) kept as the receipt's 0x40004.
    LONG ReadUserSetting(LONG* value, LONG* ext) override;
    // Nothing sent, nothing changed.
    LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext) override;
};

class CPtrN576BMltDevicePreparationParts : public CPtrN576BDevicePreparationParts {
public:
    CPtrN576BMltDevicePreparationParts() = default;
    ~CPtrN576BMltDevicePreparationParts() override;
};

class CPtrN576BMltBMDevicePreparationParts : public CPtrN576BMltDevicePreparationParts {
public:
    CPtrN576BMltBMDevicePreparationParts() = default;
    ~CPtrN576BMltBMDevicePreparationParts() override;
};

}   // namespace posprinter

// The N613 family's device-preparation parts: what the device core's thread does with an N613
// printer before the parts initialise it, on the kit's CPtrDevicePreparationParts (slot names:
// ReadUserSetting the paper-width read, SetPaperIndex its write). The settings steps are the
// claim's (models/impact/common/ImpactSettingSteps.h) on the preparation road: the paper width, the
// Chinese font mode on the multilingual models, the print direction on the black-mark models. The
// power-on notification is the preparation class's (CDevicePreparationN613).
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/impact/common/ImpactSettingSteps.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

class CPtrN613BDevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrN613BDevicePreparationParts() = default;
    ~CPtrN613BDevicePreparationParts() override;

    // value: the paper-width index 0 to 2, -1 when the receipt has no such setting or the printer
    // answered no known width.
    LONG ReadUserSetting(LONG* value, LONG* ext) override;
    LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext) override;

protected:
    virtual ImpactSettingSteps::Model StepsModel() const { return ImpactSettingSteps::Model::Single; }
    ImpactSettingSteps Steps() const;
};

// The paper width, then the Chinese font mode (a restart counts as a change).
class CPtrN613BMltDevicePreparationParts : public CPtrN613BDevicePreparationParts {
public:
    CPtrN613BMltDevicePreparationParts() = default;
    ~CPtrN613BMltDevicePreparationParts() override;
    LONG SetupDevice(LONG* ext) override;
    virtual LONG ApplyGbModeSetting(LONG* report, LONG* ext);

protected:
    ImpactSettingSteps::Model StepsModel() const override { return ImpactSettingSteps::Model::Multilingual; }
};

// Then the multi-byte print direction, read and written.
class CPtrN613BMltBMDevicePreparationParts : public CPtrN613BMltDevicePreparationParts {
public:
    CPtrN613BMltBMDevicePreparationParts() = default;
    ~CPtrN613BMltBMDevicePreparationParts() override;
    LONG SetupDevice(LONG* ext) override;
    virtual LONG ReadMultiByteSetting(LONG* direction, LONG* ext);
    virtual LONG WriteMultiByteSetting(LONG direction, LONG* report, LONG* ext);

protected:
    ImpactSettingSteps::Model StepsModel() const override { return ImpactSettingSteps::Model::MarkPaper; }
};

}   // namespace posprinter

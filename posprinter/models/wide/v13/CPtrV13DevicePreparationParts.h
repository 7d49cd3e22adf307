// The label family's and its liner-free sister's share of the device preparation: the settings
// step brings the printer's stored paper width, paper type, layout and memory switch 8 in line
// (V13SettingSteps, on the enable road), the identity check accepts the peeler model, and the
// initial settings are the families' own. The liner-free parts read the width and its mode and
// write nothing.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/wide/v13/V13SettingSteps.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

class CPtrV13DevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrV13DevicePreparationParts() = default;
    ~CPtrV13DevicePreparationParts() override;

    // The settings check; a setting written restarts the printer.
    LONG SetupDevice(LONG* ext) override;
    LONG VerifyDevice(LONG* ext) override;
    // The families' initial settings.
    LONG InitializeDevice(LONG* ext) override;

    // Whether the last settings step wrote a setting.
    LONG LastChanged() const { return m_changed; }

protected:
    virtual bool LinerFree() const { return false; }

private:
    LONG m_changed = 0;
};

class CPtrV13LinerFreeDevicePreparationParts : public CPtrV13DevicePreparationParts {
public:
    CPtrV13LinerFreeDevicePreparationParts() = default;
    ~CPtrV13LinerFreeDevicePreparationParts() override;

protected:
    bool LinerFree() const override { return true; }
};

}   // namespace posprinter

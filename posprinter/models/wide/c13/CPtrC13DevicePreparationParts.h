// The wide families' share of the device preparation: after the device core has prepared a shared
// printer (CDevicePreparationC13.h), the parts read the paper width (customized value 3) and write
// the configured one, read and write the paper type (customized value 116), read the barcode width
// mode (memory switch 8) and check that the printer is the configured model, choosing the code page
// by its font name. The exchanges are the ones the controls' claim-time steps run
// (WideSettingSteps.h). The slots keep the kit's names: SetupDevice the settings step,
// ReadUserSetting and SetPaperIndex the paper-width read and write, CheckCustomValue and
// SetPaperType the paper-type read and write.
//
// One class carries the steps; the families differ in a row of rules: the C132 reads two papers and
// never writes the width, checks no firmware version and applies the multilingual setting; its
// multilingual class reads the firmware variant; the C13KP checks no character set.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/wide/common/WideSettingSteps.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

class CPtrC13DevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrC13DevicePreparationParts() = default;
    ~CPtrC13DevicePreparationParts() override;

    // Paper width read and written, paper type read and written, the barcode width mode read.
    LONG SetupDevice(LONG* ext) override;
    LONG ReadUserSetting(LONG* index, LONG* ext) override;
    LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext) override;
    LONG VerifyDevice(LONG* ext) override;
    LONG CheckCustomValue(LONG* type, LONG* ext) override;
    LONG SetPaperType(LONG current, LONG* changed, LONG* ext) override;
    virtual LONG ReadBarcodeWidthMode(LONG* ext);
    // Property 0x10011 = 0 when the ROM version is below the property class's threshold.
    virtual void CheckBarcodeWidthMode(LONG version);

    // Whether the last settings step rewrote a setting of the printer (it restarted).
    bool SettingsChanged() const { return m_changed; }

protected:
    struct Rules {
        WideWidthRule width = WideWidthRule::ThreePapers;
        bool writesWidth = true;
        bool versionCheck = true;        // ROM version against the threshold
        bool clearsSingleByteMode = true;   // 0x203EC = 0 before the code page
        bool characterSet = true;        // extended fonts or the default character set afterwards
        bool firmwareVariant = false;    // "-A" in the firmware text: 0x203EC = 1, no code page
        bool multilingualSetting = false;   // the common multilingual read and its application
    };
    virtual Rules FamilyRules() const { return {}; }

private:
    bool m_changed = false;
};

class CPtrC132DevicePreparationParts : public CPtrC13DevicePreparationParts {
public:
    CPtrC132DevicePreparationParts() = default;
    ~CPtrC132DevicePreparationParts() override;

protected:
    Rules FamilyRules() const override;
};

class CPtrC132MltDevicePreparationParts : public CPtrC132DevicePreparationParts {
public:
    CPtrC132MltDevicePreparationParts() = default;
    ~CPtrC132MltDevicePreparationParts() override;

protected:
    Rules FamilyRules() const override;
};

class CPtrC13KPDevicePreparationParts : public CPtrC13DevicePreparationParts {
public:
    CPtrC13KPDevicePreparationParts() = default;
    ~CPtrC13KPDevicePreparationParts() override;

protected:
    Rules FamilyRules() const override;
};

}   // namespace posprinter

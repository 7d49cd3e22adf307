// The C46x family's device preparation: what the device core's preparation thread asks of a C463
// or C464 printer before the parts initialise or recover it. The C463 generation's class asks the
// power-on notification (GS I q) and, when it is off, switches it on with the setting record,
// keeping the paper width the printer reports (GS I p); the C464 generation's differs only in one
// feature flag. The family's chooser is the only place that makes them, from the model name.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/FamilyPreparation.h"

#include <string>

namespace posprinter {

class CDevicePreparationC462 : public printerkit::CPtrFamilyPreparation {
public:
    explicit CDevicePreparationC462(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationC462() override;

    void SetupRcmdCommand() override;
    LONG SetupDeviceFeatureFlags() override;
    LONG GetCurrentPowerNotifySetting(LONG* on) override;
    LONG EnablePowerNotifySetting() override;
    // 1 with 58 or 80 when the printer answered; 0 (millimetres 0) or the wait's result on failure.
    virtual LONG GetPaperWidthSetting(LONG* millimetres);

    // The byte of the set sequence that carries the paper width ('B' 80 mm, 'C' 58 mm).
    static constexpr size_t kWidthByte = 19;

protected:
    // The shortest information reply that holds the byte read (header and byte 1).
    static constexpr std::size_t kReplySize = 2;
    // The set sequence of a model byte: the setting mode, the power-on notice with the paper width
    // at kWidthByte, the setting mode left.
    static CoreBytes SettingRecordSequence(BYTE model);
};

class CDevicePreparationC464 : public CDevicePreparationC462 {
public:
    explicit CDevicePreparationC464(printerkit::FamilyPreparationCore& core) : CDevicePreparationC462(core) {}
    ~CDevicePreparationC464() override;

    LONG SetupDeviceFeatureFlags() override;
};

// The family's chooser: "QV-C46IIIXM-96x" or "QV-C46III" in the name (letter case counts) gives
// the C462 class, "QV-C46IV" the C464 class, anything else none.
printerkit::FamilyPreparationFactory ChooseC46DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter

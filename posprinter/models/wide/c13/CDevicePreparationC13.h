// The wide families' device preparation: what the device core's preparation thread asks of a
// C13, C132 or C13KP printer. The three classes keep the core's preparation and differ from it,
// and from one another, only in the feature flags; the C132's sixth flag is on. The families'
// creator is the only place that makes them, from the model name.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/FamilyPreparation.h"

#include <string>

namespace posprinter {

class CDevicePreparationC13 : public printerkit::CPtrFamilyPreparation {
public:
    explicit CDevicePreparationC13(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationC13() override;
    LONG SetupDeviceFeatureFlags() override;
};

class CDevicePreparationC132 : public printerkit::CPtrFamilyPreparation {
public:
    explicit CDevicePreparationC132(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationC132() override;
    LONG SetupDeviceFeatureFlags() override;
};

class CDevicePreparationC13KP : public printerkit::CPtrFamilyPreparation {
public:
    explicit CDevicePreparationC13KP(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationC13KP() override;
    LONG SetupDeviceFeatureFlags() override;
};

// The families' chooser (letter case counts): "QV-C13KP" in the name gives the C13KP class,
// "QV-C13II" the C132 class, any other name with "QV-C13" the C13 class, anything else none.
printerkit::FamilyPreparationFactory ChooseC13DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter

// The slip family's device preparation: what the device core's preparation thread asks of a
// QV-Y8111, QV-Y8111II or QV-Y8111III printer before the parts initialise or recover it. Its
// automatic status block is the family's GS ( B "a1,3-F7" (slip reports on); the feature flags
// differ between the generations in the sixth.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/FamilyPreparation.h"

#include <string>

namespace posprinter {

class CDevicePreparationY8k : public printerkit::CPtrFamilyPreparation {
public:
    explicit CDevicePreparationY8k(printerkit::FamilyPreparationCore& core) : CPtrFamilyPreparation(core) {}
    ~CDevicePreparationY8k() override;

    void SetupRcmdCommand() override;
    LONG SetupDeviceFeatureFlags() override;
    // The core's bytes for the record.
    CoreBytes CreateASBDataFromRealTimeStatus(const printerkit::RealTimeStatus& status) override;
};

class CDevicePreparationY8k3 : public CDevicePreparationY8k {
public:
    explicit CDevicePreparationY8k3(printerkit::FamilyPreparationCore& core) : CDevicePreparationY8k(core) {}
    ~CDevicePreparationY8k3() override;

    LONG SetupDeviceFeatureFlags() override;
    // The first generation's bytes for the record.
    CoreBytes CreateASBDataFromRealTimeStatus(const printerkit::RealTimeStatus& status) override;
};

// The family's chooser: a name holding "QV-Y8111III" gives the third generation's class, one
// holding "QV-Y8111II" or ending in "QV-Y8111" the first; anything else (such as "QV-Y8111V")
// none.
printerkit::FamilyPreparationFactory ChooseY8kDevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter

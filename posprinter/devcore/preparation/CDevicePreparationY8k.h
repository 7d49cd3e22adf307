// The slip family's device preparation: what the device core's preparation thread asks of a
// QV-Y8111, QV-Y8111II or QV-Y8111III printer before the parts initialise or recover it. Its
// automatic status block is the family's GS ( B "a1,3-F7" (slip reports on); the feature flags
// differ between the generations in the sixth.
#pragma once

#include "posprinter/devcore/PreparationA.h"

#include <string>

namespace posprinter {

class CDevicePreparationY8k : public ::CDevicePreparation {
public:
    explicit CDevicePreparationY8k(const std::u16string& deviceName) : ::CDevicePreparation(deviceName) {}
    ~CDevicePreparationY8k() override;

    void SetupRcmdCommand() override;
    LONG SetupDeviceFeatureFlags() override;
    // The core's bytes for the record.
    CoreBytes CreateASBDataFromRealTimeStatus(const RealTimeStatus& status) override;
};

class CDevicePreparationY8k3 : public CDevicePreparationY8k {
public:
    explicit CDevicePreparationY8k3(const std::u16string& deviceName) : CDevicePreparationY8k(deviceName) {}
    ~CDevicePreparationY8k3() override;

    LONG SetupDeviceFeatureFlags() override;
    // The first generation's bytes for the record.
    CoreBytes CreateASBDataFromRealTimeStatus(const RealTimeStatus& status) override;
};

// The family's creator: a name holding "QV-Y8111III" gives the third generation's class, one
// holding "QV-Y8111II" or ending in "QV-Y8111" the first; anything else (such as "QV-Y8111V")
// none. The caller owns the object.
::CDevicePreparation* CreateY8kDevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter

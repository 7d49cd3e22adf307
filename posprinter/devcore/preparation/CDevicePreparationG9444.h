// The inkjet family's device preparation: what the device core's preparation thread asks of a
// G9444 or G9555 printer before the parts initialise or recover it. Its automatic status block is
// the family's GS ( B (the bytes of the builder's command 4); its feature flags are all on but the
// tenth.
#pragma once

#include "posprinter/devcore/PreparationA.h"

#include <string>

namespace posprinter {

class CDevicePreparationG9444 : public ::CDevicePreparation {
public:
    explicit CDevicePreparationG9444(const std::u16string& deviceName) : ::CDevicePreparation(deviceName) {}
    ~CDevicePreparationG9444() override;

    void SetupRcmdCommand() override;
    LONG SetupDeviceFeatureFlags() override;
    // The core's bytes for the record.
    CoreBytes CreateASBDataFromRealTimeStatus(const RealTimeStatus& status) override;
};

// The family's creator: a model name holding "QV-G9444" or "QV-G9555" gives the class, anything
// else none. The caller owns the object.
::CDevicePreparation* CreateG9444DevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
